#pragma once
#include "foundation/Types.hpp"

namespace orb
{
	class IOrbakEffect
	{
	public:
		static IOrbakEffect* Create();

		virtual ~IOrbakEffect() = default;
		virtual void init() = 0;
		virtual void update() = 0;
	};
}
