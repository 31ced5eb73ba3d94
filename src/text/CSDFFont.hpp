#pragma once
#include "IOrbakSDFFont.hpp"

namespace orb
{
	class CSDFFont final : public IOrbakSDFFont
	{
	public:
		CSDFFont();
		~CSDFFont() override;
		void init() override;
	};
}
