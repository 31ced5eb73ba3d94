#pragma once
#include "foundation/Types.hpp"

namespace orb
{
	class IOrbakFont
	{
	public:
		static IOrbakFont* Create();

		virtual ~IOrbakFont() = default;
		virtual void init() = 0;
	};
}
