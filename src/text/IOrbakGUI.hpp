#pragma once
#include "foundation/Types.hpp"

namespace orb
{
	class IOrbakGUI
	{
	public:
		static IOrbakGUI* Create();

		virtual ~IOrbakGUI() = default;
		virtual void init() = 0;
	};
}
