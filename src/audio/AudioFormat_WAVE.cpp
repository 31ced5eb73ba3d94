// RIFF WAVE: 8-, 16- and 24-bit integer and 32-bit float data, mono or stereo, read into stereo floats; stereo
// 8-bit, 16-bit or float written. Every count taken from the file is checked against the bytes the stream holds.
#include <algorithm>
#include <cmath>
#include <cstring>
#include "audio/AudioFormatCodecs.hpp"
#include "foundation/IReader.hpp"
#include "foundation/IWriter.hpp"

namespace orb
{
	namespace
	{
		// Frames handled per pass by decode and WriteChunked; it bounds the scratch buffer, e.g.
		// 24-bit stereo needs 16384 × 6 = 98304 bytes.
		constexpr uint64 ChunkFrames = 16384;

		// Four id bytes with no terminator, then the little-endian body size, which does not count
		// the pad byte.
		struct ChunkHeader
		{
			char id[4];
			uint32 size;
		};

		// Little-endian; the top byte is widened to uint32 first, so shifting it by 24 stays
		// unsigned.
		[[nodiscard]] uint32 U32(const uint8* p) noexcept
		{
			return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32>(p[3]) << 24);
		}

		[[nodiscard]] uint16 U16(const uint8* p) noexcept { return static_cast<uint16>(p[0] | (p[1] << 8)); }

		bool ReadChunkHeader(IReader& reader, ChunkHeader& header)
		{
			uint8 bytes[8];
			if (reader.read(bytes, 8) != 8)
			{
				return false;
			}
			std::memcpy(header.id, bytes, 4);
			header.size = U32(bytes + 4);
			return true;
		}

		// Only the four id bytes are compared; the literal's fifth element is its terminator.
		[[nodiscard]] bool Is(const ChunkHeader& header, const char (&id)[5]) noexcept
		{
			return std::memcmp(header.id, id, 4) == 0;
		}

		// Past the body and its pad byte; false when that lies beyond the stream.
		bool SkipBody(IReader& reader, const uint64 size)
		{
			const int64 next = reader.getPos() + static_cast<int64>(size) + static_cast<int64>(size & 1);
			return reader.setPos(next);
		}

		// Reads chunk headers until the one with the id, skipping every other chunk.
		bool FindChunk(IReader& reader, const char (&id)[5], ChunkHeader& header)
		{
			// The search starts wherever the reader stands, so "fmt " must come before "data": a
			// data chunk ahead of fmt is skipped while seeking fmt and is then never found.
			while (ReadChunkHeader(reader, header))
			{
				if (Is(header, id))
				{
					return true;
				}
				if (!SkipBody(reader, header.size))
				{
					return false;
				}
			}
			return false;
		}

		// Only what decode uses, from fmt body offsets 0, 2, 4 and 14; tag 3 is the WAVE
		// IEEE-float code.
		struct Format
		{
			uint16 tag = 0;
			uint16 channels = 0;
			uint32 samplingRate = 0;
			uint16 bitsPerSample = 0;
		};

		// Unsigned 8-bit: 0 → -1.0, 255 → 1.0, 128 → 128 / 127.5 - 1 ≈ 0.0039, so no byte gives
		// exactly 0.
		[[nodiscard]] float Sample8(const uint8* p) noexcept { return static_cast<float>(*p) / 127.5f - 1.0f; }

		[[nodiscard]] float Sample16(const uint8* p) noexcept
		{
			// Read as signed: 0x8000 → -1.0, 0x7FFF → 32767 / 32768 ≈ 0.99997.
			return static_cast<float>(static_cast<int16>(U16(p))) / 32768.0f;
		}

		// Cut to 16 bits toward zero, as the 16-bit samples are.
		[[nodiscard]] float Sample24(const uint8* p) noexcept
		{
			// The bytes fill the top 24 bits and the arithmetic shift sign-extends them; (v * 256)
			// / 65536 then truncates toward zero, e.g. v = -300 → -76800 / 65536 → -1, and
			// 0x7FFFFF → 32767.
			const int32 v = static_cast<int32>((p[0] << 8) | (p[1] << 16) | (static_cast<uint32>(p[2]) << 24)) >> 8;
			return static_cast<float>((v * 256) / 65536) / 32768.0f;
		}

