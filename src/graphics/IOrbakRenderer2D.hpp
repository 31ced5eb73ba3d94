#pragma once
#include "foundation/Types.hpp"

namespace orb
{
	class IOrbakRenderer2D
	{
	public:
		static IOrbakRenderer2D* Create();

		virtual ~IOrbakRenderer2D() = default;

	};
}
