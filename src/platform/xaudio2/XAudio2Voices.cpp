// Source and mastering voices: parameter checks, the buffer queue and the linear-resampling mix.
#include <algorithm>
#include <cmath>
#include "XAudio2Mixer.hpp"

namespace orb::platform::xaudio2
{
	namespace
	{
		// A non-finite or absurd gain would poison the whole device's mix.
		bool ValidGain(const float v) noexcept { return std::isfinite(v) && std::fabs(v) <= 16777216.0f; }
	} // namespace

	HRESULT MasteringVoice::SetVolume(const float volume, UINT32)
	{
		if (!ValidGain(volume))
		{
			return E_INVALIDARG;
		}
		// Written under the pass lock because RunPass reads gain() while holding it.
		std::lock_guard lock{PassMutex()};
		m_volume = volume;
		return S_OK;
	}

	void MasteringVoice::GetVolume(float* volume)
	{
		std::lock_guard lock{PassMutex()};
		*volume = m_volume;
	}

	HRESULT MasteringVoice::SetChannelVolumes(const UINT32 channels, const float* volumes, UINT32)
	{
		if (channels != 2 || !volumes || !ValidGain(volumes[0]) || !ValidGain(volumes[1]))
		{
			return E_INVALIDARG;
		}
		std::lock_guard lock{PassMutex()};
		m_channels[0] = volumes[0];
		m_channels[1] = volumes[1];
		return S_OK;
	}

	void MasteringVoice::GetChannelVolumes(const UINT32 channels, float* volumes)
	{
		std::lock_guard lock{PassMutex()};
		for (UINT32 c = 0; c < std::min<UINT32>(channels, 2); ++c)
		{
			volumes[c] = m_channels[c];
		}
	}

	void MasteringVoice::DestroyVoice()
	{
		{
			// Clearing master under the pass lock stops this engine's source voices from being
			// mixed or called back before the object is deleted.
			std::lock_guard lock{PassMutex()};
			if (m_engine->master == this)
			{
				m_engine->master = nullptr;
			}
		}
		delete this;
		// Outside the pass lock: closing the device waits for its thread, which may be waiting for that lock.
		ReleaseDevice();
	}

	HRESULT MasteringVoice::GetChannelMask(DWORD* channelMask)
	{
		if (!channelMask)
		{
			return E_INVALIDARG;
		}
		*channelMask = 0x3; // front left, front right
		return S_OK;
	}

	// The product of the overall and per-channel volumes, e.g. 0.5 * 0.8 = 0.4.
	float MasteringVoice::gain(const int channel) const noexcept { return m_volume * m_channels[channel]; }

	HRESULT SourceVoice::SetVolume(const float volume, UINT32)
	{
		if (!ValidGain(volume))
		{
			return E_INVALIDARG;
		}
		std::lock_guard lock{m_mutex};
		m_volume = volume;
		return S_OK;
	}

	void SourceVoice::GetVolume(float* volume)
	{
		std::lock_guard lock{m_mutex};
		*volume = m_volume;
	}

	HRESULT SourceVoice::SetChannelVolumes(const UINT32 channels, const float* volumes, UINT32)
	{
		if (channels != 2 || !volumes || !ValidGain(volumes[0]) || !ValidGain(volumes[1]))
		{
			return E_INVALIDARG;
		}
		std::lock_guard lock{m_mutex};
		m_channels[0] = volumes[0];
		m_channels[1] = volumes[1];
		return S_OK;
	}

	void SourceVoice::GetChannelVolumes(const UINT32 channels, float* volumes)
	{
		std::lock_guard lock{m_mutex};
		for (UINT32 c = 0; c < std::min<UINT32>(channels, 2); ++c)
		{
			volumes[c] = m_channels[c];
		}
	}

	void SourceVoice::DestroyVoice()
	{
		{
			// Removed under the pass lock, so a running pass finishes with this voice before the
			// delete and no later pass can reach it.
			std::lock_guard lock{PassMutex()};
			auto& voices = Voices();
			voices.erase(std::remove(voices.begin(), voices.end(), this), voices.end());
		}
		delete this;
	}

	HRESULT SourceVoice::Start(UINT32, UINT32)
	{
		std::lock_guard lock{m_mutex};
		m_started = true;
		return S_OK;
	}

	HRESULT SourceVoice::Stop(UINT32, UINT32)
	{
		std::lock_guard lock{m_mutex};
		m_started = false;
		return S_OK;
	}

