#pragma once
#include "foundation/Types.hpp"

namespace orb
{
	class IOrbakWindow
	{
	public:
		static IOrbakWindow* Create();

		virtual ~IOrbakWindow() = default;
		virtual void init() = 0;
		virtual void update() = 0;
		virtual void show(bool show) = 0;
	};
}
