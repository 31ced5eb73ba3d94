#pragma once
#include "foundation/Types.hpp"

namespace orb
{
	class IOrbakFFT
	{
	public:
		static IOrbakFFT* Create();

		virtual ~IOrbakFFT() = default;
		virtual void init() = 0;
	};
}