	HRESULT SourceVoice::SubmitSourceBuffer(const XAUDIO2_BUFFER* buffer, const void*)
	{
		// AudioBytes must be whole 8-byte stereo frames. Looping is refused.
		if (!buffer || !buffer->pAudioData || buffer->AudioBytes == 0 || buffer->AudioBytes % 8 != 0 ||
		    buffer->LoopCount != 0)
		{
			return E_INVALIDARG;
		}
		const UINT64 total = buffer->AudioBytes / 8;
		// A PlayLength of 0 means the rest of the buffer from PlayBegin: e.g. 800 bytes is 100
		// frames, and PlayBegin 30 gives 70. A PlayBegin at or past the end gives 0 and is
		// refused.
		const UINT64 length = buffer->PlayLength ? buffer->PlayLength : total - std::min<UINT64>(buffer->PlayBegin, total);
		if (UINT64{buffer->PlayBegin} + length > total || length == 0)
		{
			return E_INVALIDARG;
		}
		// Only the pointer is kept and pContext is dropped, so the caller's samples must outlive
		// their playback.
		const auto* data = reinterpret_cast<const float*>(buffer->pAudioData) + UINT64{buffer->PlayBegin} * 2;
		std::lock_guard lock{m_mutex};
		m_queue.push_back({data, static_cast<UINT32>(length), 0, (buffer->Flags & XAUDIO2_END_OF_STREAM) != 0});
		m_queuedFrames += length;
		return S_OK;
	}

	HRESULT SourceVoice::FlushSourceBuffers()
	{
		std::lock_guard lock{m_mutex};
		// The held frame and the phase go too, so the next buffer starts cleanly; SamplesPlayed is
		// kept.
		m_queue.clear();
		m_queuedFrames = 0;
		m_hasCurrent = false;
		m_currentEndsStream = false;
		m_phase = 0.0;
		return S_OK;
	}

	void SourceVoice::GetState(XAUDIO2_VOICE_STATE* state, const UINT32 flags)
	{
		std::lock_guard lock{m_mutex};
		state->pCurrentBufferContext = nullptr;
		// The held frame counts as one buffer only when the queue is empty, since its buffer has
		// already been removed from the queue.
		state->BuffersQueued = static_cast<UINT32>(m_queue.size() + (m_hasCurrent && m_queue.empty() ? 1 : 0));
		state->SamplesPlayed = (flags & XAUDIO2_VOICE_NOSAMPLESPLAYED) ? 0 : m_samplesPlayed;
	}

	HRESULT SourceVoice::SetFrequencyRatio(const float ratio, UINT32)
	{
		// A NaN ratio would step the reader outside the buffer.
		if (!std::isfinite(ratio))
		{
			return E_INVALIDARG;
		}
		std::lock_guard lock{m_mutex};
		// Clamped, not refused, to the range the voice was created with.
		m_ratio = std::clamp(ratio, XAUDIO2_MIN_FREQ_RATIO, m_maxRatio);
		return S_OK;
	}

	void SourceVoice::GetFrequencyRatio(float* ratio)
	{
		std::lock_guard lock{m_mutex};
		*ratio = m_ratio;
	}

	bool SourceVoice::started() const
	{
		std::lock_guard lock{m_mutex};
		return m_started;
	}

	UINT32 SourceVoice::bytesRequired(const UINT32 frames) const
	{
		std::lock_guard lock{m_mutex};
		if (!m_started)
		{
			return 0;
		}
		// Source frames per device frame: e.g. ratio 1 at 44100 Hz gives 0.91875.
		const double step = double{m_ratio} * m_rate / AudioDeviceRate;
		// The frames this pass steps over, plus the one after them that the interpolation reads.
		const auto need = static_cast<UINT64>(std::ceil(m_phase + frames * step)) + 1;
		const UINT64 have = m_queuedFrames + (m_hasCurrent ? 1 : 0);
		return (need > have) ? static_cast<UINT32>((need - have) * 8) : 0;
	}

	bool SourceVoice::popFrame(float frame[2])
	{
		// Takes the front buffer's next frame and counts it played. m_currentEndsStream ends up
		// true only for the last frame of an end-of-stream buffer. An exhausted buffer is removed,
		// so any front buffer always has next < frames.
		if (m_queue.empty())
		{
			return false;
		}
		Buffer& b = m_queue.front();
		frame[0] = b.data[UINT64{b.next} * 2];
		frame[1] = b.data[UINT64{b.next} * 2 + 1];
		++b.next;
		--m_queuedFrames;
		++m_samplesPlayed;
		m_currentEndsStream = false;
		if (b.next == b.frames)
		{
			m_currentEndsStream = b.endOfStream;
			m_queue.pop_front();
		}
		return true;
	}

