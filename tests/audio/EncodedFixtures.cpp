/*
 * Makes encoded audio fixtures as byte strings in memory. Encode sets up an FFmpeg muxer whose
 * output goes through the WritePacket and Seek callbacks into a MemoryFile, opens the named
 * encoder with a sample format it takes, and renders spec.signal frame by frame. After each send,
 * Drain moves every ready packet to the muxer, and a final flush and trailer finish the file. One
 * ok flag carries the first failure through every later step. EncodeVorbis builds Ogg Vorbis with
 * libvorbis and libogg directly, and Sine and Pitch make and measure test tones.
 */
#include "EncodedFixtures.hpp"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vorbis/vorbisenc.h>
extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

namespace orb::test
{
	namespace
	{
		// A seekable in-memory output: the M4A muxer goes back to sizes it writes last.
		struct MemoryFile
		{
			// Grows only when a write passes its end; Seek may move position back so that a later
			// write overwrites bytes in place.
			std::string bytes;
			size_t position = 0;
		};

		// Writes at the current position rather than appending: with position 10 and 8 bytes on a
		// 12-byte buffer, the buffer grows to 18 and bytes 10 to 17 are replaced. Returning size
		// tells FFmpeg every byte was taken.
		int WritePacket(void* opaque, uint8_t* data, const int size)
		{
			auto& f = *static_cast<MemoryFile*>(opaque);
			if (f.bytes.size() < f.position + static_cast<size_t>(size))
			{
				f.bytes.resize(f.position + static_cast<size_t>(size));
			}
			std::memcpy(f.bytes.data() + f.position, data, static_cast<size_t>(size));
			f.position += static_cast<size_t>(size);
			return size;
		}

		int64_t Seek(void* opaque, const int64_t offset, const int whence)
		{
			auto& f = *static_cast<MemoryFile*>(opaque);
			// AVSEEK_FORCE is only a flag, so it is masked off before the case is chosen. A
			// position past the end is allowed; the next write's resize fills the gap with zero
			// bytes.
			switch (whence & ~AVSEEK_FORCE)
			{
			// Reports the total size without moving the position.
			case AVSEEK_SIZE:
				return static_cast<int64_t>(f.bytes.size());
			case SEEK_SET:
				f.position = static_cast<size_t>(offset);
				break;
			case SEEK_CUR:
				f.position = static_cast<size_t>(static_cast<int64_t>(f.position) + offset);
				break;
			case SEEK_END:
				f.position = static_cast<size_t>(static_cast<int64_t>(f.bytes.size()) + offset);
				break;
			default:
				return -1;
			}
			return static_cast<int64_t>(f.position);
		}

		// EAGAIN (the encoder wants more input) and EOF (it is fully flushed) both end the loop as
		// success; only other errors fail.
		bool Drain(AVCodecContext* codec, AVFormatContext* format, AVStream* stream, AVPacket* packet)
		{
			for (;;)
			{
				const int r = avcodec_receive_packet(codec, packet);
				if (r == AVERROR(EAGAIN) || r == AVERROR_EOF)
				{
					return true;
				}
				if (r < 0)
				{
					return false;
				}
				// Packet times are in the codec's 1/rate time base, and the muxer may have changed
				// the stream's time base while writing the header.
				av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
				packet->stream_index = stream->index;
				if (av_interleaved_write_frame(format, packet) < 0)
				{
					return false;
				}
			}
		}
	} // namespace

