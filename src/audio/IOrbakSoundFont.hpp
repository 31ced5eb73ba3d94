#pragma once
#include "foundation/Types.hpp"

namespace orb
{
	class IOrbakSoundFont
	{
	public:
		static IOrbakSoundFont* Create();

		virtual ~IOrbakSoundFont() = default;
		virtual void init() = 0;
	};
}
