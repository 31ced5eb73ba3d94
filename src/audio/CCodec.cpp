#include "CCodec.hpp"
#include <algorithm>
#include <new>
#include "MFReaderStream.hpp"
#include "foundation/Error.hpp"
#include "foundation/IReader.hpp"
#include "platform/kernel32/Modules.hpp"
#include "runtime/DLL.hpp"
#include "runtime/Logger.hpp"

namespace orb
{
	namespace
	{
		HMODULE Load(const char16_t* name, const StringView text)
		{
			HMODULE module = DLL::LoadSystemLibrary(name);
			if (!module)
			{
				throw EngineError{U"Failed to load `" + String{text} + U"`"};
			}
			return module;
		}

		template <class T> struct Released
		{
			T* p = nullptr;
			~Released()
			{
				if (p)
				{
					p->Release();
				}
			}
		};

		// The most frames a byte of a stream can carry, by its coding: the longest frame (packet) the coding gives
		// over the fewest bytes such a frame takes, the container's own bytes for it included where it needs them.
		// A stream that decodes to more is forged, such as a container whose packets share their bytes or a FLAC
		// stream of 65535-sample blocks of a constant in 16 bytes each.
		struct CodingBound
		{
			const GUID* subtype;
			uint64 frames;             // the most a frame decodes to
			uint64 bytes;              // the fewest it is stored in
			uint64 framesAbove48k = 0; // the most above 48 kHz, when more than at lower rates
		};
		constexpr CodingBound CodingBounds[] = {
		    // MPEG audio, layers I-III: frames of a stated bit rate carry at most 24 a byte (576 samples in 24 bytes
		    // at 8 kbit/s and 24 kHz); the bound leaves room above that, as for a free-format layer III frame (576
		    // samples in 13 bytes of header and side information).
		    {&MFAudioFormat_MP3, 1152, 18},
		    {&MFAudioFormat_MPEG, 1152, 18},
		    // 1024 samples, 2048 with SBR, in no fewer than 4 bytes.
		    {&MFAudioFormat_AAC, 2048, 4},
		    // Frames of 4096 samples (the length every encoder writes) and no fewer than 5 bytes of frame header,
		    // coding parameters and end tag.
		    {&MFAudioFormat_ALAC, 4096, 5},
		    // A streamable stream's blocks hold at most 4608 samples at 48 kHz and below (encoders write 4096 or
		    // 4608), 16384 above; no block takes fewer than 10 bytes: frame header 6, a constant subframe 2, CRC 2.
		    {&MFAudioFormat_FLAC, 4608, 10, 16384},
		    // 8 bits a sample at least.
		    {&MFAudioFormat_PCM, 1, 1},
		    // A packet of 120 ms at 48 kHz: its table-of-contents byte, a frame count and one byte of Ogg lacing.
		    {&MFAudioFormat_Opus, 5760, 3},
		    // A packet of two 8192-sample blocks gives 4096; one byte of packet and one of Ogg lacing.
		    {&MFAudioFormat_Vorbis, 4096, 2},
		};
		// For a coding not above: what MPEG audio carries at most, more than the frames of the usual speech,
		// ADPCM and surround codings. Unknown codings are refused sooner rather than trusted further.
		constexpr uint64 OtherFramesPerByte = 64;

		uint64 FramesPerByte(IMFSourceReader* reader)
		{
			Released<IMFMediaType> native;
			GUID subtype{};
			UINT32 rate = 0;
			if (FAILED(reader->GetNativeMediaType(MF_SOURCE_READER_FIRST_AUDIO_STREAM, 0, &native.p)) ||
			    FAILED(native.p->GetGUID(MF_MT_SUBTYPE, &subtype)))
			{
				return 0;
			}
			for (const CodingBound& bound : CodingBounds)
			{
				if (*bound.subtype == subtype)
				{
					// A type that states no rate gets the higher bound.
					const bool high =
					    FAILED(native.p->GetUINT32(MF_MT_AUDIO_SAMPLES_PER_SECOND, &rate)) || rate > 48000;
					const uint64 frames = (high && bound.framesAbove48k) ? bound.framesAbove48k : bound.frames;
					return (frames + bound.bytes - 1) / bound.bytes;
				}
			}
			return OtherFramesPerByte;
		}

		// Frames of the duration the container states, at the output rate; 0 when it states none.
		uint64 StatedFrames(IMFSourceReader* reader, const UINT32 rate)
		{
			PROPVARIANT duration;
			PropVariantInit(&duration);
			uint64 frames = 0;
			if (SUCCEEDED(reader->GetPresentationAttribute(MF_SOURCE_READER_MEDIASOURCE, MF_PD_DURATION, &duration)) &&
			    duration.vt == VT_UI8)
			{
				frames = static_cast<uint64>(static_cast<double>(duration.uhVal) * rate / 1e7);
			}
			PropVariantClear(&duration);
			return frames;
		}
	} // namespace

