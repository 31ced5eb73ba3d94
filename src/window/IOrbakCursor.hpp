#pragma once
#include "foundation/Types.hpp"

namespace orb
{
	class IOrbakCursor
	{
	public:
		static IOrbakCursor* Create();

		virtual ~IOrbakCursor() = default;
		virtual void init() = 0;
		virtual void update() = 0;
	};
}
