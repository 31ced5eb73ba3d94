#pragma once
#include "IOrbakCursor.hpp"

namespace orb
{
	class CCursor final : public IOrbakCursor
	{
	public:
		CCursor();
		~CCursor() override;
		void init() override;
		void update() override;
	};
}
