/*
 * Streams a Wave through an XAudio2 source voice and drives its fades. VoiceStream's
 * processing-pass callback hands the voice slices of the Wave in place, keeping about 1/30 s
 * queued and wrapping inside the loop range; streamStart plus the samples played lets posSample
 * map playback back to a Wave position. AudioVoice builds the source voice and rebuilds it to drop
 * its queue on stop and setLoop. request sets a mode and puts the phase back at Begin, and each
 * update moves Begin, Fading, Done and Ended along, setting a gain whose square scales both
 * channels and starting, pausing or rebuilding the voice. One-shots are separate voices, each
 * given the whole Wave as one buffer.
 */
#include "AudioVoice.hpp"
#include <algorithm>
#include <cmath>
#include "foundation/Time.hpp"

namespace orb::detail
{
	namespace
	{
		std::atomic<int64 (*)()> g_fadeTimeSource{nullptr};

		// Fade times: negative and NaN count as 0.
		double FadeSeconds(const double seconds) noexcept { return (seconds > 0.0) ? seconds : 0.0; }

		bool IsPlayMode(const VoiceMode m) noexcept { return m == VoiceMode::Play || m == VoiceMode::PlayFade; }
		bool IsPauseMode(const VoiceMode m) noexcept { return m == VoiceMode::Pause || m == VoiceMode::PauseFade; }

		WAVEFORMATEX FloatStereo(const uint32 rate) noexcept
		{
			// Two 32-bit float channels: 8 bytes per frame, so 48000 Hz gives 384000 bytes per
			// second.
			return {WAVE_FORMAT_IEEE_FLOAT, 2, rate, rate * 8, 8, 32, 0};
		}

		template <class Voice> void DestroyPlatformVoice(Voice* voice)
		{
			if (voice)
			{
				voice->Stop(0, XAUDIO2_COMMIT_NOW);
				voice->FlushSourceBuffers();
				voice->DestroyVoice();
			}
		}
	} // namespace

	int64 FadeClock::us()
	{
		int64 (*source)() = g_fadeTimeSource.load();
		const int64 now = source ? source() : static_cast<int64>(Time::GetMicrosec());
		// The first read after reset records the start, so a fade's time counts from the first
		// update that reads it, beginning at 0.
		if (!m_running)
		{
			m_start = now;
			m_running = true;
		}
		return now - m_start;
	}

	void FadeClock::SetTimeSourceForTest(int64 (*source)()) { g_fadeTimeSource = source; }

	template <class X> void VoiceStream<X>::resetState()
	{
		// loop, loopBegin, loopEnd and voice are left alone, so loop settings survive a rebuilt
		// voice.
		started = false;
		paused = false;
		ended = false;
		totalQueued = 0;
		positionBase = 0;
		totalAtLoop = 0;
		loopCount = 0;
		readPos = 0;
		streamStart = 0;
		volumeLeft = 1.0;
		volumeRight = 1.0;
		fadeFactor = 1.0;
		speed = 1.0;
		maxSpeed = 2.0;
	}

	template <class X> void VoiceStream<X>::applyVolumes()
	{
		if (SourceVoice* v = voice)
		{
			// Each side is its volume times fadeFactor, e.g. 0.5 × 0.25 = 0.125.
			const float volumes[2] = {static_cast<float>(volumeLeft * fadeFactor),
			                          static_cast<float>(volumeRight * fadeFactor)};
			v->SetChannelVolumes(2, volumes, XAUDIO2_COMMIT_NOW);
		}
	}

	template <class X> int64 VoiceStream<X>::playedSamples() const
	{
		SourceVoice* v = voice;
		if (!v)
		{
			return 0;
		}
		XAUDIO2_VOICE_STATE state{};
		X::GetState(v, &state);
		return static_cast<int64>(state.SamplesPlayed);
	}

	template <class X>
	void VoiceStream<X>::submit(SourceVoice* v, const int64 begin, const int64 count, const bool endOfStream)
	{
		XAUDIO2_BUFFER buffer{};
		buffer.Flags = endOfStream ? XAUDIO2_END_OF_STREAM : 0;
		buffer.AudioBytes = static_cast<UINT32>(count * 8);
		// The buffer points into the Wave itself at 8 bytes per sample, so the Wave has to outlive
		// every queued buffer.
		buffer.pAudioData = reinterpret_cast<const BYTE*>(wave->data() + begin);
		buffer.PlayLength = static_cast<UINT32>(count);
		v->SubmitSourceBuffer(&buffer);
		totalQueued += count;
		readPos += count;
	}

