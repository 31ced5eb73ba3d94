#pragma once
#include "IOrbakKeyboard.hpp"

namespace orb
{
	class CKeyboard final : public IOrbakKeyboard
	{
	public:
		CKeyboard();
		~CKeyboard() override;
		void init() override;
		void update() override;
	};
}
