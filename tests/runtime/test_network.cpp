/*
 * Tests host-address lookup. It covers CNetwork's private IPv4 queries under a hook that answers
 * the host-name lookup, the ordering of the platform's own interface addresses, and the WinSock
 * startup, gethostname and gethostbyname calls. NetworkTest only clears the lookup hook after each
 * test, so each case installs its own answer.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "platform/ws2_32/WinSock2.hpp"
#include "runtime/CNetwork.hpp"

using namespace orb;
using Octets = std::array<uint8_t, 4>;

namespace
{
	// Copies the four octets into a uint32 in memory order. {192,168,1,5} therefore equals the
	// value getPrivateIPv4 reports for that address.
	uint32 InMemoryOrder(const Octets& octets)
	{
		uint32 value = 0;
		std::memcpy(&value, octets.data(), 4);
		return value;
	}

	class NetworkTest : public ::testing::Test
	{
	protected:
		void TearDown() override { platform::SetHostLookupHook({}); }
	};
} // namespace

TEST_F(NetworkTest, FirstHostAddressDecides)
{
	const struct
	{
		const char* name;
		// nullopt means the lookup found nothing, which is not the same as an empty list; both
		// must yield no address.
		std::optional<std::vector<Octets>> answer;
		Optional<uint32> expected;
	} cases[] = {
	    {"loopback first", std::vector<Octets>{{127, 0, 0, 1}, {192, 168, 1, 5}}, none},
	    {"Debian desktop loopback", std::vector<Octets>{{127, 0, 1, 1}}, none},
	    {"LAN address first", std::vector<Octets>{{192, 168, 1, 5}, {127, 0, 0, 1}}, InMemoryOrder({192, 168, 1, 5})},
	    {"only the first counts", std::vector<Octets>{{10, 0, 0, 7}, {192, 168, 1, 5}}, InMemoryOrder({10, 0, 0, 7})},
	    {"no address", std::nullopt, none},
	    {"empty list", std::vector<Octets>{}, none},
	};
	// One initialised CNetwork serves all cases while the hook changes per case, so each query
	// does a fresh lookup.
	CNetwork network;
	network.init();
	for (const auto& c : cases)
	{
		std::string asked;
		platform::SetHostLookupHook([&](std::string_view name) {
			asked = name;
			return c.answer;
		});
		// Only the first address decides: a 127.x.x.x first entry gives none even with a LAN
		// address after it.
		EXPECT_EQ(network.getPrivateIPv4(), c.expected) << c.name;
		const Array<uint32> list = network.getPrivateIPv4List();
		// The list holds at most the single address that getPrivateIPv4 gives.
		ASSERT_EQ(list.size(), c.expected ? 1u : 0u) << c.name;
		if (c.expected)
		{
			EXPECT_EQ(list[0], *c.expected) << c.name;
		}

		char own[256] = {};
		ASSERT_EQ(::gethostname(own, sizeof(own)), 0);
		// The hook filled in asked, so the name looked up must be gethostname's result.
		EXPECT_EQ(asked, own) << "the host's own name is looked up";
	}
}

TEST(OwnHostAddresses, InterfacesUpAndLoopbackLast)
{
	const std::vector<platform::InterfaceAddress> interfaces = {
	    {{127, 0, 0, 1}, true, true},  {{10, 1, 2, 3}, false, false}, {{192, 168, 0, 9}, true, false},
	    {{172, 17, 0, 1}, true, false}, {{192, 168, 0, 9}, true, false},
	};
	EXPECT_EQ(platform::OwnHostAddresses(interfaces),
	          (std::vector<Octets>{{192, 168, 0, 9}, {172, 17, 0, 1}, {127, 0, 0, 1}}));
	EXPECT_EQ(platform::OwnHostAddresses({{{127, 0, 0, 1}, true, true}}), (std::vector<Octets>{{127, 0, 0, 1}}));
	EXPECT_TRUE(platform::OwnHostAddresses({}).empty());
}

TEST(WinSock, StartupNameAndLookup)
{
	WSADATA data{};
	ASSERT_EQ(::WSAStartup(MAKEWORD(2, 2), &data), 0);
	EXPECT_EQ(data.wVersion, MAKEWORD(2, 2));
	// A requested version of 0 is refused with WSAVERNOTSUPPORTED.
	EXPECT_EQ(::WSAStartup(0, &data), WSAVERNOTSUPPORTED);

	char own[256] = {};
	ASSERT_EQ(::gethostname(own, 255), 0);
	const std::size_t length = std::strlen(own);
	ASSERT_GT(length, 0u);
	char tooSmall[256] = {};
	// A length equal to the name's length leaves no byte for the terminating null, so the call
	// fails.
	EXPECT_EQ(::gethostname(tooSmall, static_cast<INT>(length)), SOCKET_ERROR) << "no room for the terminator";

	// The machine's own name always has an address (at least a loopback one).
	const hostent* host = ::gethostbyname(own);
	ASSERT_NE(host, nullptr);
	EXPECT_EQ(host->h_length, 4);
	EXPECT_EQ(host->h_addrtype, AF_INET_WINDOWS);
	ASSERT_NE(host->h_addr_list[0], nullptr);
	EXPECT_STREQ(host->h_name, own);

	const hostent* localhost = ::gethostbyname("localhost");
	ASSERT_NE(localhost, nullptr);
	// h_addr_list holds char pointers, so the byte is cast to uint8_t before it is compared with
	// 127.
	EXPECT_EQ(static_cast<uint8_t>(localhost->h_addr_list[0][0]), 127);

	EXPECT_EQ(::WSACleanup(), 0);
}
