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
		// No controller records yet: every button reads as up.
		[[nodiscard]] bool down(std::size_t, uint32) const override { return false; }
		[[nodiscard]] bool pressed(std::size_t, uint32) const override { return false; }
		[[nodiscard]] bool up(std::size_t, uint32) const override { return false; }
		[[nodiscard]] Duration pressedDuration(std::size_t, uint32) const override { return Duration{0.0}; }
	};
}
