#pragma once
#include "IOrbakAudioFormat.hpp"

namespace orb
{
	class CAudioFormat final : public IOrbakAudioFormat
	{
	public:
		CAudioFormat();
		~CAudioFormat() override;
		void init() override;
	};
}
