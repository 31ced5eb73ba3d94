#include "platform/imm32/Imm.hpp"
#include <SDL.h>
#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <unordered_map>
#include "platform/WideText.hpp"
#include "platform/imm32/IBusClient.hpp"
#include "platform/user32/Keys.hpp"
#include "platform/user32/WindowThread.hpp"

namespace
{
	struct Context
	{
		std::u16string composition;
		std::vector<BYTE> attributes;
		LONG cursor = 0;
		bool composing = false;
		// The last committed text (the input method's result string).
		std::u16string result;
		// The input method's auxiliary text, the reading of the composition.
		std::u16string reading;
		std::vector<std::u16string> candidates;
		DWORD selection = 0;
		DWORD pageSize = 0;
		bool candidatesShown = false;
	};

	struct Contexts
	{
		std::mutex mutex;
		// Every window's own context, made on first use and kept for the run.
		std::unordered_map<HWND, std::unique_ptr<Context>> defaults;
		// What each window is associated with now (its default until changed); null: no input method.
		std::unordered_map<HWND, Context*> associated;
		// The layer's IBus client runs; it serves the main window while that has the keyboard focus.
		bool ibus = false;
		HWND focusWindow = nullptr;
		// The window the IBus client serves: the main window once it had the focus. What the input method says
		// after a focus-out (a commit-on-focus-out engine's text) still reaches it.
		HWND inputMethodWindow = nullptr;
		// A composition was ended at the last focus-out: the engine, which may still hold it, is reset on the next
		// focus-in (once it is the context's again; a reset before the focus-out would lose what a
		// commit-on-focus-out engine commits).
		bool resetOnFocus = false;
		// The input language (a LANGID).
		WORD language = 0;
		// SDL_IM_MODULE as it was before StartInputMethod changed it.
		std::optional<std::string> savedModule;
	};

	// The key waiting for the input method's answer (window thread only).
	struct WaitingKey
	{
		HWND hwnd = nullptr;
		bool down = false;
		int scancode = 0;
		DWORD time = 0;
	};
	WaitingKey g_waitingKey;

	Contexts& C()
	{
		static Contexts contexts;
		return contexts;
	}

	// The caller holds the mutex.
	Context* AssociatedLocked(Contexts& c, const HWND hwnd)
	{
		if (const auto it = c.associated.find(hwnd); it != c.associated.end())
		{
			return it->second;
		}
		auto& own = c.defaults[hwnd];
		if (!own)
		{
			own = std::make_unique<Context>();
		}
		c.associated[hwnd] = own.get();
		return own.get();
	}

	HIMC Handle(Context* context)
	{
		return reinterpret_cast<HIMC>(context);
	}

	Context* Of(const HIMC himc)
	{
		return reinterpret_cast<Context*>(himc);
	}

	// The UTF-16 length of the first `count` code points.
	std::size_t Utf16Offset(const std::u16string& text, const int count)
	{
		std::size_t offset = 0;
		for (int i = 0; i < count && offset < text.size(); ++i)
		{
			const bool pair = (text[offset] >= 0xD800 && text[offset] < 0xDC00) && offset + 1 < text.size();
			offset += pair ? 2 : 1;
		}
		return offset;
	}

	void Clear(Context& context)
	{
		context.composition.clear();
		context.attributes.clear();
		context.cursor = 0;
		context.composing = false;
		context.reading.clear();
		context.candidates.clear();
		context.selection = 0;
		context.pageSize = 0;
		context.candidatesShown = false;
	}

	struct Language
	{
		const char* code;
		WORD id;
		// The character set WM_INPUTLANGCHANGE carries.
		BYTE charset;
	};

	// Longest codes first: "zh_TW" before "zh".
	constexpr Language Languages[] = {
	    {"zh_TW", 0x0404, 136}, {"zh_HK", 0x0C04, 136}, {"zh_MO", 0x1404, 136}, {"zh_SG", 0x1004, 134},
	    {"pt_BR", 0x0416, 0},   {"zh", 0x0804, 134},    {"ja", 0x0411, 128},    {"ko", 0x0412, 129},
	    {"en", 0x0409, 0},      {"de", 0x0407, 0},      {"fr", 0x040C, 0},      {"es", 0x0C0A, 0},
	    {"it", 0x0410, 0},      {"nl", 0x0413, 0},      {"pt", 0x0816, 0},      {"sv", 0x041D, 0},
	    {"da", 0x0406, 0},      {"nb", 0x0414, 0},      {"no", 0x0414, 0},      {"fi", 0x040B, 0},
	    {"pl", 0x0415, 238},    {"cs", 0x0405, 238},    {"hu", 0x040E, 238},    {"ru", 0x0419, 204},
	    {"uk", 0x0422, 204},    {"el", 0x0408, 161},    {"tr", 0x041F, 162},    {"he", 0x040D, 177},
	    {"ar", 0x0401, 178},    {"th", 0x041E, 222},    {"vi", 0x042A, 163},    {"hi", 0x0439, 0},
	};

