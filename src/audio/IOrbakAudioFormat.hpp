#pragma once
#include "foundation/Types.hpp"

namespace orb
{
	class IOrbakAudioFormat
	{
	public:
		static IOrbakAudioFormat* Create();

		virtual ~IOrbakAudioFormat() = default;
		virtual void init() = 0;
	};
}
