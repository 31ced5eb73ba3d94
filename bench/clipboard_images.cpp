// Copying a 1920 x 1080 image to the clipboard (premultiply, blend, PNG and BMP encoding) and pasting one that
// another program (xclip) holds as PNG (transfer in pieces, PNG decoding, DIB decoding). Needs an X display.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <chrono>
#include <thread>
#include "image/Image.hpp"
#include "platform/clipboard/ClipboardImages.hpp"
#include "platform/user32/User32.hpp"
#include "window/CClipboard.hpp"

using namespace orb;

namespace
{
	constexpr uint32 Width = 1920, Height = 1080;

	LRESULT Procedure(HWND, UINT, WPARAM, LPARAM) { return 0; }

	// The bench's thread becomes the window thread, so the clipboard's X connection is its own.
	bool DisplayReady()
	{
		static const bool ready = [] {
			if (!std::getenv("DISPLAY"))
			{
				return false;
			}
			WNDCLASSEXW wc{};
			wc.cbSize = sizeof(wc);
			wc.lpfnWndProc = &Procedure;
			wc.lpszClassName = u"OrbakClipboardBench";
			return ::RegisterClassExW(&wc) != 0;
		}();
		return ready;
	}

	Image Picture()
	{
		Image img(Width, Height);
		uint32 seed = 12345;
		for (uint32 y = 0; y < Height; ++y)
		{
			for (uint32 x = 0; x < Width; ++x)
			{
				seed = seed * 1664525u + 1013904223u;
				const uint8 noise = static_cast<uint8>((seed >> 24) & 7);
				img(x, y) = Color{static_cast<uint8>(x * 255 / Width + noise), static_cast<uint8>(y * 255 / Height),
				                  static_cast<uint8>(((x + y) / 8) + noise), static_cast<uint8>(x % 2 ? 255 : 128)};
			}
		}
		return img;
	}

	void SetImage(benchmark::State& state)
	{
		if (!DisplayReady())
		{
			state.SkipWithError("no X display");
			return;
		}
		const Image image = Picture();
		CClipboard clipboard;
		for (auto _ : state)
		{
			clipboard.setImage(image);
		}
		state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * Width * Height * 4);
	}
	BENCHMARK(SetImage)->Unit(benchmark::kMillisecond);

	void PasteImage(benchmark::State& state)
	{
		if (!DisplayReady())
		{
			state.SkipWithError("no X display");
			return;
		}
		const Image image = Picture();
		platform::clipboard::Bytes bgra;
		for (const Color& c : image.pixels())
		{
			bgra.insert(bgra.end(), {c.b, c.g, c.r, c.a});
		}
		const auto png = platform::clipboard::EncodePng(Width, Height, bgra);
		const std::string file = "/tmp/orbak-bench-paste.png";
		std::ofstream{file, std::ios::binary}.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
		CClipboard clipboard;
		(void)clipboard.hasChanged();
		// A fixed command of the bench's own (no outside input); xclip serves until the selection is taken.
		if (std::system(("xclip -selection clipboard -t image/png -i " + file).c_str()) != 0)
		{
			state.SkipWithError("xclip failed");
			return;
		}
		// xclip's background process holds the selection; its request reaches the server a moment after the command
		// returns.
		const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds{30};
		bool seen = false;
		while (!(seen = clipboard.hasChanged()) && std::chrono::steady_clock::now() < deadline)
		{
			std::this_thread::sleep_for(std::chrono::milliseconds{10});
		}
		Image pasted;
		for (auto _ : state)
		{
			if (!seen)
			{
				state.SkipWithError("xclip's copy was not seen");
				break;
			}
			if (!clipboard.getImage(pasted))
			{
				state.SkipWithError("nothing pasted");
				break;
			}
		}
		// Taking the selection back ends xclip.
		clipboard.setText(U"");
		std::remove(file.c_str());
		state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * Width * Height * 4);
	}
	BENCHMARK(PasteImage)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
