#pragma once
#include "IOrbakClipboard.hpp"

namespace orb
{
	class CClipboard final : public IOrbakClipboard
	{
	public:
		CClipboard();
		~CClipboard() override;
		void init() override;
	};
}