	template <class X> void VoiceStream<X>::wrap(const int64 begin)
	{
		++loopCount;
		totalAtLoop = totalQueued.load();
		readPos = begin;
		positionBase = 0;
	}

	template <class X> void VoiceStream<X>::OnVoiceProcessingPassStart(const UINT32 bytesRequired)
	{
		// The voice calling is alive until this returns, even while the locked side swaps in a new one.
		SourceVoice* v = voice;
		if (!v)
		{
			return;
		}
		XAUDIO2_VOICE_STATE state{};
		X::GetState(v, &state);
		const auto played = static_cast<int64>(state.SamplesPlayed);
		// About 1/30 s is kept queued, e.g. 1600 samples at 48000 Hz; when the voice asks for
		// nothing the pass returns while more than half of that is still queued.
		const int64 target = wave->samplingRate() / 30;
		const int64 queued = totalQueued - played;
		if (bytesRequired == 0 && queued > target / 2)
		{
			return;
		}
		int64 want = bytesRequired / 8;
		if (queued < target)
		{
			want = std::max(want, target - queued);
		}
		want = std::min(want, chunkLimit);
		const auto count = static_cast<int64>(wave->samples());
		if (!loop)
		{
			const int64 n = std::min(want, count - readPos);
			if (n > 0)
			{
				// Example: 1000 samples, readPos 900, want 1600 → 100 submitted and flagged end of
				// stream, which later brings OnStreamEnd.
				submit(v, readPos, n, readPos + n == count);
			}
			return;
		}
		// The loop never reads outside the Wave, whatever range it was given.
		const int64 begin = std::max<int64>(loopBegin, 0);
		const int64 end = std::min(loopEnd.load(), count);
		if (end <= begin)
		{
			return; // an empty loop queues nothing
		}
		// Example: loop 100–200, readPos 150, want 300: submits 150–200, 100–200 twice, then
		// 100–150, wrapping after each full end; loop buffers never carry end of stream.
		while (want > 0)
		{
			// A position past the end or negative restarts at begin, while one before begin plays
			// up to end first; on the very first fill streamStart moves to begin so posSample
			// counts from there.
			if (readPos >= end || readPos < 0)
			{
				if (totalQueued == 0)
				{
					streamStart = begin;
				}
				wrap(begin);
			}
			const int64 n = std::min(want, end - readPos);
			submit(v, readPos, n, false);
			want -= n;
			if (readPos == end)
			{
				wrap(begin);
			}
		}
	}

	template <class X> void VoiceStream<X>::OnStreamEnd()
	{
		SourceVoice* v = voice;
		if (v)
		{
			v->Stop(0, XAUDIO2_COMMIT_NOW);
		}
		// Volumes, fade factor and speed return to their defaults and ended is set, which the next
		// update turns into the Ended phase.
		resetState();
		ended = true;
		applyVolumes();
		if (v)
		{
			v->SetFrequencyRatio(1.0f, XAUDIO2_COMMIT_NOW);
		}
	}

	// Destroying a SimpleVoice stops and destroys its platform voice, so a shot dropped from
	// m_shots ends.
	template <class X> SimpleVoice<X>::~SimpleVoice() { DestroyPlatformVoice(m_voice); }

	template <class X>
	AudioVoice<X>::AudioVoice(Engine* engine, Wave&& wave, const Optional<std::pair<int64, int64>>& loop,
	                          const double maxSpeed)
	    : m_engine{engine}, m_wave{std::move(wave)}, m_stream{engine, &m_wave}
	{
		// m_wave is declared before m_stream, so it is built first; the stream's chunkLimit reads
		// its sampling rate.
		if (loop)
		{
			m_stream.loop = true;
			m_stream.loopBegin = loop->first;
			m_stream.loopEnd = loop->second;
		}
		m_stream.maxSpeed = maxSpeed;
		if (!m_wave.isEmpty() && makeSourceVoice())
		{
			if constexpr (X::ReservesOneShots)
			{
				m_shots.reserve(MaxOneShots + 1);
			}
			m_valid = true;
		}
	}

	template <class X> AudioVoice<X>::~AudioVoice()
	{
		// With DestroysStreamFirst the stream's voice goes before the shots; the later
		// destroySourceVoice then finds null and does nothing.
		if constexpr (X::DestroysStreamFirst)
		{
			destroySourceVoice();
		}
		m_shots.clear();
		destroySourceVoice();
	}

