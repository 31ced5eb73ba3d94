#pragma once
#include "IOrbakXInput.hpp"

namespace orb
{
	class CXInput final : public IOrbakXInput
	{
	public:
		CXInput();
		~CXInput() override;
		void init() override;
		void update(bool deviceChanged) override;
	};
}
