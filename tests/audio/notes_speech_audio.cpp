// Flute notes and a sentence, captured by SDL's disk driver while the program plays them.
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include "DiskCapture.hpp"
#include "foundation/FilesTestSupport.hpp"

namespace
{
	const std::string NotesSpeechProgram = std::string{ORB_PROGRAM_DIR} + "/prog_notes_speech";

	// Samples of each note as the program printed them ("key 60 peak ... , 26811 samples").
	std::vector<size_t> NoteLengths(const std::string& out)
	{
		std::vector<size_t> lengths;
		for (size_t at = out.find("key "); at != std::string::npos; at = out.find("key ", at + 1))
		{
			const size_t samples = out.find(" samples", at);
			const size_t comma = out.rfind(", ", samples);
			lengths.push_back(std::stoul(out.substr(comma + 2, samples - comma - 2)));
		}
		return lengths;
	}
} // namespace

TEST(NotesAndSpeech, TheCaptureHoldsFourNotesThenOneToThreeSecondsOfSpeech)
{
	// The bank is decompressed into a cache of the test's own.
	const TempFolder data;
	const orbtest::DiskCapture capture =
	    orbtest::RunCapturingAudio(NotesSpeechProgram, {"XDG_DATA_HOME=" + data.native()});
	EXPECT_FALSE(data.read("Orbak/0.4.3/soundfont/GMGSx.sf2").empty());
	const std::string& out = capture.result.out;
	ASSERT_EQ(capture.result.exitCode, 0) << capture.result.err;
	EXPECT_NE(out.find("backend device"), std::string::npos) << out;
	EXPECT_NE(out.find("fundamentals found"), std::string::npos) << out;
	EXPECT_NE(out.find("played and spoke"), std::string::npos) << out;
	const std::vector<size_t> lengths = NoteLengths(out);
	ASSERT_EQ(lengths.size(), 4u) << out;

	// Sounds are apart by half a second; pauses inside the sentence are far shorter.
	const auto groups = orbtest::SoundingGroups(capture.frames, 12000);
	ASSERT_EQ(groups.size(), 5u);
	for (size_t i = 0; i < 4; ++i)
	{
		// Each note at the device's 48000 Hz: its 44100 Hz samples resampled, give or take the quiet ends.
		const double seconds = static_cast<double>(lengths[i]) / 44100.0;
		EXPECT_NEAR(static_cast<double>(groups[i].length()) / 48000.0, seconds, 0.05) << "note " << i;
	}
	const double speech = static_cast<double>(groups[4].length()) / 48000.0;
	EXPECT_GE(speech, 1.0);
	EXPECT_LE(speech, 3.0);
	// Speech is mono on both channels.
	for (size_t f = groups[4].begin; f < groups[4].end; ++f)
	{
		ASSERT_EQ(capture.frames[f].left, capture.frames[f].right);
	}
}