	template <class X> bool AudioVoice<X>::makeSourceVoice()
	{
		const WAVEFORMATEX format = FloatStereo(m_wave.samplingRate());
		SourceVoice* voice = nullptr;
		// maxSpeed becomes the voice's maximum frequency ratio and the stream its callback; no
		// engine or a negative HRESULT fails.
		if (!m_engine || m_engine->CreateSourceVoice(&voice, &format, 0, static_cast<float>(m_stream.maxSpeed.load()),
		                                             &m_stream, nullptr, nullptr) < 0)
		{
			return false;
		}
		m_stream.voice = voice;
		m_stream.resetState();
		// The fade's own factor follows the gain it stands for, so a fade-in on a new voice starts silent.
		m_stream.fadeFactor = m_fadeGain * m_fadeGain;
		m_stream.applyVolumes();
		return true;
	}

	template <class X> void AudioVoice<X>::destroySourceVoice()
	{
		// The field is cleared before the voice is destroyed, so later reads of it see null.
		DestroyPlatformVoice(m_stream.voice.exchange(nullptr));
	}

	template <class X> void AudioVoice<X>::start()
	{
		if (m_stream.started && !m_stream.paused)
		{
			return;
		}
		m_stream.started = true;
		m_stream.paused = false;
		m_stream.ended = false;
		SourceVoice* voice = m_stream.voice;
		if (!voice || voice->Start(0, XAUDIO2_COMMIT_NOW) < 0)
		{
			m_stream.started = false;
		}
	}

	template <class X> void AudioVoice<X>::pauseSourceVoice()
	{
		if (!m_stream.started)
		{
			return;
		}
		if (SourceVoice* voice = m_stream.voice)
		{
			// Stop keeps the queued buffers, so a later start resumes where it paused.
			voice->Stop(0, XAUDIO2_COMMIT_NOW);
		}
		m_stream.paused = true;
	}

	template <class X> void AudioVoice<X>::resetSourceVoice()
	{
		if (!m_stream.started)
		{
			return;
		}
		// Only a started stream is rebuilt; the new voice has an empty queue and resetState puts
		// readPos and streamStart at 0.
		destroySourceVoice();
		m_valid = makeSourceVoice();
	}

	template <class X> void AudioVoice<X>::setGain(const double gain)
	{
		if (gain != m_fadeGain)
		{
			m_fadeGain = gain;
			// fadeFactor is the gain squared, e.g. 0.5 → 0.25.
			m_stream.fadeFactor = gain * gain;
			m_stream.applyVolumes();
		}
	}

	template <class X> void AudioVoice<X>::moveTo(int64 pos)
	{
		if (m_stream.loop)
		{
			// Clamped to loopEnd - 1 when looping, then into [0, samples - 1]: with 1000 samples,
			// 5000 → 999 and -3 → 0; an empty Wave gives 0. Queued buffers are not touched.
			pos = std::min(pos, m_stream.loopEnd - 1);
		}
		pos = std::max<int64>(std::min(pos, static_cast<int64>(m_wave.samples()) - 1), 0);
		m_stream.loopCount = 0;
		m_stream.readPos = pos;
		m_stream.positionBase = pos;
		m_stream.streamStart = pos;
	}

	template <class X> bool AudioVoice<X>::request(const VoiceMode mode, const double fadeSeconds)
	{
		// A play while already Done in a play mode, or a pause while pausing, changes nothing; any
		// stop, and a play during a fade, restarts the state machine and steps it at once.
		if ((IsPlayMode(mode) && IsPlayMode(m_mode) && m_phase == VoicePhase::Done) ||
		    (IsPauseMode(mode) && IsPauseMode(m_mode)))
		{
			return true;
		}
		m_fadeSeconds = fadeSeconds;
		m_phase = VoicePhase::Begin;
		m_fadeClock.reset();
		m_mode = mode;
		update();
		return true;
	}

	template <class X> bool AudioVoice<X>::play(double fadeSeconds)
	{
		fadeSeconds = FadeSeconds(fadeSeconds);
		return request(fadeSeconds > 0.0 ? VoiceMode::PlayFade : VoiceMode::Play, fadeSeconds);
	}

