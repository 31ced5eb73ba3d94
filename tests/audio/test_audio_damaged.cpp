// Damaged audio files of all four formats, made in the test: each gives an empty Wave or the frames present, and
// never a crash or a hang (the CTest timeout).
#include <gtest/gtest.h>
#include <random>
#include "AudioFileSupport.hpp"
#include "EncodedFixtures.hpp"

using namespace orb;
using namespace orb::test;

namespace
{
	class DamagedAudio : public AudioFilesEngine
	{
	protected:
		struct Original
		{
			const char* name;
			AudioFormat format;
			std::string bytes;
			uint64 frames; // decoded from the whole file
		};

		std::vector<Original> originals()
		{
			Wave tone{Duration{0.25}, [](const double t) { return 0.5 * std::sin(2000.0 * t); }, 22050};
			const std::string wave =
			    Written([&](IWriter& w) { return formats->encodeWAVE(w, tone, WAVEFormat::Stereo16S); });
			const std::string ogg = Written([&](IWriter& w) { return formats->encodeOggVorbis(w, tone, 40); });
			const std::string mp3 = Encode({"mp3", "libmp3lame", 22050, 2, 0.25, Sine(400.0), {}});
			const std::string m4a = Encode({"ipod", "aac", 22050, 1, 0.25, Sine(400.0), {}});
			std::vector<Original> list{{"WAVE", AudioFormat::WAVE, wave, 0},
			                           {"Ogg", AudioFormat::OggVorbis, ogg, 0},
			                           {"MP3", AudioFormat::MP3, mp3, 0},
			                           {"M4A", AudioFormat::AAC, m4a, 0}};
			for (Original& o : list)
			{
				EXPECT_GT(o.bytes.size(), 200u) << o.name;
				o.frames = decode(o.bytes).size();
				EXPECT_GT(o.frames, 4000u) << o.name;
			}
			return list;
		}

		// Decoded by the detected codec and by the named one: empty, or no longer than the whole file gives
		// (codec delay aside).
		void expectBounded(const Original& o, const std::string& bytes, const std::string& what)
		{
			for (const AudioFormat format : {AudioFormat::Unspecified, o.format})
			{
				const Wave wave = decode(bytes, format);
				EXPECT_LE(wave.size(), o.frames + 4096) << o.name << " " << what;
			}
		}
	};

	void PutAt(std::string& bytes, const size_t offset, const std::string& value)
	{
		if (offset + value.size() <= bytes.size())
		{
			bytes.replace(offset, value.size(), value);
		}
	}
} // namespace

TEST_F(DamagedAudio, HeadersCutAtEveryLength)
{
	for (const Original& o : originals())
	{
		for (size_t length = 0; length <= 64; ++length)
		{
			expectBounded(o, o.bytes.substr(0, length), "cut at " + std::to_string(length));
		}
		// Cut inside the data: the frames before the cut, or nothing.
		const Wave half = decode(o.bytes.substr(0, o.bytes.size() / 2), o.format);
		EXPECT_LT(half.size(), o.frames) << o.name;
	}
}

TEST_F(DamagedAudio, GarbageAfterAValidHeader)
{
	std::mt19937 random{1234};
	for (const Original& o : originals())
	{
		for (const size_t keep : {16u, 44u, 64u, 200u})
		{
			std::string bytes = o.bytes;
			for (size_t i = keep; i < bytes.size(); ++i)
			{
				bytes[i] = static_cast<char>(random());
			}
			expectBounded(o, bytes, "garbage after " + std::to_string(keep));
		}
	}
}

TEST_F(DamagedAudio, AbsurdSizesAndChannelCounts)
{
	const std::vector<Original> list = originals();
	const auto damaged = [&](const size_t index, const char* what, const auto& change) {
		std::string bytes = list[index].bytes;
		change(bytes);
		expectBounded(list[index], bytes, what);
	};
	// WAVE: RIFF, fmt and data sizes, channel counts.
	damaged(0, "fmt size 0xFFFFFFFF", [](std::string& b) { PutAt(b, 16, Le(0xFFFFFFFF, 4)); });
	damaged(0, "data size 0xFFFFFFFF", [](std::string& b) { PutAt(b, 40, Le(0xFFFFFFFF, 4)); });
	damaged(0, "data size 0xFFFFFFFE", [](std::string& b) { PutAt(b, 40, Le(0xFFFFFFFE, 4)); });
	damaged(0, "0 channels", [](std::string& b) { PutAt(b, 22, Le(0, 2)); });
	damaged(0, "65535 channels", [](std::string& b) { PutAt(b, 22, Le(0xFFFF, 2)); });
	damaged(0, "block of 65535", [](std::string& b) { PutAt(b, 32, Le(0xFFFF, 2)); });
	// Ogg: the identification header's channel count and rate, page segment sizes.
	for (const uint8 channels : {0, 3, 255})
	{
		damaged(1, "Ogg channels", [&](std::string& b) { PutAt(b, 39, std::string(1, static_cast<char>(channels))); });
	}
	damaged(1, "Ogg rate 0", [](std::string& b) { PutAt(b, 40, Le(0, 4)); });
	damaged(1, "Ogg segment table", [](std::string& b) { PutAt(b, 27, std::string(1, '\xFF')); });
	damaged(1, "Ogg second page", [](std::string& b) { PutAt(b, 60, std::string(40, '\xFF')); });
	// MP3: an ID3 tag stating 256 MB; M4A: boxes stating 4 GB and 2^63.
	damaged(2, "ID3 size", [](std::string& b) { PutAt(b, 6, "\x7F\x7F\x7F\x7F"); });
	damaged(3, "ftyp box of 4 GB", [](std::string& b) { PutAt(b, 0, "\xFF\xFF\xFF\xFF"); });
	damaged(3, "second box of 4 GB", [](std::string& b) {
		const uint32 first = (static_cast<uint8>(b[0]) << 24) | (static_cast<uint8>(b[1]) << 16) |
		                     (static_cast<uint8>(b[2]) << 8) | static_cast<uint8>(b[3]);
		PutAt(b, first, "\xFF\xFF\xFF\xFF");
	});
	damaged(3, "64-bit box size", [](std::string& b) {
		PutAt(b, 0, std::string("\0\0\0\x01", 4));
		PutAt(b, 8, "\x7F\xFF\xFF\xFF\xFF\xFF\xFF\xFF");
	});
}
