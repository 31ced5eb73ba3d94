#pragma once
#include "foundation/Types.hpp"

namespace orb
{
	class IOrbakNetwork
	{
	public:
		static IOrbakNetwork* Create();

		virtual ~IOrbakNetwork() = default;
		virtual void init() = 0;
	};
}
