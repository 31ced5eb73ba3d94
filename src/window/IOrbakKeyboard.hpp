#pragma once
#include "foundation/Types.hpp"

namespace orb
{
	class IOrbakKeyboard
	{
	public:
		static IOrbakKeyboard* Create();

		virtual ~IOrbakKeyboard() = default;
		virtual void init() = 0;
		virtual void update() = 0;
	};
}
