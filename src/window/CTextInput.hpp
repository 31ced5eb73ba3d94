#pragma once
#include <memory>
#include <mutex>
#include "IMEBridge.hpp"
#include "IOrbakTextInput.hpp"
#include "foundation/Stopwatch.hpp"
#include "platform/Windows.hpp"

namespace orb
{
	// Typed characters and the input method's composition, collected on the window thread and handed to the main
	// thread once per frame. Delete arrives as U+007F with its own auto-repeat.
	class CTextInput final : public IOrbakTextInput
	{
	public:
		CTextInput();
		~CTextInput() override;
		void init() override;
		void update() override;
		void pushChar(uint32 code) override;
		[[nodiscard]] const String& getChars() const override { return m_chars; }
		const String& getEditingText() override;
		void enableIME(bool enabled) override;
		[[nodiscard]] const Array<String>& getCandidates() const override { return m_candidates; }
		[[nodiscard]] std::pair<int32, int32> getCandidateState() const override
		{
			return {m_editingCursor, m_editingTargetLength};
		}

		// Window thread, before the window procedure's own handling: true means the message is consumed.
		bool handleMessage(UINT message, WPARAM wParam, LPARAM* lParam);

		// Window thread: what the input method bridge learns.
		void setEditingText(const String& text, int32 cursor, int32 targetLength);
		void setCandidates(const Array<String>& candidates);
		void appendChars(const String& chars);

	private:
		HWND m_hWnd = nullptr;
		HIMC m_context = nullptr;
		std::mutex m_mutex;
		Stopwatch m_deleteRepeatStopwatch;
		String m_pendingEditingText;
		int32 m_pendingEditingCursor = 0;
		int32 m_pendingEditingTargetLength = 0;
		Array<String> m_pendingCandidates;
		String m_pendingChars;
		String m_editingText;
		int32 m_editingCursor = 0;
		int32 m_editingTargetLength = 0;
		Array<String> m_candidates;
		String m_chars;
		bool m_imeEnabled = true;
		bool m_editingTextRequested = true;
		std::unique_ptr<IMEBridge> m_bridge;
	};
}
