#pragma once
#include "foundation/Types.hpp"

namespace orb
{
	class IOrbakTextInput
	{
	public:
		static IOrbakTextInput* Create();

		virtual ~IOrbakTextInput() = default;
		virtual void init() = 0;
		virtual void update() = 0;
	};
}
