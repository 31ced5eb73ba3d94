#pragma once
#include "IOrbakFont.hpp"

namespace orb
{
	class CFont final : public IOrbakFont
	{
	public:
		CFont();
		~CFont() override;
		void init() override;
	};
}
