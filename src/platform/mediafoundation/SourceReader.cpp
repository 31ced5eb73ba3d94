// The source reader: libavformat reading through the caller's IMFByteStream, libavcodec decoding the first audio
// stream, libswresample turning every frame into float samples of the reported type (the first decoded frame's
// rate; mono kept, anything wider downmixed to stereo). A later frame of another rate or channel count ends the
// stream with the type-changed flag: a rate converted midway could make any number of samples of one frame (1 Hz
// to 1 MHz is a million to one). The native type names the stream's coding; the duration is the container's
// (FFmpeg's, from the header or the bit rate).
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>
#include "platform/mediafoundation/FFmpeg.hpp"
#include "platform/mediafoundation/MediaFoundation.hpp"

namespace orb::platform
{
	HRESULT MakeSample(const void* bytes, DWORD length, IMFSample** out);
}

namespace
{
	using orb::platform::ComObject;
	using orb::platform::FFmpeg;

	constexpr int IOBufferSize = 64 * 1024;

	// The coding of a stream as Media Foundation names it; a coding it has no name for gets one of our own.
	GUID NativeSubtype(const AVCodecID codec)
	{
		switch (codec)
		{
		case AV_CODEC_ID_MP3:
			return MFAudioFormat_MP3;
		case AV_CODEC_ID_AAC:
		case AV_CODEC_ID_AAC_LATM:
			return MFAudioFormat_AAC;
		case AV_CODEC_ID_MP1:
		case AV_CODEC_ID_MP2:
			return MFAudioFormat_MPEG;
		case AV_CODEC_ID_FLAC:
			return MFAudioFormat_FLAC;
		case AV_CODEC_ID_ALAC:
			return MFAudioFormat_ALAC;
		case AV_CODEC_ID_OPUS:
			return MFAudioFormat_Opus;
		case AV_CODEC_ID_VORBIS:
			return MFAudioFormat_Vorbis;
		default:
			// Every plain sample coding (8 to 64 bits a sample, any byte order, A-law, mu-law) lies in one range.
			if (codec >= AV_CODEC_ID_PCM_S16LE && codec < AV_CODEC_ID_ADPCM_IMA_QT)
			{
				return MFAudioFormat_PCM;
			}
			GUID other = MFAudioFormat_Float;
			other.Data1 = 0x0B0A2000u + static_cast<std::uint32_t>(codec);
			return other;
		}
	}

	// 100-ns units from a count of time-base units; -1 when unknown or beyond any real stream.
	LONGLONG Duration100ns(const int64_t count, const AVRational unit)
	{
		if (count == AV_NOPTS_VALUE || count <= 0 || unit.num <= 0 || unit.den <= 0)
		{
			return -1;
		}
		const double seconds = static_cast<double>(count) * unit.num / unit.den;
		return (seconds < 1e9) ? static_cast<LONGLONG>(seconds * 1e7) : -1;
	}
	// A read the byte stream never completes ends the decode instead of blocking it for ever.
	constexpr auto ReadTimeout = std::chrono::seconds{60};

	// Waits for one BeginRead to come back through the callback, which calls EndRead.
	class ReadCompletion final : public ComObject<IMFAsyncCallback>
	{
	public:
		explicit ReadCompletion(IMFByteStream* stream) : m_stream{stream} {}
		HRESULT QueryInterface(REFIID riid, void** object) override { return queryAs<IMFAsyncCallback>(riid, object); }
		HRESULT GetParameters(DWORD*, DWORD*) override { return E_NOTIMPL; }
		HRESULT Invoke(IMFAsyncResult* result) override
		{
			ULONG count = 0;
			const HRESULT hr = m_stream->EndRead(result, &count);
			std::lock_guard lock{m_mutex};
			m_count = SUCCEEDED(hr) ? static_cast<int>(count) : -1;
			m_done = true;
			m_changed.notify_all();
			return S_OK;
		}
		// The bytes read, or -1.
		int wait()
		{
			std::unique_lock lock{m_mutex};
			return m_changed.wait_for(lock, ReadTimeout, [&] { return m_done; }) ? m_count : -1;
		}

	private:
		IMFByteStream* m_stream;
		std::mutex m_mutex;
		std::condition_variable m_changed;
		bool m_done = false;
		int m_count = -1;
	};