	bool SourceVoice::mix(float* out, const UINT32 frames, const float master[2])
	{
		std::lock_guard lock{m_mutex};
		if (!m_started)
		{
			return false;
		}
		// The gains are combined once for the whole pass.
		const float g0 = m_volume * m_channels[0] * master[0];
		const float g1 = m_volume * m_channels[1] * master[1];
		const double step = double{m_ratio} * m_rate / AudioDeviceRate;
		UINT32 i = 0;
		while (i < frames)
		{
			if (!m_hasCurrent)
			{
				if (!popFrame(m_current))
				{
					break; // starved: silence until more is queued
				}
				m_hasCurrent = true;
			}
			UINT64 advance = 0;
			// When the front buffer has already been read into, the held frame is its frame next -
			// 1. Because the front buffer's next is below frames, index + 1 stays inside it at the
			// start of the run.
			if (!m_queue.empty() && !m_currentEndsStream && m_queue.front().next > 0)
			{
				// The common case: the current frame is the front buffer's frame next - 1, so the run reads the
				// buffer in place by position alone; only `position += step` carries from frame to frame.
				Buffer& b = m_queue.front();
				const float* d = b.data;
				const UINT64 currentIndex = b.next - 1;
				const auto last = static_cast<double>(b.frames - 1);
				double position = static_cast<double>(currentIndex) + m_phase;
				while (i < frames)
				{
					const auto index = static_cast<UINT64>(static_cast<std::int64_t>(position));
					const auto t = static_cast<float>(position - static_cast<double>(index));
					const float* a = d + index * 2;
					out[i * 2] += (a[0] + (a[2] - a[0]) * t) * g0;
					out[i * 2 + 1] += (a[1] + (a[3] - a[1]) * t) * g1;
					++i;
					position += step;
					// Stopping before position reaches the last frame keeps a[2] and a[3] inside
					// the buffer; the step past it is taken frame by frame below.
					if (position >= last)
					{
						break; // the next frame to read lies beyond this buffer
					}
				}
				// The fraction carries over as the phase; the whole part is how many frames the
				// output moved past the held one.
				const auto index = static_cast<UINT64>(static_cast<std::int64_t>(position));
				m_phase = position - static_cast<double>(index);
				advance = index - currentIndex;
				// E.g. currentIndex 10 and a run ending at 14.3: advance 4, and frames 11 to 13
				// are skipped. Frame 13 becomes the held frame, next becomes 14, and advance drops
				// to 1, so the next pop reads frame 14.
				if (advance > 1 && b.next + (advance - 1) < b.frames)
				{
					// Frames stepped over inside the buffer, short of its last: counted played at once.
					const UINT64 skipped = advance - 1;
					m_current[0] = d[(index - 1) * 2];
					m_current[1] = d[(index - 1) * 2 + 1];
					b.next = static_cast<UINT32>(b.next + skipped);
					m_queuedFrames -= skipped;
					m_samplesPlayed += skipped;
					advance = 1;
				}
			}
			else
			{
				// One output frame per step, blending the held frame toward the next queued frame
				// by the phase. At a buffer edge or with nothing queued, the held frame repeats.
				float sample[2] = {m_current[0], m_current[1]};
				if (m_phase != 0.0 && !m_queue.empty())
				{
					const Buffer& b = m_queue.front();
					const float* next = b.data + UINT64{b.next} * 2;
					const auto t = static_cast<float>(m_phase);
					sample[0] += (next[0] - sample[0]) * t;
					sample[1] += (next[1] - sample[1]) * t;
				}
				out[i * 2] += sample[0] * g0;
				out[i * 2 + 1] += sample[1] * g1;
				++i;
				m_phase += step;
				// The whole part of the phase is the number of source frames passed; the fraction
				// stays.
				advance = static_cast<UINT64>(m_phase);
				m_phase -= static_cast<double>(advance);
			}
			if (advance == 0)
			{
				continue;
			}
			// The held frame is used up. Frames passed beyond it are popped and dropped, stopping
			// at the end of the stream.
			m_hasCurrent = false;
			bool ended = m_currentEndsStream;
			float skipped[2];
			for (; advance > 1 && !ended && popFrame(skipped); --advance)
			{
				ended = m_currentEndsStream;
			}
			if (ended)
			{
				// At the end of the stream, the played count and phase reset, the rest of this
				// pass stays silent for this voice, and true makes RunPass call OnStreamEnd.
				m_samplesPlayed = 0;
				m_currentEndsStream = false;
				m_phase = 0.0;
				return true;
			}
		}
		return false;
	}
} // namespace orb::platform::xaudio2