		[[nodiscard]] float SampleF32(const uint8* p) noexcept
		{
			float f;
			std::memcpy(&f, p, 4);
			return f;
		}

		using SampleReader = float (*)(const uint8*);

		// Converts `frames` frames from the bytes into the wave at `first`.
		void Convert(const uint8* bytes, const uint64 frames, const Format& format, const SampleReader sample,
		             WaveSample* out)
		{
			// Bytes per sample; frame i starts at i × width × channels, and a mono frame gives its
			// one sample to both sides.
			const uint32 width = format.bitsPerSample / 8;
			for (uint64 i = 0; i < frames; ++i)
			{
				const uint8* p = bytes + i * width * format.channels;
				const float left = sample(p);
				out[i] = {left, (format.channels == 2) ? sample(p + width) : left};
			}
		}

		// 8-, 16- and 24-bit are accepted whatever the tag, 32-bit only as float (tag 3); any
		// other width gets null, and decode returns an empty Wave.
		[[nodiscard]] SampleReader ReaderFor(const Format& format) noexcept
		{
			switch (format.bitsPerSample)
			{
			case 8:
				return &Sample8;
			case 16:
				return &Sample16;
			case 24:
				return &Sample24;
			case 32:
				return (format.tag == 3) ? &SampleF32 : nullptr;
			default:
				return nullptr;
			}
		}

		// Value is the converter's return type (uint8 or int16 here); each frame becomes two
		// interleaved Values, so a full pass of 16-bit writes 16384 × 4 bytes.
		template <class Convert> void WriteChunked(IWriter& writer, const Wave& wave, Convert convert)
		{
			using Value = decltype(convert(0.0f));
			Array<Value> buffer(std::min<uint64>(wave.size(), ChunkFrames) * 2);
			for (uint64 first = 0; first < wave.size(); first += ChunkFrames)
			{
				const uint64 frames = std::min(ChunkFrames, wave.size() - first);
				for (uint64 i = 0; i < frames; ++i)
				{
					buffer[2 * i] = convert(wave[first + i].left);
					buffer[2 * i + 1] = convert(wave[first + i].right);
				}
				writer.write(buffer.data(), static_cast<int64>(frames * 2 * sizeof(Value)));
			}
		}

		// Out-of-range samples saturate and NaN gives the zero level: a wrapped value would be a full-scale click.
		[[nodiscard]] float Saturated(const float s) noexcept { return std::isnan(s) ? 0.0f : std::clamp(s, -1.0f, 1.0f); }

		void PutU32(uint8* p, const uint32 v) noexcept
		{
			for (int i = 0; i < 4; ++i)
			{
				p[i] = static_cast<uint8>(v >> (8 * i));
			}
		}

