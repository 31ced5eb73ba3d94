#pragma once
#include "foundation/Types.hpp"

namespace orb
{
	class IOrbakTextToSpeech
	{
	public:
		static IOrbakTextToSpeech* Create();

		virtual ~IOrbakTextToSpeech() = default;
		virtual void init() = 0;
	};
}
