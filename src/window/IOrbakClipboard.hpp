#pragma once
#include "foundation/Types.hpp"

namespace orb
{
	class IOrbakClipboard
	{
	public:
		static IOrbakClipboard* Create();

		virtual ~IOrbakClipboard() = default;
		virtual void init() = 0;
	};
}
