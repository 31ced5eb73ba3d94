#pragma once
#include "foundation/Types.hpp"

namespace orb
{
	class IOrbakAsset
	{
	public:
		static IOrbakAsset* Create();

		virtual ~IOrbakAsset() = default;
		virtual void init() = 0;
		virtual void update() = 0;
	};
}
