#pragma once
// The manual output device, an XAudio2 engine of either version with its mastering voice on it, and a fade clock
// the test steps.
#include <gtest/gtest.h>
#include <atomic>
#include <type_traits>
#include "audio/AudioVoice.hpp"
#include "platform/xaudio2/XAudio2.hpp"

namespace orb::test
{
	inline std::atomic<int64> g_fadeNow{0};

	struct ManualDevice
	{
		ManualDevice()
		{
			platform::SetManualAudioDevice(true);
			g_fadeNow = 1'000'000;
			detail::FadeClock::SetTimeSourceForTest([] { return g_fadeNow.load(); });
		}
		~ManualDevice()
		{
			detail::FadeClock::SetTimeSourceForTest(nullptr);
			platform::SetManualAudioDevice(false);
		}
		static void Advance(const double seconds) { g_fadeNow += static_cast<int64>(seconds * 1e6); }
	};

	// An engine of either XAudio2 version with its mastering voice on the manual device.
	template <class X = detail::XAudio28> struct ManualEngine : ManualDevice
	{
		ManualEngine()
		{
			if constexpr (std::is_same_v<X, detail::XAudio28>)
			{
				EXPECT_EQ(XAudio2Create(&engine, 0, XAUDIO2_DEFAULT_PROCESSOR), S_OK);
			}
			else
			{
				EXPECT_EQ(CoCreateInstance(xaudio2_7::CLSID_XAudio2, nullptr, CLSCTX_INPROC_SERVER,
				                           __uuidof(xaudio2_7::IXAudio2), reinterpret_cast<void**>(&engine)),
				          S_OK);
				EXPECT_EQ(engine->Initialize(0, XAUDIO2_ANY_PROCESSOR), S_OK);
			}
			EXPECT_EQ(X::CreateMasteringVoice(engine, &master), S_OK);
		}
		~ManualEngine()
		{
			if (master)
			{
				master->DestroyVoice();
			}
			engine->Release();
		}
		typename X::Engine* engine = nullptr;
		typename X::MasteringVoice* master = nullptr;
	};

	// Sample i holds (i + 1) / 2^20 on the left and its negative on the right: exact in float, never 0.
	inline Wave Ramp(const uint64 count, const uint32 rate = 48000)
	{
		Wave wave{count, rate};
		for (uint64 i = 0; i < count; ++i)
		{
			const float v = static_cast<float>(i + 1) / 1048576.0f;
			wave[i] = {v, -v};
		}
		return wave;
	}

	// The ramp's index heard in an output frame (-1 for silence).
	inline int64 RampIndex(const float left) { return (left == 0.0f) ? -1 : static_cast<int64>(left * 1048576.0f + 0.5f) - 1; }
} // namespace orb::test
