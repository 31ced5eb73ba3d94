#pragma once
// Connects the window to the input method through IMM32 so that the game, not the input method, draws the
// composition and the candidates: it hides the input method's own windows, follows the composition and
// candidate messages the window procedure hands to the text-input component first, and publishes them to its
// owner. Window thread only (the owner moves enabling and disabling there). There are no text services and no
// legacy input methods with reading windows of their own: the reading string comes with the composition.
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
		static constexpr std::size_t ReadingCapacity = 15;
		static constexpr std::size_t CandidateSlots = 9;
		static constexpr std::size_t CandidateCapacity = 511;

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
		// The selected candidate of the last list read; -1 for Korean input methods, which select none.
		[[nodiscard]] DWORD selection() const noexcept { return m_selection; }

	private:
		void readComposition(DWORD kind);
		void readReadingString();
		void readCandidateList();
		void clearComposition();
		void publish();
		void updateKeyboardLayout();
		void inputLanguageChanged();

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
		std::array<std::u16string, CandidateSlots> m_candidates;
		DWORD m_candidateCount = 0;
		DWORD m_selection = 0;
		DWORD m_pageSize = 0;
		// How many slots the page fills.
		std::size_t m_pageLength = 0;
		HKL m_keyboardLayout = nullptr;
	};
} // namespace orb
