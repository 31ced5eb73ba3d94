#pragma once
#include "IOrbakGUI.hpp"

namespace orb
{
	class CGUI final : public IOrbakGUI
	{
	public:
		CGUI();
		~CGUI() override;
		void init() override;
	};
}
