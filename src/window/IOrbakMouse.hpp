#pragma once
#include "foundation/Types.hpp"

namespace orb
{
	class IOrbakMouse
	{
	public:
		static IOrbakMouse* Create();

		virtual ~IOrbakMouse() = default;
		virtual void init() = 0;
		virtual void update() = 0;
	};
}
