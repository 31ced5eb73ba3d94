// The one output device every mastering voice shares: SDL's, or the manual one that tests pump by hand.
#include <SDL.h>
#include <atomic>
#include "XAudio2Mixer.hpp"

namespace orb::platform::xaudio2
{
	namespace
	{
		// users counts the mastering voices holding the device. id is the SDL device, or 0 while
		// the device is manual or closed. manualOpen is atomic because PumpAudioDevice reads it
		// without taking the mutex.
		struct Device
		{
			std::mutex mutex;
			int users = 0;
			SDL_AudioDeviceID id = 0;
			std::atomic<bool> manualOpen{false};
			std::atomic<bool> absent{false};
			std::atomic<bool> manual{false};
			std::atomic<void (*)()> passHook{nullptr};
		};

		Device& TheDevice()
		{
			static Device device;
			return device;
		}

		// SDL asks in bytes, and a float stereo frame is 8 bytes. The request is split into passes
		// of at most one period: e.g. 1200 frames run as 512, 512 and 176.
		void SdlCallback(void*, Uint8* stream, const int length)
		{
			auto* out = reinterpret_cast<float*>(stream);
			for (UINT32 frames = static_cast<UINT32>(length) / 8; frames > 0;)
			{
				const UINT32 n = std::min(frames, AudioDevicePeriod);
				RunPass(out, n);
				out += n * 2;
				frames -= n;
			}
		}
	} // namespace

	std::mutex& PassMutex()
	{
		static std::mutex mutex;
		return mutex;
	}

	std::vector<SourceVoice*>& Voices()
	{
		static std::vector<SourceVoice*> voices;
		return voices;
	}

	bool AcquireDevice()
	{
		Device& d = TheDevice();
		std::lock_guard lock{d.mutex};
		// Only the first user opens the device. Later users only count, even if absent or manual
		// has changed since it was opened.
		if (d.users > 0)
		{
			++d.users;
			return true;
		}
		// absent is checked before manual, so a device marked absent fails even in manual mode.
		if (d.absent)
		{
			return false;
		}
		if (d.manual)
		{
			d.manualOpen = true;
			d.users = 1;
			return true;
		}
		if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
		{
			return false;
		}
		SDL_AudioSpec want{};
		want.freq = static_cast<int>(AudioDeviceRate);
		want.format = AUDIO_F32SYS;
		want.channels = 2;
		want.samples = static_cast<Uint16>(AudioDevicePeriod);
		want.callback = SdlCallback;
		SDL_AudioSpec have{};
		// No changes allowed: the mixer writes exactly this format.
		d.id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
		if (d.id == 0)
		{
			SDL_QuitSubSystem(SDL_INIT_AUDIO);
			return false;
		}
		// SDL opens devices paused; unpausing starts the callbacks.
		SDL_PauseAudioDevice(d.id, 0);
		d.users = 1;
		return true;
	}

	bool DeviceMarkedAbsent() { return TheDevice().absent; }

	void ReleaseDevice()
	{
		Device& d = TheDevice();
		std::lock_guard lock{d.mutex};
		// A release with no users is ignored; only the last release closes the device.
		if (d.users == 0 || --d.users > 0)
		{
			return;
		}
		if (d.id != 0)
		{
			SDL_CloseAudioDevice(d.id);
			SDL_QuitSubSystem(SDL_INIT_AUDIO);
			d.id = 0;
		}
		d.manualOpen = false;
	}

	void RunPass(float* out, const UINT32 frames)
	{
		// Zeroed first because voices add into out, so stopped or starved voices leave silence.
		std::fill(out, out + UINT64{frames} * 2, 0.0f);
		std::lock_guard lock{PassMutex()};
		if (auto* hook = TheDevice().passHook.load())
		{
			hook();
		}
		const std::vector<SourceVoice*>& voices = Voices();
		// Only voices whose engine still has its mastering voice reach the device.
		const auto audible = [](const SourceVoice* v) { return v->engine()->master != nullptr && v->started(); };
		// Every PassStart callback runs before any voice mixes, so a callback can submit buffers
		// while only the voice's own lock is taken, and its buffers count in this pass.
		for (std::size_t i = 0; i < voices.size(); ++i)
		{
			if (audible(voices[i]) && voices[i]->callback())
			{
				voices[i]->callback()->OnVoiceProcessingPassStart(voices[i]->bytesRequired(frames));
			}
		}
		// A stopped voice still gets OnVoiceProcessingPassEnd (its mix returns false at once);
		// OnStreamEnd follows only when mix reports that the end-of-stream buffer finished in this
		// pass.
		for (std::size_t i = 0; i < voices.size(); ++i)
		{
			SourceVoice* v = voices[i];
			if (!v->engine()->master)
			{
				continue;
			}
			const float master[2] = {v->engine()->master->gain(0), v->engine()->master->gain(1)};
			const bool ended = v->mix(out, frames, master);
			if (v->callback())
			{
				v->callback()->OnVoiceProcessingPassEnd();
				if (ended)
				{
					v->callback()->OnStreamEnd();
				}
			}
		}
	}
} // namespace orb::platform::xaudio2

namespace orb::platform
{
	void SetAudioDeviceAbsent(const bool absent) { xaudio2::TheDevice().absent = absent; }

	void SetManualAudioDevice(const bool manual) { xaudio2::TheDevice().manual = manual; }

	void SetAudioPassHook(void (*hook)()) { xaudio2::TheDevice().passHook = hook; }

	std::vector<float> PumpAudioDevice(UINT32 frames)
	{
		if (!xaudio2::TheDevice().manualOpen)
		{
			return {};
		}
		// frames * 2 is computed in 64 bits so it cannot overflow.
		std::vector<float> mix(UINT64{frames} * 2);
		for (float* out = mix.data(); frames > 0;)
		{
			const UINT32 n = std::min(frames, AudioDevicePeriod);
			xaudio2::RunPass(out, n);
			out += n * 2;
			frames -= n;
		}
		return mix;
	}

	std::size_t LiveSourceVoiceCount()
	{
		std::lock_guard lock{xaudio2::PassMutex()};
		return xaudio2::Voices().size();
	}
} // namespace orb::platform
