#pragma once
#include "audio/AudioFormat.hpp"
#include "audio/Wave.hpp"
#include "foundation/String.hpp"

namespace orb
{
	class IReader;
	class IWriter;

	// Engine component: the audio codecs, format detection and the WAVE and Ogg Vorbis encoders.
	class IOrbakAudioFormat
	{
	public:
		static IOrbakAudioFormat* Create();

		virtual ~IOrbakAudioFormat() = default;
		virtual void init() = 0;

		[[nodiscard]] virtual AudioFormat getFormat(IReader& reader, const String& pathHint) const = 0;
		[[nodiscard]] virtual AudioFormat getFormatFromFilePath(const String& path) const = 0;
		// A path beginning with "/" names an embedded resource.
		[[nodiscard]] virtual Wave load(const String& path) const = 0;
		[[nodiscard]] virtual Wave decode(IReader& reader, AudioFormat format) const = 0;
		virtual bool encodeWAVE(IWriter& writer, const Wave& wave, WAVEFormat format) const = 0;
		// Quality 0 is the encoder's lowest (-0.1); any other q is q / 100.
		virtual bool encodeOggVorbis(IWriter& writer, const Wave& wave, int32 quality) const = 0;
	};
} // namespace orb
