/*
 * Checks the Audio handle against a gmock back-end. SetUp registers factory overrides under 15 and
 * 32 before it builds the EngineContext. Building the engine runs them, which creates a
 * NiceMock<MockAudio> and a CountingProfiler that the two globals point to. The mock then answers
 * create with ID 5, 100 samples and 44100 Hz. Each test drives an Audio and checks what reaches
 * the mock: how copies share and release ID 5, and how volumes, decibels, semitones, loops and
 * seconds are converted. TearDown destroys the engine before it clears the overrides.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>
#include <limits>
#include "audio/Audio.hpp"
#include "platform/user32/MessageBox.hpp"
#include "runtime/EngineContext.hpp"
#include "runtime/IOrbakProfiler.hpp"

using namespace orb;
using ::testing::_;
using ::testing::DoubleEq;
using ::testing::NiceMock;
using ::testing::Pair;
using ::testing::Return;

namespace
{
	// All IOrbakAudio methods are mocked. SetUp wraps the mock in NiceMock, so calls a test does
	// not expect pass without warnings.
	class MockAudio : public IOrbakAudio
	{
	public:
		MOCK_METHOD(bool, init, (), (override));
		MOCK_METHOD(bool, hasAudioDevice, (), (const, override));
		MOCK_METHOD(AssetID, create, (Wave && wave), (override));
		MOCK_METHOD(void, release, (AssetID), (override));
		MOCK_METHOD(uint32, samplingRate, (AssetID), (override));
		MOCK_METHOD(uint64, samples, (AssetID), (override));
		MOCK_METHOD(void, setLoop, (AssetID, bool, int64, int64), (override));
		MOCK_METHOD(Optional<LoopRange>, getLoop, (AssetID), (override));
		MOCK_METHOD(bool, play, (AssetID, const Duration&), (override));
		MOCK_METHOD(void, pause, (AssetID, const Duration&), (override));
		MOCK_METHOD(void, stop, (AssetID, const Duration&), (override));
		MOCK_METHOD(void, playOneShot, (AssetID, double, double), (override));
		MOCK_METHOD(void, stopAllShots, (AssetID), (override));
		MOCK_METHOD(bool, isPlaying, (AssetID), (override));
		MOCK_METHOD(bool, isPaused, (AssetID), (override));
		MOCK_METHOD(int64, posSample, (AssetID), (override));
		MOCK_METHOD(int64, streamPosSample, (AssetID), (override));
		MOCK_METHOD(int64, samplesPlayed, (AssetID), (override));
		MOCK_METHOD(const Wave&, getWave, (AssetID), (override));
		MOCK_METHOD(void, setPosSample, (AssetID, int64), (override));
		MOCK_METHOD(void, setVolume, (AssetID, (const std::pair<double, double>&)), (override));
		MOCK_METHOD((std::pair<double, double>), getVolume, (AssetID), (override));
		MOCK_METHOD(void, setSpeed, (AssetID, double), (override));
		MOCK_METHOD(double, getSpeed, (AssetID), (override));
		MOCK_METHOD((std::pair<double, double>), getMinMaxSpeed, (AssetID), (override));
		MOCK_METHOD(bool, update, (), (override));
		MOCK_METHOD(void, fadeMasterVolume, (), (override));
	};

	// Only reportAssetCreation does anything: it counts creations, so a test can tell how many
	// Audio objects reported one.
	class CountingProfiler final : public IOrbakProfiler
	{
	public:
		void init() override {}
		bool endFrame() override { return true; }
		void beforePresent() override {}
		int32 getFPS() const noexcept override { return 0; }
		String getSimpleStatistics() const override { return {}; }
		void reportDrawcalls(uint64, uint64) override {}
		ProfilerStat getStatistics() const noexcept override { return {}; }
		void setAssetCreationWarningEnabled(bool) override {}
		void reportAssetCreation() override { ++creations; }
		void reportAssetRelease() override {}
		int creations = 0;
	};

	// The factory lambdas set these while EngineContext is constructed; they are used only after
	// SetUp has built the engine.
	MockAudio* g_audio = nullptr;
	CountingProfiler* g_profiler = nullptr;

	// An engine whose audio back-end is a mock with one sound, ID 5, of 100 samples at 44100 Hz.
	class AudioHandleTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			EngineContext::SetFactoryOverride(15, [] {
				g_audio = new NiceMock<MockAudio>();
				return static_cast<void*>(static_cast<IOrbakAudio*>(g_audio));
			});
			EngineContext::SetFactoryOverride(32, [] {
				g_profiler = new CountingProfiler();
				return static_cast<void*>(static_cast<IOrbakProfiler*>(g_profiler));
			});
			m_engine = std::make_unique<EngineContext>();
			// These defaults dereference g_audio, which exists only because the constructor above
			// ran the factory.
			ON_CALL(*g_audio, create(_)).WillByDefault(Return(5));
			ON_CALL(*g_audio, samples(5)).WillByDefault(Return(100));
			ON_CALL(*g_audio, samplingRate(5)).WillByDefault(Return(44100));
		}
		void TearDown() override
		{
			m_engine.reset();
			// Clearing the overrides once the engine is gone leaves later tests with the normal
			// factories.
			EngineContext::SetFactoryOverride(15, nullptr);
			EngineContext::SetFactoryOverride(32, nullptr);
		}
		std::unique_ptr<EngineContext> m_engine;
	};
} // namespace

TEST_F(AudioHandleTest, CreationReportsOnceAndTheLastCopyReleases)
{
	EXPECT_CALL(*g_audio, create(_)).Times(1);
	EXPECT_CALL(*g_audio, release(0)).Times(::testing::AnyNumber());
	// Two handles share ID 5, yet release(5) is expected only once. The default-constructed none
	// neither adds a creation nor releases 5.
	EXPECT_CALL(*g_audio, release(5)).Times(1);
	{
		const Audio audio{Wave{Duration{0.1}}};
		EXPECT_EQ(g_profiler->creations, 1);
		EXPECT_EQ(audio.id(), 5u);
		EXPECT_FALSE(audio.isEmpty());
		const Audio copy = audio; // NOLINT: shares the handle
		EXPECT_EQ(copy, audio);
	}
	const Audio none;
	EXPECT_TRUE(none.isEmpty());
	EXPECT_EQ(g_profiler->creations, 1);
}

TEST_F(AudioHandleTest, ReleaseReplacesTheHandleWithTheNullSound)
{
	EXPECT_CALL(*g_audio, release(0)).Times(::testing::AnyNumber());
	EXPECT_CALL(*g_audio, release(5)).Times(1);
	Audio audio{Wave{Duration{0.1}}};
	audio.release();
	EXPECT_EQ(audio.id(), 0u);
	::testing::Mock::VerifyAndClearExpectations(g_audio);
}

TEST_F(AudioHandleTest, VolumesAreClampedAndDecibelsConverted)
{
	constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
	constexpr double Inf = std::numeric_limits<double>::infinity();
	const Audio audio{Wave{Duration{0.1}}};
	// Levels are clamped to [0, 1] and decibels become 10^(dB/20). So -6 dB → 0.50118…, -20 dB →
	// 0.1, +12 dB → 1 after clamping and -∞ dB → 0. NaN gives 0 and +∞ gives 1.
	const struct
	{
		void (*call)(const Audio&);
		double left, right;
	} cases[] = {
	    {[](const Audio& a) { a.setVolumeLR(1.5, -0.2); }, 1.0, 0.0},
	    {[](const Audio& a) { a.setVolume(0.25); }, 0.25, 0.25},
	    {[](const Audio& a) { a.setVolume_dB(-6.0); }, 0.50118723362727224, 0.50118723362727224},
	    {[](const Audio& a) { a.setVolumeLR_dB(0.0, -20.0); }, 1.0, 0.1},
	    {[](const Audio& a) { a.setVolume_dB(12.0); }, 1.0, 1.0},
	    {[](const Audio& a) { a.setVolume_dB(-Inf); }, 0.0, 0.0},
	    {[](const Audio& a) { a.setVolumeLR(NaN, Inf); }, 0.0, 1.0},
	    {[](const Audio& a) { a.setVolume_dB(NaN); }, 0.0, 0.0},
	};
	for (const auto& c : cases)
	{
		// Starting at -1, which no case expects, makes a case whose call never reaches setVolume
		// fail.
		std::pair<double, double> got{-1.0, -1.0};
		EXPECT_CALL(*g_audio, setVolume(5, _)).WillOnce([&](AssetID, const std::pair<double, double>& v) { got = v; });
		c.call(audio);
		EXPECT_NEAR(got.first, c.left, 1e-12);
		EXPECT_NEAR(got.second, c.right, 1e-12);
	}
}

TEST_F(AudioHandleTest, SpeedsLoopsAndPositionsReachTheBackEnd)
{
	const Audio audio{Wave{Duration{0.1}}};
	EXPECT_CALL(*g_audio, setSpeed(5, DoubleEq(2.0)));
	// Semitones become speeds as 2^(n/12): +12 → 2.0 and -12 → 0.5. setLoop(true) loops samples 0
	// to 99 of the 100.
	audio.setSpeedBySemitone(12);
	EXPECT_CALL(*g_audio, setSpeed(5, DoubleEq(0.5)));
	audio.setSpeedBySemitone(-12);
	EXPECT_CALL(*g_audio, setLoop(5, true, 0, 99));
	audio.setLoop(true);
	EXPECT_CALL(*g_audio, setLoop(5, false, 0, 0));
	audio.setLoop(false);

	// Seconds become samples at 44100 Hz: 0.5 → 22050, and -0.001 → -44.1, truncated to -44. NaN
	// gives 0, while ±∞ and 1e300 saturate at the int64 limits.
	const struct
	{
		double seconds;
		int64 sample;
	} positions[] = {
	    {0.5, 22050},
	    {-0.001, -44},
	    {std::numeric_limits<double>::quiet_NaN(), 0},
	    {std::numeric_limits<double>::infinity(), std::numeric_limits<int64>::max()},
	    {-std::numeric_limits<double>::infinity(), std::numeric_limits<int64>::min()},
	    {1e300, std::numeric_limits<int64>::max()},
	};
	for (const auto& p : positions)
	{
		EXPECT_CALL(*g_audio, setPosSample(5, p.sample));
		audio.setPosSec(p.seconds);
	}
	EXPECT_CALL(*g_audio, posSample(5)).WillOnce(Return(22050));
	// posSec is the back-end's 22050 divided by 44100; lengthSec uses the mocked 100 samples.
	EXPECT_DOUBLE_EQ(audio.posSec(), 0.5);
	EXPECT_DOUBLE_EQ(audio.lengthSec(), 100.0 / 44100.0);
	EXPECT_CALL(*g_audio, getMinMaxSpeed(5)).WillRepeatedly(Return(std::pair{1.0 / 1024, 2.0}));
	EXPECT_DOUBLE_EQ(audio.getMinSpeed(), 1.0 / 1024);
	EXPECT_DOUBLE_EQ(audio.getMaxSpeed(), 2.0);
	EXPECT_CALL(*g_audio, play(5, Duration{1.5})).WillOnce(Return(false));
	// play returns the back-end's result unchanged, here false.
	EXPECT_FALSE(audio.play(Duration{1.5}));
	EXPECT_CALL(*g_audio, playOneShot(5, 1.0, 1.0));
	// Without arguments, playOneShot sends 1.0 and 1.0.
	audio.playOneShot();
}
