#pragma once
// Compressed audio (MP3, AAC) decoded through Media Foundation, loaded at run time; every decode runs a source
// reader over an MFReaderStream of the engine's reader.
#include "IOrbakCodec.hpp"
#include "platform/mediafoundation/MediaFoundation.hpp"

namespace orb
{
	class CCodec final : public IOrbakCodec
	{
	public:
		CCodec();
		~CCodec() override;
		void init() override;
		[[nodiscard]] Wave decode(IReader& reader) override;

	private:
		[[nodiscard]] bool configureAudioOutput(IMFSourceReader* reader, IMFMediaType** outputType) const;
		// No more than maxFrames: a stream that decodes to more gives the empty Wave.
		[[nodiscard]] static Wave readAllSamples(IMFSourceReader* reader, IMFMediaType* outputType, uint64 maxFrames);

		HMODULE m_mf = nullptr;
		HMODULE m_mfreadwrite = nullptr;
		HMODULE m_mfplat = nullptr;

		// Looked up in this order; the decoder calls MFStartup, MFShutdown, MFCreateMediaType and
		// MFCreateSourceReaderFromByteStream, its stream MFCreateAsyncResult and MFInvokeCallback.
		decltype(&::MFStartup) p_MFStartup = nullptr;
		decltype(&::MFShutdown) p_MFShutdown = nullptr;
		FARPROC p_MFCreateTranscodeTopology = nullptr;
		FARPROC p_MFCreateSourceResolver = nullptr;
		decltype(&::MFCreateAttributes) p_MFCreateAttributes = nullptr;
		decltype(&::MFCreateMediaType) p_MFCreateMediaType = nullptr;
		decltype(&::MFCreateAsyncResult) p_MFCreateAsyncResult = nullptr;
		decltype(&::MFInvokeCallback) p_MFInvokeCallback = nullptr;
		decltype(&::MFCreateMemoryBuffer) p_MFCreateMemoryBuffer = nullptr;
		decltype(&::MFCreateSample) p_MFCreateSample = nullptr;
		FARPROC p_MFFrameRateToAverageTimePerFrame = nullptr;
		FARPROC p_MFCreateMediaSession = nullptr;
		FARPROC p_MFCreateTranscodeProfile = nullptr;
		FARPROC p_MFTranscodeGetAudioOutputAvailableTypes = nullptr;
		FARPROC p_MFGetService = nullptr;
		FARPROC p_MFCreateTopology = nullptr;
		FARPROC p_MFCreateTopologyNode = nullptr;
		FARPROC p_MFCreateAudioRendererActivate = nullptr;
		FARPROC p_MFCreateVideoRendererActivate = nullptr;
		FARPROC p_MFCreateSourceReaderFromURL = nullptr;
		decltype(&::MFCreateSourceReaderFromByteStream) p_MFCreateSourceReaderFromByteStream = nullptr;
		FARPROC p_MFCreateSinkWriterFromURL = nullptr;

		bool m_initialized = false;
	};
} // namespace orb