	template <class X> void AudioVoice<X>::pause(double fadeSeconds)
	{
		fadeSeconds = FadeSeconds(fadeSeconds);
		request(fadeSeconds > 0.0 ? VoiceMode::PauseFade : VoiceMode::Pause, fadeSeconds);
	}

	template <class X> void AudioVoice<X>::stop(double fadeSeconds)
	{
		fadeSeconds = FadeSeconds(fadeSeconds);
		request(fadeSeconds > 0.0 ? VoiceMode::StopFade : VoiceMode::Stop, fadeSeconds);
	}

	template <class X> void AudioVoice<X>::update()
	{
		const auto elapsed = [this] { return static_cast<double>(m_fadeClock.us()) / 1e6; };
		// A 1 µs floor, so the ratios below never divide by zero.
		const double T = std::max(m_fadeSeconds, 0.000001);
		const auto playTail = [this] {
			if (m_phase == VoicePhase::Begin)
			{
				if (m_rewindPending)
				{
					// The fading stream's queue goes too, so the restart is heard at once.
					m_rewindPending = false;
					resetSourceVoice();
					moveTo(0);
				}
				m_phase = VoicePhase::Done;
				start();
			}
			else if (m_phase == VoicePhase::Done && m_stream.ended)
			{
				m_phase = VoicePhase::Ended;
			}
		};
		// Pause and stop fades start from the current gain and never rise.
		const auto fadeOut = [&](const bool stopping) {
			const double e = elapsed();
			// Example: a 2 s fade begun at gain 0.6: g is 1 at 0 s (0.6 kept), 0.5 at 1 s (set), 0
			// at 2 s.
			const double g = 1.0 - std::min(e / T, 1.0);
			if (g < m_fadeGain)
			{
				setGain(g);
			}
			if (m_phase == VoicePhase::Begin)
			{
				m_phase = VoicePhase::Fading;
				// A stop fade marks a rewind, so a play that interrupts it restarts from 0.
				m_rewindPending = m_rewindPending || stopping;
			}
			else if (m_phase == VoicePhase::Fading && e >= m_fadeSeconds)
			{
				m_phase = VoicePhase::Done;
				if (stopping)
				{
					resetSourceVoice();
					m_rewindPending = false;
				}
				else
				{
					pauseSourceVoice();
				}
			}
		};
		switch (m_mode)
		{
		case VoiceMode::Play:
			m_fadeClock.reset();
			setGain(1.0);
			playTail();
			break;
		case VoiceMode::PlayFade:
			// Example: T = 2 s, 0.5 s elapsed → gain 0.25, fadeFactor 0.0625; the first update
			// reads 0 s, so the fade starts silent.
			setGain(std::min(elapsed() / T, 1.0));
			playTail();
			break;
		case VoiceMode::Pause:
		case VoiceMode::Stop:
			m_fadeClock.reset();
			setGain(0.0);
			// Only the first step acts, later ticks just hold gain 0; stopping a stream that was
			// never started leaves it as it is.
			if (m_phase == VoicePhase::Begin)
			{
				m_phase = VoicePhase::Done;
				if (m_mode == VoiceMode::Pause)
				{
					pauseSourceVoice();
				}
				else
				{
					resetSourceVoice();
				}
			}
			break;
		case VoiceMode::PauseFade:
			fadeOut(false);
			break;
		case VoiceMode::StopFade:
			fadeOut(true);
			break;
		}
	}

	template <class X> void AudioVoice<X>::setLoop(const bool loop, const int64 loopBegin, const int64 loopEnd)
	{
		if (loop)
		{
			m_stream.loopBegin = loopBegin;
			m_stream.loopEnd = loopEnd;
		}
		// Disabling keeps the old bounds. A started stream is rebuilt, dropping its queue and
		// resetting its counters, position and started flag.
		m_stream.loop = loop;
		if (m_stream.started)
		{
			destroySourceVoice();
			m_valid = makeSourceVoice();
		}
	}

	template <class X> Optional<std::pair<int64, int64>> AudioVoice<X>::getLoop() const
	{
		if (!m_stream.loop)
		{
			return none;
		}
		return std::pair<int64, int64>{m_stream.loopBegin, m_stream.loopEnd};
	}

	template <class X> void AudioVoice<X>::setVolume(const double left, const double right)
	{
		// One NaN would silence or poison the mix: it counts as 0.
		m_stream.volumeLeft = std::isnan(left) ? 0.0 : left;
		m_stream.volumeRight = std::isnan(right) ? 0.0 : right;
		m_stream.applyVolumes();
	}

