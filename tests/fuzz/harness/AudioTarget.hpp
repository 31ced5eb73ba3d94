#pragma once
// The engine's own audio decoders: one codec, recognising its header as the registry does, then decoding.
#include "FuzzSupport.hpp"
#include "audio/AudioFormatCodecs.hpp"
#include "foundation/ReaderView.hpp"

namespace orb::fuzz
{
	// Long enough for many pages or chunks; a compressed stream this size decodes to minutes of sound at most.
	inline constexpr size_t MaxAudioInput = size_t{1} << 18;

	// framesPerByte, when not 0, bounds the frames a decode may give for the input's size.
	template <class Codec> int DecodeAudio(const uint8_t* data, const size_t size, const uint64 framesPerByte = 0)
	{
		if (size > MaxAudioInput)
		{
			return 0;
		}
		const Codec codec;
		ReaderView reader{data, int64(size)};
		if (size >= IAudioFormat::HeaderSize)
		{
			uint8 header[IAudioFormat::HeaderSize];
			std::copy_n(data, sizeof(header), header);
			(void)codec.isHeader(header, reader);
			reader.setPos(0);
		}
		const Wave wave = codec.decode(reader);
		if ((framesPerByte != 0) && (wave.size() > framesPerByte * size))
		{
			fuzz::Violated("more frames than the input holds");
		}
		return 0;
	}
} // namespace orb::fuzz
