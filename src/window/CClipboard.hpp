#pragma once
#include <cstddef>
#include "IOrbakClipboard.hpp"
#include "platform/Windows.hpp"

namespace orb
{
	// The system clipboard on the calling thread: Unicode text, device-independent bitmaps (read), bitmaps
	// (written) and file lists (read). The sequence number it last saw tells foreign changes from its own.
	class CClipboard final : public IOrbakClipboard
	{
	public:
		CClipboard();
		~CClipboard() override;
		void init() override;
		bool hasChanged() override;
		bool getText(String& text) override;
		bool getImage(Image& image) override;
		bool getFilePaths(Array<String>& paths) override;
		void setText(const String& text) override;
		void setImage(const Image& image) override;
		void clear() override;

		// Decodes a clipboard DIB (a BITMAPINFOHEADER, its colour table and the pixels; 8, 24 or 32 bits per
		// pixel). Foreign data: false for a header, palette or size out of bounds, and nothing is read outside
		// the block. Other bit counts give the image its size without converting pixels.
		static bool DecodeDIB(const void* block, std::size_t size, Image& image);

	private:
		HWND m_hWnd = nullptr;
		DWORD m_sequenceNumber = 0;
	};
}
