#pragma once
#include "IOrbakProfiler.hpp"

namespace orb
{
	class CProfiler final : public IOrbakProfiler
	{
	public:
		CProfiler();
		~CProfiler() override;
		void init() override;
		void beforePresent() override;
		bool endFrame() override;
	};
}
