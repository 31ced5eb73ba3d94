/*
 * Wraps the Windows clipboard for text, images and file lists. Each operation checks that its
 * format is available, then opens the clipboard through OpenedClipboard for that operation's scope
 * only, so it is closed on every return path. Images are read as DIBs through the static
 * DecodeDIB, which takes the raw block and its size, and are written as a screen-compatible
 * bitmap. Every write stores the sequence number seen afterwards, so hasChanged reports only
 * changes made elsewhere. init must run first to record the window handle and the starting number.
 */
#include "CClipboard.hpp"
#include <algorithm>
#include <cstring>
#include "IOrbakWindow.hpp"
#include "foundation/FileSystem.hpp"
#include "foundation/Unicode.hpp"
#include "image/Image.hpp"
#include "platform/clipboard/Clipboard.hpp"
#include "platform/gdi32/Gdi.hpp"
#include "platform/shell32/DragQuery.hpp"
#include "runtime/EngineContext.hpp"
#include "runtime/Logger.hpp"

namespace orb
{
	namespace
	{
		// BI_RGB and BI_BITFIELDS are the Windows compression codes for raw pixels and
		// mask-described pixels. MaxSide caps either side of a decoded image, and MaxPalette caps
		// the entries of an 8-bit colour table.
		constexpr uint32 BI_RGB = 0;
		constexpr uint32 BI_BITFIELDS = 3;
		constexpr int64 MaxSide = 8192;
		constexpr uint32 MaxPalette = 256;

		// Reads a value in the host's byte order from a byte offset that may be unaligned.
		template <class T> T Read(const uint8* p)
		{
			T v;
			std::memcpy(&v, p, sizeof(T));
			return v;
		}

		// The clipboard open for the scope of one operation.
		class OpenedClipboard
		{
		public:
			explicit OpenedClipboard(const HWND owner) : m_open{::OpenClipboard(owner) != FALSE} {}
			~OpenedClipboard()
			{
				if (m_open)
				{
					::CloseClipboard();
				}
			}
			// Not copyable, so CloseClipboard runs once per successful open.
			OpenedClipboard(const OpenedClipboard&) = delete;
			OpenedClipboard& operator=(const OpenedClipboard&) = delete;
			explicit operator bool() const noexcept { return m_open; }

		private:
			bool m_open;
		};
	} // namespace

	IOrbakClipboard* IOrbakClipboard::Create() { return new CClipboard(); }

	CClipboard::CClipboard() = default;

	CClipboard::~CClipboard() { LOG_TRACE(U"CClipboard::~CClipboard()"); }

	void CClipboard::init()
	{
		LOG_TRACE(U"CClipboard::init()");
		if (auto* window = detail::Engine<IOrbakWindow>())
		{
			m_hWnd = window->getHWND();
		}
		// Recording the number now makes the first hasChanged report only changes made after
		// initialisation.
		m_sequenceNumber = ::GetClipboardSequenceNumber();
		LOG_INFO(U"ℹ️ CClipboard initialized");
	}

	bool CClipboard::hasChanged()
	{
		const DWORD now = ::GetClipboardSequenceNumber();
		// Stores the current number and compares it with the one seen before, so each change is
		// reported once. A second call with no change in between returns false.
		return std::exchange(m_sequenceNumber, now) != now;
	}

