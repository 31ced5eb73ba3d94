#pragma once
// XAudio2 2.8 engine, mastering voice and source voices, mixed by the layer into one process-wide output device
// (48000 Hz, float stereo). Voices only accept float stereo at 1000 to 200000 Hz; buffers are read in place.
#include <cstdint>
#include <vector>
#include "platform/ComBase.hpp"

using UINT32 = std::uint32_t;
using UINT64 = std::uint64_t;

inline constexpr WORD WAVE_FORMAT_IEEE_FLOAT = 3;

struct WAVEFORMATEX
{
	WORD wFormatTag;
	WORD nChannels;
	DWORD nSamplesPerSec;
	DWORD nAvgBytesPerSec;
	WORD nBlockAlign;
	WORD wBitsPerSample;
	WORD cbSize;
};

inline constexpr UINT32 XAUDIO2_COMMIT_NOW = 0;
inline constexpr UINT32 XAUDIO2_END_OF_STREAM = 0x0040;
inline constexpr UINT32 XAUDIO2_DEFAULT_PROCESSOR = 0x00000001;
inline constexpr UINT32 XAUDIO2_ANY_PROCESSOR = 0xffffffff;
inline constexpr UINT32 XAUDIO2_DEFAULT_CHANNELS = 0;
inline constexpr UINT32 XAUDIO2_DEFAULT_SAMPLERATE = 0;
inline constexpr float XAUDIO2_MAX_FREQ_RATIO = 1024.0f;
inline constexpr float XAUDIO2_MIN_FREQ_RATIO = 1.0f / 1024.0f;
inline constexpr UINT32 XAUDIO2_VOICE_NOSAMPLESPLAYED = 0x0100;
inline constexpr HRESULT XAUDIO2_E_INVALID_CALL = static_cast<HRESULT>(0x88960001u);
inline constexpr HRESULT XAUDIO2_E_DEVICE_INVALIDATED = static_cast<HRESULT>(0x88960004u);

enum AUDIO_STREAM_CATEGORY
{
	AudioCategory_Other = 0,
	AudioCategory_GameEffects = 6,
};

struct XAUDIO2_BUFFER
{
	UINT32 Flags;
	UINT32 AudioBytes;
	const BYTE* pAudioData;
	UINT32 PlayBegin;
	UINT32 PlayLength;
	UINT32 LoopBegin;
	UINT32 LoopLength;
	UINT32 LoopCount;
	void* pContext;
};

struct XAUDIO2_VOICE_STATE
{
	void* pCurrentBufferContext;
	UINT32 BuffersQueued;
	UINT64 SamplesPlayed;
};

struct IXAudio2VoiceCallback
{
	virtual void OnVoiceProcessingPassStart(UINT32 bytesRequired) = 0;
	virtual void OnVoiceProcessingPassEnd() = 0;
	virtual void OnStreamEnd() = 0;
	virtual void OnBufferStart(void* bufferContext) = 0;
	virtual void OnBufferEnd(void* bufferContext) = 0;
	virtual void OnLoopEnd(void* bufferContext) = 0;
	virtual void OnVoiceError(void* bufferContext, HRESULT error) = 0;

protected:
	~IXAudio2VoiceCallback() = default;
};

struct IXAudio2Voice
{
	virtual HRESULT SetVolume(float volume, UINT32 operationSet = XAUDIO2_COMMIT_NOW) = 0;
	virtual void GetVolume(float* volume) = 0;
	virtual HRESULT SetChannelVolumes(UINT32 channels, const float* volumes, UINT32 operationSet = XAUDIO2_COMMIT_NOW) = 0;
	virtual void GetChannelVolumes(UINT32 channels, float* volumes) = 0;
	// Waits for a processing pass that is running.
	virtual void DestroyVoice() = 0;

protected:
	~IXAudio2Voice() = default;
};

struct IXAudio2SourceVoice : IXAudio2Voice
{
	virtual HRESULT Start(UINT32 flags = 0, UINT32 operationSet = XAUDIO2_COMMIT_NOW) = 0;
	virtual HRESULT Stop(UINT32 flags = 0, UINT32 operationSet = XAUDIO2_COMMIT_NOW) = 0;
	virtual HRESULT SubmitSourceBuffer(const XAUDIO2_BUFFER* buffer, const void* bufferWma = nullptr) = 0;
	virtual HRESULT FlushSourceBuffers() = 0;
	virtual void GetState(XAUDIO2_VOICE_STATE* state, UINT32 flags = 0) = 0;
	virtual HRESULT SetFrequencyRatio(float ratio, UINT32 operationSet = XAUDIO2_COMMIT_NOW) = 0;
	virtual void GetFrequencyRatio(float* ratio) = 0;

protected:
	~IXAudio2SourceVoice() = default;
};

struct IXAudio2MasteringVoice : IXAudio2Voice
{
	virtual HRESULT GetChannelMask(DWORD* channelMask) = 0;

protected:
	~IXAudio2MasteringVoice() = default;
};

struct IXAudio2 : IUnknown
{
	ORB_DECLARE_IID(IXAudio2, 0x200)
	virtual HRESULT CreateSourceVoice(IXAudio2SourceVoice** voice, const WAVEFORMATEX* format, UINT32 flags,
	                                  float maxFrequencyRatio, IXAudio2VoiceCallback* callback,
	                                  const void* sendList = nullptr, const void* effectChain = nullptr) = 0;
	virtual HRESULT CreateMasteringVoice(IXAudio2MasteringVoice** voice, UINT32 inputChannels, UINT32 inputSampleRate,
	                                     UINT32 flags, LPCWSTR deviceId, const void* effectChain,
	                                     AUDIO_STREAM_CATEGORY category) = 0;
};

// Exported by "xaudio2_8.dll".
HRESULT XAudio2Create(IXAudio2** engine, UINT32 flags, UINT32 processor);

namespace orb::platform
{
	inline constexpr UINT32 AudioDeviceRate = 48000;
	inline constexpr UINT32 AudioDevicePeriod = 512;

	// Test seams. While manual, the device is opened without SDL or a thread: PumpAudioDevice runs passes of at
	// most one period on the calling thread and returns the interleaved stereo mix (empty when no device is open).
	void SetAudioDeviceAbsent(bool absent);
	void SetManualAudioDevice(bool manual);
	std::vector<float> PumpAudioDevice(UINT32 frames);
	// Source voices alive in the process.
	std::size_t LiveSourceVoiceCount();
	// Called at the start of every device pass, before any voice callback (null to remove).
	void SetAudioPassHook(void (*hook)());
} // namespace orb::platform
