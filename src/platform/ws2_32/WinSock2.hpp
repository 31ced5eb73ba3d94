#pragma once
// ws2_32 start-up and host lookup over POSIX. The machine's own name is answered from its interfaces (IPv4,
// up, loopback last), as Windows answers it with its adapters' addresses; other names go to getaddrinfo.
#include <array>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>
#include "HostLookup.hpp"
#include "platform/Windows.hpp"

inline constexpr std::size_t WSADESCRIPTION_LEN = 256;
inline constexpr std::size_t WSASYS_STATUS_LEN = 128;
inline constexpr INT SOCKET_ERROR = -1;
inline constexpr INT WSAVERNOTSUPPORTED = 10092;
inline constexpr INT WSANOTINITIALISED = 10093;
inline constexpr short AF_INET_WINDOWS = 2;

constexpr WORD MAKEWORD(const BYTE low, const BYTE high) { return static_cast<WORD>(low | (high << 8)); }

struct WSADATA
{
	WORD wVersion;
	WORD wHighVersion;
	unsigned short iMaxSockets;
	unsigned short iMaxUdpDg;
	char* lpVendorInfo;
	char szDescription[WSADESCRIPTION_LEN + 1];
	char szSystemStatus[WSASYS_STATUS_LEN + 1];
};
using LPWSADATA = WSADATA*;

struct hostent
{
	char* h_name;
	char** h_aliases;
	short h_addrtype;
	short h_length;
	char** h_addr_list; // null-terminated; each entry h_length bytes in network order
};

// Any version from 1.0 up is accepted and answered with 2.2; 0 on success.
INT WSAStartup(WORD versionRequested, LPWSADATA data);
// 0, or SOCKET_ERROR without a matching WSAStartup.
INT WSACleanup();
// 0, or SOCKET_ERROR when the name (with its terminator) does not fit in `length` bytes.
INT gethostname(char* name, INT length);
// IPv4 addresses only. The record is per thread and valid until the thread's next call; null when the name
// has no IPv4 address.
hostent* gethostbyname(const char* name);

namespace orb::platform
{
	// The addresses the machine's own name resolves to: those of interfaces that are up, loopback ones last,
	// otherwise in the interfaces' order.
	[[nodiscard]] std::vector<std::array<uint8_t, 4>> OwnHostAddresses(const std::vector<InterfaceAddress>& interfaces);

	// Test hook: answers gethostbyname for every name (nullopt: no IPv4 address). An empty function restores
	// real lookups.
	using HostLookupHook = std::function<std::optional<std::vector<std::array<uint8_t, 4>>>(std::string_view name)>;
	void SetHostLookupHook(HostLookupHook hook);
} // namespace orb::platform
