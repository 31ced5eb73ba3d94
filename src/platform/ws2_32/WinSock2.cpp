/*
 * Implements WSAStartup, WSACleanup, gethostname and gethostbyname over POSIX. Start-ups are only
 * counted. Lookup answers a name from the test hook when one is set, else from the machine's own
 * interfaces when the name is its own, else from the resolver. gethostbyname then packs the
 * addresses into a per-thread record that the returned hostent points into.
 */
#include "WinSock2.hpp"
#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include "HostLookup.hpp"
#include "platform/TestHook.hpp"

namespace
{
	using Octets = std::array<uint8_t, 4>;

	// Number of WSAStartup calls not yet matched by WSACleanup.
	std::atomic<int> g_startups{0};

	orb::platform::TestHook<orb::platform::HostLookupHook>& Hook()
	{
		static orb::platform::TestHook<orb::platform::HostLookupHook> hook;
		return hook;
	}

	// The storage behind the hostent a thread was last given.
	struct HostRecord
	{
		std::string name;
		std::vector<Octets> addresses;
		std::vector<char*> addressPointers;
		char* noAliases[1] = {nullptr};
		hostent entry{};
	};

	// An own-name match must be exact; when no interface is up it falls through to the resolver,
	// and an empty resolver answer becomes nullopt.
	std::optional<std::vector<Octets>> Lookup(const char* name)
	{
		if (const auto hook = Hook().get())
		{
			return hook(name);
		}
		if (const std::string own = orb::platform::detail::OwnHostName(); !own.empty() && own == name)
		{
			if (auto addresses = orb::platform::OwnHostAddresses(orb::platform::detail::InterfaceAddresses()); !addresses.empty())
			{
				return addresses;
			}
		}
		auto addresses = orb::platform::detail::ResolveIPv4(name);
		if (addresses.empty())
		{
			return std::nullopt;
		}
		return addresses;
	}
} // namespace

INT WSAStartup(const WORD versionRequested, const LPWSADATA data)
{
	// The low byte is the major version: MAKEWORD(1,1) and MAKEWORD(2,2) are accepted,
	// MAKEWORD(0,1) is refused.
	if ((versionRequested & 0xFF) < 1)
	{
		return WSAVERNOTSUPPORTED;
	}
	if (data)
	{
		*data = WSADATA{};
		data->wVersion = MAKEWORD(2, 2);
		data->wHighVersion = MAKEWORD(2, 2);
		std::strcpy(data->szDescription, "WinSock 2.0");
		std::strcpy(data->szSystemStatus, "Running");
	}
	++g_startups;
	return 0;
}

INT WSACleanup()
{
	// compare_exchange_weak reloads `count` on failure, so concurrent calls each take one start-up
	// and the count never drops below 0.
	int count = g_startups.load();
	while (count > 0 && !g_startups.compare_exchange_weak(count, count - 1))
	{
	}
	return (count > 0) ? 0 : SOCKET_ERROR;
}

INT gethostname(char* const name, const INT length)
{
	const std::string own = orb::platform::detail::OwnHostName();
	// The terminator must fit too: a name of 3 characters needs length 4.
	if (!name || length <= 0 || own.size() + 1 > static_cast<std::size_t>(length))
	{
		return SOCKET_ERROR;
	}
	std::memcpy(name, own.c_str(), own.size() + 1);
	return 0;
}

hostent* gethostbyname(const char* const name)
{
	if (!name)
	{
		return nullptr;
	}
	auto addresses = Lookup(name);
	if (!addresses || addresses->empty())
	{
		return nullptr;
	}
	// Per-thread storage keeps the returned pointers valid until this thread's next call, and the
	// rebuild replaces them.
	thread_local HostRecord record;
	record.name = name;
	record.addresses = std::move(*addresses);
	record.addressPointers.clear();
	for (Octets& octets : record.addresses)
	{
		record.addressPointers.push_back(reinterpret_cast<char*>(octets.data()));
	}
	// The null entry terminates h_addr_list.
	record.addressPointers.push_back(nullptr);
	record.entry.h_name = record.name.data();
	record.entry.h_aliases = record.noAliases;
	record.entry.h_addrtype = AF_INET_WINDOWS;
	record.entry.h_length = 4;
	record.entry.h_addr_list = record.addressPointers.data();
	return &record.entry;
}

namespace orb::platform
{
	std::vector<std::array<uint8_t, 4>> OwnHostAddresses(const std::vector<InterfaceAddress>& interfaces)
	{
		std::vector<std::array<uint8_t, 4>> out;
		for (const bool loopbackPass : {false, true})
		{
			for (const InterfaceAddress& address : interfaces)
			{
				if (address.up && address.loopback == loopbackPass &&
				    std::find(out.begin(), out.end(), address.octets) == out.end())
				{
					out.push_back(address.octets);
				}
			}
		}
		return out;
	}

	void SetHostLookupHook(HostLookupHook hook) { Hook().set(std::move(hook)); }
} // namespace orb::platform