	std::string Encode(const EncodedSpec& spec)
	{
		// Silences FFmpeg's logging for the whole process, not only for this call.
		av_log_set_level(AV_LOG_QUIET);
		MemoryFile file;
		AVFormatContext* format = nullptr;
		if (avformat_alloc_output_context2(&format, nullptr, spec.muxer, nullptr) < 0)
		{
			return {};
		}
		// FFmpeg may replace this buffer while writing, which is why cleanup frees
		// format->pb->buffer rather than ioBuffer.
		auto* ioBuffer = static_cast<unsigned char*>(av_malloc(4096));
		// Write flag 1 with no read callback; Seek lets muxers that patch earlier bytes, such as
		// the M4A one, go back.
		format->pb = avio_alloc_context(ioBuffer, 4096, 1, &file, nullptr, &WritePacket, &Seek);
		const AVCodec* encoder = avcodec_find_encoder_by_name(spec.encoder);
		AVCodecContext* codec = encoder ? avcodec_alloc_context3(encoder) : nullptr;
		AVPacket* packet = av_packet_alloc();
		AVFrame* frame = av_frame_alloc();
		// False when the encoder name is unknown. Every later step checks ok, so the first failure
		// skips the rest and an empty string comes back.
		bool ok = codec != nullptr;
		AVStream* stream = nullptr;
		// Planar floats when the encoder takes them, else 16-bit samples, planar (ALAC) or interleaved (FLAC, MP2).
		const auto takes = [&](const AVSampleFormat wanted)
		{
			// The list ends at AV_SAMPLE_FMT_NONE; with no encoder or no list, takes is false for
			// every format.
			for (const AVSampleFormat* f = encoder ? encoder->sample_fmts : nullptr; f && *f != AV_SAMPLE_FMT_NONE; ++f)
			{
				if (*f == wanted)
				{
					return true;
				}
			}
			return false;
		};
		const AVSampleFormat sampleFormat = takes(AV_SAMPLE_FMT_FLTP)   ? AV_SAMPLE_FMT_FLTP
		                                    : takes(AV_SAMPLE_FMT_S16P) ? AV_SAMPLE_FMT_S16P
		                                                                : AV_SAMPLE_FMT_S16;
		// An encoder listing none of the three formats falls through to S16, and this check then
		// fails it.
		ok = ok && takes(sampleFormat);
		if (ok)
		{
			codec->sample_fmt = sampleFormat;
			codec->sample_rate = spec.rate;
			codec->bit_rate = spec.bitRate;
			// A time base of 1/rate makes a frame's pts its first sample index.
			codec->time_base = {1, spec.rate};
			// Six channels get the back-surround 5.1 layout explicitly; any other count takes
			// FFmpeg's default layout for that count.
			if (spec.channels == 6)
			{
				const AVChannelLayout surround = AV_CHANNEL_LAYOUT_5POINT1_BACK;
				av_channel_layout_copy(&codec->ch_layout, &surround);
			}
			else
			{
				av_channel_layout_default(&codec->ch_layout, spec.channels);
			}
			// Containers that keep codec headers outside the packets need the encoder to emit them
			// as extradata.
			if (format->oformat->flags & AVFMT_GLOBALHEADER)
			{
				codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
			}
			stream = avformat_new_stream(format, nullptr);
			AVDictionary* codecOptions = nullptr;
			for (const auto& [key, value] : spec.codecOptions)
			{
				av_dict_set(&codecOptions, key.c_str(), value.c_str(), 0);
			}
			// avcodec_open2 removes each option it used from the dictionary, which the count check
			// below relies on.
			ok = avcodec_open2(codec, encoder, &codecOptions) >= 0 && stream &&
			     avcodec_parameters_from_context(stream->codecpar, codec) >= 0;
			// An option the encoder does not know is left in the dictionary: a fixture that is not what it says.
			ok = ok && av_dict_count(codecOptions) == 0;
			av_dict_free(&codecOptions);
		}
		AVDictionary* options = nullptr;
		for (const auto& [key, value] : spec.options)
		{
			av_dict_set(&options, key.c_str(), value.c_str(), 0);
		}
		// avformat_write_header likewise consumes the muxer options it knows, so any left over
		// fails the fixture.
		if (ok)
		{
			// Only a request: the muxer may choose another time base, and Drain rescales to
			// whatever it picked.
			stream->time_base = {1, spec.rate};
			ok = avformat_write_header(format, &options) >= 0 && av_dict_count(options) == 0;
		}
		av_dict_free(&options);
		// Example: 0.5 s at 48000 Hz is 24000 samples.
		const int64_t total = std::llround(spec.seconds * spec.rate);
		// A frame_size of 0 means the encoder takes any size, so 1024 is used. With 1024 and 24000
		// samples the loop sends 23 full frames and a last one of 448.
		const int frameSize = (ok && codec->frame_size > 0) ? codec->frame_size : 1024;
		for (int64_t first = 0; ok && first < total; first += frameSize)
		{
			// Unref drops the previous frame's buffers, which the encoder may still hold, so each
			// iteration writes into fresh buffers.
			av_frame_unref(frame);
			frame->nb_samples = static_cast<int>(std::min<int64_t>(frameSize, total - first));
			frame->format = sampleFormat;
			frame->sample_rate = spec.rate;
			av_channel_layout_copy(&frame->ch_layout, &codec->ch_layout);
			ok = av_frame_get_buffer(frame, 0) >= 0;
			for (int c = 0; ok && c < spec.channels; ++c)
			{
				for (int i = 0; i < frame->nb_samples; ++i)
				{
					const float v = spec.signal(c, static_cast<double>(first + i) / spec.rate);
					// The 16-bit value is clamped, then scaled: 0.5 gives lround(16383.5) = 16384.
					// The float path takes v unclamped.
					const auto s16 = static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
					if (sampleFormat == AV_SAMPLE_FMT_FLTP)
					{
						reinterpret_cast<float*>(frame->extended_data[c])[i] = v;
					}
					else if (sampleFormat == AV_SAMPLE_FMT_S16P)
					{
						reinterpret_cast<int16_t*>(frame->extended_data[c])[i] = s16;
					}
					else
					{
						// Interleaved: every channel shares data[0], with sample i of channel c at
						// i * channels + c.
						reinterpret_cast<int16_t*>(frame->data[0])[i * spec.channels + c] = s16;
					}
				}
			}
			frame->pts = first;
			ok = ok && avcodec_send_frame(codec, frame) >= 0 && Drain(codec, format, stream, packet);
		}
		// A null frame starts the flush. Drain then runs until EOF, and the trailer writes the
		// final index, for M4A by seeking back.
		ok = ok && avcodec_send_frame(codec, nullptr) >= 0 && Drain(codec, format, stream, packet) &&
		     av_write_trailer(format) >= 0;
		// Cleanup runs whether or not ok held.
		if (format->pb)
		{
			avio_flush(format->pb);
			av_free(format->pb->buffer);
			avio_context_free(&format->pb);
		}
		av_frame_free(&frame);
		av_packet_free(&packet);
		avcodec_free_context(&codec);
		avformat_free_context(format);
		return ok ? file.bytes : std::string{};
	}

