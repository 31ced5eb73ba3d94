#pragma once
#include "IOrbakMouse.hpp"

namespace orb
{
	class CMouse final : public IOrbakMouse
	{
	public:
		CMouse();
		~CMouse() override;
		void init() override;
		void update() override;
	};
}
