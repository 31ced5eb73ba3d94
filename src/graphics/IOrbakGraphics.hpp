#pragma once
#include "foundation/Types.hpp"

namespace orb
{
	class IOrbakGraphics
	{
	public:
		static IOrbakGraphics* Create();

		virtual ~IOrbakGraphics() = default;
		virtual void init() = 0;
		virtual void clear() = 0;
		virtual void flush() = 0;
		virtual bool present() = 0;
	};
}
