/*
 * Tests the engine's SoundFont component end to end, with the engine's data home pointed at a
 * temporary folder. Notes are rendered through Wave constructors and through the component's
 * render call. The first note that needs the bank decompresses it into a cache file under that
 * home and initializes the component once, and later notes reuse the bank held in memory. The
 * tests check the default sampling rate, the length and trimmed tail of a note, that empty output
 * loads nothing, and that a bank which fails to load gives short silent notes and is not tried
 * again.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <filesystem>
#include "audio/IOrbakSoundFont.hpp"
#include "audio/Wave.hpp"
#include "foundation/FilesTestSupport.hpp"
#include "foundation/Resource.hpp"
#include "graphics/GraphicsTestSupport.hpp"

using namespace orb;

namespace
{
	IOrbakSoundFont* SoundFont() { return detail::Engine<IOrbakSoundFont>(); }

	// Largest absolute sample over both channels; it is 0 only when every sample is exactly zero,
	// which Silent relies on.
	float Peak(const Wave& wave)
	{
		float peak = 0;
		for (const WaveSample& s : wave)
		{
			peak = std::max({peak, std::fabs(s.left), std::fabs(s.right)});
		}
		return peak;
	}

	bool Silent(const Wave& wave) { return Peak(wave) == 0.0f; }

	class SoundFontComponent : public ::testing::Test
	{
	protected:
		// The cache as the engine names it, valid while the data home points at the temporary folder.
		[[nodiscard]] std::string cacheFile() const { return Narrow(EngineCacheDirectory()) + "soundfont/GMGSx.sf2"; }

		TempFolder folder;
		// Redirects the data home into the temporary folder for the fixture's lifetime; it reads
		// folder's path, so folder must stay declared first, because members are constructed in
		// declaration order.
		ScopedDataHome home{folder.native("data")};
	};
} // namespace

TEST_F(SoundFontComponent, FirstNoteDecompressesTheBankIntoTheCacheAndLaterNotesReuseIt)
{
	test::LoggedEngine engine;
	// A fresh temporary data home starts without a cache, so its appearance below proves the first
	// note did the decompressing.
	ASSERT_FALSE(std::filesystem::exists(cacheFile()));
	const Wave first{0, 60, Duration{0.25}};
	EXPECT_TRUE(std::filesystem::exists(cacheFile()));
	EXPECT_EQ(engine.count("ℹ️ CSoundFont initialized"), 1);
	// Constructed without a rate, the note renders at 44100 Hz, so a quarter second is 0.25 ×
	// 44100 = 11025 samples.
	EXPECT_EQ(first.samplingRate(), 44100u);
	// Held a quarter second and released within the extra second, then trimmed.
	EXPECT_GT(first.samples(), 11025u);
	EXPECT_LE(first.samples(), 11025u + 44100u);
	EXPECT_GT(Peak(first), 0.01f);
	// The last frame must be exactly zero.
	EXPECT_EQ(first[first.samples() - 1], (WaveSample{0, 0}));

	// The bank stays in memory: the cache is not read or written again.
	std::filesystem::remove(cacheFile());
	// A different instrument and note rendered at 22050 Hz; the unchanged log count below shows
	// the component was not initialized a second time.
	const Wave second{73, 72, Duration{0.1}, 0.5, 22050};
	EXPECT_FALSE(std::filesystem::exists(cacheFile()));
	EXPECT_EQ(engine.count("ℹ️ CSoundFont initialized"), 1);
	EXPECT_EQ(second.samplingRate(), 22050u);
	EXPECT_GT(Peak(second), 0.001f);
}

TEST_F(SoundFontComponent, RateZeroRendersAt44100)
{
	const auto render = [](const uint32 rate) {
		test::LoggedEngine engine;
		Wave wave{22050, 44100};
		SoundFont()->render(wave, 11025, rate, 0, 60, 1.0);
		return wave;
	};
	// Three renders of the same note into identical 22050-frame buffers: rate 0 must match 44100
	// sample for sample, and 22050 must differ, so the rate argument is used rather than ignored.
	const Wave atZero = render(0), at44100 = render(44100), at22050 = render(22050);
	EXPECT_FALSE(Silent(atZero));
	EXPECT_TRUE(std::equal(atZero.begin(), atZero.end(), at44100.begin()));
	EXPECT_FALSE(std::equal(atZero.begin(), atZero.end(), at22050.begin()));
}

TEST_F(SoundFontComponent, AnEmptyWaveIsLeftAlone)
{
	test::LoggedEngine engine;
	Wave empty;
	SoundFont()->render(empty, 100, 44100, 0, 60, 1.0);
	EXPECT_TRUE(empty.isEmpty());
	EXPECT_EQ(engine.count("ℹ️ CSoundFont initialized"), 0); // nothing to render: not even loaded
}

TEST_F(SoundFontComponent, ABankThatCannotBeLoadedGivesSilentNotesAndIsNotTriedAgain)
{
	const struct
	{
		const char* what;
		bool blockTheCacheFolder; // a file where the folder must go: decompressing fails
		const char* decompressLine;
	} cases[] = {
	    {"damaged cache file", false, nullptr},
	    {"cache folder unusable", true, "❌ Failed to decompress standard soundfont"},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		// Each case starts from an empty data home, so the previous case's files cannot hide or
		// cause a failure.
		std::filesystem::remove_all(folder.native("data"));
		const std::filesystem::path cache = cacheFile();
		// Creates the cache directory but not its soundfont subfolder, which each case fills in
		// its own way.
		std::filesystem::create_directories(cache.parent_path().parent_path());
		if (c.blockTheCacheFolder)
		{
			// A plain file takes the soundfont folder's name, so the bank has nowhere to be
			// decompressed to.
			folder.write("data/" + cache.parent_path().lexically_relative(folder.native("data")).string(), "x");
		}
		else
		{
			std::filesystem::create_directories(cache.parent_path());
			// A cache file of 1000 junk bytes is already in place and is read instead of
			// decompressed, so loading fails without any decompression line.
			folder.write(cache.lexically_relative(folder.native()).string(), std::string(1000, 'R'));
		}
		test::LoggedEngine engine;
		const Wave note{0, 60, Duration{0.5}};
		// A failed bank still yields a note, but only three frames long and silent.
		EXPECT_EQ(note.samples(), 3u);
		EXPECT_TRUE(Silent(note));
		EXPECT_FALSE(SoundFont()->init());
		EXPECT_FALSE(engine.logged("ℹ️ CSoundFont initialized"));
		EXPECT_EQ(engine.count("❌ Failed to decompress standard soundfont"), c.decompressLine ? 1 : 0);

		// Even with the way cleared, the failure stands for the component's life.
		std::filesystem::remove_all(folder.native("data"));
		const Wave again{0, 60, Duration{0.5}};
		EXPECT_EQ(again.samples(), 3u);
		// The cleared cache stays absent after another note, and the log count is unchanged, so no
		// new decompression was tried.
		EXPECT_FALSE(std::filesystem::exists(cache));
		EXPECT_EQ(engine.count("❌ Failed to decompress standard soundfont"), c.decompressLine ? 1 : 0);
	}
}