	IOrbakCodec* IOrbakCodec::Create() { return new CCodec(); }

	CCodec::CCodec() = default;

	CCodec::~CCodec()
	{
		LOG_TRACE(U"CCodec::~CCodec()");
		if (p_MFShutdown)
		{
			p_MFShutdown();
		}
		for (HMODULE module : {m_mfplat, m_mfreadwrite, m_mf})
		{
			if (module)
			{
				::FreeLibrary(module);
			}
		}
	}

	void CCodec::init()
	{
		LOG_TRACE(U"CCodec::init()");
		m_mfplat = Load(u"Mfplat.dll", U"Mfplat.dll");
		m_mf = Load(u"Mf.dll", U"Mf.dll");
		m_mfreadwrite = Load(u"Mfreadwrite.dll", U"Mfreadwrite.dll");

		p_MFStartup = DLL::GetFunction(m_mfplat, "MFStartup");
		p_MFShutdown = DLL::GetFunction(m_mfplat, "MFShutdown");
		p_MFCreateTranscodeTopology = DLL::GetFunction(m_mf, "MFCreateTranscodeTopology");
		p_MFCreateSourceResolver = DLL::GetFunction(m_mfplat, "MFCreateSourceResolver");
		p_MFCreateAttributes = DLL::GetFunction(m_mfplat, "MFCreateAttributes");
		p_MFCreateMediaType = DLL::GetFunction(m_mfplat, "MFCreateMediaType");
		p_MFCreateAsyncResult = DLL::GetFunction(m_mfplat, "MFCreateAsyncResult");
		p_MFInvokeCallback = DLL::GetFunction(m_mfplat, "MFInvokeCallback");
		p_MFCreateMemoryBuffer = DLL::GetFunction(m_mfplat, "MFCreateMemoryBuffer");
		p_MFCreateSample = DLL::GetFunction(m_mfplat, "MFCreateSample");
		p_MFFrameRateToAverageTimePerFrame = DLL::GetFunction(m_mfplat, "MFFrameRateToAverageTimePerFrame");
		p_MFCreateMediaSession = DLL::GetFunction(m_mf, "MFCreateMediaSession");
		p_MFCreateTranscodeProfile = DLL::GetFunction(m_mf, "MFCreateTranscodeProfile");
		p_MFTranscodeGetAudioOutputAvailableTypes = DLL::GetFunction(m_mf, "MFTranscodeGetAudioOutputAvailableTypes");
		p_MFGetService = DLL::GetFunction(m_mf, "MFGetService");
		p_MFCreateTopology = DLL::GetFunction(m_mf, "MFCreateTopology");
		p_MFCreateTopologyNode = DLL::GetFunction(m_mf, "MFCreateTopologyNode");
		p_MFCreateAudioRendererActivate = DLL::GetFunction(m_mf, "MFCreateAudioRendererActivate");
		p_MFCreateVideoRendererActivate = DLL::GetFunction(m_mf, "MFCreateVideoRendererActivate");
		p_MFCreateSourceReaderFromURL = DLL::GetFunction(m_mfreadwrite, "MFCreateSourceReaderFromURL");
		p_MFCreateSourceReaderFromByteStream = DLL::GetFunction(m_mfreadwrite, "MFCreateSourceReaderFromByteStream");
		p_MFCreateSinkWriterFromURL = DLL::GetFunction(m_mfreadwrite, "MFCreateSinkWriterFromURL");

		if (FAILED(p_MFStartup(MF_VERSION, MFSTARTUP_FULL)))
		{
			throw EngineError{U"MFStartup() failed"};
		}
		m_initialized = true;
		LOG_INFO(U"ℹ️ Codec_MF initialized");
	}

	Wave CCodec::decode(IReader& reader)
	{
		if (!m_initialized || !reader.isOpen())
		{
			return Wave{};
		}
		detail::g_MFCreateAsyncResult = p_MFCreateAsyncResult;
		detail::g_MFInvokeCallback = p_MFInvokeCallback;

		auto* stream = new MFReaderStream(reader);
		if (!stream->start())
		{
			stream->Release();
			return Wave{};
		}
		Released<IMFByteStream> byteStream;
		const HRESULT queried = stream->QueryInterface(__uuidof(IMFByteStream), reinterpret_cast<void**>(&byteStream.p));
		stream->Release();
		if (FAILED(queried))
		{
			return Wave{};
		}
		Released<IMFSourceReader> sourceReader;
		if (FAILED(p_MFCreateSourceReaderFromByteStream(byteStream.p, nullptr, &sourceReader.p)))
		{
			return Wave{};
		}
		const uint64 framesPerByte = FramesPerByte(sourceReader.p);
		Released<IMFMediaType> outputType;
		if (framesPerByte == 0 || !configureAudioOutput(sourceReader.p, &outputType.p))
		{
			return Wave{};
		}
		const auto bytes = static_cast<uint64>(std::max<int64>(reader.size(), 0));
		return readAllSamples(sourceReader.p, outputType.p, bytes * framesPerByte);
	}