	// The language of an IBus engine or a locale name ("ja", "zh_CN", "ja_JP.UTF-8"); English when unknown.
	const Language& LanguageOf(const std::string& code)
	{
		for (const Language& language : Languages)
		{
			const std::size_t n = std::strlen(language.code);
			if (code.compare(0, n, language.code) == 0 &&
			    (code.size() == n || !std::isalpha(static_cast<unsigned char>(code[n]))))
			{
				return language;
			}
		}
		constexpr std::size_t English = 8;
		static_assert(Languages[English].id == 0x0409);
		return Languages[English];
	}

	WORD LocaleLanguage()
	{
		for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"})
		{
			if (const char* value = std::getenv(name); value && *value)
			{
				return LanguageOf(value).id;
			}
		}
		return LanguageOf("en").id;
	}

	HKL LayoutOf(const WORD language)
	{
		return reinterpret_cast<HKL>(static_cast<std::uintptr_t>((static_cast<DWORD>(language) << 16) | language));
	}

	// The IBus client's context: the main window's, while it is associated with one. The caller holds the mutex.
	Context* InputMethodContextLocked(Contexts& c)
	{
		return c.inputMethodWindow ? AssociatedLocked(c, c.inputMethodWindow) : nullptr;
	}

	// Sends messages to the window's procedure; the mutex is not held, so the procedure may call back.
	void Send(const std::vector<MSG>& messages)
	{
		for (const MSG& msg : messages)
		{
			orb::platform::DeliverMessage(msg);
		}
	}

	// The IBus context is focused while the main window has the keyboard focus and an input context.
	void UpdateInputMethodFocus()
	{
		bool focused = false;
		{
			auto& c = C();
			std::lock_guard lock{c.mutex};
			focused = c.ibus && c.focusWindow && AssociatedLocked(c, c.focusWindow) != nullptr;
		}
		orb::platform::imm32::ibus::Focus(focused);
	}

	MSG Message(const HWND hwnd, const UINT message, const WPARAM wParam, const LPARAM lParam)
	{
		return MSG{hwnd, message, wParam, lParam, SDL_GetTicks(), {}};
	}

	constexpr LPARAM CompositionFlags = GCS_COMPSTR | GCS_CURSORPOS | GCS_COMPATTR | GCS_COMPREADSTR;

	// Runs f(context, window, messages) on the IBus client's context under the mutex, then sends the messages.
	template <class F> void WithInputMethodContext(F f)
	{
		std::vector<MSG> out;
		{
			auto& c = C();
			std::lock_guard lock{c.mutex};
			if (Context* context = InputMethodContextLocked(c))
			{
				f(*context, c.inputMethodWindow, out);
			}
		}
		Send(out);
	}

	void EndComposition(Context& context)
	{
		context.composition.clear();
		context.attributes.clear();
		context.cursor = 0;
		context.composing = false;
	}

	// Ends the composition and closes the candidates the window shows, for an input method that will not.
	void DropComposition(Context& context, const HWND hwnd, std::vector<MSG>& out)
	{
		context.reading.clear();
		if (context.candidatesShown)
		{
			context.candidates.clear();
			context.candidatesShown = false;
			out.push_back(Message(hwnd, WM_IME_NOTIFY, IMN_CLOSECANDIDATE, 1));
		}
		if (context.composing)
		{
			EndComposition(context);
			out.push_back(Message(hwnd, WM_IME_ENDCOMPOSITION, 0, 0));
		}
	}

	void OnDropped()
	{
		WithInputMethodContext(DropComposition);
	}

