/*
 * Network service implementation covering the Winsock lifetime and a lookup of this host's IPv4
 * address.
 */
#pragma once
#include "IOrbakNetwork.hpp"

namespace orb
{
	class CNetwork final : public IOrbakNetwork
	{
	public:
		CNetwork();
		~CNetwork() override;
		void init() override;
		[[nodiscard]] Optional<uint32> getPrivateIPv4() override;
		[[nodiscard]] Array<uint32> getPrivateIPv4List() override;
	};
}
