#pragma once
#include "foundation/Types.hpp"

namespace orb
{
	class IOrbakProfiler
	{
	public:
		static IOrbakProfiler* Create();

		virtual ~IOrbakProfiler() = default;
		virtual void init() = 0;
		virtual void beforePresent() = 0;
		virtual bool endFrame() = 0;
	};
}
