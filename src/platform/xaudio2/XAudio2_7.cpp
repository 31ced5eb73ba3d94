// XAudio2 2.7's engine and voices: each stands over the 2.8 object of this layer that does the work, so both
// versions mix into the one shared device.
#include "XAudio2_7.hpp"
#include <algorithm>
#include <iterator>
#include "XAudio2Mixer.hpp"

namespace orb::platform::xaudio2
{
	namespace
	{
		// Format tag placed in the output format that GetDeviceDetails reports.
		constexpr WORD WaveFormatExtensible = 0xFFFE;
		// Sub-format GUID placed in the same output format.
		constexpr GUID SubtypeIeeeFloat{0x00000003, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};

		// The 2.7 shape of a 2.8 voice: every call goes to it, and destroying the one destroys the other.
		template <class Interface, class Inner> class VoiceOver : public Interface
		{
		public:
			// Holds the inner voice as a raw pointer with no reference counting, and it stays
			// valid until DestroyVoice destroys both.
			explicit VoiceOver(Inner* inner) : m_inner{inner} {}
			virtual ~VoiceOver() = default;

			HRESULT SetVolume(const float volume, const UINT32 operationSet) override
			{
				return m_inner->SetVolume(volume, operationSet);
			}
			void GetVolume(float* volume) override { m_inner->GetVolume(volume); }
			HRESULT SetChannelVolumes(const UINT32 channels, const float* volumes, const UINT32 operationSet) override
			{
				return m_inner->SetChannelVolumes(channels, volumes, operationSet);
			}
			void GetChannelVolumes(const UINT32 channels, float* volumes) override
			{
				m_inner->GetChannelVolumes(channels, volumes);
			}
			// The inner voice goes first, then this wrapper. The wrapper must have come from new,
			// as in CreateSourceVoice and CreateMasteringVoice, and the caller's pointer dangles
			// afterwards.
			void DestroyVoice() override
			{
				m_inner->DestroyVoice();
				delete this;
			}

		protected:
			Inner* m_inner;
		};

		using MasteringVoice27 = VoiceOver<xaudio2_7::IXAudio2MasteringVoice, IXAudio2MasteringVoice>;

		class SourceVoice27 final : public VoiceOver<xaudio2_7::IXAudio2SourceVoice, IXAudio2SourceVoice>
		{
		public:
			using VoiceOver::VoiceOver;

			HRESULT Start(const UINT32 flags, const UINT32 operationSet) override
			{
				return m_inner->Start(flags, operationSet);
			}
			HRESULT Stop(const UINT32 flags, const UINT32 operationSet) override
			{
				return m_inner->Stop(flags, operationSet);
			}
			HRESULT SubmitSourceBuffer(const XAUDIO2_BUFFER* buffer, const void* bufferWma) override
			{
				return m_inner->SubmitSourceBuffer(buffer, bufferWma);
			}
			HRESULT FlushSourceBuffers() override { return m_inner->FlushSourceBuffers(); }
			// 2.7's GetState has no flags parameter, so 0 goes as the 2.8 flags.
			void GetState(XAUDIO2_VOICE_STATE* state) override { m_inner->GetState(state, 0); }
			HRESULT SetFrequencyRatio(const float ratio, const UINT32 operationSet) override
			{
				return m_inner->SetFrequencyRatio(ratio, operationSet);
			}
			void GetFrequencyRatio(float* ratio) override { m_inner->GetFrequencyRatio(ratio); }
		};

		template <std::size_t N> void CopyText(WCHAR (&to)[N], const std::u16string_view text)
		{
			// Keeps room for the terminator: into a 256-unit array, a 300-unit text keeps 255
			// units with the zero at index 255, and an empty text leaves just the zero.
			const std::size_t n = std::min(text.size(), N - 1);
			std::copy_n(text.data(), n, to);
			to[n] = u'\0';
		}

		// The 2.7 engine: Initialize creates the 2.8 engine in m_engine. Until then the device
		// queries and voice factories fail with XAUDIO2_E_INVALID_CALL, unless their own null
		// check rejects an argument first.
		class Engine27 final : public ComObject<xaudio2_7::IXAudio2>
		{
		public:
			HRESULT QueryInterface(REFIID riid, void** object) override
			{
				// Hands the query to ComObject's queryAs with the 2.7 engine interface.
				return queryAs<xaudio2_7::IXAudio2>(riid, object);
			}

			// The one shared device, unless a test has taken it away.
			HRESULT GetDeviceCount(UINT32* count) override
			{
				if (!count)
				{
					return E_INVALIDARG;
				}
				if (!m_engine)
				{
					return XAUDIO2_E_INVALID_CALL;
				}
				*count = DeviceMarkedAbsent() ? 0 : 1;
				return S_OK;
			}

