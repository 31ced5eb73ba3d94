#pragma once
#include "IOrbakScript.hpp"

namespace orb
{
	class CScript final : public IOrbakScript
	{
	public:
		CScript();
		~CScript() override;
		bool init() override;
		void shutdown() override;
	};
}
