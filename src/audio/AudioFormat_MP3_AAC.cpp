// MP3 and AAC (M4A) are only recognised here; the codec component decodes them.
#include <cstring>
#include "audio/AudioFormatCodecs.hpp"
#include "audio/IOrbakCodec.hpp"
#include "runtime/EngineContext.hpp"

namespace orb
{
	namespace
	{
		Wave DecodeWithCodec(IReader& reader)
		{
			IOrbakCodec* codec = detail::Engine<IOrbakCodec>();
			return codec ? codec->decode(reader) : Wave{};
		}
	} // namespace

	const Array<String>& AudioFormat_MP3::possibleExtensions() const
	{
		static const Array<String> extensions{U"mp3"};
		return extensions;
	}

	// Frame headers other than FF FB (FF FA, FF F3...) are found by the extension only.
	bool AudioFormat_MP3::isHeader(const uint8 (&bytes)[HeaderSize], IReader&) const
	{
		return (std::memcmp(bytes, "ID3", 3) == 0) || (bytes[0] == 0xFF && bytes[1] == 0xFB);
	}

	Wave AudioFormat_MP3::decode(IReader& reader) const { return DecodeWithCodec(reader); }

	const Array<String>& AudioFormat_AAC::possibleExtensions() const
	{
		static const Array<String> extensions{U"m4a"};
		return extensions;
	}

	bool AudioFormat_AAC::isHeader(const uint8 (&bytes)[HeaderSize], IReader&) const
	{
		const uint8* brand = bytes + 4;
		return (std::memcmp(brand, "ftypM4A ", 8) == 0) || (std::memcmp(brand, "ftypmp42", 8) == 0) ||
		       (std::memcmp(brand, "ftypisom", 8) == 0);
	}

	Wave AudioFormat_AAC::decode(IReader& reader) const { return DecodeWithCodec(reader); }
} // namespace orb
