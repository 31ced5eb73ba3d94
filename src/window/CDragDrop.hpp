#pragma once
#include "IOrbakDragDrop.hpp"

namespace orb
{
	class CDragDrop final : public IOrbakDragDrop
	{
	public:
		CDragDrop();
		~CDragDrop() override;
		void init() override;
		void update() override;
	};
}
