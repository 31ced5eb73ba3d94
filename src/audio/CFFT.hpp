#pragma once
#include "IOrbakFFT.hpp"

namespace orb
{
	class CFFT final : public IOrbakFFT
	{
	public:
		CFFT();
		~CFFT() override;
		void init() override;
	};
}
