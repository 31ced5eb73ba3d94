// The audio format registry and the WAVE codec, on files made as bytes in the test.
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include "AudioFileSupport.hpp"
#include "audio/Audio.hpp"
#include "foundation/FilesTestSupport.hpp"

using namespace orb;
using namespace orb::test;

namespace
{
	using AudioFormats = AudioFilesEngine;

	// Each value is cast to uint16 first, so a negative sample keeps its two's-complement bits:
	// -32768 becomes 32768 and -16384 becomes 49152 before Le turns it into two bytes.
	std::string Pcm16(std::initializer_list<int> values)
	{
		std::string out;
		for (const int v : values)
		{
			out += Le(static_cast<uint16>(v), 2);
		}
		return out;
	}

	// A mono, 22050 Hz, 16-bit integer file (format tag 1; the float cases use tag 3) whose
	// samples 16384 and -32768 decode to 0.5 and -1.0, that is 16384 / 32768 and -32768 / 32768.
	const std::string MonoWave = Riff(Fmt(1, 1, 22050, 16) + Chunk("data", Pcm16({16384, -32768})));
} // namespace

TEST_F(AudioFormats, DetectsByHeaderBeforeExtension)
{
	// 48 zero bytes keep each header long enough to be judged; the 24-byte Ogg case shows that a
	// shorter one stays Unspecified despite its valid prefix.
	const std::string pad(48, '\0');
	// The codec marker sits at offset 28, where the Vorbis case puts \x01vorbis, so the two Ogg
	// cases differ only in that marker.
	const std::string opus = "OggS" + std::string(24, '\0') + "OpusHead" + pad;
	struct Case
	{
		const char* name;
		std::string bytes;
		const char32_t* hint;
		AudioFormat expected;
	};
	// A recognised header always wins over the name, and the name counts only when the header says
	// nothing. WAVE bytes named .mp3 stay WAVE, while Opus bytes are Unspecified alone but
	// OggVorbis when named .ogg. Any RIFF header, even WebP or AVI, counts as WAVE here, and the
	// reader refuses those later. A 15-byte file stays Unspecified despite its .wav name. Of the
	// bare frame headers, only FF FB is recognised.
	const Case cases[] = {
	    {"WAVE named .mp3", MonoWave, U"song.mp3", AudioFormat::WAVE},
	    {"ID3 named .wav", "ID3\x04" + pad, U"song.wav", AudioFormat::MP3},
	    {"ID3 without a name", "ID3\x04" + pad, U"", AudioFormat::MP3},
	    {"frame header FF FB", "\xFF\xFB\x90\x00" + pad, U"", AudioFormat::MP3},
	    {"frame header FF FA only by name", "\xFF\xFA\x90\x00" + pad, U"", AudioFormat::Unspecified},
	    {"frame header FF F3 named .mp3", "\xFF\xF3\x90\x00" + pad, U"a.mp3", AudioFormat::MP3},
	    {"M4A brand", std::string("\0\0\0\x20", 4) + "ftypM4A " + pad, U"", AudioFormat::AAC},
	    {"mp42 brand", std::string("\0\0\0\x20", 4) + "ftypmp42" + pad, U"", AudioFormat::AAC},
	    {"isom brand", std::string("\0\0\0\x20", 4) + "ftypisom" + pad, U"", AudioFormat::AAC},
	    {"Ogg Vorbis", "OggS" + std::string(24, '\0') + "\x01vorbis" + pad, U"", AudioFormat::OggVorbis},
	    {"Ogg Opus by header", opus, U"", AudioFormat::Unspecified},
	    {"Ogg Opus named .ogg", opus, U"voice.ogg", AudioFormat::OggVorbis},
	    {"Ogg shorter than 48 bytes", "OggS" + std::string(20, '\0'), U"", AudioFormat::Unspecified},
	    {"WebP is RIFF", "RIFF" + Le(100, 4) + "WEBPVP8 " + pad, U"", AudioFormat::WAVE},
	    {"AVI is RIFF", "RIFF" + Le(100, 4) + "AVI LIST" + pad, U"", AudioFormat::WAVE},
	    {"15 bytes named .wav", MonoWave.substr(0, 15), U"a.wav", AudioFormat::Unspecified},
	    {"unknown bytes named .M4A", pad, U"clip.M4A", AudioFormat::AAC},
	    {"unknown bytes, unknown name", pad, U"clip.flac", AudioFormat::Unspecified},
	};
	for (const Case& c : cases)
	{
		EXPECT_EQ(formatOf(c.bytes, String{c.hint}), c.expected) << c.name;
	}
	// Only the last extension counts, in any letter case, so the dot in dir.d is ignored; an empty
	// path or one without an extension gives Unspecified.
	EXPECT_EQ(formats->getFormatFromFilePath(U"dir.d/CLIP.M4A"), AudioFormat::AAC);
	EXPECT_EQ(formats->getFormatFromFilePath(U"a.Ogg"), AudioFormat::OggVorbis);
	EXPECT_EQ(formats->getFormatFromFilePath(U""), AudioFormat::Unspecified);
	EXPECT_EQ(formats->getFormatFromFilePath(U"noext"), AudioFormat::Unspecified);
}

