#pragma once
#include "IOrbakCPU.hpp"

namespace orb
{
	class CCPU final : public IOrbakCPU
	{
	public:
		CCPU();
		~CCPU() override;
		void init() override;
	};
}
