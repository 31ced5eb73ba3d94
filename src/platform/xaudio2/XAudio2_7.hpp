#pragma once
// XAudio2 2.7, made through COM: its engine, source-voice and mastering-voice interfaces in their own shapes (the
// engine starts with GetDeviceCount, GetDeviceDetails and Initialize; GetState takes no flags; the mastering voice
// has no channel mask). Its objects stand over the 2.8 objects of this layer, on the same output device, and
// must be initialised before anything else is asked of them.
#include "XAudio2.hpp"
#include "platform/ole32/ComClasses.hpp"

namespace xaudio2_7
{
	enum XAUDIO2_DEVICE_ROLE
	{
		NotDefaultDevice = 0x0,
		DefaultConsoleDevice = 0x1,
		DefaultMultimediaDevice = 0x2,
		DefaultCommunicationsDevice = 0x4,
		DefaultGameDevice = 0x8,
		GlobalDefaultDevice = 0xf,
	};

	struct WAVEFORMATEXTENSIBLE
	{
		WAVEFORMATEX Format;
		WORD wValidBitsPerSample;
		DWORD dwChannelMask;
		GUID SubFormat;
	};

	struct XAUDIO2_DEVICE_DETAILS
	{
		WCHAR DeviceID[256];
		WCHAR DisplayName[256];
		XAUDIO2_DEVICE_ROLE Role;
		WAVEFORMATEXTENSIBLE OutputFormat;
	};

	// The voice base has the same shape in both versions.
	using IXAudio2Voice = ::IXAudio2Voice;

	struct IXAudio2SourceVoice : IXAudio2Voice
	{
		virtual HRESULT Start(UINT32 flags = 0, UINT32 operationSet = XAUDIO2_COMMIT_NOW) = 0;
		virtual HRESULT Stop(UINT32 flags = 0, UINT32 operationSet = XAUDIO2_COMMIT_NOW) = 0;
		virtual HRESULT SubmitSourceBuffer(const XAUDIO2_BUFFER* buffer, const void* bufferWma = nullptr) = 0;
		virtual HRESULT FlushSourceBuffers() = 0;
		virtual void GetState(XAUDIO2_VOICE_STATE* state) = 0;
		virtual HRESULT SetFrequencyRatio(float ratio, UINT32 operationSet = XAUDIO2_COMMIT_NOW) = 0;
		virtual void GetFrequencyRatio(float* ratio) = 0;

	protected:
		~IXAudio2SourceVoice() = default;
	};

	struct IXAudio2MasteringVoice : IXAudio2Voice
	{
	protected:
		~IXAudio2MasteringVoice() = default;
	};

	struct IXAudio2 : IUnknown
	{
		static constexpr IID IID_value{0x8BCF1F58, 0x9FE7, 0x4583, {0x8A, 0xC6, 0xE2, 0xAD, 0xC4, 0x65, 0xC8, 0xBB}};
		virtual HRESULT GetDeviceCount(UINT32* count) = 0;
		virtual HRESULT GetDeviceDetails(UINT32 index, XAUDIO2_DEVICE_DETAILS* details) = 0;
		virtual HRESULT Initialize(UINT32 flags = 0, UINT32 processor = XAUDIO2_ANY_PROCESSOR) = 0;
		virtual HRESULT CreateSourceVoice(IXAudio2SourceVoice** voice, const WAVEFORMATEX* format, UINT32 flags,
		                                  float maxFrequencyRatio, IXAudio2VoiceCallback* callback,
		                                  const void* sendList = nullptr, const void* effectChain = nullptr) = 0;
		virtual HRESULT CreateMasteringVoice(IXAudio2MasteringVoice** voice, UINT32 inputChannels,
		                                     UINT32 inputSampleRate, UINT32 flags, UINT32 deviceIndex,
		                                     const void* effectChain) = 0;
	};

	inline constexpr CLSID CLSID_XAudio2{0x5A508685, 0xA254, 0x4FBA, {0x9B, 0x82, 0x9A, 0x24, 0xB0, 0x03, 0x06, 0xAF}};
} // namespace xaudio2_7

namespace orb::platform
{
	// The class behind CLSID_XAudio2 for CoCreateInstance.
	HRESULT CreateXAudio2_7(REFIID riid, void** object);
} // namespace orb::platform
