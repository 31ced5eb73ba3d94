#pragma once
#include "foundation/Types.hpp"

namespace orb
{
	class IOrbakGamepad
	{
	public:
		static IOrbakGamepad* Create();

		virtual ~IOrbakGamepad() = default;
		virtual void init() = 0;
		virtual void update(bool deviceChanged) = 0;
	};
}
