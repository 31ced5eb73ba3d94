#pragma once
#include "IOrbakConsole.hpp"

namespace orb
{
	class CConsole final : public IOrbakConsole
	{
	public:
		CConsole();
		~CConsole() override;
		void open() override;
	};
}
