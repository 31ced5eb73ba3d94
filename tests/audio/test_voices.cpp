/*
 * Drives AudioVoice and VoiceStream against a manual output device, once for each XAudio type, and
 * checks sample-exact playback, looping, position clamping, fades, volume and speed limits, and
 * one-shot copies. Each test plays a ramp Wave whose samples encode their own index. It pumps the
 * device by a chosen number of frames with PumpAudioDevice, decodes the heard indices with Heard
 * and compares them with a gap-free Run. Nothing is heard until a test pumps, and fades move only
 * through the fixture's Advance followed by voice.update, so positions and levels are read at
 * exact frame counts and times.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <vector>
#include "AudioTestSupport.hpp"

using namespace orb;
using detail::AudioVoice;
using detail::VoiceStream;

namespace
{
	// Every case runs on both XAudio2 versions: their sounds behave the same.
	template <class X> class VoiceTest : public ::testing::Test, protected test::ManualEngine<X>
	{
	protected:
		using Voice = AudioVoice<X>;

		// The ramp indices heard in the next `frames` output frames.
		static std::vector<int64> Heard(const UINT32 frames)
		{
			// The mix is interleaved stereo; only the left channel of each frame is decoded, hence
			// the step of 2.
			const std::vector<float> mix = platform::PumpAudioDevice(frames);
			std::vector<int64> heard;
			for (size_t i = 0; i < mix.size(); i += 2)
			{
				heard.push_back(test::RampIndex(mix[i]));
			}
			return heard;
		}

		// Run(5, 3) gives {5, 6, 7}, the indices that gap-free playback from sample 5 would
		// produce.
		static std::vector<int64> Run(const int64 first, const int64 count)
		{
			std::vector<int64> v;
			for (int64 i = 0; i < count; ++i)
			{
				v.push_back(first + i);
			}
			return v;
		}
	};

	using Versions = ::testing::Types<detail::XAudio28, detail::XAudio27>;
	// Every TYPED_TEST below runs once for each type in Versions, with TypeParam set to that type.
	TYPED_TEST_SUITE(VoiceTest, Versions);
} // namespace

TYPED_TEST(VoiceTest, StreamIsHeardExactlyAndKeepsAThirtiethOfASecondQueued)
{
	typename TestFixture::Voice voice{this->engine, test::Ramp(48000)};
	ASSERT_TRUE(voice.isValid());
	EXPECT_TRUE(platform::PumpAudioDevice(512) == std::vector<float>(1024, 0.0f)); // not started: silence
	voice.play(0.0);
	int64 heard = 0;
	while (heard < 40000)
	{
		const std::vector<int64> pass = TestFixture::Heard(512);
		ASSERT_EQ(pass, TestFixture::Run(heard, 512)) << heard;
		heard += 512;
		// Frames handed to the source voice but not yet heard. The target is a thirtieth of a
		// second, 1600 frames at 48000 Hz, and half of it is 800.
		const int64 queued = voice.streamPosSample() - voice.samplesPlayed();
		EXPECT_EQ(voice.samplesPlayed(), heard);
		EXPECT_EQ(voice.posSample(), heard);
		EXPECT_GE(queued, 800 - 512) << heard; // refilled at the pass start once half the target is gone
		EXPECT_LE(queued, 1600 + 513) << heard;
	}
}

TYPED_TEST(VoiceTest, OneRefillQueuesAtMostOneSecond)
{
	// 10000 samples at 8000 Hz. One refill may queue at most one second, 8000 samples, even though
	// the pass asks for far more bytes, so the second call takes the remaining 2000.
	const Wave wave = test::Ramp(10000, 8000);
	VoiceStream<TypeParam> stream{this->engine, &wave};
	typename TypeParam::SourceVoice* source = nullptr;
	// 32-bit float stereo at 8000 Hz: 8 bytes per frame and 64000 bytes per second.
	const WAVEFORMATEX format{WAVE_FORMAT_IEEE_FLOAT, 2, 8000, 64000, 8, 32, 0};
	ASSERT_EQ(this->engine->CreateSourceVoice(&source, &format, 0, 2.0f, &stream), S_OK);
	// The stream refills through this voice, so it is set before the callbacks are called by hand.
	stream.voice = source;
	stream.OnVoiceProcessingPassStart(0xFFFFFFF8u);
	EXPECT_EQ(stream.readPos, 8000);
	stream.OnVoiceProcessingPassStart(0xFFFFFFF8u);
	EXPECT_EQ(stream.readPos, 10000); // the rest of the Wave, flagged as its end
	// Destroyed by hand, because this source voice was created outside AudioVoice.
	source->DestroyVoice();
}

TYPED_TEST(VoiceTest, EndOfStreamStopsAndResetsPositionVolumeAndSpeed)
{
	typename TestFixture::Voice voice{this->engine, test::Ramp(3000)};
	voice.setVolume(0.5, 0.5);
	voice.play(0.0);
	voice.setSpeed(1.5);
	// 8 × 512 = 4096 frames, more than the 2000 that a 3000-sample sound takes at speed 1.5.
	for (int i = 0; i < 8; ++i)
	{
		(void)platform::PumpAudioDevice(512);
	}
	EXPECT_FALSE(voice.isPlaying());
	EXPECT_EQ(voice.streamPosSample(), 0);
	EXPECT_EQ(voice.samplesPlayed(), 0);
	EXPECT_EQ(voice.getVolume(), (std::pair{1.0, 1.0}));
	EXPECT_EQ(voice.getSpeed(), 1.0);
	voice.update();
	// A play after the end is accepted and starts from the first sample.
	voice.play(0.0);
	EXPECT_EQ(TestFixture::Heard(4), TestFixture::Run(0, 4));
}

TYPED_TEST(VoiceTest, LoopRepeatsItsSamplesAndThePositionWraps)
{
	typename TestFixture::Voice voice{this->engine, test::Ramp(100)};
	// The loop end 99 is exclusive, so samples 0 to 98 repeat with a period of 99.
	voice.setLoop(true, 0, 99);
	voice.play(0.0);
	const std::vector<int64> first = TestFixture::Heard(98);
	EXPECT_EQ(first, TestFixture::Run(0, 98));
	EXPECT_EQ(voice.posSample(), 98);
	EXPECT_EQ(TestFixture::Heard(1), TestFixture::Run(98, 1));
	EXPECT_EQ(voice.posSample(), 0);
	const std::vector<int64> more = TestFixture::Heard(500);
	for (size_t i = 0; i < more.size(); ++i)
	{
		// (99 + i) % 99 equals i % 99: after the wrap the loop restarts at 0.
		ASSERT_EQ(more[i], static_cast<int64>((99 + i) % 99)) << i;
	}
	// 599 % 99 = 5.
	EXPECT_EQ(voice.posSample(), (99 + 500) % 99);
	EXPECT_EQ(voice.getLoop(), (std::pair<int64, int64>{0, 99}));
}

TYPED_TEST(VoiceTest, EmptyLoopQueuesNothingAndThePassReturns)
{
	typename TestFixture::Voice voice{this->engine, test::Ramp(100)};
	// An empty loop range with looping on: nothing is queued, and the pump must still return
	// rather than keep asking for refills.
	voice.setLoop(true, 40, 40);
	voice.play(0.0);
	EXPECT_TRUE(platform::PumpAudioDevice(2048) == std::vector<float>(4096, 0.0f));
	EXPECT_EQ(voice.streamPosSample(), 0);
}

TYPED_TEST(VoiceTest, PositionsClampToTheSoundAndTheLoop)
{
	typename TestFixture::Voice voice{this->engine, test::Ramp(1000)};
	const struct
	{
		bool loop;
		int64 pos;
		int64 expected;
	} cases[] = {
	    {false, -3, 0},
	    {false, 5000, 999},
	    {false, 250, 250},
	    {true, 900, 499}, // loop (100, 500)
	    {true, std::numeric_limits<int64>::min(), 0},
	};
	for (const auto& c : cases)
	{
		// The loop is set again before each case, so the clamp sees that case's range. Without a
		// loop, 5000 clamps to 999, the last of 1000 samples. With the loop 100 to 500, 900
		// becomes 499, the last sample before the loop end, and the lowest int64 still becomes 0.
		voice.setLoop(c.loop, 100, 500);
		voice.setPosSample(c.pos);
		EXPECT_EQ(voice.streamPosSample(), c.expected) << c.pos;
	}
	// A playing sound plays on from the new place.
	voice.setLoop(false, 0, 0);
	voice.play(0.0);
	(void)TestFixture::Heard(512);
	// Moved while playing, after 512 frames were heard; the next 100 frames come from 700 onward.
	voice.setPosSample(700);
	EXPECT_TRUE(voice.isPlaying());
	EXPECT_EQ(TestFixture::Heard(100), TestFixture::Run(700, 100));
	EXPECT_EQ(voice.posSample(), 800);
}

TYPED_TEST(VoiceTest, SecondPlayIsIgnoredWhileTheFirstHolds)
{
	typename TestFixture::Voice voice{this->engine, test::Ramp(48000)};
	voice.play(0.0);
	EXPECT_EQ(TestFixture::Heard(600), TestFixture::Run(0, 600));
	// Both later calls do nothing while the voice plays, so playback goes on from 600 with no gap
	// or fade.
	voice.play(0.0);
	voice.play(1.0); // a fade-in request would start from silence
	EXPECT_EQ(TestFixture::Heard(100), TestFixture::Run(600, 100));
}

TYPED_TEST(VoiceTest, PlayDuringAStopFadeRestartsFromTheBeginning)
{
	typename TestFixture::Voice voice{this->engine, test::Ramp(48000)};
	voice.play(0.0);
	(void)TestFixture::Heard(2048);
	// A half-second stop fade, interrupted 0.1 s in while the voice is still sounding.
	voice.stop(0.5);
	this->Advance(0.1);
	voice.update();
	EXPECT_TRUE(voice.isPlaying());
	// A play during the stop fade starts over at sample 0, not where the fade left off.
	voice.play(0.0);
	EXPECT_EQ(TestFixture::Heard(64), TestFixture::Run(0, 64));
	EXPECT_EQ(voice.posSample(), 64);
}

TYPED_TEST(VoiceTest, PauseFadeFallsLinearlyThenHoldsThePlace)
{
	// A constant 1.0 wave, so each pumped sample shows the current gain directly.
	const Wave ones{48000, WaveSample{1.0f, 1.0f}, 48000};
	typename TestFixture::Voice voice{this->engine, Wave{ones}};
	voice.play(0.0);
	EXPECT_EQ(platform::PumpAudioDevice(1)[0], 1.0f);
	voice.pause(0.5);
	this->Advance(0.25);
	voice.update();
	EXPECT_EQ(platform::PumpAudioDevice(1)[0], 0.25f);
	this->Advance(0.25);
	voice.update();
	EXPECT_TRUE(voice.isPaused());
	const int64 place = voice.posSample();
	EXPECT_TRUE(platform::PumpAudioDevice(512) == std::vector<float>(1024, 0.0f));
	EXPECT_EQ(voice.posSample(), place);
	voice.pause(0.0); // both pause modes: ignored
	voice.play(0.0);
	EXPECT_EQ(platform::PumpAudioDevice(1)[0], 1.0f);
	EXPECT_EQ(voice.posSample(), place + 1);
}

TYPED_TEST(VoiceTest, FadeInStartsSilentAndRisesQuadratically)
{
	const Wave ones{48000, WaveSample{1.0f, 1.0f}, 48000};
	typename TestFixture::Voice voice{this->engine, Wave{ones}};
	voice.play(1.0);
	EXPECT_EQ(platform::PumpAudioDevice(1)[0], 0.0f);
	this->Advance(0.5);
	voice.update();
	// Half of the one-second fade gives 0.5² = 0.25; by 1.1 s the gain has reached 1.
	EXPECT_EQ(platform::PumpAudioDevice(1)[0], 0.25f);
	this->Advance(0.6);
	voice.update();
	EXPECT_EQ(platform::PumpAudioDevice(1)[0], 1.0f);
}

TYPED_TEST(VoiceTest, VolumesAndSpeedsAreAppliedAndClamped)
{
	typename TestFixture::Voice voice{this->engine, test::Ramp(48000)};
	voice.setVolume(0.5, 0.25);
	voice.play(0.0);
	const std::vector<float> mix = platform::PumpAudioDevice(4);
	for (int i = 0; i < 4; ++i)
	{
		// The ramp stores sample i as (i + 1) / 2^20 on the left and its negative on the right;
		// the left is scaled by 0.5 and the right by 0.25.
		const float v = static_cast<float>(i + 1) / 1048576.0f;
		EXPECT_EQ(mix[i * 2], v * 0.5f);
		EXPECT_EQ(mix[i * 2 + 1], -v * 0.25f);
	}
	voice.setVolume(1.0, 1.0);
	voice.setSpeed(2.0);
	const std::vector<int64> doubled = TestFixture::Heard(8);
	for (size_t i = 0; i < doubled.size(); ++i)
	{
		// Four frames were already heard, so at speed 2 the indices are 4, 6, 8 and so on.
		EXPECT_EQ(doubled[i], 4 + 2 * static_cast<int64>(i));
	}
	const struct
	{
		double asked, got;
	} speeds[] = {{5.0, 2.0}, {0.0, 1.0 / 1024}, {-3.0, 1.0 / 1024}, {std::nan(""), 1.0 / 1024}, {0.75, 0.75}};
	for (const auto& s : speeds)
	{
		voice.setSpeed(s.asked);
		EXPECT_EQ(voice.getSpeed(), s.got) << s.asked;
	}
	voice.setVolume(std::nan(""), 1.0);
	// A NaN volume becomes 0, while the other channel keeps its value.
	EXPECT_EQ(voice.getVolume(), (std::pair{0.0, 1.0}));
	for (const float f : platform::PumpAudioDevice(64))
	{
		ASSERT_TRUE(std::isfinite(f));
	}
	EXPECT_EQ(voice.getMinMaxSpeed(), (std::pair{1.0 / 1024, 2.0}));
}

TYPED_TEST(VoiceTest, FortyOneShotsKeepTheNewestThirtyOne)
{
	typename TestFixture::Voice voice{this->engine, test::Ramp(480)};
	// Counted before the shots, so the check below isolates the source voices the shots add.
	const size_t before = platform::LiveSourceVoiceCount();
	for (int i = 0; i < 40; ++i)
	{
		voice.playOneShot(1.0, 1.0);
		// Past 31, the oldest shot is dropped, so the count never goes above 31.
		EXPECT_LE(voice.oneShotCount(), 31u);
	}
	EXPECT_EQ(voice.oneShotCount(), 31u);
	EXPECT_EQ(platform::LiveSourceVoiceCount(), before + 31);
	// Every shot starts together: 31 copies of the first sample, unaffected by the sound's own volume.
	voice.setVolume(0.0, 0.0);
	// 31 shots of the first ramp sample, 1/2^20 each, sum to 31/2^20.
	EXPECT_EQ(platform::PumpAudioDevice(1)[0], 31.0f / 1048576.0f);
	voice.stopAllShots();
	EXPECT_EQ(platform::LiveSourceVoiceCount(), before);
	// NaN volume and speed: the shot is heard as silence.
	voice.playOneShot(std::nan(""), std::nan(""));
	EXPECT_EQ(platform::PumpAudioDevice(1)[0], 0.0f);
}

TYPED_TEST(VoiceTest, LoopRangeBeyondTheWaveReadsOnlyTheWave)
{
	typename TestFixture::Voice voice{this->engine, test::Ramp(100)};
	// A range reaching past both ends reads only the wave's 100 samples, so the period is 100 and
	// 1000 frames end back at position 0.
	voice.setLoop(true, -50, 500);
	voice.play(0.0);
	const std::vector<int64> heard = TestFixture::Heard(1000);
	for (size_t i = 0; i < heard.size(); ++i)
	{
		ASSERT_EQ(heard[i], static_cast<int64>(i % 100)) << i;
	}
	EXPECT_EQ(voice.posSample(), 0);
}
