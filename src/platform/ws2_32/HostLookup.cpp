/*
 * Thin wrappers over gethostname, getifaddrs and getaddrinfo that return plain values and free the
 * system's lists before returning.
 */
#include "HostLookup.hpp"
#include <algorithm>
#include <cstring>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <unistd.h>

// Kept apart from WinSock2.cpp: the system's netdb.h declares functions and a struct of the same names.
namespace orb::platform::detail
{
	std::string OwnHostName()
	{
		char buffer[256] = {};
		// Passing one byte less than the zeroed buffer leaves a terminating zero even if the name
		// is cut short.
		if (::gethostname(buffer, sizeof(buffer) - 1) != 0)
		{
			return {};
		}
		return buffer;
	}

	// Only IPv4 entries with an address are kept; the four sin_addr bytes are copied as they are,
	// so they stay in network order.
	std::vector<InterfaceAddress> InterfaceAddresses()
	{
		std::vector<InterfaceAddress> out;
		ifaddrs* list = nullptr;
		if (::getifaddrs(&list) != 0)
		{
			return out;
		}
		for (const ifaddrs* it = list; it; it = it->ifa_next)
		{
			if (!it->ifa_addr || it->ifa_addr->sa_family != AF_INET)
			{
				continue;
			}
			InterfaceAddress address;
			std::memcpy(address.octets.data(), &reinterpret_cast<const sockaddr_in*>(it->ifa_addr)->sin_addr, 4);
			address.up = (it->ifa_flags & IFF_UP) != 0;
			address.loopback = (it->ifa_flags & IFF_LOOPBACK) != 0;
			out.push_back(address);
		}
		::freeifaddrs(list);
		return out;
	}

	// SOCK_STREAM narrows the results to one socket type, and the find below drops addresses that
	// still repeat; an empty vector means the lookup failed.
	std::vector<std::array<uint8_t, 4>> ResolveIPv4(const char* name)
	{
		std::vector<std::array<uint8_t, 4>> out;
		addrinfo hints{};
		hints.ai_family = AF_INET;
		hints.ai_socktype = SOCK_STREAM;
		addrinfo* result = nullptr;
		if (::getaddrinfo(name, nullptr, &hints, &result) != 0)
		{
			return out;
		}
		for (const addrinfo* it = result; it; it = it->ai_next)
		{
			std::array<uint8_t, 4> octets;
			std::memcpy(octets.data(), &reinterpret_cast<const sockaddr_in*>(it->ai_addr)->sin_addr, 4);
			if (std::find(out.begin(), out.end(), octets) == out.end())
			{
				out.push_back(octets);
			}
		}
		::freeaddrinfo(result);
		return out;
	}

} // namespace orb::platform::detail
