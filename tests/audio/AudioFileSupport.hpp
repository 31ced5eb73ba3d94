/*
 * Each test gets a fresh EngineContext whose codec and audio-format components are set up in SetUp
 * and dropped in TearDown. Decoding and format detection read a byte string through a ReaderView.
 * The free helpers nest: little-endian fields go into chunks, and chunks go under a RIFF WAVE
 * header.
 */
#pragma once
// An engine context with the audio codecs initialised, and audio files made as bytes in the test.
#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include "audio/IOrbakAudioFormat.hpp"
#include "audio/IOrbakCodec.hpp"
#include "foundation/MemoryWriter.hpp"
#include "foundation/ReaderView.hpp"
#include "runtime/EngineContext.hpp"

namespace orb::test
{
	class AudioFilesEngine : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			context = std::make_unique<EngineContext>();
			detail::Engine<IOrbakCodec>()->init();
			formats = detail::Engine<IOrbakAudioFormat>();
			formats->init();
		}
		void TearDown() override { context.reset(); }

		[[nodiscard]] Wave decode(const std::string& bytes, const AudioFormat format = AudioFormat::Unspecified) const
		{
			ReaderView reader{bytes.data(), static_cast<int64>(bytes.size())};
			return formats->decode(reader, format);
		}

		[[nodiscard]] AudioFormat formatOf(const std::string& bytes, const String& hint = String{}) const
		{
			ReaderView reader{bytes.data(), static_cast<int64>(bytes.size())};
			return formats->getFormat(reader, hint);
		}

		std::unique_ptr<EngineContext> context;
		IOrbakAudioFormat* formats = nullptr;
	};

	inline std::string Le(const uint64 value, const int bytes)
	{
		std::string out;
		for (int i = 0; i < bytes; ++i)
		{
			// Least significant byte first: Le(0x0102, 2) gives the bytes 0x02, 0x01.
			out += static_cast<char>((value >> (8 * i)) & 0xFF);
		}
		return out;
	}

	// A RIFF chunk; an odd body gets its pad byte. `statedSize` overrides the size field.
	inline std::string Chunk(const std::string& id, const std::string& body, const int64 statedSize = -1)
	{
		const uint64 size = (statedSize < 0) ? body.size() : static_cast<uint64>(statedSize);
		// The size field counts the body without its pad byte. A stated size lets a test write a
		// length that the bytes do not back.
		return id + Le(size, 4) + body + ((body.size() % 2) ? std::string(1, '\0') : std::string{});
	}

	inline std::string Fmt(const uint16 tag, const uint16 channels, const uint32 rate, const uint16 bits,
	                       const std::string& extra = {})
	{
		// 16-bit stereo at 44100 Hz gives a block of 4 bytes and a byte rate of 176400.
		const uint32 block = bits / 8 * channels;
		return Chunk("fmt ", Le(tag, 2) + Le(channels, 2) + Le(rate, 4) + Le(rate * block, 4) + Le(block, 2) +
		                         Le(bits, 2) + extra);
	}

	// The RIFF size counts the "WAVE" tag plus the chunks after it.
	inline std::string Riff(const std::string& chunks) { return "RIFF" + Le(chunks.size() + 4, 4) + "WAVE" + chunks; }

	inline std::string Written(const std::function<bool(IWriter&)>& encode, bool* ok = nullptr)
	{
		MemoryWriter writer;
		const bool result = encode(writer);
		if (ok)
		{
			*ok = result;
		}
		const ByteArray bytes = writer.takeBytes();
		// The bytes are copied into a string so that encoder output compares directly with the
		// files built above.
		return std::string(reinterpret_cast<const char*>(bytes.data()), static_cast<size_t>(bytes.size()));
	}
} // namespace orb::test