	class SourceReader final : public ComObject<IMFSourceReader>
	{
	public:
		SourceReader(const FFmpeg& f, IMFByteStream* stream) : m_f{f}, m_stream{stream} {}

		~SourceReader() override
		{
			if (m_swr)
			{
				m_f.swr_free(&m_swr);
			}
			m_f.av_frame_free(&m_frame);
			m_f.av_packet_free(&m_packet);
			m_f.avcodec_free_context(&m_codec);
			m_f.avformat_close_input(&m_format);
			if (m_io)
			{
				m_f.av_free(m_io->buffer);
				m_f.avio_context_free(&m_io);
			}
			m_f.av_channel_layout_uninit(&m_swrLayout);
		}

		HRESULT open()
		{
			auto* buffer = static_cast<unsigned char*>(m_f.av_malloc(IOBufferSize));
			m_io = buffer ? m_f.avio_alloc_context(buffer, IOBufferSize, 0, this, &ReadPacket, nullptr, &SeekPacket)
			              : nullptr;
			m_format = m_f.avformat_alloc_context();
			m_packet = m_f.av_packet_alloc();
			m_frame = m_f.av_frame_alloc();
			if (!m_io || !m_format || !m_packet || !m_frame)
			{
				if (buffer && !m_io)
				{
					m_f.av_free(buffer);
				}
				return E_OUTOFMEMORY;
			}
			m_format->pb = m_io;
			m_format->flags |= AVFMT_FLAG_CUSTOM_IO;
			// On failure the context is freed and the pointer cleared.
			if (m_f.avformat_open_input(&m_format, nullptr, nullptr, nullptr) < 0 ||
			    m_f.avformat_find_stream_info(m_format, nullptr) < 0)
			{
				return MF_E_UNSUPPORTED_BYTESTREAM_TYPE;
			}
			const AVCodec* decoder = nullptr;
			m_streamIndex = m_f.av_find_best_stream(m_format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
			if (m_streamIndex < 0 || !decoder)
			{
				return MF_E_UNSUPPORTED_BYTESTREAM_TYPE;
			}
			m_codec = m_f.avcodec_alloc_context3(decoder);
			if (!m_codec ||
			    m_f.avcodec_parameters_to_context(m_codec, m_format->streams[m_streamIndex]->codecpar) < 0 ||
			    m_f.avcodec_open2(m_codec, decoder, nullptr) < 0)
			{
				return MF_E_UNSUPPORTED_BYTESTREAM_TYPE;
			}
			if (m_codec->sample_rate <= 0 || m_codec->ch_layout.nb_channels <= 0)
			{
				return MF_E_UNSUPPORTED_BYTESTREAM_TYPE;
			}
			// The type is the first frame's: a header may state another rate than its frames (FLAC's STREAMINFO,
			// implicitly signalled SBR), and frames are never resampled to it.
			while (m_rate == 0 && !m_ended)
			{
				decodeMore();
			}
			if (m_rate == 0)
			{
				// Nothing decodes: an empty stream of the stated type.
				setType(m_codec->sample_rate, m_codec->ch_layout.nb_channels);
			}
			const AVStream* audio = m_format->streams[m_streamIndex];
			m_subtype = NativeSubtype(audio->codecpar->codec_id);
			m_duration = Duration100ns(audio->duration, audio->time_base);
			if (m_duration < 0)
			{
				m_duration = Duration100ns(m_format->duration, AVRational{1, AV_TIME_BASE});
			}
			return S_OK;
		}

		HRESULT QueryInterface(REFIID riid, void** object) override { return queryAs<IMFSourceReader>(riid, object); }

		HRESULT SetStreamSelection(const DWORD stream, const BOOL selected) override
		{
			if (stream == MF_SOURCE_READER_ALL_STREAMS || isAudio(stream))
			{
				m_selected = selected != FALSE;
				return S_OK;
			}
			return (stream < m_format->nb_streams) ? S_OK : MF_E_INVALIDSTREAMNUMBER;
		}

		HRESULT GetNativeMediaType(const DWORD stream, const DWORD typeIndex, IMFMediaType** type) override
		{
			if (!isAudio(stream))
			{
				return MF_E_INVALIDSTREAMNUMBER;
			}
			if (!type)
			{
				return E_POINTER;
			}
			if (typeIndex != 0)
			{
				return MF_E_NO_MORE_TYPES;
			}
			return makeType(m_subtype, m_nativeChannels, type);
		}

		HRESULT SetCurrentMediaType(const DWORD stream, DWORD*, IMFMediaType* type) override
		{
			if (!isAudio(stream))
			{
				return MF_E_INVALIDSTREAMNUMBER;
			}
			if (!type)
			{
				return E_POINTER;
			}
			GUID major{}, subtype{};
			if (FAILED(type->GetGUID(MF_MT_MAJOR_TYPE, &major)) || FAILED(type->GetGUID(MF_MT_SUBTYPE, &subtype)) ||
			    !(major == MFMediaType_Audio) || !(subtype == MFAudioFormat_Float))
			{
				return MF_E_INVALIDMEDIATYPE;
			}
			return S_OK;
		}

		HRESULT GetCurrentMediaType(const DWORD stream, IMFMediaType** type) override
		{
			if (!isAudio(stream))
			{
				return MF_E_INVALIDSTREAMNUMBER;
			}
			if (!type)
			{
				return E_POINTER;
			}
			return makeType(MFAudioFormat_Float, m_channels, type);
		}

		HRESULT ReadSample(const DWORD stream, DWORD, DWORD* actualStream, DWORD* streamFlags, LONGLONG* timestamp,
		                   IMFSample** sample) override
		{
			if (!isAudio(stream))
			{
				return MF_E_INVALIDSTREAMNUMBER;
			}
			if (!streamFlags || !sample)
			{
				return E_POINTER;
			}
			*sample = nullptr;
			*streamFlags = 0;
			if (actualStream)
			{
				*actualStream = static_cast<DWORD>(m_streamIndex);
			}
			if (timestamp)
			{
				*timestamp = m_framesOut * 10'000'000 / m_rate;
			}
			if (!m_selected)
			{
				return MF_E_INVALIDSTREAMNUMBER;
			}
			while (m_pending.empty() && !m_ended)
			{
				decodeMore();
			}
			if (m_pending.empty())
			{
				*streamFlags =
				    m_typeChanged ? MF_SOURCE_READERF_CURRENTMEDIATYPECHANGED : MF_SOURCE_READERF_ENDOFSTREAM;
				return S_OK;
			}
			const auto bytes = static_cast<DWORD>(m_pending.size() * sizeof(float));
			const HRESULT hr = orb::platform::MakeSample(m_pending.data(), bytes, sample);
			m_framesOut += static_cast<LONGLONG>(m_pending.size()) / m_channels;
			m_pending.clear();
			return hr;
		}

		HRESULT GetPresentationAttribute(const DWORD stream, REFGUID key, PROPVARIANT* value) override
		{
			if (stream != MF_SOURCE_READER_MEDIASOURCE && !isAudio(stream))
			{
				return MF_E_INVALIDSTREAMNUMBER;
			}
			if (!value)
			{
				return E_POINTER;
			}
			if (stream != MF_SOURCE_READER_MEDIASOURCE || !(key == MF_PD_DURATION) || m_duration < 0)
			{
				return MF_E_ATTRIBUTENOTFOUND;
			}
			PropVariantInit(value);
			value->vt = VT_UI8;
			value->uhVal = static_cast<ULONGLONG>(m_duration);
			return S_OK;
		}

	private:
		// An audio type of the stream's rate: float output, or the stream's own coding.
		HRESULT makeType(REFGUID subtype, const int channels, IMFMediaType** type) const
		{
			ComPtr<IMFMediaType> made;
			if (const HRESULT hr = MFCreateMediaType(made.GetAddressOf()); FAILED(hr))
			{
				return hr;
			}
			made->SetGUID(MF_MT_MAJOR_TYPE, MFMediaType_Audio);
			made->SetGUID(MF_MT_SUBTYPE, subtype);
			made->SetUINT32(MF_MT_AUDIO_NUM_CHANNELS, static_cast<UINT32>(channels));
			made->SetUINT32(MF_MT_AUDIO_SAMPLES_PER_SECOND, static_cast<UINT32>(m_rate));
			if (subtype == MFAudioFormat_Float)
			{
				made->SetUINT32(MF_MT_AUDIO_BITS_PER_SAMPLE, 32);
				made->SetUINT32(MF_MT_AUDIO_BLOCK_ALIGNMENT, static_cast<UINT32>(4 * channels));
			}
			*type = made.Get();
			made->AddRef();
			return S_OK;
		}

		[[nodiscard]] bool isAudio(const DWORD stream) const noexcept
		{
			return stream == MF_SOURCE_READER_FIRST_AUDIO_STREAM || stream == static_cast<DWORD>(m_streamIndex);
		}

		static int ReadPacket(void* opaque, uint8_t* buffer, const int size)
		{
			IMFByteStream* stream = static_cast<SourceReader*>(opaque)->m_stream.Get();
			ComPtr<ReadCompletion> completion;
			completion.Attach(new ReadCompletion(stream));
			if (FAILED(stream->BeginRead(buffer, static_cast<ULONG>(size), completion.Get(), nullptr)))
			{
				return AVERROR(EIO);
			}
			const int count = completion->wait();
			return (count < 0) ? AVERROR(EIO) : (count == 0) ? AVERROR_EOF : count;
		}

		static int64_t SeekPacket(void* opaque, const int64_t offset, const int whence)
		{
			IMFByteStream* stream = static_cast<SourceReader*>(opaque)->m_stream.Get();
			QWORD length = 0, position = 0;
			if (FAILED(stream->GetLength(&length)) || FAILED(stream->GetCurrentPosition(&position)))
			{
				return -1;
			}
			int64_t target;
			switch (whence & ~AVSEEK_FORCE)
			{
			case AVSEEK_SIZE:
				return static_cast<int64_t>(length);
			case SEEK_SET:
				target = offset;
				break;
			case SEEK_CUR:
				target = static_cast<int64_t>(position) + offset;
				break;
			case SEEK_END:
				target = static_cast<int64_t>(length) + offset;
				break;
			default:
				return -1;
			}
			if (target < 0 || FAILED(stream->SetCurrentPosition(static_cast<QWORD>(target))) ||
			    FAILED(stream->GetCurrentPosition(&position)))
			{
				return -1;
			}
			return static_cast<int64_t>(position);
		}

		// One step: a decoded frame converted, a packet fed, or the end reached.
		void decodeMore()
		{
			const int received = m_f.avcodec_receive_frame(m_codec, m_frame);
			if (received == 0)
			{
				convert(m_frame);
				return;
			}
			if (received == AVERROR(EAGAIN) && !m_inputEnded)
			{
				if (m_f.av_read_frame(m_format, m_packet) < 0)
				{
					// Read errors of a damaged file end it like its end: what was decoded stays.
					m_inputEnded = true;
					m_f.avcodec_send_packet(m_codec, nullptr);
					return;
				}
				if (m_packet->stream_index == m_streamIndex)
				{
					// A damaged packet is skipped; the decoder goes on with the next.
					m_f.avcodec_send_packet(m_codec, m_packet);
				}
				m_f.av_packet_unref(m_packet);
				return;
			}
			if (received == AVERROR(EAGAIN))
			{
				m_f.avcodec_send_packet(m_codec, nullptr);
				if (m_flushSent)
				{
					finish();
				}
				m_flushSent = true;
				return;
			}
			// End of the decoder's output, or an error it cannot go past.
			finish();
		}

		void finish()
		{
			convert(nullptr);
			m_ended = true;
		}

		void setType(const int rate, const int channels)
		{
			m_rate = rate;
			m_nativeChannels = channels;
			m_channels = (channels == 1) ? 1 : 2;
		}

		// Appends the frame's samples; null drains the converter. The converter keeps the rate, so a frame gives as
		// many samples as it holds.
		void convert(const AVFrame* frame)
		{
			if (frame)
			{
				// The decoder's rate once the frame is out: MPEG audio labels a frame with the rate of the one before.
				const int rate = (m_codec->sample_rate > 0) ? m_codec->sample_rate : frame->sample_rate;
				const int channels = frame->ch_layout.nb_channels;
				if (rate <= 0 || channels <= 0 || frame->nb_samples <= 0)
				{
					return;
				}
				if (m_rate == 0)
				{
					setType(rate, channels);
				}
				else if (rate != m_rate || channels != m_nativeChannels)
				{
					// What came before stays; the reader goes no further.
					convert(nullptr);
					m_typeChanged = true;
					m_ended = true;
					return;
				}
				if (!sameInput(*frame))
				{
					convert(nullptr);
					m_f.swr_free(&m_swr);
					if (!startConverter(*frame))
					{
						return;
					}
				}
			}
			if (!m_swr)
			{
				return;
			}
			const int inSamples = frame ? frame->nb_samples : 0;
			const int room = m_f.swr_get_out_samples(m_swr, inSamples);
			if (room <= 0)
			{
				return;
			}
			const size_t first = m_pending.size();
			m_pending.resize(first + static_cast<size_t>(room) * static_cast<size_t>(m_channels));
			auto* out = reinterpret_cast<uint8_t*>(m_pending.data() + first);
			const int made = m_f.swr_convert(
			    m_swr, &out, room, frame ? const_cast<const uint8_t**>(frame->extended_data) : nullptr, inSamples);
			m_pending.resize(first + static_cast<size_t>(std::max(made, 0)) * static_cast<size_t>(m_channels));
		}

		[[nodiscard]] bool sameInput(const AVFrame& frame) const
		{
			return m_swr && frame.format == m_swrFormat &&
			       m_f.av_channel_layout_compare(&frame.ch_layout, &m_swrLayout) == 0;
		}

		bool startConverter(const AVFrame& frame)
		{
			m_f.av_channel_layout_uninit(&m_swrLayout);
			AVChannelLayout in{};
			if (frame.ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
			{
				m_f.av_channel_layout_default(&in, frame.ch_layout.nb_channels);
			}
			else if (m_f.av_channel_layout_copy(&in, &frame.ch_layout) < 0)
			{
				return false;
			}
			AVChannelLayout out{};
			m_f.av_channel_layout_default(&out, m_channels);
			const bool made =
			    m_f.swr_alloc_set_opts2(&m_swr, &out, AV_SAMPLE_FMT_FLT, m_rate, &in,
			                            static_cast<AVSampleFormat>(frame.format), m_rate, 0, nullptr) >= 0 &&
			    m_f.swr_init(m_swr) >= 0;
			m_f.av_channel_layout_uninit(&out);
			m_f.av_channel_layout_uninit(&in);
			if (!made)
			{
				m_f.swr_free(&m_swr);
				return false;
			}
			m_swrFormat = frame.format;
			return m_f.av_channel_layout_copy(&m_swrLayout, &frame.ch_layout) >= 0;
		}

		const FFmpeg& m_f;
		ComPtr<IMFByteStream> m_stream;
		AVIOContext* m_io = nullptr;
		AVFormatContext* m_format = nullptr;
		AVCodecContext* m_codec = nullptr;
		AVPacket* m_packet = nullptr;
		AVFrame* m_frame = nullptr;
		SwrContext* m_swr = nullptr;
		int m_swrFormat = -1;
		AVChannelLayout m_swrLayout{};
		int m_streamIndex = -1;
		int m_rate = 0;
		int m_channels = 0;
		int m_nativeChannels = 0;
		GUID m_subtype{};
		LONGLONG m_duration = -1;
		bool m_selected = true;
		bool m_inputEnded = false;
		bool m_flushSent = false;
		bool m_ended = false;
		bool m_typeChanged = false;
		LONGLONG m_framesOut = 0;
		std::vector<float> m_pending;
	};
} // namespace

HRESULT MFCreateSourceReaderFromByteStream(IMFByteStream* stream, IMFAttributes*, IMFSourceReader** reader)
{
	if (!stream || !reader)
	{
		return E_POINTER;
	}
	*reader = nullptr;
	const FFmpeg* f = orb::platform::LoadFFmpeg();
	if (!f)
	{
		// No decoders on this system.
		return MF_E_UNSUPPORTED_BYTESTREAM_TYPE;
	}
	ComPtr<SourceReader> made;
	made.Attach(new SourceReader(*f, stream));
	if (const HRESULT hr = made->open(); FAILED(hr))
	{
		return hr;
	}
	*reader = made.Get();
	made->AddRef();
	return S_OK;
}
