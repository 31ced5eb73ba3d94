#pragma once
#include "IOrbakSoundFont.hpp"

namespace orb
{
	class CSoundFont final : public IOrbakSoundFont
	{
	public:
		CSoundFont();
		~CSoundFont() override;
		void init() override;
	};
}