	void OnPreedit(const orb::platform::imm32::ibus::Preedit& preedit)
	{
		WithInputMethodContext(
		    [&](Context& context, const HWND hwnd, std::vector<MSG>& out)
		    {
			    if (preedit.visible && !preedit.text.empty())
			    {
				    if (!context.composing)
				    {
					    context.composing = true;
					    out.push_back(Message(hwnd, WM_IME_STARTCOMPOSITION, 0, 0));
				    }
				    context.composition = preedit.text;
				    context.attributes = preedit.attributes;
				    context.cursor = preedit.cursor;
				    out.push_back(Message(hwnd, WM_IME_COMPOSITION, preedit.text.back(), CompositionFlags));
			    }
			    else if (context.composing)
			    {
				    EndComposition(context);
				    out.push_back(Message(hwnd, WM_IME_ENDCOMPOSITION, 0, 0));
			    }
		    });
	}

	void OnCommit(const std::u16string& text)
	{
		if (text.empty())
		{
			return;
		}
		WithInputMethodContext(
		    [&](Context& context, const HWND hwnd, std::vector<MSG>& out)
		    {
			    if (!context.composing)
			    {
				    out.push_back(Message(hwnd, WM_IME_STARTCOMPOSITION, 0, 0));
			    }
			    // The result ends the composition: the input method shows a new preedit if it goes on composing.
			    context.result = text;
			    EndComposition(context);
			    out.push_back(Message(hwnd, WM_IME_COMPOSITION, text.back(), GCS_RESULTSTR));
			    out.push_back(Message(hwnd, WM_IME_ENDCOMPOSITION, 0, 0));
		    });
	}

	void OnAuxiliary(const std::u16string& text, const bool visible)
	{
		WithInputMethodContext(
		    [&](Context& context, const HWND hwnd, std::vector<MSG>& out)
		    {
			    const std::u16string reading = visible ? text : std::u16string{};
			    if (context.reading != reading)
			    {
				    context.reading = reading;
				    const WPARAM last = context.composition.empty() ? 0 : context.composition.back();
				    out.push_back(Message(hwnd, WM_IME_COMPOSITION, last, CompositionFlags));
			    }
		    });
	}

	void OnLookupTable(const orb::platform::imm32::ibus::LookupTable& table)
	{
		WithInputMethodContext(
		    [&](Context& context, const HWND hwnd, std::vector<MSG>& out)
		    {
			    const bool wasShown = context.candidatesShown;
			    context.candidatesShown = table.visible && !table.candidates.empty();
			    context.candidates = context.candidatesShown ? table.candidates : std::vector<std::u16string>{};
			    context.selection = table.selection;
			    context.pageSize = table.pageSize;
			    if (context.candidatesShown)
			    {
				    out.push_back(Message(hwnd, WM_IME_NOTIFY, wasShown ? IMN_CHANGECANDIDATE : IMN_OPENCANDIDATE, 1));
			    }
			    else if (wasShown)
			    {
				    out.push_back(Message(hwnd, WM_IME_NOTIFY, IMN_CLOSECANDIDATE, 1));
			    }
		    });
	}

	void OnForwardedCharacter(const char32_t character)
	{
		WithInputMethodContext([&](Context&, const HWND hwnd, std::vector<MSG>& out)
		                       { out.push_back(Message(hwnd, WM_UNICHAR, character, 0)); });
	}

	void OnEngineLanguage(const std::string& code)
	{
		std::vector<MSG> out;
		{
			auto& c = C();
			std::lock_guard lock{c.mutex};
			const Language& language = LanguageOf(code.empty() ? "en" : code);
			if (language.id == c.language)
			{
				return;
			}
			c.language = language.id;
			HWND hwnd = c.inputMethodWindow;
			if (!hwnd)
			{
				auto& q = orb::platform::user32::Queue();
				std::lock_guard queueLock{q.mutex};
				hwnd = q.mainWindow;
			}
			if (hwnd)
			{
				out.push_back(Message(hwnd, WM_INPUTLANGCHANGE, language.charset,
				                      reinterpret_cast<LPARAM>(LayoutOf(language.id))));
			}
		}
		Send(out);
	}

	// Copies `bytes` of data when the buffer is given and large enough; the size needed otherwise.
	LONG CopyOut(const void* data, const std::size_t bytes, void* buffer, const DWORD bufferBytes)
	{
		if (!buffer || bufferBytes == 0)
		{
			return static_cast<LONG>(bytes);
		}
		const std::size_t n = std::min<std::size_t>(bytes, bufferBytes);
		std::memcpy(buffer, data, n);
		return static_cast<LONG>(n);
	}
} // namespace

