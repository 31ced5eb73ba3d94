#include "platform/imm32/Imm.hpp"
#include <SDL.h>
#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>
#include "platform/WideText.hpp"

namespace
{
	struct Context
	{
		std::u16string composition;
		std::vector<BYTE> attributes;
		LONG cursor = 0;
		bool composing = false;
	};

	struct Contexts
	{
		std::mutex mutex;
		// Every window's own context, made on first use and kept for the run.
		std::unordered_map<HWND, std::unique_ptr<Context>> defaults;
		// What each window is associated with now (its default until changed); null: no input method.
		std::unordered_map<HWND, Context*> associated;
	};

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
	auto& c = C();
	std::lock_guard lock{c.mutex};
	Context* previous = AssociatedLocked(c, hwnd);
	if (previous && previous != Of(context))
	{
		// A detached context keeps no composition.
		Clear(*previous);
	}
	c.associated[hwnd] = Of(context);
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
		// Committed text comes as typed characters.
		return 0;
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
	if (action == NI_COMPOSITIONSTR && index == CPS_CANCEL)
	{
		{
			auto& c = C();
			std::lock_guard lock{c.mutex};
			Clear(*Of(himc));
		}
		if (SDL_WasInit(SDL_INIT_VIDEO))
		{
			SDL_ClearComposition();
		}
		return TRUE;
	}
	return action == NI_CLOSECANDIDATE;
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
		out.push_back(MSG{hwnd, WM_IME_COMPOSITION, text.back(), static_cast<LPARAM>(GCS_COMPSTR | GCS_CURSORPOS | GCS_COMPATTR),
		                  time, {}});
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
		if (context && context->composing)
		{
			Clear(*context);
			out.push_back(MSG{hwnd, WM_IME_ENDCOMPOSITION, 0, 0, SDL_GetTicks(), {}});
		}
	}
} // namespace orb::platform::imm32
