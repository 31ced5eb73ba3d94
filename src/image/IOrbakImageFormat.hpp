#pragma once
#include "foundation/Types.hpp"

namespace orb
{
	class IOrbakImageFormat
	{
	public:
		static IOrbakImageFormat* Create();

		virtual ~IOrbakImageFormat() = default;
		virtual void init() = 0;
	};
}
