#pragma once
// Connects the window to the input method through IMM32 so that the game, not the input method, draws the
// composition: it hides the input method's own windows, follows the composition messages the window procedure
// hands to the text-input component first, and publishes the composition to its owner. Window thread only
// (the owner moves enabling and disabling there).
#include <array>
#include <string>
#include "platform/Windows.hpp"
#include "platform/imm32/Imm.hpp"

namespace orb
{
	class CTextInput;

	class IMEBridge
	{
	public:
		static constexpr std::size_t CompositionCapacity = 511;
		static constexpr std::size_t AttributeCapacity = 512;

		void setOwner(CTextInput* owner) noexcept { m_owner = owner; }
		void reset();
		void initialize(HWND hwnd);
		void enable(HWND hwnd);
		void disable();
		void enableAfterKeyReset(HWND hwnd);
		void disableAfterKeyReset(HWND hwnd);
		void shutdown();
		// Non-zero: the message is consumed. The bridge may change the LPARAM.
		int handleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM* lParam);
		void cancelComposition();

		[[nodiscard]] bool isEnabled() const noexcept { return m_enabled; }
		[[nodiscard]] bool isSupported() const noexcept { return m_imeSupported; }

	private:
		void readComposition(DWORD kind);
		void clearComposition();
		void publish();

		CTextInput* m_owner = nullptr;
		bool m_initialized = false;
		bool m_imeSupported = false;
		bool m_enabled = false;
		HWND m_associatedWindow = nullptr;
		HWND m_window = nullptr;
		HIMC m_savedContext = nullptr;
		HMODULE m_imm32 = nullptr;
		std::u16string m_composition;
		std::array<BYTE, AttributeCapacity> m_attributes{};
		std::size_t m_attributeCount = 0;
		int32_t m_cursor = 0;
		std::u16string m_readingString;
		bool m_candidatesShown = false;
	};
} // namespace orb
