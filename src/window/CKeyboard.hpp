/*
 * Declares the keyboard backend: the window handle from init, 256 per-code records filled by
 * update, and a flag that makes the thread-input attach happen once.
 */
#pragma once
#include "IOrbakKeyboard.hpp"
#include "InputRecords.hpp"
#include "platform/Windows.hpp"

namespace orb
{
	class CKeyboard final : public IOrbakKeyboard
	{
	public:
		CKeyboard();
		~CKeyboard() override;
		void init() override;
		void update() override;
		[[nodiscard]] bool down(uint8 code) const override;
		[[nodiscard]] bool pressed(uint8 code) const override;
		[[nodiscard]] bool up(uint8 code) const override;
		[[nodiscard]] Duration pressedDuration(uint8 code) const override;

	private:
		HWND m_hWnd = nullptr;
		detail::InputRecords<256> m_states;
		bool m_inputAttached = false;
	};
} // namespace orb
