#pragma once
#include "foundation/Types.hpp"

namespace orb
{
	class IOrbakPrint
	{
	public:
		static IOrbakPrint* Create();

		virtual ~IOrbakPrint() = default;
		virtual void init() = 0;
		virtual void draw() = 0;
	};
}
