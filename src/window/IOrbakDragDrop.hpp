#pragma once
#include "foundation/Types.hpp"

namespace orb
{
	class IOrbakDragDrop
	{
	public:
		static IOrbakDragDrop* Create();

		virtual ~IOrbakDragDrop() = default;
		virtual void init() = 0;
		virtual void update() = 0;
	};
}
