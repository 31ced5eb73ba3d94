#pragma once
// The layer's internals: the shared output device, the voice objects and the mix pass. A pass holds the pass lock
// for its whole length and each voice's own lock only around its own state, never across a callback, so the
// callbacks may call back into their voice.
#include <deque>
#include <mutex>
#include "XAudio2.hpp"

namespace orb::platform::xaudio2
{
	class Engine;

	class MasteringVoice final : public IXAudio2MasteringVoice
	{
	public:
		explicit MasteringVoice(Engine* engine) : m_engine{engine} {}
		HRESULT SetVolume(float volume, UINT32 operationSet) override;
		void GetVolume(float* volume) override;
		HRESULT SetChannelVolumes(UINT32 channels, const float* volumes, UINT32 operationSet) override;
		void GetChannelVolumes(UINT32 channels, float* volumes) override;
		void DestroyVoice() override;
		HRESULT GetChannelMask(DWORD* channelMask) override;

		[[nodiscard]] float gain(int channel) const noexcept;

	private:
		Engine* m_engine;
		float m_volume = 1.0f;
		float m_channels[2] = {1.0f, 1.0f};
	};

	class SourceVoice final : public IXAudio2SourceVoice
	{
	public:
		SourceVoice(Engine* engine, UINT32 rate, float maxRatio, IXAudio2VoiceCallback* callback)
		    : m_engine{engine}, m_rate{rate}, m_maxRatio{maxRatio}, m_callback{callback}
		{
		}
		HRESULT SetVolume(float volume, UINT32 operationSet) override;
		void GetVolume(float* volume) override;
		HRESULT SetChannelVolumes(UINT32 channels, const float* volumes, UINT32 operationSet) override;
		void GetChannelVolumes(UINT32 channels, float* volumes) override;
		void DestroyVoice() override;
		HRESULT Start(UINT32 flags, UINT32 operationSet) override;
		HRESULT Stop(UINT32 flags, UINT32 operationSet) override;
		HRESULT SubmitSourceBuffer(const XAUDIO2_BUFFER* buffer, const void* bufferWma) override;
		HRESULT FlushSourceBuffers() override;
		void GetState(XAUDIO2_VOICE_STATE* state, UINT32 flags) override;
		HRESULT SetFrequencyRatio(float ratio, UINT32 operationSet) override;
		void GetFrequencyRatio(float* ratio) override;

		[[nodiscard]] Engine* engine() const noexcept { return m_engine; }
		// One pass of `frames` device frames added into `out`, scaled by the master gains. True when the stream
		// ended in this pass (its end-of-stream buffer finished).
		bool mix(float* out, UINT32 frames, const float master[2]);
		// What the voice still needs for a pass of `frames`; 0 when stopped.
		[[nodiscard]] bool started() const;
		[[nodiscard]] UINT32 bytesRequired(UINT32 frames) const;
		[[nodiscard]] IXAudio2VoiceCallback* callback() const noexcept { return m_callback; }

	private:
		struct Buffer
		{
			const float* data;
			UINT32 frames;
			UINT32 next;
			bool endOfStream;
		};

		bool popFrame(float frame[2]);

		Engine* m_engine;
		UINT32 m_rate;
		float m_maxRatio;
		IXAudio2VoiceCallback* m_callback;
		mutable std::mutex m_mutex;
		std::deque<Buffer> m_queue;
		UINT64 m_queuedFrames = 0;
		UINT64 m_samplesPlayed = 0;
		float m_volume = 1.0f;
		float m_channels[2] = {1.0f, 1.0f};
		float m_ratio = 1.0f;
		bool m_started = false;
		// Resampler: the frame being heard and how far the output stands past it.
		float m_current[2] = {0.0f, 0.0f};
		bool m_hasCurrent = false;
		bool m_currentEndsStream = false;
		double m_phase = 0.0;
	};

	class Engine final : public ComObject<IXAudio2>
	{
	public:
		HRESULT QueryInterface(REFIID riid, void** object) override { return queryAs<IXAudio2>(riid, object); }
		HRESULT CreateSourceVoice(IXAudio2SourceVoice** voice, const WAVEFORMATEX* format, UINT32 flags,
		                          float maxFrequencyRatio, IXAudio2VoiceCallback* callback, const void* sendList,
		                          const void* effectChain) override;
		HRESULT CreateMasteringVoice(IXAudio2MasteringVoice** voice, UINT32 inputChannels, UINT32 inputSampleRate,
		                             UINT32 flags, LPCWSTR deviceId, const void* effectChain,
		                             AUDIO_STREAM_CATEGORY category) override;

		// Set under the pass lock.
		MasteringVoice* master = nullptr;
	};

	// The pass lock, the voice list and the device's users.
	std::mutex& PassMutex();
	std::vector<SourceVoice*>& Voices();
	// Reference-counted device: false when it cannot be opened.
	bool AcquireDevice();
	// A test has taken the device away (SetAudioDeviceAbsent).
	bool DeviceMarkedAbsent();
	void ReleaseDevice();
	// One pass: frames (≤ one period) of interleaved stereo written to out.
	void RunPass(float* out, UINT32 frames);
} // namespace orb::platform::xaudio2
