#pragma once
#include "IOrbakTextInput.hpp"

namespace orb
{
	class CTextInput final : public IOrbakTextInput
	{
	public:
		CTextInput();
		~CTextInput() override;
		void init() override;
		void update() override;
	};
}