	// Any channel count, straight from libvorbis.
	std::string EncodeVorbis(const int channels, const int frames, const long rate,
	                         const std::function<float(int, double)>& signal)
	{
		vorbis_info info;
		vorbis_info_init(&info);
		// Quality 0.4 VBR. A channel count or rate that libvorbis rejects returns an empty string
		// before anything else is set up.
		if (vorbis_encode_init_vbr(&info, channels, rate, 0.4f) != 0)
		{
			vorbis_info_clear(&info);
			return {};
		}
		vorbis_comment comment;
		vorbis_comment_init(&comment);
		vorbis_dsp_state dsp;
		vorbis_block block;
		vorbis_analysis_init(&dsp, &info);
		vorbis_block_init(&dsp, &block);
		ogg_stream_state stream;
		// A fixed serial number for the single logical stream.
		ogg_stream_init(&stream, 7);
		ogg_packet h[3];
		// The three header packets are flushed onto pages of their own before any audio, as Ogg
		// Vorbis requires.
		vorbis_analysis_headerout(&dsp, &comment, &h[0], &h[1], &h[2]);
		for (auto& p : h)
		{
			ogg_stream_packetin(&stream, &p);
		}
		std::string out;
		ogg_page page;
		const auto put = [&]
		{
			out.append(reinterpret_cast<char*>(page.header), page.header_len)
			    .append(reinterpret_cast<char*>(page.body), page.body_len);
		};
		while (ogg_stream_flush(&stream, &page))
		{
			put();
		}
		// All frames go into one analysis buffer, with one array per channel.
		float** buffer = vorbis_analysis_buffer(&dsp, frames);
		for (int c = 0; c < channels; ++c)
		{
			for (int i = 0; i < frames; ++i)
			{
				buffer[c][i] = signal(c, static_cast<double>(i) / rate);
			}
		}
		vorbis_analysis_wrote(&dsp, frames);
		// Writing 0 marks the end of input, so blockout releases the final blocks and the last
		// packet ends the stream.
		vorbis_analysis_wrote(&dsp, 0);
		while (vorbis_analysis_blockout(&dsp, &block) == 1)
		{
			vorbis_analysis(&block, nullptr);
			vorbis_bitrate_addblock(&block);
			ogg_packet packet;
			while (vorbis_bitrate_flushpacket(&dsp, &packet))
			{
				ogg_stream_packetin(&stream, &packet);
				// pageout emits only full pages; the flush after the loop writes what remains.
				while (ogg_stream_pageout(&stream, &page))
				{
					put();
				}
			}
		}
		while (ogg_stream_flush(&stream, &page))
		{
			put();
		}
		ogg_stream_clear(&stream);
		vorbis_block_clear(&block);
		vorbis_dsp_clear(&dsp);
		vorbis_comment_clear(&comment);
		vorbis_info_clear(&info);
		return out;
	}

	// Ignores the channel, so every channel gets the same wave. At 300 Hz and t = 1/1200 s it
	// gives 0.5 * sin(pi / 2) = 0.5.
	std::function<float(int, double)> Sine(const double hz)
	{
		return [hz](int, const double t) { return static_cast<float>(0.5 * std::sin(2.0 * M_PI * hz * t)); };
	}

	// stride lets it read one channel of interleaved samples. A 300 Hz tone at 48000 Hz crosses
	// every 160 frames, so 10 crossings span 1440 frames and give 9 * 48000 / 1440 = 300.
	double Pitch(const float* samples, const std::size_t count, const std::size_t stride, const double rate)
	{
		// A crossing counts only after the wave went below -0.1 and then above 0.1: codec noise around zero and the
		// silent codec delay add none.
		std::size_t first = 0, last = 0, crossings = 0;
		bool low = false;
		for (std::size_t i = 0; i < count; ++i)
		{
			const float v = samples[i * stride];
			if (v < -0.1f)
			{
				low = true;
			}
			else if (low && v > 0.1f)
			{
				low = false;
				// first is set only at the first counted crossing.
				first = crossings ? first : i;
				last = i;
				++crossings;
			}
		}
		// Fewer than two crossings give no full period, so 0 is returned.
		return (crossings < 2) ? 0.0 : static_cast<double>(crossings - 1) * rate / static_cast<double>(last - first);
	}
} // namespace orb::test
