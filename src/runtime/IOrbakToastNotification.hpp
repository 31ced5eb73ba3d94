#pragma once
#include "foundation/Types.hpp"

namespace orb
{
	class IOrbakToastNotification
	{
	public:
		static IOrbakToastNotification* Create();

		virtual ~IOrbakToastNotification() = default;
		virtual void init() = 0;
	};
}