TEST_F(AudioFormats, FilesLoadThroughWaveAndAudioFromAPath)
{
	TempFolder folder;
	const std::string opus = "OggS" + std::string(24, '\0') + "OpusHead" + std::string(64, '\0');
	const std::string webp = "RIFF" + Le(100, 4) + "WEBPVP8 " + std::string(100, '\0');
	folder.write("wave.mp3", MonoWave);
	folder.write("opus.ogg", opus);
	folder.write("picture.wav", webp);
	folder.write("short.wav", MonoWave.substr(0, 15));

	// The RIFF header overrules the .mp3 name, and the mono sample 16384 shows up on both channels
	// as 0.5.
	const Wave wave{folder.path("wave.mp3")};
	ASSERT_EQ(wave.size(), 2u);
	EXPECT_EQ(wave.samplingRate(), 22050u);
	EXPECT_EQ(wave[0], (WaveSample{0.5f, 0.5f}));
	const Audio audio{folder.path("wave.mp3")};
	EXPECT_FALSE(audio.isEmpty());
	EXPECT_EQ(audio.samples(), 2u);
	// Opus in Ogg, a WebP RIFF, a file cut to 15 bytes and a missing path each give an empty Wave
	// at the default 44100 Hz, and an empty Audio.
	for (const char* name : {"opus.ogg", "picture.wav", "short.wav", "missing.wav"})
	{
		const Wave empty{folder.path(name)};
		EXPECT_TRUE(empty.isEmpty()) << name;
		EXPECT_EQ(empty.samplingRate(), 44100u) << name;
		EXPECT_TRUE(Audio{folder.path(name)}.isEmpty()) << name;
	}
}