		void PutU16(uint8* p, const uint16 v) noexcept
		{
			p[0] = static_cast<uint8>(v);
			p[1] = static_cast<uint8>(v >> 8);
		}
	} // namespace

	const Array<String>& AudioFormat_WAVE::possibleExtensions() const
	{
		static const Array<String> extensions{U"wav"};
		return extensions;
	}

	bool AudioFormat_WAVE::isHeader(const uint8 (&bytes)[HeaderSize], IReader&) const
	{
		// Only the RIFF tag is checked; decode checks the WAVE form type and returns an empty Wave
		// on any other.
		return std::memcmp(bytes, "RIFF", 4) == 0;
	}

	Wave AudioFormat_WAVE::decode(IReader& reader) const
	{
		uint8 riff[12];
		if (reader.read(riff, 12) != 12 || std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0)
		{
			return Wave{};
		}
		ChunkHeader header;
		if (!FindChunk(reader, "fmt ", header))
		{
			return Wave{};
		}
		uint8 fmt[16];
		// Only the first 16 fmt bytes are used; a longer body (e.g. 18 or 40 bytes) has the rest
		// skipped, so the next header read lands on a chunk boundary.
		if (header.size < 16 || reader.read(fmt, 16) != 16)
		{
			return Wave{};
		}
		if (header.size > 16 && !SkipBody(reader, header.size - 16))
		{
			return Wave{};
		}
		const Format format{U16(fmt), U16(fmt + 2), U32(fmt + 4), U16(fmt + 14)};
		if (!FindChunk(reader, "data", header))
		{
			return Wave{};
		}
		// E.g. 24-bit stereo: 3 × 2 = 6 bytes; zero channels or fewer than 8 bits give 0, and more
		// than 2 channels are rejected as well.
		const uint64 frameSize = static_cast<uint64>(format.bitsPerSample / 8) * format.channels;
		const SampleReader sample = ReaderFor(format);
		if (frameSize == 0 || !sample || format.channels > 2)
		{
			return Wave{};
		}
		// A truncated file, or a stated size beyond it, yields the frames the stream holds.
		const int64 left = std::max<int64>(reader.size() - reader.getPos(), 0);
		// Example: stated size 1000, 600 bytes left, 16-bit stereo → min(1000, 600) / 4 = 150
		// frames; a trailing partial frame is dropped.
		const uint64 frames = std::min<uint64>(header.size, static_cast<uint64>(left)) / frameSize;

		Wave wave(frames, format.samplingRate);
		Array<uint8> bytes(std::min(frames, ChunkFrames) * frameSize);
		for (uint64 first = 0; first < frames; first += ChunkFrames)
		{
			const uint64 count = std::min(ChunkFrames, frames - first);
			const int64 want = static_cast<int64>(count * frameSize);
			// A short read in any pass discards everything converted so far.
			if (reader.read(bytes.data(), want) != want)
			{
				return Wave{};
			}
			Convert(bytes.data(), count, format, sample, wave.data() + first);
		}
		return wave;
	}

	bool AudioFormat_WAVE::encode(IWriter& writer, const Wave& wave, const WAVEFormat format) const
	{
		const bool known = (format == WAVEFormat::Stereo8U) || (format == WAVEFormat::Stereo16S) ||
		                   (format == WAVEFormat::StereoF32);
		if (wave.isEmpty() || !writer.isOpen() || !known)
		{
			return false;
		}
		struct Layout
		{
			uint16 tag;
			uint32 bytesPerSample;
		};
		const Layout layout = (format == WAVEFormat::Stereo8U)    ? Layout{1, 1}
		                      : (format == WAVEFormat::Stereo16S) ? Layout{1, 2}
		                                                          : Layout{3, 4};
		const uint64 dataSize = static_cast<uint64>(layout.bytesPerSample) * wave.size() * 2;
		if (dataSize > 0xFFFFFFFFull - 36)
		{
			return false; // the RIFF size field cannot hold it
		}
		uint8 head[44];
		std::memcpy(head, "RIFF", 4);
		// The RIFF size counts all after its own 8 bytes: 36 header bytes plus the data.
		PutU32(head + 4, static_cast<uint32>(dataSize + 36));
		std::memcpy(head + 8, "WAVEfmt ", 8);
		PutU32(head + 16, 16);
		PutU16(head + 20, layout.tag);
		PutU16(head + 22, 2);
		PutU32(head + 24, wave.samplingRate());
		// For two channels, e.g. 16-bit at 44100 Hz: byte rate 2 × 44100 × 2 = 176400, block align
		// 4.
		PutU32(head + 28, layout.bytesPerSample * wave.samplingRate() * 2);
		PutU16(head + 32, static_cast<uint16>(layout.bytesPerSample * 2));
		PutU16(head + 34, static_cast<uint16>(layout.bytesPerSample * 8));
		std::memcpy(head + 36, "data", 4);
		PutU32(head + 40, static_cast<uint32>(dataSize));
		writer.write(head, 12);
		writer.write(head + 12, 8);
		writer.write(head + 20, 16);
		writer.write(head + 36, 8);

		switch (format)
		{
		case WAVEFormat::Stereo8U:
			WriteChunked(writer, wave,
			             [](const float s) { return static_cast<uint8>((Saturated(s) + 1.0f) * 127.999f); });
			break;
		case WAVEFormat::Stereo16S:
			// Truncates toward zero: 1 → 32767, -1 → -32767, 0.5 → 16383.
			WriteChunked(writer, wave, [](const float s) { return static_cast<int16>(Saturated(s) * 32767.0f); });
			break;
		default:
			// Float data is the Wave's own bytes, dataSize of them from its data, with no
			// Saturated step.
			writer.write(wave.data(), static_cast<int64>(dataSize));
			break;
		}
		return true;
	}
} // namespace orb
