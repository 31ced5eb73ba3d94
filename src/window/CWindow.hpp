#pragma once
#include "IOrbakWindow.hpp"

namespace orb
{
	class CWindow final : public IOrbakWindow
	{
	public:
		CWindow();
		~CWindow() override;
		void init() override;
		void update() override;
		void show(bool show) override;
	};
}
