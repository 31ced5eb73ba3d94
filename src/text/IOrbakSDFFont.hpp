#pragma once
#include "foundation/Types.hpp"

namespace orb
{
	class IOrbakSDFFont
	{
	public:
		static IOrbakSDFFont* Create();

		virtual ~IOrbakSDFFont() = default;
		virtual void init() = 0;
	};
}
