// The XAudio2 engine object: voice creation with the checks the mixer relies on.
#include <cmath>
#include "XAudio2Mixer.hpp"

namespace orb::platform::xaudio2
{
	namespace
	{
		// What the system answers when there is no output device.
		constexpr HRESULT ErrorNotFound = static_cast<HRESULT>(0x80070490u);

		// The mixer reads buffers in place as pairs of 32-bit floats, so any other layout or rate
		// is refused rather than converted.
		bool IsFloatStereo(const WAVEFORMATEX& f) noexcept
		{
			return f.wFormatTag == WAVE_FORMAT_IEEE_FLOAT && f.nChannels == 2 && f.wBitsPerSample == 32 &&
			       f.nBlockAlign == 8 && f.nSamplesPerSec >= 1000 && f.nSamplesPerSec <= 200000;
		}
	} // namespace

	HRESULT Engine::CreateSourceVoice(IXAudio2SourceVoice** voice, const WAVEFORMATEX* format, UINT32,
	                                  const float maxFrequencyRatio, IXAudio2VoiceCallback* callback, const void*,
	                                  const void*)
	{
		// A ratio below the minimum is refused; one above the maximum is clamped to 1024 below.
		if (!voice || !format || !IsFloatStereo(*format) || !std::isfinite(maxFrequencyRatio) ||
		    maxFrequencyRatio < XAUDIO2_MIN_FREQ_RATIO)
		{
			return E_INVALIDARG;
		}
		// Under the pass lock, so the voice list never changes during a pass, and master is read
		// under the same lock that DestroyVoice clears it under.
		std::lock_guard lock{PassMutex()};
		if (!master)
		{
			return XAUDIO2_E_INVALID_CALL;
		}
		// The voice starts stopped and with no buffers, so the pass skips it until Start. It is
		// freed only by DestroyVoice.
		auto* created = new SourceVoice{this, format->nSamplesPerSec,
		                                std::min(maxFrequencyRatio, XAUDIO2_MAX_FREQ_RATIO), callback};
		Voices().push_back(created);
		*voice = created;
		return S_OK;
	}

	HRESULT Engine::CreateMasteringVoice(IXAudio2MasteringVoice** voice, UINT32, UINT32, UINT32, LPCWSTR, const void*,
	                                     AUDIO_STREAM_CATEGORY)
	{
		if (!voice)
		{
			return E_INVALIDARG;
		}
		{
			// The lock is dropped before AcquireDevice, which may open the SDL device, then taken
			// again to publish master.
			std::lock_guard lock{PassMutex()};
			if (master)
			{
				return XAUDIO2_E_INVALID_CALL;
			}
		}
		if (!AcquireDevice())
		{
			return ErrorNotFound;
		}
		std::lock_guard lock{PassMutex()};
		master = new MasteringVoice{this};
		*voice = master;
		return S_OK;
	}
} // namespace orb::platform::xaudio2

HRESULT XAudio2Create(IXAudio2** engine, UINT32, UINT32)
{
	if (!engine)
	{
		return E_INVALIDARG;
	}
	*engine = new orb::platform::xaudio2::Engine{};
	return S_OK;
}
