#pragma once
#include "IOrbakPrint.hpp"

namespace orb
{
	class CPrint final : public IOrbakPrint
	{
	public:
		CPrint();
		~CPrint() override;
		void init() override;
		void draw() override;
	};
}
