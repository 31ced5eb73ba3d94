/*
 * Exercises the engine's audio back-ends through the platform layer's controls.
 * SetAudioDeviceAbsent and SetModuleAbsent decide what the factory finds. PumpAudioDevice pulls
 * mixed samples from the device output, and LiveSourceVoiceCount counts source voices still alive.
 * Each test builds a LoggedEngine and checks the back-end's logs, its answers to IDs and the
 * pumped output. TearDown restores the device and the module table for the tests that follow.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include "AudioTestSupport.hpp"
#include "audio/CAudio_Null.hpp"
#include "audio/CAudio_X27.hpp"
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

TEST_F(BackendTest, FactoryTakes28Else27ElseSilence)
{
	enum Kind
	{
		X28,
		X27,
		Silent,
	};
	const struct
	{
		bool deviceAbsent;
		bool moduleAbsent;
		Kind kind;
	} cases[] = {{false, false, X28}, {true, false, Silent}, {false, true, X27}, {true, true, Silent}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(std::to_string(c.deviceAbsent) + std::to_string(c.moduleAbsent));
		platform::SetAudioDeviceAbsent(c.deviceAbsent);
		platform::SetModuleAbsent("xaudio2_8.dll", c.moduleAbsent);
		{
			test::LoggedEngine engine;
			IOrbakAudio* audio = Backend();
			const bool device = c.kind != Silent;
			EXPECT_EQ(audio->hasAudioDevice(), device);
			EXPECT_EQ(dynamic_cast<CAudio_X28*>(audio) != nullptr, c.kind == X28);
			EXPECT_EQ(dynamic_cast<CAudio_X27*>(audio) != nullptr, c.kind == X27);
			EXPECT_EQ(dynamic_cast<CAudio_Null*>(audio) != nullptr, !device);
			EXPECT_TRUE(audio->init());
			// Only a back-end with a device logs creating the null sound, ID 0.
			EXPECT_EQ(engine.logged("💠 Created Audio[0(null)]"), device);
			EXPECT_EQ(engine.logged("ℹ️ CAudio_X28 initialized"), c.kind == X28);
			EXPECT_EQ(engine.logged("ℹ️ CAudio_X27 initialized"), c.kind == X27);
			EXPECT_EQ(engine.logged("CAudio_X28"), c.kind == X28);
			EXPECT_EQ(engine.logged("CAudio_X27"), c.kind == X27);
			// The null sound: the half-second tone on a device, nothing on the silent back-end.
			EXPECT_EQ(audio->samples(0), device ? 22050u : 0u);
			// Playing ID 0 reports true even on the silent back-end.
			EXPECT_EQ(audio->play(0, Duration{0}), true);
			if (device)
			{
				const std::vector<float> heard = platform::PumpAudioDevice(4800);
				EXPECT_TRUE(std::any_of(heard.begin(), heard.end(), [](const float f) { return f != 0.0f; }));
			}
		}
		EXPECT_EQ(platform::LiveSourceVoiceCount(), 0u); // every voice gone with the back-end
		// These are restored inside the loop because TearDown runs only after the last case.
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
	// The first real sound gets ID 1, since 0 is the null sound; an empty Wave or a rate of 0
	// yields ID 0.
	ASSERT_EQ(id, 1u);
	EXPECT_EQ(audio->create(Wave{}), 0u);
	EXPECT_EQ(audio->create(Wave{10, 0}), 0u); // a rate the device cannot play
	// Releasing ID 0 logs nothing, but every release of ID 1 logs, the second included.
	engine.lines.clear();
	audio->release(0);
	EXPECT_TRUE(engine.lines.empty());
	audio->release(id);
	audio->release(id);
	EXPECT_EQ(engine.count("♻️ Released Audio[1]"), 2);

	// The released ID 1 and the never-created 77 both get neutral answers: zero sizes, no loop,
	// not playing, unit volume and speed, and play still returns true.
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
	// With a constant input of 1.0, the pumped sample equals the master volume after the fade:
	// 0.75^27, about 4.2e-4.
	EXPECT_DOUBLE_EQ(audio->masterVolumeForTest(), std::pow(0.75, 27));
	EXPECT_FLOAT_EQ(platform::PumpAudioDevice(1)[0], static_cast<float>(std::pow(0.75, 27)));
}

TEST_F(BackendTest, EveryEngineInTheProcessKeepsTicking)
{
	// Three engines come and go in turn; each later engine's fade must still advance after the one
	// before it was destroyed.
	for (int round = 0; round < 3; ++round)
	{
		test::LoggedEngine engine;
		IOrbakAudio* audio = Backend();
		ASSERT_TRUE(audio->init());
		const AssetID id = audio->create(Wave{48000, WaveSample{1.0f, 1.0f}, 48000});
		audio->play(id, Duration{0.5});
		// A 0.5 s fade-in starts from silence, so the first pumped sample is 0.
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
	// Forty requests leave 31 one-shots alive, and stopAllShots then removes all of them.
	EXPECT_EQ(audio->oneShotCountForTest(id), 31u);
	audio->stopAllShots(id);
	EXPECT_EQ(audio->oneShotCountForTest(id), 0u);
}

TEST_F(BackendTest, Engine27AnswersOnlyOnceInitialisedAndDescribesTheOneDevice)
{
	xaudio2_7::IXAudio2* engine = nullptr;
	IUnknown* other = nullptr;
	// The 2.7 class refuses the plain IXAudio2 interface with E_NOINTERFACE and serves only the
	// 2.7 one.
	EXPECT_EQ(CoCreateInstance(xaudio2_7::CLSID_XAudio2, nullptr, CLSCTX_INPROC_SERVER, __uuidof(IXAudio2),
	                           reinterpret_cast<void**>(&other)),
	          E_NOINTERFACE);
	ASSERT_EQ(CoCreateInstance(xaudio2_7::CLSID_XAudio2, nullptr, CLSCTX_INPROC_SERVER, __uuidof(xaudio2_7::IXAudio2),
	                           reinterpret_cast<void**>(&engine)),
	          S_OK);
	UINT32 count = 7;
	xaudio2_7::XAUDIO2_DEVICE_DETAILS details{};
	xaudio2_7::IXAudio2MasteringVoice* master = nullptr;
	// Before Initialize, these device queries and mastering voice creation return
	// XAUDIO2_E_INVALID_CALL, and master stays null.
	EXPECT_EQ(engine->GetDeviceCount(&count), XAUDIO2_E_INVALID_CALL);
	EXPECT_EQ(engine->GetDeviceDetails(0, &details), XAUDIO2_E_INVALID_CALL);
	EXPECT_EQ(engine->CreateMasteringVoice(&master, 0, 0, 0, 0, nullptr), XAUDIO2_E_INVALID_CALL);
	EXPECT_EQ(master, nullptr);

	ASSERT_EQ(engine->Initialize(0, XAUDIO2_ANY_PROCESSOR), S_OK);
	// A second Initialize is refused.
	EXPECT_EQ(engine->Initialize(0, XAUDIO2_ANY_PROCESSOR), XAUDIO2_E_INVALID_CALL);
	EXPECT_EQ(engine->GetDeviceCount(&count), S_OK);
	EXPECT_EQ(count, 1u);
	ASSERT_EQ(engine->GetDeviceDetails(0, &details), S_OK);
	// The one device, "default", is stereo at the device rate; index 1 gives E_INVALIDARG, for
	// details and for a mastering voice alike.
	EXPECT_EQ(std::u16string{details.DeviceID}, u"default");
	EXPECT_EQ(details.Role, xaudio2_7::GlobalDefaultDevice);
	EXPECT_EQ(details.OutputFormat.Format.nSamplesPerSec, platform::AudioDeviceRate);
	EXPECT_EQ(details.OutputFormat.Format.nChannels, 2u);
	EXPECT_EQ(details.OutputFormat.dwChannelMask, 0x3u);
	EXPECT_EQ(engine->GetDeviceDetails(1, &details), E_INVALIDARG);
	EXPECT_EQ(engine->CreateMasteringVoice(&master, 0, 0, 0, 1, nullptr), E_INVALIDARG);

	// Without the device there is nothing to describe or to play on.
	platform::SetAudioDeviceAbsent(true);
	EXPECT_EQ(engine->GetDeviceCount(&count), S_OK);
	EXPECT_EQ(count, 0u);
	EXPECT_EQ(engine->GetDeviceDetails(0, &details), E_INVALIDARG);
	EXPECT_LT(engine->CreateMasteringVoice(&master, 0, 0, 0, 0, nullptr), 0);
	platform::SetAudioDeviceAbsent(false);

	ASSERT_EQ(engine->CreateMasteringVoice(&master, 0, 0, 0, 0, nullptr), S_OK);
	master->SetVolume(0.5f);
	// Counting before the voice lets the check in the block see exactly one more, and the one
	// after it see that voice gone.
	const size_t before = platform::LiveSourceVoiceCount();
	{
		// A 2.7 source voice plays through the 2.8 mixer, scaled by the 2.7 mastering voice.
		const Wave ones{480, WaveSample{1.0f, 1.0f}, 48000};
		detail::AudioVoice_X27 voice{engine, Wave{ones}};
		ASSERT_TRUE(voice.isValid());
		EXPECT_EQ(platform::LiveSourceVoiceCount(), before + 1);
		voice.play(0.0);
		// The constant 1.0 source comes out at 0.5, scaled by the mastering volume set above.
		EXPECT_EQ(platform::PumpAudioDevice(1)[0], 0.5f);
		EXPECT_EQ(voice.samplesPlayed(), 1);
	}
	EXPECT_EQ(platform::LiveSourceVoiceCount(), before);
	master->DestroyVoice();
	engine->Release();
}
