#pragma once
#include "foundation/Types.hpp"

namespace orb
{
	class IOrbakCodec
	{
	public:
		static IOrbakCodec* Create();

		virtual ~IOrbakCodec() = default;
		virtual void init() = 0;
	};
}
