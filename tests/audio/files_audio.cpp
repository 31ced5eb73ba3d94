// Audio files played by a program through Audio(path), captured by SDL's disk driver: each tone comes out in
// order with its length and pitch; without FFmpeg the program still runs and the compressed files are null sounds.
#include <gtest/gtest.h>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <vector>
#include "AudioFileSupport.hpp"
#include "EncodedFixtures.hpp"
#include "foundation/FilesTestSupport.hpp"
#include "support/Subprocess.hpp"

using namespace orb::test;

namespace
{
	const std::string AudioFilesProgram = std::string{ORB_PROGRAM_DIR} + "/prog_audio_files";
	constexpr int Rate = 48000;
	constexpr double Seconds = 0.5;

	struct Tone
	{
		const char* name;
		double hz;
	};
	// Each file has its own frequency, so the k-th loud run in the capture is matched to Tones[k]
	// both by order and by pitch.
	constexpr Tone Tones[] = {{"tone.wav", 300.0}, {"tone.ogg", 500.0}, {"tone.mp3", 700.0}, {"tone.m4a", 900.0}};

	// Mono 16-bit samples of the signal's channel 0, Seconds * Rate = 24000 of them; 0.5 becomes
	// lround(16383.5) = 16384.
	std::string WaveFile(const std::function<float(int, double)>& signal)
	{
		std::string data;
		for (int i = 0; i < static_cast<int>(Seconds * Rate); ++i)
		{
			const auto v = static_cast<int16_t>(std::lround(signal(0, static_cast<double>(i) / Rate) * 32767.0));
			data += Le(static_cast<uint16_t>(v), 2);
		}
		return Riff(Fmt(1, 1, Rate, 16) + Chunk("data", data));
	}

	void WriteTones(const TempFolder& folder)
	{
		folder.write("tone.wav", WaveFile(Sine(Tones[0].hz)));
		// Ogg and MP3 are stereo. M4A is mono, written by the ipod muxer with the aac encoder. An
		// empty string from a refused encode is still written.
		folder.write("tone.ogg", EncodeVorbis(2, static_cast<int>(Seconds * Rate), Rate, Sine(Tones[1].hz)));
		folder.write("tone.mp3", Encode({"mp3", "libmp3lame", Rate, 2, Seconds, Sine(Tones[2].hz), {}}));
		folder.write("tone.m4a", Encode({"ipod", "aac", Rate, 1, Seconds, Sine(Tones[3].hz), {}}));
	}

	// ORB_TEST_DIR points the program at the folder holding the tones.
	std::vector<std::string> ProgramEnv(const TempFolder& folder)
	{
		return {"SDL_VIDEODRIVER=offscreen", "MESA_GL_VERSION_OVERRIDE=3.3", "MESA_GLSL_VERSION_OVERRIDE=330",
		        "LIBGL_ALWAYS_SOFTWARE=1", "ORB_TEST_DIR=" + folder.native("")};
	}

	// Runs of output louder than 0.05, split by at least 0.1 s below it: [begin, end) in frames.
	std::vector<std::pair<size_t, size_t>> LoudRuns(const std::vector<float>& left)
	{
		// A new run starts only after Rate / 10 = 4800 quiet frames, so a shorter dip, such as a
		// sine passing zero, extends the current run. Quiet frames after a run are not part of it.
		std::vector<std::pair<size_t, size_t>> runs;
		size_t quiet = 0;
		for (size_t i = 0; i < left.size(); ++i)
		{
			if (std::fabs(left[i]) > 0.05f)
			{
				if (runs.empty() || quiet >= Rate / 10)
				{
					runs.push_back({i, i + 1});
				}
				runs.back().second = i + 1;
				quiet = 0;
			}
			else
			{
				++quiet;
			}
		}
		return runs;
	}
} // namespace

TEST(AudioFilesCapture, EveryFormatPlaysInOrderWithItsLengthAndPitch)
{
	TempFolder folder;
	WriteTones(folder);
	// The process id keeps concurrent test processes from sharing one capture file.
	const auto capture = std::filesystem::temp_directory_path() / ("orbak_files_" + std::to_string(::getpid()) + ".raw");
	auto env = ProgramEnv(folder);
	env.push_back("SDL_AUDIODRIVER=disk");
	env.push_back("SDL_DISKAUDIOFILE=" + capture.string());
	const orbtest::ProcessResult result = orbtest::RunProgram(AudioFilesProgram, env, 300);
	// The capture is read and removed before any expectation, so a failing check leaves no file
	// behind.
	std::ifstream in{capture, std::ios::binary};
	const std::string bytes{std::istreambuf_iterator<char>{in}, {}};
	std::filesystem::remove(capture);

	EXPECT_EQ(result.exitCode, 0) << result.err;
	for (const Tone& t : Tones)
	{
		EXPECT_NE(result.out.find(std::string{t.name} + " loaded"), std::string::npos) << result.out;
	}
	EXPECT_NE(result.out.find("played"), std::string::npos) << result.out;

	// Each captured frame is taken as 8 bytes with the left float in its first 4; a trailing
	// partial frame is dropped.
	std::vector<float> left(bytes.size() / 8);
	for (size_t i = 0; i < left.size(); ++i)
	{
		std::memcpy(&left[i], bytes.data() + 8 * i, 4);
	}
	const auto runs = LoudRuns(left);
	// An ASSERT, so a wrong count stops the test before runs and Tones are indexed together.
	ASSERT_EQ(runs.size(), std::size(Tones));
	for (size_t k = 0; k < runs.size(); ++k)
	{
		const auto [begin, end] = runs[k];
		SCOPED_TRACE(Tones[k].name);
		// Codec delay and padding add up to about 2048 frames to the compressed ones.
		EXPECT_NEAR(static_cast<double>(end - begin), Seconds * Rate, 2048.0 + 200.0);
		// Within 2%: the 700 Hz MP3 tone may measure anywhere from 686 to 714 Hz.
		EXPECT_NEAR(Pitch(left.data() + begin, end - begin, 1, Rate), Tones[k].hz, Tones[k].hz * 0.02);
	}
}

TEST(AudioFilesCapture, WithoutFFmpegTheCompressedFilesAreNullSounds)
{
	TempFolder folder;
	WriteTones(folder);
	auto env = ProgramEnv(folder);
	env.push_back("SDL_AUDIODRIVER=dummy");
	// With FFmpeg disabled, WAV and Ogg still load while MP3 and M4A become empty sounds, and the
	// run must log no error.
	env.push_back("ORB_TEST_NO_FFMPEG=1");
	const orbtest::ProcessResult result = orbtest::RunProgram(AudioFilesProgram, env, 300);
	EXPECT_EQ(result.exitCode, 0) << result.err;
	for (const char* line : {"tone.wav loaded", "tone.ogg loaded", "tone.mp3 empty", "tone.m4a empty", "played"})
	{
		EXPECT_NE(result.out.find(line), std::string::npos) << line << "\n" << result.out;
	}
	EXPECT_EQ(result.err.find("[error]"), std::string::npos) << result.err;
}
