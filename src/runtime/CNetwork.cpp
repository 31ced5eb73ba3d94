/*
 * Starts and stops Winsock for the process and reports one IPv4 address of this host, found
 * through a host-name lookup.
 */
#include "CNetwork.hpp"
#include <cstring>
#include "foundation/Error.hpp"
#include "platform/ws2_32/WinSock2.hpp"
#include "runtime/Logger.hpp"

namespace orb
{
	IOrbakNetwork* IOrbakNetwork::Create() { return new CNetwork(); }

	CNetwork::CNetwork() = default;

	CNetwork::~CNetwork()
	{
		LOG_TRACE(U"CNetwork::~CNetwork()");
		::WSACleanup();
	}

	void CNetwork::init()
	{
		LOG_TRACE(U"CNetwork::init()");
		WSADATA data{};
		if (::WSAStartup(MAKEWORD(2, 2), &data) != 0)
		{
			throw EngineError{U"WSAStartup() failed"};
		}
		LOG_INFO(U"ℹ️ CNetwork initialized");
	}

	Optional<uint32> CNetwork::getPrivateIPv4()
	{
		char name[256] = {};
		// Reading at most 255 bytes into a zeroed 256-byte buffer leaves the last byte as a
		// terminator.
		if (::gethostname(name, 255) != 0)
		{
			return none;
		}
		const hostent* host = ::gethostbyname(name);
		if (!host || !host->h_addr_list || !host->h_addr_list[0] || host->h_length != 4)
		{
			return none;
		}
		const auto* octets = reinterpret_cast<const uint8*>(host->h_addr_list[0]);
		// Only the first resolved address is used; a loopback 127.x.x.x result gives none rather
		// than trying another address.
		if (octets[0] == 127)
		{
			return none;
		}
		uint32 address = 0;
		// The bytes are copied in memory order, so the value keeps the address's network byte
		// order.
		std::memcpy(&address, octets, 4);
		return address;
	}

	Array<uint32> CNetwork::getPrivateIPv4List()
	{
		Array<uint32> list;
		if (const auto address = getPrivateIPv4())
		{
			list.push_back(*address);
		}
		return list;
	}
}
