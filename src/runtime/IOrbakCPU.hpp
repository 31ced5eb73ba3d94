#pragma once
#include "foundation/Types.hpp"

namespace orb
{
	class IOrbakCPU
	{
	public:
		static IOrbakCPU* Create();

		virtual ~IOrbakCPU() = default;
		virtual void init() = 0;
	};
}
