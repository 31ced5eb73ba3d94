#pragma once
#include "foundation/Types.hpp"

namespace orb
{
	class IOrbakTexture
	{
	public:
		static IOrbakTexture* Create();

		virtual ~IOrbakTexture() = default;
		virtual void update() = 0;
	};
}