TEST_F(AudioFormats, WaveReaderConvertsEverySampleFormat)
{
	// The expected values show that 24-bit input keeps 16 bits of precision: 0x7FFFFF gives 32767
	// / 32768, 0xFFFFFF (-1) gives 0 and 0x800000 gives -1.
	const auto s24 = [](const uint32 v) { return Le(v, 3); };
	const float f[] = {0.25f, -2.0f};
	std::string floats(reinterpret_cast<const char*>(f), sizeof(f));
	struct Case
	{
		const char* name;
		std::string file;
		uint32 rate;
		std::vector<WaveSample> expected;
	};
	// Unsigned 8-bit bytes map as b / 127.5 - 1, so 0 → -1, 255 → 1 and 128 → about 0.0039, not 0.
	// Float samples are not clamped (-2.0 stays -2.0), and mono frames fill both channels. Data
	// that is not a whole number of frames is cut: 10 bytes of 16-bit stereo at 4 bytes a frame
	// give 2 frames, and the last sample is dropped.
	const Case cases[] = {
	    {"16-bit mono", MonoWave, 22050, {{0.5f, 0.5f}, {-1.0f, -1.0f}}},
	    {"16-bit stereo", Riff(Fmt(1, 2, 8000, 16) + Chunk("data", Pcm16({16384, -16384}))), 8000, {{0.5f, -0.5f}}},
	    {"8-bit mono", Riff(Fmt(1, 1, 11025, 8) + Chunk("data", std::string("\x00\xFF\x80", 3))), 11025,
	     {{-1.0f, -1.0f}, {1.0f, 1.0f}, {128 / 127.5f - 1.0f, 128 / 127.5f - 1.0f}}},
	    {"24-bit mono", Riff(Fmt(1, 1, 48000, 24) + Chunk("data", s24(0x7FFFFF) + s24(0xFFFFFF) + s24(0x800000))),
	     48000, {{32767 / 32768.0f, 32767 / 32768.0f}, {0.0f, 0.0f}, {-1.0f, -1.0f}}},
	    {"float stereo", Riff(Fmt(3, 2, 44100, 32) + Chunk("data", floats)), 44100, {{0.25f, -2.0f}}},
	    {"float mono", Riff(Fmt(3, 1, 44100, 32) + Chunk("data", floats)), 44100, {{0.25f, 0.25f}, {-2.0f, -2.0f}}},
	    {"odd LIST chunk before fmt",
	     Riff(Chunk("LIST", std::string(11, 'x')) + Fmt(1, 1, 22050, 16) + Chunk("data", Pcm16({16384}))), 22050,
	     {{0.5f, 0.5f}}},
	    {"fmt of 18 bytes", Riff(Fmt(1, 1, 22050, 16, Le(0, 2)) + Chunk("data", Pcm16({16384}))), 22050,
	     {{0.5f, 0.5f}}},
	    {"chunk between fmt and data",
	     Riff(Fmt(1, 1, 22050, 16) + Chunk("fact", Le(1, 4)) + Chunk("data", Pcm16({-16384}))), 22050,
	     {{-0.5f, -0.5f}}},
	    {"10-byte data in 16-bit stereo: 2 frames",
	     Riff(Fmt(1, 2, 22050, 16) + Chunk("data", Pcm16({16384, 0, 0, 16384, 1}))), 22050,
	     {{0.5f, 0.0f}, {0.0f, 0.5f}}},
	    // A data chunk that states more than the file holds yields the frames present.
	    {"truncated data", Riff(Fmt(1, 1, 22050, 16) + "data" + Le(1000, 4) + Pcm16({16384, 16384}) + "\x01"), 22050,
	     {{0.5f, 0.5f}, {0.5f, 0.5f}}},
	};
	for (const Case& c : cases)
	{
		const Wave wave = decode(c.file);
		EXPECT_EQ(wave.samplingRate(), c.rate) << c.name;
		ASSERT_EQ(wave.size(), c.expected.size()) << c.name;
		for (size_t i = 0; i < c.expected.size(); ++i)
		{
			EXPECT_EQ(wave[i], c.expected[i]) << c.name << " frame " << i;
		}
	}
}

TEST_F(AudioFormats, WaveReaderRefusesWhatItCannotConvert)
{
	const std::string frames = Pcm16({1, 2, 3, 4, 5, 6});
	// Each file fails for one reason: a 32-bit integer or 12-bit width, 3 or 0 channels, a missing
	// or 14-byte fmt, no data chunk, a RIFF form other than WAVE, or a chunk size that runs past
	// the end.
	const std::pair<const char*, std::string> cases[] = {
	    {"32-bit integer", Riff(Fmt(1, 2, 44100, 32) + Chunk("data", frames))},
	    {"3 channels", Riff(Fmt(1, 3, 44100, 16) + Chunk("data", frames))},
	    {"12 bits", Riff(Fmt(1, 1, 44100, 12) + Chunk("data", frames))},
	    {"0 channels", Riff(Fmt(1, 0, 44100, 16) + Chunk("data", frames))},
	    {"no data chunk", Riff(Fmt(1, 1, 44100, 16))},
	    {"no fmt chunk", Riff(Chunk("data", frames))},
	    {"fmt of 14 bytes", Riff(Chunk("fmt ", std::string(14, '\x01')) + Chunk("data", frames))},
	    {"RIFF but not WAVE", "RIFF" + Le(100, 4) + "AVI " + Fmt(1, 1, 44100, 16) + Chunk("data", frames)},
	    {"chunk size past the end", Riff(Chunk("LIST", "ab", 0x7FFFFFF0) + Fmt(1, 1, 44100, 16))},
	};
	for (const auto& [name, file] : cases)
	{
		const Wave wave = decode(file, AudioFormat::WAVE);
		EXPECT_TRUE(wave.isEmpty()) << name;
		EXPECT_EQ(wave.samplingRate(), 44100u) << name;
	}
	// 44 bytes stating 0xFFFFFFFF bytes of 8-bit mono: nothing to read, so nothing is allocated.
	const std::string huge = Riff(Fmt(1, 1, 8000, 8)) + "data" + Le(0xFFFFFFFF, 4);
	EXPECT_EQ(huge.size(), 44u);
	EXPECT_TRUE(decode(huge).isEmpty());
}

