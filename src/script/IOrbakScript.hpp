#pragma once
#include "foundation/Types.hpp"

namespace orb
{
	class IOrbakScript
	{
	public:
		static IOrbakScript* Create();

		virtual ~IOrbakScript() = default;
		virtual bool init() = 0;
		virtual void shutdown() = 0;
	};
}
