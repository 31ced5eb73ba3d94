// Decode of 60 s of 44.1 kHz stereo from memory through the engine's WAVE, Ogg Vorbis, MP3 and M4A (Media
// Foundation layer over FFmpeg) paths, beside libvorbisfile and libavformat/libavcodec called directly on the same
// bytes.
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>
#include <vorbis/vorbisfile.h>
// The extern "C" block gives the FFmpeg C headers C linkage, so the direct libavformat, libavcodec
// and libswresample calls below link against the C libraries.
extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
}
#include "audio/AudioFormatCodecs.hpp"
#include "audio/CCodec.hpp"
#include "audio/EncodedFixtures.hpp"
#include "foundation/MemoryWriter.hpp"
#include "foundation/ReaderView.hpp"

using namespace orb;

namespace
{
	// With Seconds, this fixes the source wave at 44100 × 60 = 2,646,000 stereo frames, the signal
	// behind every encoded file.
	constexpr uint32 Rate = 44100;
	constexpr double Seconds = 60.0;

	// Built on the first call and shared by every encoder below, so all four files carry the same
	// two tones; their amplitudes 0.3 and 0.2 sum to at most 0.5.
	const Wave& Music()
	{
		static const Wave wave{Duration{Seconds},
		                       [](const double t) { return 0.3 * std::sin(2 * M_PI * 440 * t) + 0.2 * std::sin(2 * M_PI * 660.5 * t); },
		                       Rate};
		return wave;
	}

	// Runs encode against an in-memory writer and copies the resulting bytes into a std::string,
	// the form every file getter hands out.
	template <class Encode> std::string Bytes(Encode encode)
	{
		MemoryWriter writer;
		encode(writer);
		const ByteArray bytes = writer.takeBytes();
		return std::string(reinterpret_cast<const char*>(bytes.data()), static_cast<size_t>(bytes.size()));
	}

	// Like the other file getters, it encodes once on the first call and keeps the result in a
	// function-local static; each benchmark calls its getter before the timed loop, so encoding is
	// never timed.
	const std::string& WaveFile()
	{
		static const std::string file =
		    Bytes([](IWriter& w) { AudioFormat_WAVE{}.encode(w, Music(), WAVEFormat::Stereo16S); });
		return file;
	}

	const std::string& OggFile()
	{
		static const std::string file = Bytes([](IWriter& w) { AudioFormat_OggVorbis{}.encode(w, Music(), 50); });
		return file;
	}

	// Encodes through test::Encode with the given muxer and encoder at Rate, two channels and
	// Seconds long; the sample callback ignores its channel index and returns the left sample at
	// frame t × Rate, so both channels hold the left signal.
	std::string Compressed(const char* muxer, const char* encoder)
	{
		return test::Encode({muxer, encoder, static_cast<int>(Rate), 2, Seconds,
		                     [](int, const double t) { return Music()[static_cast<uint64>(t * Rate)].left; }, {}});
	}

	const std::string& Mp3File()
	{
		static const std::string file = Compressed("mp3", "libmp3lame");
		return file;
	}

	const std::string& M4aFile()
	{
		static const std::string file = Compressed("ipod", "aac");
		return file;
	}

	CCodec& Codec()
	{
		// Created and initialised once, on first use, and never deleted, so the MP3 and M4A runs
		// share one codec.
		static CCodec* codec = [] {
			auto* c = new CCodec();
			c->init();
			return c;
		}();
		return *codec;
	}

