// Text painted into an image (DrawableText::paint, then overwrite of the same line, as one call), each case in a
// fresh child process with the font component alone:
//   regular     a 230-character line of Latin, kana and kanji from the built-in face at 24 px
//   large-notdef  a 230-character Latin line at 40 px from a damaged face that lacks every one of them: its notdef
//                 glyph is 2600 x 2588 pixels
//   tall-notdef   the same line cut to 100 characters at 24 px from another: its notdef is 1560 x 1554 pixels
// Printed a case: first_ms (the first call, which renders the glyphs), median_ms and slowest_ms of the calls
// after it, resident_mib (the growth of resident memory over the process before the font was made, after the
// last call) and peak_mib (the growth of the peak); beside them the atlas path for the same text on a font of
// its own (its layout, DrawableText::region, which renders the glyphs into the atlas): atlas_first_ms and
// atlas_median_ms.
// Run: build/bench/bench_text_painting [calls]
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include "ProcessMemory.hpp"
#include "foundation/Unicode.hpp"
#include "image/Image.hpp"
#include "runtime/EngineContext.hpp"
#include "text/DrawableText.hpp"
#include "text/Font.hpp"
#include "text/IOrbakFont.hpp"

using namespace orb;

namespace
{
	constexpr double MiB = 1024.0 * 1024.0;

	using bench::PeakResidentBytes;
	using bench::ResidentBytes;

	struct Case
	{
		const char* name;
		// Empty: the built-in regular face.
		std::string file;
		int32 size;
		String text;
	};

	String Repeated(const String& pool, const size_t length)
	{
		String text;
		while (text.size() < length)
		{
			text.push_back(pool[text.size() % pool.size()]);
		}
		return text;
	}

	void Run(const Case& c, const int calls)
	{
		const EngineContext engine;
		detail::Engine<IOrbakFont>()->init();
		const double residentBefore = ResidentBytes(), peakBefore = PeakResidentBytes();
		const Font font = c.file.empty() ? Font{c.size, Typeface::Regular} : Font{c.size, Unicode::Widen(c.file)};
		if (font.isEmpty())
		{
			std::printf("%-13s the font could not be made\n", c.name);
			return;
		}
		Image image{1920, 256, Color{40, 40, 40, 255}};
		std::vector<double> ms;
		for (int i = 0; i <= calls; ++i)
		{
			const auto start = std::chrono::steady_clock::now();
			font(c.text).paint(image, Point{0, -100}, Color{255, 255, 255, 255});
			font(c.text).overwrite(image, Point{0, 20}, Color{250, 200, 0, 200});
			ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
		}
		const double first = ms.front();
		ms.erase(ms.begin());
		std::sort(ms.begin(), ms.end());
		const double resident = ResidentBytes() - residentBefore, peak = PeakResidentBytes() - peakBefore;

		// The atlas path for the same text on a font of its own: its layout, which renders the glyphs into the atlas.
		const Font atlasFont = c.file.empty() ? Font{c.size, Typeface::Regular} : Font{c.size, Unicode::Widen(c.file)};
		std::vector<double> atlasMs;
		for (int i = 0; i <= calls; ++i)
		{
			const auto start = std::chrono::steady_clock::now();
			(void)atlasFont(c.text).region();
			atlasMs.push_back(
			    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
		}
		const double atlasFirst = atlasMs.front();
		atlasMs.erase(atlasMs.begin());
		std::sort(atlasMs.begin(), atlasMs.end());
		std::printf("%-13s first_ms %9.2f  median_ms %9.3f  slowest_ms %9.3f  resident_mib %6.1f  peak_mib %6.1f  "
		            "atlas_first_ms %7.2f  atlas_median_ms %7.3f\n",
		            c.name, first, ms.empty() ? 0.0 : ms[ms.size() / 2], ms.empty() ? 0.0 : ms.back(), resident / MiB,
		            peak / MiB, atlasFirst, atlasMs[atlasMs.size() / 2]);
	}
} // namespace

int main(int argc, char** argv)
{
	::setenv("SDL_VIDEODRIVER", "dummy", 0);
	::setenv("SDL_AUDIODRIVER", "dummy", 0);
	const int calls = (argc > 1) ? std::max(1, std::atoi(argv[1])) : 10;
	const std::string data = std::string{ORB_SOURCE_DIR} + "/tests/text/data/";
	const String latin = U"The quick brown fox jumps over the lazy dog 0123456789 ";
	const String mixed = latin + U"あいうえおかきくけこアイウエオ日本語文字表示";
	const std::vector<Case> cases = {
	    {"regular", {}, 24, Repeated(mixed, 230)},
	    {"large-notdef", data + "large-notdef.ttf", 40, Repeated(latin, 230)},
	    {"tall-notdef", data + "tall-notdef.ttf", 24, Repeated(latin, 100)},
	};
	for (const Case& c : cases)
	{
		std::fflush(stdout);
		const pid_t child = ::fork();
		if (child == 0)
		{
			Run(c, calls);
			std::fflush(stdout);
			std::_Exit(0);
		}
		int status = 0;
		::waitpid(child, &status, 0);
	}
}
