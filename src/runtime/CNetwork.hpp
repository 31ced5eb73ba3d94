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
	};
}
