#pragma once
#include "IOrbakGamepad.hpp"

namespace orb
{
	class CGamepad final : public IOrbakGamepad
	{
	public:
		CGamepad();
		~CGamepad() override;
		void init() override;
		void update(bool deviceChanged) override;
	};
}