			HRESULT GetDeviceDetails(const UINT32 index, xaudio2_7::XAUDIO2_DEVICE_DETAILS* details) override
			{
				UINT32 count = 0;
				// Going through GetDeviceCount brings its checks: an engine not yet initialised
				// fails, and a device marked absent gives a count of 0, so every index is out of
				// range.
				if (const HRESULT hr = GetDeviceCount(&count); hr < 0)
				{
					return hr;
				}
				if (!details || index >= count)
				{
					return E_INVALIDARG;
				}
				*details = {};
				CopyText(details->DeviceID, u"default");
				CopyText(details->DisplayName, u"Default output device");
				details->Role = xaudio2_7::GlobalDefaultDevice;
				// Each frame holds two 4-byte samples, so block align is 8 and bytes per second is
				// the rate times 8. 22 is the size of the fields after Format (2 + 4 + 16 bytes).
				details->OutputFormat.Format = {WaveFormatExtensible, 2, AudioDeviceRate, AudioDeviceRate * 8, 8, 32,
				                                22};
				details->OutputFormat.wValidBitsPerSample = 32;
				details->OutputFormat.dwChannelMask = 0x3; // front left, front right
				details->OutputFormat.SubFormat = SubtypeIeeeFloat;
				return S_OK;
			}

			// The 2.7 flags and processor are ignored, and the 2.8 engine is made with flags 0 on
			// XAUDIO2_DEFAULT_PROCESSOR. A second call fails and keeps the first engine.
			HRESULT Initialize(UINT32, UINT32) override
			{
				if (m_engine)
				{
					return XAUDIO2_E_INVALID_CALL;
				}
				return XAudio2Create(m_engine.GetAddressOf(), 0, XAUDIO2_DEFAULT_PROCESSOR);
			}

			HRESULT CreateSourceVoice(xaudio2_7::IXAudio2SourceVoice** voice, const WAVEFORMATEX* format,
			                          const UINT32 flags, const float maxFrequencyRatio,
			                          IXAudio2VoiceCallback* callback, const void* sendList,
			                          const void* effectChain) override
			{
				if (!voice)
				{
					return E_INVALIDARG;
				}
				if (!m_engine)
				{
					return XAUDIO2_E_INVALID_CALL;
				}
				::IXAudio2SourceVoice* inner = nullptr;
				// Format, callback, send list and effect chain pass straight to 2.8.
				const HRESULT hr = m_engine->CreateSourceVoice(&inner, format, flags, maxFrequencyRatio, callback,
				                                               sendList, effectChain);
				// Only a created voice is wrapped; on failure *voice is not written.
				if (hr >= 0)
				{
					*voice = new SourceVoice27{inner};
				}
				return hr;
			}

			HRESULT CreateMasteringVoice(xaudio2_7::IXAudio2MasteringVoice** voice, const UINT32 inputChannels,
			                             const UINT32 inputSampleRate, const UINT32 flags, const UINT32 deviceIndex,
			                             const void* effectChain) override
			{
				UINT32 count = 0;
				if (const HRESULT hr = GetDeviceCount(&count); hr < 0)
				{
					return hr;
				}
				// Only index 0 passes. The max with 1 keeps it valid even when the device is
				// marked absent and the count is 0, so a mastering voice can still be made.
				if (!voice || deviceIndex >= std::max<UINT32>(count, 1))
				{
					return E_INVALIDARG;
				}
				::IXAudio2MasteringVoice* inner = nullptr;
				// No device ID is passed and the stream category is fixed to
				// AudioCategory_GameEffects; the 2.7 deviceIndex is only checked, never forwarded.
				const HRESULT hr = m_engine->CreateMasteringVoice(&inner, inputChannels, inputSampleRate, flags,
				                                                  nullptr, effectChain, AudioCategory_GameEffects);
				if (hr >= 0)
				{
					*voice = new MasteringVoice27{inner};
				}
				return hr;
			}

		private:
			// The 2.8 engine made by Initialize.
			ComPtr<::IXAudio2> m_engine;
		};
	} // namespace
} // namespace orb::platform::xaudio2

namespace orb::platform
{
	// Creation's own reference is released after the query, leaving the caller with whatever
	// reference QueryInterface handed out.
	HRESULT CreateXAudio2_7(REFIID riid, void** object)
	{
		auto* engine = new xaudio2::Engine27{};
		const HRESULT hr = engine->QueryInterface(riid, object);
		engine->Release();
		return hr;
	}
} // namespace orb::platform