HIMC ImmGetContext(const HWND hwnd)
{
	if (!hwnd)
	{
		return nullptr;
	}
	auto& c = C();
	std::lock_guard lock{c.mutex};
	return Handle(AssociatedLocked(c, hwnd));
}

BOOL ImmReleaseContext(HWND, HIMC)
{
	return TRUE;
}

HIMC ImmAssociateContext(const HWND hwnd, const HIMC context)
{
	if (!hwnd)
	{
		return nullptr;
	}
	Context* previous = nullptr;
	{
		auto& c = C();
		std::lock_guard lock{c.mutex};
		previous = AssociatedLocked(c, hwnd);
		if (previous && previous != Of(context))
		{
			// A detached context keeps no composition.
			Clear(*previous);
		}
		c.associated[hwnd] = Of(context);
	}
	// Taking the main window's context away is a focus-out for the input method, giving it back a focus-in.
	UpdateInputMethodFocus();
	return Handle(previous);
}

LONG ImmGetCompositionStringW(const HIMC himc, const DWORD index, void* buffer, const DWORD bufferBytes)
{
	if (!himc)
	{
		return IMM_ERROR_NODATA;
	}
	auto& c = C();
	std::lock_guard lock{c.mutex};
	const Context& context = *Of(himc);
	switch (index)
	{
	case GCS_COMPSTR:
		return CopyOut(context.composition.data(), context.composition.size() * sizeof(char16_t), buffer, bufferBytes);
	case GCS_COMPATTR:
		return CopyOut(context.attributes.data(), context.attributes.size(), buffer, bufferBytes);
	case GCS_CURSORPOS:
		return context.cursor;
	case GCS_RESULTSTR:
		// Without the IBus client committed text comes as typed characters, and the result stays empty.
		return CopyOut(context.result.data(), context.result.size() * sizeof(char16_t), buffer, bufferBytes);
	case GCS_COMPREADSTR:
		return CopyOut(context.reading.data(), context.reading.size() * sizeof(char16_t), buffer, bufferBytes);
	default:
		return IMM_ERROR_NODATA;
	}
}

BOOL ImmNotifyIME(const HIMC himc, const DWORD action, const DWORD index, DWORD)
{
	if (!himc)
	{
		return FALSE;
	}
	bool inputMethod = false;
	{
		auto& c = C();
		std::lock_guard lock{c.mutex};
		inputMethod = c.ibus && InputMethodContextLocked(c) == Of(himc);
		if (action == NI_COMPOSITIONSTR && index == CPS_CANCEL)
		{
			Clear(*Of(himc));
		}
		else if (action == NI_CLOSECANDIDATE)
		{
			Of(himc)->candidates.clear();
			Of(himc)->candidatesShown = false;
		}
		else
		{
			return FALSE;
		}
	}
	// What the input method still has is dropped with it: a reset ends its composition and hides its table.
	if (inputMethod)
	{
		orb::platform::imm32::ibus::Reset();
	}
	else if (action == NI_COMPOSITIONSTR && SDL_WasInit(SDL_INIT_VIDEO))
	{
		SDL_ClearComposition();
	}
	return TRUE;
}

DWORD ImmGetCandidateListW(const HIMC himc, const DWORD index, CANDIDATELIST* list, const DWORD bufferBytes)
{
	if (!himc || index != 0)
	{
		return 0;
	}
	auto& c = C();
	std::lock_guard lock{c.mutex};
	const Context& context = *Of(himc);
	if (!context.candidatesShown || context.candidates.empty())
	{
		return 0;
	}
	const std::size_t count = context.candidates.size();
	const std::size_t header = offsetof(CANDIDATELIST, dwOffset) + count * sizeof(DWORD);
	std::size_t size = header;
	for (const auto& candidate : context.candidates)
	{
		size += (candidate.size() + 1) * sizeof(char16_t);
	}
	if (!list || bufferBytes == 0)
	{
		return static_cast<DWORD>(size);
	}
	if (bufferBytes < size)
	{
		return 0;
	}
	auto* bytes = reinterpret_cast<std::byte*>(list);
	list->dwSize = static_cast<DWORD>(size);
	list->dwStyle = IME_CAND_READ;
	list->dwCount = static_cast<DWORD>(count);
	list->dwSelection = context.selection;
	list->dwPageSize = context.pageSize;
	list->dwPageStart = context.pageSize ? context.selection - context.selection % context.pageSize : 0;
	std::size_t offset = header;
	for (std::size_t i = 0; i < count; ++i)
	{
		const auto& candidate = context.candidates[i];
		const DWORD at = static_cast<DWORD>(offset);
		std::memcpy(bytes + offsetof(CANDIDATELIST, dwOffset) + i * sizeof(DWORD), &at, sizeof(DWORD));
		std::memcpy(bytes + offset, candidate.data(), candidate.size() * sizeof(char16_t));
		std::memset(bytes + offset + candidate.size() * sizeof(char16_t), 0, sizeof(char16_t));
		offset += (candidate.size() + 1) * sizeof(char16_t);
	}
	return static_cast<DWORD>(size);
}

