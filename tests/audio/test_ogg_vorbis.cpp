// The Ogg Vorbis codec: encoder and decoder against each other, and against streams libvorbis makes directly.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <vorbis/vorbisenc.h>
#include "EncodedFixtures.hpp"
#include <vorbis/vorbisfile.h>
#include "AudioFileSupport.hpp"
#include "foundation/FilesTestSupport.hpp"

using namespace orb;
using namespace orb::test;

namespace
{
	using OggVorbis = AudioFilesEngine;

	Wave Tone(const uint64 frames, const uint32 rate, const double hz = 440.0)
	{
		Wave wave{frames, rate};
		for (uint64 i = 0; i < frames; ++i)
		{
			const auto v = static_cast<float>(0.5 * std::sin(2.0 * 3.14159265358979 * hz * static_cast<double>(i) / rate));
			wave[i] = {v, -v};
		}
		return wave;
	}

	double Correlation(const Wave& a, const Wave& b)
	{
		double ab = 0, aa = 0, bb = 0;
		for (uint64 i = 0; i < std::min(a.size(), b.size()); ++i)
		{
			ab += a[i].left * b[i].left;
			aa += a[i].left * a[i].left;
			bb += b[i].left * b[i].left;
		}
		return ab / std::sqrt(aa * bb);
	}
} // namespace

TEST_F(OggVorbis, DecodesTheEncodedLengthExactly)
{
	for (const uint32 rate : {8000u, 22050u, 44100u})
	{
		for (const uint64 frames : {1ull, 1000ull, 4096ull, 44100ull})
		{
			const Wave wave = Tone(frames, rate);
			bool ok = false;
			const std::string file = Written([&](IWriter& w) { return formats->encodeOggVorbis(w, wave, 50); }, &ok);
			ASSERT_TRUE(ok) << rate << " " << frames;
			EXPECT_EQ(formatOf(file), AudioFormat::OggVorbis);
			const Wave back = decode(file);
			EXPECT_EQ(back.size(), frames) << rate << " Hz";
			EXPECT_EQ(back.samplingRate(), rate);
			if (frames >= 4096)
			{
				EXPECT_GT(Correlation(wave, back), 0.95) << rate << " " << frames;
			}
		}
	}
}

TEST_F(OggVorbis, EncoderNamesItselfAndTakesItsQuality)
{
	const Wave wave = Tone(4410, 44100);
	// The identification header (first page, one segment) states the nominal bitrate the quality chose.
	const auto nominal = [](const std::string& file) {
		int32 value = 0;
		std::memcpy(&value, file.data() + 28 + 7 + 4 + 1 + 4 + 4, 4);
		return value;
	};
	const auto expectedNominal = [](const float quality) {
		vorbis_info info;
		vorbis_info_init(&info);
		EXPECT_EQ(vorbis_encode_init_vbr(&info, 2, 44100, quality), 0);
		const long value = info.bitrate_nominal;
		vorbis_info_clear(&info);
		return value;
	};
	struct Case
	{
		int32 quality;
		float base;
	};
	for (const Case c : {Case{0, -0.1f}, Case{50, 0.5f}, Case{1, 0.01f}, Case{100, 1.0f}})
	{
		bool ok = false;
		const std::string file = Written([&](IWriter& w) { return formats->encodeOggVorbis(w, wave, c.quality); }, &ok);
		ASSERT_TRUE(ok) << c.quality;
		EXPECT_EQ(nominal(file), expectedNominal(c.base)) << c.quality;
		EXPECT_NE(file.find(std::string("\x0D\0\0\0ENCODER=Orbak", 17)), std::string::npos);
		EXPECT_EQ(decode(file).size(), 4410u) << c.quality;
	}
	bool ok = true;
	EXPECT_TRUE(Written([&](IWriter& w) { return formats->encodeOggVorbis(w, wave, -11); }, &ok).empty());
	EXPECT_FALSE(ok);
	EXPECT_FALSE(Written([&](IWriter& w) { return formats->encodeOggVorbis(w, Wave{}, 50); }, &ok).size());
	EXPECT_FALSE(ok);
	EXPECT_FALSE(formats->encodeOggVorbis(*std::make_unique<MemoryWriter>(), Wave{10, 0}, 50)); // rate 0
}

TEST_F(OggVorbis, MonoIsDuplicatedAndMoreThanTwoChannelsRefused)
{
	// Channel c holds a tone of (c + 1) * 300 Hz.
	const auto tones = [](const int c, const double t) { return Sine(300.0 * (c + 1))(c, t); };
	const Wave mono = decode(EncodeVorbis(1, 8000, 16000, tones));
	ASSERT_EQ(mono.size(), 8000u);
	EXPECT_EQ(mono.samplingRate(), 16000u);
	for (const WaveSample& s : mono)
	{
		ASSERT_EQ(s.left, s.right);
	}
	EXPECT_GT(std::fabs(mono[1000].left), 0.0f);

	const Wave stereo = decode(EncodeVorbis(2, 8000, 16000, tones));
	ASSERT_EQ(stereo.size(), 8000u);
	EXPECT_NE(stereo[1000].left, stereo[1000].right);

	const std::string three = EncodeVorbis(3, 8000, 16000, tones);
	EXPECT_EQ(formatOf(three), AudioFormat::OggVorbis);
	EXPECT_TRUE(decode(three).isEmpty());
}

TEST_F(OggVorbis, DecodesFromAnyReaderAndFile)
{
	const Wave wave = Tone(3000, 22050);
	const std::string file = Written([&](IWriter& w) { return formats->encodeOggVorbis(w, wave, 30); });
	TempFolder folder;
	folder.write("tone.bin", file); // no extension: found by its header
	const Wave fromFile{folder.path("tone.bin")};
	EXPECT_EQ(fromFile.size(), 3000u);
	// A reader that starts in the middle of a larger block.
	const std::string padded = "junk" + file;
	ReaderView view{padded.data() + 4, static_cast<int64>(file.size())};
	EXPECT_EQ(formats->decode(view, AudioFormat::OggVorbis).size(), 3000u);
}