	// frames is the count left by the last iteration; bytes processed is iterations × encoded file
	// size, so the reported throughput is measured on the encoded input bytes.
	void Report(benchmark::State& state, const std::string& file, const uint64 frames)
	{
		state.counters["frames"] = static_cast<double>(frames);
		state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(file.size()));
	}

	// One of the engine's decoders on one of the files.
	void EngineDecode(benchmark::State& state, const std::string& (*file)(), Wave (*decode)(IReader&))
	{
		const std::string& bytes = file();
		decode(*std::make_unique<ReaderView>()); // any set-up the decoder does once
		uint64 frames = 0;
		for (auto _ : state)
		{
			// A fresh view each iteration, so every decode starts at offset 0 of the shared bytes.
			ReaderView reader{bytes.data(), static_cast<int64>(bytes.size())};
			frames = decode(reader).size();
		}
		Report(state, bytes, frames);
	}

	Wave DecodeWave(IReader& reader) { return AudioFormat_WAVE{}.decode(reader); }
	Wave DecodeOgg(IReader& reader) { return AudioFormat_OggVorbis{}.decode(reader); }
	Wave DecodeCompressed(IReader& reader) { return Codec().decode(reader); }

	// The plain reader the direct calls get: a position in the bytes.
	struct Memory
	{
		// Not owned and must outlive the Memory; pos stays within [0, bytes->size()] because read
		// and seek both clamp it.
		const std::string* bytes;
		size_t pos = 0;

		size_t read(void* dst, const size_t n)
		{
			// Reads come up short at the end: with 10 bytes left and n = 4096, count is 10, and
			// once pos reaches the end count is 0.
			const size_t count = std::min(n, bytes->size() - pos);
			std::memcpy(dst, bytes->data() + pos, count);
			pos += count;
			return count;
		}

		int64_t seek(const int64_t offset, const int whence)
		{
			const auto size = static_cast<int64_t>(bytes->size());
			// Example with size 1000: seek(-10, SEEK_END) gives 990, seek(50, SEEK_END) clamps to
			// 1000, and seek(-5, SEEK_SET) clamps to 0.
			const int64_t base = (whence == SEEK_SET) ? 0 : (whence == SEEK_CUR) ? static_cast<int64_t>(pos) : size;
			pos = static_cast<size_t>(std::clamp<int64_t>(base + offset, 0, size));
			return static_cast<int64_t>(pos);
		}
	};

	// libvorbisfile over the same bytes, into the same float frames.
	void OggDirect(benchmark::State& state)
	{
		const std::string& file = OggFile();
		uint64 frames = 0;
		for (auto _ : state)
		{
			Memory memory{&file};
			// The callbacks go in vorbisfile's order: read, seek, close (null, since the bytes are
			// not owned), tell.
			const ov_callbacks callbacks{
			    [](void* dst, size_t size, size_t count, void* src) { return static_cast<Memory*>(src)->read(dst, size * count); },
			    [](void* src, ogg_int64_t offset, int whence) {
				    static_cast<Memory*>(src)->seek(offset, whence);
				    return 0;
			    },
			    nullptr, [](void* src) { return static_cast<long>(static_cast<Memory*>(src)->pos); }};
			OggVorbis_File vf;
			ov_open_callbacks(&memory, &vf, nullptr, 0, callbacks);
			std::vector<WaveSample> out;
			// ov_pcm_total with link -1 gives the frame count of the whole stream, so out is sized
			// up front.
			out.reserve(static_cast<size_t>(ov_pcm_total(&vf, -1)));
			char buffer[4096];
			int link = 0;
			// The ov_read arguments ask for little-endian (0), 16-bit (2), signed (1) samples; it
			// returns the bytes written, with 0 at the end and a negative value on error, and
			// either one ends the loop.
			for (long got; (got = ov_read(&vf, buffer, sizeof(buffer), 0, 2, 1, &link)) > 0;)
			{
				const auto* v = reinterpret_cast<const int16_t*>(buffer);
				// Each stereo frame is 4 bytes, so got = 4096 yields 1024 frames; dividing by
				// 32768 maps 16-bit values into [-1, 1).
				for (long i = 0; i < got / 4; ++i)
				{
					out.push_back({v[2 * i] / 32768.0f, v[2 * i + 1] / 32768.0f});
				}
			}
			ov_clear(&vf);
			frames = out.size();
		}
		Report(state, file, frames);
	}

	// libavformat and libavcodec over the same bytes with a plain memory AVIO, converted to float frames; the
	// frames grow as they come, or into room reserved from the duration libavformat gives.
	void LibavDirect(benchmark::State& state, const std::string& (*bytes)(), const bool reserve)
	{
		const std::string& file = bytes();
		uint64 frames = 0;
		for (auto _ : state)
		{
			Memory memory{&file};
			// The custom AVIO reads through a 65536-byte buffer from av_malloc, with write flag 0
			// and no write callback.
			auto* buffer = static_cast<unsigned char*>(av_malloc(65536));
			AVIOContext* io = avio_alloc_context(
			    buffer, 65536, 0, &memory,
			    [](void* src, uint8_t* dst, int size) {
				    const size_t n = static_cast<Memory*>(src)->read(dst, static_cast<size_t>(size));
				    // libavformat expects AVERROR_EOF, not 0, when the data runs out.
				    return n ? static_cast<int>(n) : AVERROR_EOF;
			    },
			    nullptr,
			    [](void* src, int64_t offset, int whence) {
				    auto& m = *static_cast<Memory*>(src);
				    // AVSEEK_SIZE asks only for the total size and leaves pos unchanged.
				    return (whence & AVSEEK_SIZE) ? static_cast<int64_t>(m.bytes->size()) : m.seek(offset, whence);
			    });
			AVFormatContext* format = avformat_alloc_context();
			// Setting pb before avformat_open_input makes libavformat read through the memory AVIO
			// rather than open a file, hence the null URL.
			format->pb = io;
			avformat_open_input(&format, nullptr, nullptr, nullptr);
			avformat_find_stream_info(format, nullptr);
			const AVCodec* decoder = nullptr;
			const int index = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
			AVCodecContext* codec = avcodec_alloc_context3(decoder);
			avcodec_parameters_to_context(codec, format->streams[index]->codecpar);
			avcodec_open2(codec, decoder, nullptr);
			SwrContext* swr = nullptr;
			AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
			// Converts from the decoder's channel layout and sample format to interleaved stereo
			// float at the same rate, so swr reformats without resampling.
			swr_alloc_set_opts2(&swr, &stereo, AV_SAMPLE_FMT_FLT, codec->sample_rate, &codec->ch_layout,
			                    codec->sample_fmt, codec->sample_rate, 0, nullptr);
			swr_init(swr);
			std::vector<WaveSample> out;
			if (reserve && format->duration > 0)
			{
				// duration is in AV_TIME_BASE units; e.g. 60.03 s truncates to 60, and one extra
				// second gives 61 × 44100 = 2,690,100 frames.
				out.reserve(static_cast<size_t>((format->duration / AV_TIME_BASE + 1) * codec->sample_rate));
			}
			AVPacket* packet = av_packet_alloc();
			AVFrame* frame = av_frame_alloc();
			const auto drain = [&] {
				while (avcodec_receive_frame(codec, frame) == 0)
				{
					const size_t first = out.size();
					// Grows by the frame's sample count so swr_convert can write interleaved
					// floats straight into the vector's storage; the next resize trims to the
					// count it produced, and a negative result keeps none.
					out.resize(first + static_cast<size_t>(frame->nb_samples));
					auto* dst = reinterpret_cast<uint8_t*>(out.data() + first);
					const int made = swr_convert(swr, &dst, frame->nb_samples,
					                             const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
					out.resize(first + static_cast<size_t>(std::max(made, 0)));
				}
			};
			while (av_read_frame(format, packet) >= 0)
			{
				if (packet->stream_index == index)
				{
					avcodec_send_packet(codec, packet);
					drain();
				}
				av_packet_unref(packet);
			}
			// A null packet flushes the decoder, and this last drain collects the frames it still
			// held.
			avcodec_send_packet(codec, nullptr);
			drain();
			frames = out.size();
			av_frame_free(&frame);
			av_packet_free(&packet);
			swr_free(&swr);
			avcodec_free_context(&codec);
			// With a caller-supplied AVIO, closing the input leaves the context alive, so it is
			// freed afterwards; the buffer is freed through io->buffer because libavformat may
			// have replaced the one passed in.
			avformat_close_input(&format);
			av_free(io->buffer);
			avio_context_free(&io);
		}
		Report(state, file, frames);
	}
} // namespace

BENCHMARK_CAPTURE(EngineDecode, WaveEngine, &WaveFile, &DecodeWave)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EngineDecode, OggEngine, &OggFile, &DecodeOgg)->Unit(benchmark::kMillisecond);
BENCHMARK(OggDirect)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EngineDecode, Mp3Engine, &Mp3File, &DecodeCompressed)->Unit(benchmark::kMillisecond);
// Growing lets out reallocate as frames arrive, while Reserved sizes it from the container
// duration, so the pair isolates the cost of vector growth.
BENCHMARK_CAPTURE(LibavDirect, Mp3Growing, &Mp3File, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LibavDirect, Mp3Reserved, &Mp3File, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EngineDecode, M4aEngine, &M4aFile, &DecodeCompressed)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LibavDirect, M4aGrowing, &M4aFile, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LibavDirect, M4aReserved, &M4aFile, true)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