	bool CClipboard::getText(String& text)
	{
		text.clear();
		if (!::IsClipboardFormatAvailable(CF_UNICODETEXT))
		{
			return false;
		}
		OpenedClipboard open{m_hWnd};
		if (!open)
		{
			return false;
		}
		if (const HANDLE data = ::GetClipboardData(CF_UNICODETEXT))
		{
			const auto* units = static_cast<const char16_t*>(::GlobalLock(data));
			// GlobalSize gives the block's size in bytes; dividing by two gives the number of
			// UTF-16 units searched for the terminator. A failed lock gives an empty string.
			const std::size_t capacity = ::GlobalSize(data) / sizeof(char16_t);
			// A block without a terminator ends at its size.
			const std::size_t length =
			    units ? static_cast<std::size_t>(std::find(units, units + capacity, u'\0') - units) : 0;
			text = Unicode::FromWstring(std::u16string_view{units ? units : u"", length});
			::GlobalUnlock(data);
			// Carriage returns are dropped, so CRLF line ends become single line feeds. An empty
			// clipboard text counts as failure.
			text.remove(U'\r');
		}
		return !text.isEmpty();
	}

	bool CClipboard::getImage(Image& image)
	{
		image = Image{};
		if (!::IsClipboardFormatAvailable(CF_DIB))
		{
			return false;
		}
		OpenedClipboard open{m_hWnd};
		if (!open)
		{
			return false;
		}
		if (const HANDLE data = ::GetClipboardData(CF_DIB))
		{
			// A failed lock passes null, which DecodeDIB rejects. Every rejection returns before
			// the image is resized, so the size check below also covers decoding failures.
			DecodeDIB(::GlobalLock(data), ::GlobalSize(data), image);
			::GlobalUnlock(data);
		}
		return image.width() != 0 && image.height() != 0;
	}

	bool CClipboard::getFilePaths(Array<String>& paths)
	{
		paths.clear();
		if (!::IsClipboardFormatAvailable(CF_HDROP))
		{
			return false;
		}
		OpenedClipboard open{m_hWnd};
		if (!open)
		{
			return false;
		}
		if (const HANDLE data = ::GetClipboardData(CF_HDROP))
		{
			const auto drop = static_cast<HDROP>(data);
			// Index 0xFFFFFFFF asks for the number of files rather than a name.
			const UINT count = ::DragQueryFileW(drop, 0xFFFFFFFFu, nullptr, 0);
			paths.reserve(count);
			for (UINT i = 0; i < count; ++i)
			{
				WCHAR name[260]{};
				const UINT length = ::DragQueryFileW(drop, i, name, 260);
				// Each name is read into a 260-unit buffer, and the returned length bounds the
				// view. FullPath makes the path absolute.
				paths.push_back(FileSystem::FullPath(Unicode::FromWstring(std::u16string_view{name, length})));
			}
		}
		return !paths.empty();
	}