namespace orb::platform::imm32
{
	void TranslateEditing(const HWND hwnd, const char* utf8, const int start, const int length, std::vector<MSG>& out)
	{
		if (!hwnd)
		{
			return;
		}
		auto& c = C();
		std::lock_guard lock{c.mutex};
		Context* context = AssociatedLocked(c, hwnd);
		if (!context)
		{
			return;
		}
		const std::u16string text = Utf8ToUtf16(utf8 ? utf8 : "");
		const DWORD time = SDL_GetTicks();
		if (text.empty())
		{
			if (context->composing)
			{
				Clear(*context);
				out.push_back(MSG{hwnd, WM_IME_ENDCOMPOSITION, 0, 0, time, {}});
			}
			return;
		}
		if (!context->composing)
		{
			context->composing = true;
			out.push_back(MSG{hwnd, WM_IME_STARTCOMPOSITION, 0, 0, time, {}});
		}
		const std::size_t cursor = Utf16Offset(text, std::max(start, 0));
		const std::size_t targetEnd = Utf16Offset(text, std::max(start, 0) + std::max(length, 0));
		context->composition = text;
		context->cursor = static_cast<LONG>(cursor);
		context->attributes.assign(text.size(), ATTR_INPUT);
		std::fill(context->attributes.begin() + static_cast<std::ptrdiff_t>(cursor),
		          context->attributes.begin() + static_cast<std::ptrdiff_t>(targetEnd), ATTR_TARGET_CONVERTED);
		out.push_back(MSG{hwnd,
		                  WM_IME_COMPOSITION,
		                  text.back(),
		                  static_cast<LPARAM>(GCS_COMPSTR | GCS_CURSORPOS | GCS_COMPATTR),
		                  time,
		                  {}});
	}

	void EndCompositionBeforeText(const HWND hwnd, std::vector<MSG>& out)
	{
		if (!hwnd)
		{
			return;
		}
		auto& c = C();
		std::lock_guard lock{c.mutex};
		Context* context = AssociatedLocked(c, hwnd);
		// The IBus client's compositions end when IBus says so; text it let through does not end them.
		if (context && context->composing && !c.ibus)
		{
			Clear(*context);
			out.push_back(MSG{hwnd, WM_IME_ENDCOMPOSITION, 0, 0, SDL_GetTicks(), {}});
		}
	}

	bool StartInputMethod()
	{
		const bool connected = ibus::Connect(ibus::Listener{OnPreedit, OnCommit, OnAuxiliary, OnLookupTable,
		                                                    OnForwardedCharacter, OnEngineLanguage, OnDropped});
		auto& c = C();
		std::lock_guard lock{c.mutex};
		c.ibus = connected;
		// The engine's language follows once the daemon names it.
		c.language = LocaleLanguage();
		if (connected && !c.savedModule)
		{
			// SDL composes through IBus by default, with a context of its own that would take the same keys. It asks
			// for no other module than the one named here; with no Fcitx answering, SDL starts without an input
			// method and passes the keys on as they are.
			const char* module = std::getenv("SDL_IM_MODULE");
			c.savedModule = module ? module : "";
			::setenv("SDL_IM_MODULE", "fcitx", 1);
		}
		return connected;
	}

	void InputMethodStarted()
	{
		auto& c = C();
		std::lock_guard lock{c.mutex};
		if (!c.savedModule)
		{
			return;
		}
		// SDL read it once when its video started; processes started later get the user's own.
		if (c.savedModule->empty())
		{
			::unsetenv("SDL_IM_MODULE");
		}
		else
		{
			::setenv("SDL_IM_MODULE", c.savedModule->c_str(), 1);
		}
		c.savedModule.reset();
	}

	bool InputMethodActive()
	{
		auto& c = C();
		std::lock_guard lock{c.mutex};
		return c.ibus;
	}