	template <class X> std::pair<double, double> AudioVoice<X>::getVolume() const
	{
		return {m_stream.volumeLeft, m_stream.volumeRight};
	}

	template <class X> void AudioVoice<X>::setSpeed(double speed)
	{
		// NaN → MinSpeed; otherwise clamped, e.g. 5 with maxSpeed 2 → 2.
		speed = std::isnan(speed) ? MinSpeed : std::clamp(speed, MinSpeed, m_stream.maxSpeed.load());
		m_stream.speed = speed;
		if (SourceVoice* voice = m_stream.voice)
		{
			voice->SetFrequencyRatio(static_cast<float>(speed), XAUDIO2_COMMIT_NOW);
		}
	}

	template <class X> int64 AudioVoice<X>::posSample() const
	{
		// The queue runs from streamStart to the loop end, then round the loop: follow it by the samples played.
		// (Counting from the last wrap would go wrong whenever more than one loop is queued ahead.)
		const int64 p = m_stream.streamStart + m_stream.playedSamples();
		const int64 begin = std::max<int64>(m_stream.loopBegin, 0);
		const int64 end = std::min<int64>(m_stream.loopEnd, static_cast<int64>(m_wave.samples()));
		if (!m_stream.loop || p < end || end <= begin)
		{
			return p;
		}
		// Example: loop 100–200, streamStart 150, 320 played → p = 470 → 100 + 270 % 100 = 170.
		return begin + (p - end) % (end - begin);
	}

	template <class X> void AudioVoice<X>::setPosSample(const int64 pos)
	{
		// A stream not playing resumes as Stop, so only its position moves; the immediate stop
		// drops the queued audio before moveTo.
		const VoiceMode resume = (!m_stream.started || m_stream.paused) ? VoiceMode::Stop : m_mode;
		request(VoiceMode::Stop, 0.0);
		moveTo(pos);
		request(resume, 0.0);
	}

	template <class X> void AudioVoice<X>::playOneShot(double volume, double pitch)
	{
		volume = std::isnan(volume) ? 0.0 : volume;
		pitch = std::isnan(pitch) ? MinSpeed : std::clamp(pitch, MinSpeed, double{XAUDIO2_MAX_FREQ_RATIO});
		// At 31 shots the oldest is dropped, even if the new voice then cannot be made.
		if (m_shots.size() >= MaxOneShots)
		{
			m_shots.erase(m_shots.begin());
		}
		const WAVEFORMATEX format = FloatStereo(m_wave.samplingRate());
		// The voice's maximum ratio is max(pitch, 1), and it takes no callback.
		SourceVoice* voice = nullptr;
		// One buffer holds the whole Wave: a Wave beyond its byte count cannot be a one-shot.
		if (m_wave.isEmpty() || m_wave.samples() > 0xFFFFFFFFu / 8 || !m_engine ||
		    m_engine->CreateSourceVoice(&voice, &format, 0, static_cast<float>(std::max(pitch, 1.0)), nullptr,
		                                nullptr, nullptr) < 0)
		{
			return;
		}
		// Wrapped before any other call, so the shot owns the voice from here; finished shots stay
		// in m_shots until evicted or cleared.
		auto shot = std::make_shared<SimpleVoice<X>>(voice);
		XAUDIO2_BUFFER buffer{};
		buffer.Flags = XAUDIO2_END_OF_STREAM;
		buffer.AudioBytes = static_cast<UINT32>(m_wave.samples() * 8);
		buffer.pAudioData = reinterpret_cast<const BYTE*>(m_wave.data());
		voice->SubmitSourceBuffer(&buffer);
		if (volume != 1.0)
		{
			voice->SetVolume(static_cast<float>(volume), XAUDIO2_COMMIT_NOW);
		}
		if (pitch != 1.0)
		{
			voice->SetFrequencyRatio(static_cast<float>(pitch), XAUDIO2_COMMIT_NOW);
		}
		voice->Start(0, XAUDIO2_COMMIT_NOW);
		m_shots.push_back(std::move(shot));
	}

	template class VoiceStream<XAudio28>;
	template class VoiceStream<XAudio27>;
	template class SimpleVoice<XAudio28>;
	template class SimpleVoice<XAudio27>;
	template class AudioVoice<XAudio28>;
	template class AudioVoice<XAudio27>;
} // namespace orb::detail
