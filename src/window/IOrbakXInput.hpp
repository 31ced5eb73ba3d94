#pragma once
#include "foundation/Types.hpp"

namespace orb
{
	class IOrbakXInput
	{
	public:
		static IOrbakXInput* Create();

		virtual ~IOrbakXInput() = default;
		virtual void init() = 0;
		virtual void update(bool deviceChanged) = 0;
	};
}
