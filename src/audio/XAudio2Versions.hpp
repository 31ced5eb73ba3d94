#pragma once
// The two XAudio2 versions the back-ends run on: their interface types and the few calls and choices in which they
// differ. Everything else about a back-end and its sounds is one template over these.
#include "platform/xaudio2/XAudio2.hpp"
#include "platform/xaudio2/XAudio2_7.hpp"

namespace orb::detail
{
	struct XAudio28
	{
		using Engine = IXAudio2;
		using SourceVoice = IXAudio2SourceVoice;
		using MasteringVoice = IXAudio2MasteringVoice;
		// What init reads as its device check: the mastering voice's channel mask.
		using DeviceCheck = DWORD;

		// A sound reserves room for its one-shots, and destroys them before its stream.
		static constexpr bool ReservesOneShots = true;
		static constexpr bool DestroysStreamFirst = false;

		static HRESULT CreateMasteringVoice(Engine* engine, MasteringVoice** voice)
		{
			return engine->CreateMasteringVoice(voice, XAUDIO2_DEFAULT_CHANNELS, XAUDIO2_DEFAULT_SAMPLERATE, 0, nullptr,
			                                    nullptr, AudioCategory_GameEffects);
		}
		static HRESULT CheckDevice(Engine*, MasteringVoice* voice, DeviceCheck& check)
		{
			return voice->GetChannelMask(&check);
		}
		static void GetState(SourceVoice* voice, XAUDIO2_VOICE_STATE* state) { voice->GetState(state, 0); }
	};

	struct XAudio27
	{
		using Engine = xaudio2_7::IXAudio2;
		using SourceVoice = xaudio2_7::IXAudio2SourceVoice;
		using MasteringVoice = xaudio2_7::IXAudio2MasteringVoice;
		// What init reads as its device check: the details of device 0.
		using DeviceCheck = xaudio2_7::XAUDIO2_DEVICE_DETAILS;

		static constexpr bool ReservesOneShots = false;
		static constexpr bool DestroysStreamFirst = true;

		static HRESULT CreateMasteringVoice(Engine* engine, MasteringVoice** voice)
		{
			return engine->CreateMasteringVoice(voice, XAUDIO2_DEFAULT_CHANNELS, XAUDIO2_DEFAULT_SAMPLERATE, 0, 0,
			                                    nullptr);
		}
		static HRESULT CheckDevice(Engine* engine, MasteringVoice*, DeviceCheck& check)
		{
			return engine->GetDeviceDetails(0, &check);
		}
		static void GetState(SourceVoice* voice, XAUDIO2_VOICE_STATE* state) { voice->GetState(state); }
	};
} // namespace orb::detail