TEST_F(AudioFormats, WaveWriterMakesTheStereoFile)
{
	Wave one{1, 48000};
	one[0] = {0.5f, -0.5f};
	bool ok = false;
	const std::string file = Written([&](IWriter& w) { return formats->encodeWAVE(w, one, WAVEFormat::Stereo16S); }, &ok);
	ASSERT_TRUE(ok);
	// The RIFF size 40 is the 36 header bytes after it plus 4 data bytes. The byte rate 192000 is
	// 48000 × 4 bytes a frame. ±0.5 is written as ±16383, which is 0.5 × 32767 truncated.
	const std::string expected = "RIFF" + Le(40, 4) + "WAVEfmt " + Le(16, 4) + Le(1, 2) + Le(2, 2) + Le(48000, 4) +
	                             Le(192000, 4) + Le(4, 2) + Le(16, 2) + "data" + Le(4, 4) + Le(16383, 2) +
	                             Le(static_cast<uint16>(-16383), 2);
	EXPECT_EQ(file, expected);

	EXPECT_FALSE(formats->encodeWAVE(*std::make_unique<MemoryWriter>(), Wave{}, WAVEFormat::Stereo8U));
	// The encoder returns false for an empty Wave and for the unlisted format value 7.
	EXPECT_FALSE(formats->encodeWAVE(*std::make_unique<MemoryWriter>(), one, static_cast<WAVEFormat>(7)));
}

TEST_F(AudioFormats, WaveWriterSaturatesInsteadOfWrapping)
{
	const float nan = std::numeric_limits<float>::quiet_NaN();
	struct Case
	{
		float sample;
		uint8 u8;
		int16 s16;
	};
	// 8-bit output follows (v + 1) × 127.5 truncated, so 0 → 127 and 0.5 → 191. 16-bit output
	// follows v × 32767, so -1 → -32767, never -32768. Values beyond ±1, the infinities and 1e30
	// saturate at the ends, and NaN is written as silence.
	const Case cases[] = {{1.0f, 255, 32767},   {-1.0f, 0, -32767},   {0.0f, 127, 0},         {1.01f, 255, 32767},
	                      {1.5f, 255, 32767},   {-1.5f, 0, -32767},   {nan, 127, 0},          {1e30f, 255, 32767},
	                      {-INFINITY, 0, -32767}, {0.5f, 191, 16383}};
	for (const Case& c : cases)
	{
		const Wave wave{1, WaveSample{c.sample, c.sample}, 8000};
		const std::string u8 = Written([&](IWriter& w) { return formats->encodeWAVE(w, wave, WAVEFormat::Stereo8U); });
		const std::string s16 = Written([&](IWriter& w) { return formats->encodeWAVE(w, wave, WAVEFormat::Stereo16S); });
		// A 44-byte header plus one stereo frame, which takes 2 bytes in 8-bit and 4 in 16-bit, so
		// the samples begin at offset 44.
		ASSERT_EQ(u8.size(), 46u);
		ASSERT_EQ(s16.size(), 48u);
		EXPECT_EQ(static_cast<uint8>(u8[44]), c.u8) << c.sample;
		EXPECT_EQ(static_cast<uint8>(u8[45]), c.u8) << c.sample;
		int16 v;
		std::memcpy(&v, s16.data() + 44, 2);
		EXPECT_EQ(v, c.s16) << c.sample;
	}
}

TEST_F(AudioFormats, WaveRoundTripKeepsEachFormatsPrecision)
{
	// 20000 frames: more than one chunk of the writer.
	Wave wave{20000, 32000};
	for (uint64 i = 0; i < wave.size(); ++i)
	{
		const float v = std::sin(static_cast<float>(i) * 0.01f) * 0.9f;
		wave[i] = {v, -v * 0.5f};
	}
	struct Case
	{
		WAVEFormat format;
		float tolerance;
	};
	// The integer formats may differ by two quantisation steps; float must come back exactly.
	for (const Case c : {Case{WAVEFormat::Stereo8U, 2.0f / 255}, Case{WAVEFormat::Stereo16S, 2.0f / 32767},
	                     Case{WAVEFormat::StereoF32, 0.0f}})
	{
		const std::string file = Written([&](IWriter& w) { return formats->encodeWAVE(w, wave, c.format); });
		const Wave back = decode(file);
		ASSERT_EQ(back.size(), wave.size());
		EXPECT_EQ(back.samplingRate(), 32000u);
		for (uint64 i = 0; i < wave.size(); ++i)
		{
			ASSERT_NEAR(back[i].left, wave[i].left, c.tolerance) << i;
			ASSERT_NEAR(back[i].right, wave[i].right, c.tolerance) << i;
		}
	}
}
