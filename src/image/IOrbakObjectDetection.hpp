#pragma once
#include "foundation/Types.hpp"

namespace orb
{
	class IOrbakObjectDetection
	{
	public:
		static IOrbakObjectDetection* Create();

		virtual ~IOrbakObjectDetection() = default;
		virtual void init() = 0;
	};
}