	void CClipboard::setText(const String& text)
	{
		OpenedClipboard open{m_hWnd};
		if (!open)
		{
			return;
		}
		::EmptyClipboard();
		const std::u16string wide = Unicode::ToWstring(text);
		// The byte count includes the terminator: "hi" takes 3 units, which is 6 bytes.
		const std::size_t bytes = (wide.size() + 1) * sizeof(char16_t);
		if (const HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, bytes))
		{
			if (void* p = ::GlobalLock(block))
			{
				// Once the block is handed to SetClipboardData it belongs to the system. Only a
				// block that could not be locked is freed here.
				std::memcpy(p, wide.c_str(), bytes);
				::GlobalUnlock(block);
				::SetClipboardData(CF_UNICODETEXT, block);
			}
			else
			{
				::GlobalFree(block);
			}
		}
		// Read after the write, so hasChanged does not report this program's own text.
		m_sequenceNumber = ::GetClipboardSequenceNumber();
	}

	void CClipboard::setImage(const Image& image)
	{
		const int width = static_cast<int>(image.width());
		const int height = static_cast<int>(image.height());
		const HDC screen = ::GetDC(nullptr);
		BITMAPINFO info{};
		// The negative height makes the section top-down, so image rows map to memory rows in
		// order. 32 bits with BI_RGB means BGRA bytes.
		info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
		void* bits = nullptr;
		const HBITMAP section = ::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
		if (!section)
		{
			::ReleaseDC(nullptr, screen);
			return;
		}
		// Opaque pixels as they are, the others premultiplied (truncating), as the blend expects.
		auto* out = static_cast<uint8*>(bits);
		for (const Color& c : image.pixels())
		{
			if (c.a == 255)
			{
				*out++ = c.b, *out++ = c.g, *out++ = c.r, *out++ = 255;
			}
			else
			{
				// For r 200, g 100, b 50, a 128, k is about 0.502, and the stored bytes become 25,
				// 50, 100, 128.
				const float k = c.a / 255.0f;
				*out++ = static_cast<uint8>(c.b * k), *out++ = static_cast<uint8>(c.g * k),
				*out++ = static_cast<uint8>(c.r * k), *out++ = c.a;
			}
		}
		const HDC sourceDC = ::CreateCompatibleDC(screen);
		const HDC targetDC = ::CreateCompatibleDC(screen);
		// The DIB section is blended with per-pixel alpha onto a device-dependent bitmap, and that
		// bitmap is what goes on the clipboard.
		const HBITMAP bitmap = ::CreateCompatibleBitmap(screen, width, height);
		if (bitmap)
		{
			const HGDIOBJ oldTarget = ::SelectObject(targetDC, bitmap);
			const HGDIOBJ oldSource = ::SelectObject(sourceDC, section);
			::GdiAlphaBlend(targetDC, 0, 0, width, height, sourceDC, 0, 0, width, height,
			                BLENDFUNCTION{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA});
			::SelectObject(targetDC, oldTarget);
			::SelectObject(sourceDC, oldSource);
		}
		::DeleteDC(sourceDC);
		::DeleteDC(targetDC);
		if (bitmap)
		{
			bool taken = false;
			{
				// The clipboard closes at the end of this block, before the bitmap is deleted when
				// the clipboard did not take it. Once taken, the bitmap belongs to the system.
				OpenedClipboard open{m_hWnd};
				if (open)
				{
					::EmptyClipboard();
					taken = ::SetClipboardData(CF_BITMAP, bitmap) != nullptr;
				}
			}
			if (!taken)
			{
				::DeleteObject(bitmap);
			}
		}
		// The DIB section and the screen DC are released whatever happened to the bitmap.
		m_sequenceNumber = ::GetClipboardSequenceNumber();
		::DeleteObject(section);
		::ReleaseDC(nullptr, screen);
	}

	void CClipboard::clear()
	{
		{
			OpenedClipboard open{m_hWnd};
			if (open)
			{
				::EmptyClipboard();
			}
		}
		// Read after the clipboard is closed, so this clear is not reported as a change.
		m_sequenceNumber = ::GetClipboardSequenceNumber();
	}

	bool CClipboard::DecodeDIB(const void* block, const std::size_t size, Image& image)
	{
		constexpr std::size_t InfoHeaderSize = 40;
		const auto* base = static_cast<const uint8*>(block);
		if (!base || size < InfoHeaderSize)
		{
			return false;
		}
		const uint32 headerSize = Read<uint32>(base);
		// Fields are read at their BITMAPINFOHEADER offsets. Width and height are widened to 64
		// bits so that negating a height of INT32_MIN cannot overflow. A negative height means the
		// rows are stored top-down.
		const int64 width = Read<int32>(base + 4);
		const int64 signedHeight = Read<int32>(base + 8);
		const uint16 bitCount = Read<uint16>(base + 14);
		const uint32 compression = Read<uint32>(base + 16);
		const uint32 coloursUsed = Read<uint32>(base + 32);
		const int64 height = (signedHeight < 0) ? -signedHeight : signedHeight;
		if (headerSize < InfoHeaderSize || headerSize > size || width < 1 || width > MaxSide || height < 1 ||
		    height > MaxSide)
		{
			return false;
		}
		// Compressed pixel data would be read as if it were raw.
		if (compression != BI_RGB && !(compression == BI_BITFIELDS && bitCount == 32))
		{
			return false;
		}
		uint32 tableEntries = 0;
		if (bitCount == 8)
		{
			// An 8-bit DIB with a colour count of zero has a full table of 256 entries. Larger
			// counts are rejected, so the table stays within the bounds checked below.
			tableEntries = (coloursUsed == 0) ? MaxPalette : coloursUsed;
			if (tableEntries > MaxPalette)
			{
				return false;
			}
		}
		else if (bitCount == 32 && compression == BI_BITFIELDS)
		{
			// For 32-bit bitfields, three 4-byte masks follow the header. They are skipped, not
			// read, and the pixels are taken as BGRA.
			tableEntries = 3;
		}
		// Computed in size_t from 32-bit values, so it cannot wrap. Checking it against the block
		// size keeps both the colour table and the start of the pixels inside the block.
		const std::size_t pixelOffset = std::size_t{headerSize} + std::size_t{tableEntries} * 4;
		if (pixelOffset > size)
		{
			return false;
		}
		const uint8* pixels = base + pixelOffset;
		const std::size_t pixelBytes = size - pixelOffset;

		const std::size_t w = static_cast<std::size_t>(width);
		const std::size_t h = static_cast<std::size_t>(height);
		// Rows are padded to 4 bytes. A 5-pixel row takes 8 bytes at 8 bits and 16 bytes (15 + 5 %
		// 4) at 24 bits; 32-bit rows need no padding.
		const std::size_t stride = (bitCount == 8) ? (w + 3) / 4 * 4 : (bitCount == 24) ? 3 * w + w % 4 : 4 * w;

		// Alpha is kept only when every pixel's alpha is at least each of its colours (premultiplied data);
		// anything else (often all zero) is opaque.
		bool keepAlpha = true;
		if (bitCount == 32)
		{
			// The scan covers only bytes present in the block and stops at the first pixel whose
			// alpha is below one of its colours.
			for (std::size_t i = 0; i + 4 <= std::min(pixelBytes, stride * h) && keepAlpha; i += 4)
			{
				const uint8* p = pixels + i;
				keepAlpha = p[3] >= p[0] && p[3] >= p[1] && p[3] >= p[2];
			}
		}

		image.resize(w, h);
		if (bitCount != 8 && bitCount != 24 && bitCount != 32)
		{
			return true;
		}
		const uint8* palette = base + headerSize;
		for (std::size_t row = 0; row < h; ++row)
		{
			// A positive height stores rows bottom-up: with h 3, stored row 0 becomes image row 2.
			const std::size_t target = (signedHeight > 0) ? (h - 1 - row) : row;
			Color* out = image.data() + target * w;
			const std::size_t start = row * stride;
			// The last rows may be cut short by the end of the block: what is missing stays opaque black.
			const std::size_t available = (start < pixelBytes) ? std::min(stride, pixelBytes - start) : 0;
			const uint8* in = pixels + start;
			for (std::size_t x = 0; x < w; ++x)
			{
				Color c{0, 0, 0, 255};
				if (bitCount == 8 && x < available)
				{
					// An index beyond the colour table is opaque black.
					if (const uint8 index = in[x]; index < tableEntries)
					{
						// Table entries are 4 bytes in blue, green, red, reserved order. The index
						// check keeps reads within tableEntries, which pixelOffset placed inside
						// the block.
						const uint8* e = palette + std::size_t{index} * 4;
						c = Color{e[2], e[1], e[0], 255};
					}
				}
				else if (bitCount == 24 && 3 * x + 3 <= available)
				{
					c = Color{in[3 * x + 2], in[3 * x + 1], in[3 * x], 255};
				}
				else if (bitCount == 32 && 4 * x + 4 <= available)
				{
					c = Color{in[4 * x + 2], in[4 * x + 1], in[4 * x], keepAlpha ? in[4 * x + 3] : uint8{255}};
				}
				out[x] = c;
			}
		}
		return true;
	}
}
