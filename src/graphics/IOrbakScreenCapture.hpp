#pragma once
#include "foundation/Types.hpp"

namespace orb
{
	class IOrbakScreenCapture
	{
	public:
		static IOrbakScreenCapture* Create();

		virtual ~IOrbakScreenCapture() = default;
		virtual void init() = 0;
		virtual void update() = 0;
	};
}
