#include <gtest/gtest.h>
#include <chrono>
#include <cmath>
#include "AudioTestSupport.hpp"
#include "audio/CAudio_Null.hpp"
#include "audio/CAudio_X28.hpp"
#include "graphics/GraphicsTestSupport.hpp"
#include "platform/kernel32/Modules.hpp"
#include "support/WaitFor.hpp"

using namespace orb;

namespace
{
	IOrbakAudio* Backend() { return detail::Engine<IOrbakAudio>(); }

	class BackendTest : public ::testing::Test, protected test::ManualDevice
	{
	protected:
		void TearDown() override
		{
			platform::SetAudioDeviceAbsent(false);
			platform::ResetModuleTable();
		}
	};
} // namespace

TEST_F(BackendTest, FactoryTakesTheDeviceBackEndOnlyWithADevice)
{
	const struct
	{
		bool deviceAbsent;
		bool moduleAbsent;
		bool device;
	} cases[] = {{false, false, true}, {true, false, false}, {false, true, false}};
	for (const auto& c : cases)
	{
		platform::SetAudioDeviceAbsent(c.deviceAbsent);
		platform::SetModuleAbsent("xaudio2_8.dll", c.moduleAbsent);
		{
			test::LoggedEngine engine;
			IOrbakAudio* audio = Backend();
			EXPECT_EQ(audio->hasAudioDevice(), c.device);
			EXPECT_EQ(dynamic_cast<CAudio_X28*>(audio) != nullptr, c.device);
			EXPECT_EQ(dynamic_cast<CAudio_Null*>(audio) != nullptr, !c.device);
			EXPECT_TRUE(audio->init());
			EXPECT_EQ(engine.logged("💠 Created Audio[0(null)]"), c.device);
			EXPECT_EQ(engine.logged("ℹ️ CAudio_X28 initialized"), c.device);
			EXPECT_FALSE(engine.logged("CAudio_X27"));
			EXPECT_EQ(engine.logged("CAudio_X28"), c.device);
			// The null sound: the half-second tone on a device, nothing on the silent back-end.
			EXPECT_EQ(audio->samples(0), c.device ? 22050u : 0u);
			EXPECT_EQ(audio->play(0, Duration{0}), true);
		}
		EXPECT_EQ(platform::LiveSourceVoiceCount(), 0u); // every voice gone with the back-end
		platform::SetAudioDeviceAbsent(false);
		platform::ResetModuleTable();
	}
}

TEST_F(BackendTest, ReleaseLogsPerCallAndUnknownIDsAnswerSilently)
{
	test::LoggedEngine engine;
	IOrbakAudio* audio = Backend();
	ASSERT_TRUE(audio->init());
	const AssetID id = audio->create(test::Ramp(480));
	ASSERT_EQ(id, 1u);
	EXPECT_EQ(audio->create(Wave{}), 0u);
	EXPECT_EQ(audio->create(Wave{10, 0}), 0u); // a rate the device cannot play
	engine.lines.clear();
	audio->release(0);
	EXPECT_TRUE(engine.lines.empty());
	audio->release(id);
	audio->release(id);
	EXPECT_EQ(engine.count("♻️ Released Audio[1]"), 2);

	for (const AssetID unknown : {id, AssetID{77}})
	{
		EXPECT_EQ(audio->samplingRate(unknown), 0u);
		EXPECT_EQ(audio->samples(unknown), 0u);
		EXPECT_TRUE(audio->getWave(unknown).isEmpty());
		EXPECT_FALSE(audio->getLoop(unknown).has_value());
		EXPECT_TRUE(audio->play(unknown, Duration{0}));
		EXPECT_FALSE(audio->isPlaying(unknown));
		EXPECT_EQ(audio->getVolume(unknown), (std::pair{1.0, 1.0}));
		EXPECT_EQ(audio->getSpeed(unknown), 1.0);
		EXPECT_EQ(audio->getMinMaxSpeed(unknown), (std::pair{1.0, 1.0}));
		EXPECT_EQ(audio->posSample(unknown), 0);
	}
	// ID 0 is the tone, not an unknown ID.
	EXPECT_EQ(audio->getMinMaxSpeed(0), (std::pair{1.0 / 1024, 2.0}));
}

TEST_F(BackendTest, MasterFadeEndsNearSilence)
{
	test::LoggedEngine engine;
	auto* audio = dynamic_cast<CAudio_X28*>(Backend());
	ASSERT_NE(audio, nullptr);
	ASSERT_TRUE(audio->init());
	const AssetID id = audio->create(Wave{48000, WaveSample{1.0f, 1.0f}, 48000});
	audio->play(id, Duration{0});
	EXPECT_EQ(platform::PumpAudioDevice(1)[0], 1.0f);
	audio->fadeMasterVolume();
	EXPECT_DOUBLE_EQ(audio->masterVolumeForTest(), std::pow(0.75, 27));
	EXPECT_FLOAT_EQ(platform::PumpAudioDevice(1)[0], static_cast<float>(std::pow(0.75, 27)));
}

TEST_F(BackendTest, EveryEngineInTheProcessKeepsTicking)
{
	for (int round = 0; round < 3; ++round)
	{
		test::LoggedEngine engine;
		IOrbakAudio* audio = Backend();
		ASSERT_TRUE(audio->init());
		const AssetID id = audio->create(Wave{48000, WaveSample{1.0f, 1.0f}, 48000});
		audio->play(id, Duration{0.5});
		EXPECT_EQ(platform::PumpAudioDevice(1)[0], 0.0f);
		Advance(1.0);
		// Only the worker moves the fade on.
		EXPECT_TRUE(orbtest::WaitFor([] { return platform::PumpAudioDevice(1)[0] == 1.0f; })) << "round " << round;
	}
}

TEST_F(BackendTest, FortyOneShotsThroughTheBackEnd)
{
	test::LoggedEngine engine;
	auto* audio = dynamic_cast<CAudio_X28*>(Backend());
	ASSERT_TRUE(audio->init());
	const AssetID id = audio->create(test::Ramp(4800));
	for (int i = 0; i < 40; ++i)
	{
		audio->playOneShot(id, 1.0, 1.0);
	}
	EXPECT_EQ(audio->oneShotCountForTest(id), 31u);
	audio->stopAllShots(id);
	EXPECT_EQ(audio->oneShotCountForTest(id), 0u);
}