	void SetWindowFocus(const HWND hwnd, const bool focused)
	{
		std::vector<MSG> out;
		bool reset = false;
		{
			auto& c = C();
			std::lock_guard lock{c.mutex};
			if (!c.ibus)
			{
				return;
			}
			HWND main = nullptr;
			{
				auto& q = orb::platform::user32::Queue();
				std::lock_guard queueLock{q.mutex};
				main = q.mainWindow;
			}
			if (hwnd != main)
			{
				return;
			}
			c.focusWindow = focused ? hwnd : nullptr;
			if (focused)
			{
				c.inputMethodWindow = hwnd;
				reset = std::exchange(c.resetOnFocus, false);
			}
			else if (Context* context = InputMethodContextLocked(c))
			{
				// The game stops showing the composition now, whether or not the input method says so; one that
				// commits it on the focus-out still delivers the text.
				c.resetOnFocus = context->composing || context->candidatesShown;
				DropComposition(*context, hwnd, out);
			}
		}
		Send(out);
		UpdateInputMethodFocus();
		if (reset)
		{
			ibus::Reset();
		}
	}

	KeyFilter FilterKeyEvent(const HWND hwnd, const bool down, const int scancode, const unsigned short modifiers,
	                         const DWORD time)
	{
		{
			auto& c = C();
			std::lock_guard lock{c.mutex};
			if (!c.ibus || !hwnd || hwnd != c.focusWindow || !InputMethodContextLocked(c))
			{
				return KeyFilter::Passed;
			}
		}
		const bool shift = (modifiers & KMOD_SHIFT) != 0;
		const bool capsLock = (modifiers & KMOD_CAPS) != 0;
		const bool control = (modifiers & KMOD_CTRL) != 0;
		const bool alt = (modifiers & KMOD_ALT) != 0;
		orb::platform::XKey key;
		if (!orb::platform::XKeyOfScancode(scancode, shift, capsLock, control, alt, key))
		{
			return KeyFilter::Passed;
		}
		const unsigned state = (shift ? ibus::ShiftMask : 0) | (capsLock ? ibus::LockMask : 0) |
		                       (control ? ibus::ControlMask : 0) | (alt ? ibus::Mod1Mask : 0) |
		                       (down ? 0 : ibus::ReleaseMask);
		if (!ibus::OfferKey(static_cast<unsigned>(key.keysym), key.inputCode, state))
		{
			return KeyFilter::Passed;
		}
		g_waitingKey = WaitingKey{hwnd, down, scancode, time};
		return KeyFilter::Waiting;
	}

	KeyFilter AwaitKeyAnswer(std::vector<MSG>& out)
	{
		// A running engine answers well within a pass of the window thread, which then delivers the key in the same
		// pass; a slow one leaves the key waiting for the next passes.
		constexpr std::chrono::milliseconds Moment{2};
		// What the key made the input method say has reached the window before the key's own messages.
		const ibus::KeyAnswer answer = ibus::AwaitKey(Moment);
		if (answer == ibus::KeyAnswer::Waiting)
		{
			return KeyFilter::Waiting;
		}
		const WaitingKey key = std::exchange(g_waitingKey, WaitingKey{});
		if (answer == ibus::KeyAnswer::NotTaken || !key.down)
		{
			return KeyFilter::Passed;
		}
		const LPARAM l = 1 | (static_cast<LPARAM>(key.scancode & 0xFF) << 16);
		out.push_back(MSG{key.hwnd, WM_KEYDOWN, VK_PROCESSKEY, l, key.time, {}});
		return KeyFilter::Taken;
	}

	void PumpInputMethod()
	{
		if (InputMethodActive())
		{
			ibus::Dispatch();
		}
	}

	void SetCandidateList(const HIMC himc, std::vector<std::u16string> candidates, const DWORD selection,
	                      const DWORD pageSize)
	{
		if (!himc)
		{
			return;
		}
		auto& c = C();
		std::lock_guard lock{c.mutex};
		Context& context = *Of(himc);
		context.candidatesShown = !candidates.empty();
		context.candidates = std::move(candidates);
		context.selection = selection;
		context.pageSize = pageSize;
	}

	HKL CurrentKeyboardLayout()
	{
		auto& c = C();
		std::lock_guard lock{c.mutex};
		return LayoutOf(c.language ? c.language : LocaleLanguage());
	}
} // namespace orb::platform::imm32
