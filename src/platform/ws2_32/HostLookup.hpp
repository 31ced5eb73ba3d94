#pragma once
// The POSIX side of host lookup, without the system's netdb.h names leaking into the Winsock declarations.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace orb::platform
{
	// One IPv4 address of an interface, four octets in network order.
	struct InterfaceAddress
	{
		std::array<uint8_t, 4> octets;
		bool up = true;
		bool loopback = false;
	};
} // namespace orb::platform

namespace orb::platform::detail
{
	// Empty when the system gives no name.
	[[nodiscard]] std::string OwnHostName();
	[[nodiscard]] std::vector<InterfaceAddress> InterfaceAddresses();
	// Distinct IPv4 addresses of a name, in the resolver's order.
	[[nodiscard]] std::vector<std::array<uint8_t, 4>> ResolveIPv4(const char* name);
} // namespace orb::platform::detail