	bool CCodec::configureAudioOutput(IMFSourceReader* reader, IMFMediaType** outputType) const
	{
		Released<IMFMediaType> requested;
		return SUCCEEDED(reader->SetStreamSelection(MF_SOURCE_READER_ALL_STREAMS, FALSE)) &&
		       SUCCEEDED(reader->SetStreamSelection(MF_SOURCE_READER_FIRST_AUDIO_STREAM, TRUE)) &&
		       SUCCEEDED(p_MFCreateMediaType(&requested.p)) &&
		       SUCCEEDED(requested.p->SetGUID(MF_MT_MAJOR_TYPE, MFMediaType_Audio)) &&
		       SUCCEEDED(requested.p->SetGUID(MF_MT_SUBTYPE, MFAudioFormat_Float)) &&
		       SUCCEEDED(reader->SetCurrentMediaType(MF_SOURCE_READER_FIRST_AUDIO_STREAM, nullptr, requested.p)) &&
		       SUCCEEDED(reader->GetCurrentMediaType(MF_SOURCE_READER_FIRST_AUDIO_STREAM, outputType)) &&
		       SUCCEEDED(reader->SetStreamSelection(MF_SOURCE_READER_FIRST_AUDIO_STREAM, TRUE));
	}

	Wave CCodec::readAllSamples(IMFSourceReader* reader, IMFMediaType* outputType, const uint64 maxFrames)
	{
		UINT32 channels = 0, rate = 0;
		if (FAILED(outputType->GetUINT32(MF_MT_AUDIO_NUM_CHANNELS, &channels)))
		{
			channels = 0;
		}
		if (FAILED(outputType->GetUINT32(MF_MT_AUDIO_SAMPLES_PER_SECOND, &rate)))
		{
			rate = 0;
		}
		// Floats of any other count could not be paired into frames.
		if (channels != 1 && channels != 2)
		{
			return Wave{};
		}
		Wave wave(0, rate);
		// Room for the stated length and a second more (decoders give a little more or less than the container
		// says), so the wave is written into fresh pages once instead of growing; never more than the stream can
		// hold. Without a stated length, or past it, the wave doubles ahead of the samples.
		uint64 reserved = 0;
		if (const uint64 stated = StatedFrames(reader, rate); stated > 0)
		{
			reserved = std::min(stated + rate, maxFrames);
			try
			{
				wave.reserve(reserved);
			}
			catch (const std::bad_alloc&)
			{
				reserved = 0;
			}
		}
		for (;;)
		{
			DWORD flags = 0;
			Released<IMFSample> sample;
			if (FAILED(reader->ReadSample(MF_SOURCE_READER_FIRST_AUDIO_STREAM, 0, nullptr, &flags, nullptr, &sample.p)))
			{
				return Wave{};
			}
			if (flags & (MF_SOURCE_READERF_ENDOFSTREAM | MF_SOURCE_READERF_CURRENTMEDIATYPECHANGED))
			{
				break;
			}
			if (!sample.p)
			{
				continue;
			}
			Released<IMFMediaBuffer> buffer;
			BYTE* data = nullptr;
			DWORD length = 0;
			if (FAILED(sample.p->ConvertToContiguousBuffer(&buffer.p)) || FAILED(buffer.p->Lock(&data, nullptr, &length)))
			{
				return Wave{};
			}
			const auto* floats = reinterpret_cast<const float*>(data);
			const DWORD frames = length / (4 * channels);
			if (wave.size() + frames > maxFrames)
			{
				buffer.p->Unlock();
				return Wave{};
			}
			if (wave.size() + frames > reserved)
			{
				reserved = std::min(std::max<uint64>(reserved * 2, wave.size() + frames), maxFrames);
				wave.reserve(reserved);
			}
			// A loop per channel count, so that the stereo one is a plain copy.
			if (channels == 2)
			{
				for (DWORD i = 0; i < frames; ++i)
				{
					wave.push_back({floats[2 * i], floats[2 * i + 1]});
				}
			}
			else
			{
				for (DWORD i = 0; i < frames; ++i)
				{
					wave.push_back({floats[i], floats[i]});
				}
			}
			if (FAILED(buffer.p->Unlock()))
			{
				return Wave{};
			}
		}
		return wave;
	}
} // namespace orb
