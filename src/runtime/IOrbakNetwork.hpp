#pragma once
#include "foundation/Array.hpp"
#include "foundation/Optional.hpp"
#include "foundation/Types.hpp"

namespace orb
{
	class IOrbakNetwork
	{
	public:
		static IOrbakNetwork* Create();

		virtual ~IOrbakNetwork() = default;
		virtual void init() = 0;
		// The machine's private IPv4 address: the host name's first address unless it is a loopback one.
		// Octets in memory in network order (the first octet in the lowest byte).
		[[nodiscard]] virtual Optional<uint32> getPrivateIPv4() = 0;
		// Empty, or the one address of getPrivateIPv4.
		[[nodiscard]] virtual Array<uint32> getPrivateIPv4List() = 0;
	};
}
