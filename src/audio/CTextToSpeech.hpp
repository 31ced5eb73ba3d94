#pragma once
#include "IOrbakTextToSpeech.hpp"

namespace orb
{
	class CTextToSpeech final : public IOrbakTextToSpeech
	{
	public:
		CTextToSpeech();
		~CTextToSpeech() override;
		void init() override;
	};
}
