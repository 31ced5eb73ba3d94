/*
 * Declares the four codec classes. Each reports its AudioFormat and extensions, tests a file's
 * header and decodes from an engine reader. WAVE and Ogg Vorbis also carry an encoder with its own
 * setting: a sample format for WAVE, a quality for Ogg Vorbis.
 */
#pragma once
// The audio codecs the registry holds, in the order it tries them.
#include "audio/IAudioFormat.hpp"

namespace orb
{
	// A forward declaration is enough, since the encoders only take a reference.
	class IWriter;

	class AudioFormat_WAVE final : public IAudioFormat
	{
	public:
		[[nodiscard]] AudioFormat audioFormat() const override { return AudioFormat::WAVE; }
		[[nodiscard]] const Array<String>& possibleExtensions() const override;
		// Gets the first HeaderSize bytes plus the reader, so a codec can peek further; Ogg Vorbis
		// does this to reject Opus streams.
		[[nodiscard]] bool isHeader(const uint8 (&bytes)[HeaderSize], IReader& reader) const override;
		[[nodiscard]] Wave decode(IReader& reader) const override;
		bool encode(IWriter& writer, const Wave& wave, WAVEFormat format) const;
	};

	// MP3 and AAC are recognised here and decoded by the codec component.
	class AudioFormat_MP3 final : public IAudioFormat
	{
	public:
		[[nodiscard]] AudioFormat audioFormat() const override { return AudioFormat::MP3; }
		[[nodiscard]] const Array<String>& possibleExtensions() const override;
		[[nodiscard]] bool isHeader(const uint8 (&bytes)[HeaderSize], IReader& reader) const override;
		[[nodiscard]] Wave decode(IReader& reader) const override;
	};

	class AudioFormat_AAC final : public IAudioFormat
	{
	public:
		[[nodiscard]] AudioFormat audioFormat() const override { return AudioFormat::AAC; }
		[[nodiscard]] const Array<String>& possibleExtensions() const override;
		[[nodiscard]] bool isHeader(const uint8 (&bytes)[HeaderSize], IReader& reader) const override;
		[[nodiscard]] Wave decode(IReader& reader) const override;
	};

	class AudioFormat_OggVorbis final : public IAudioFormat
	{
	public:
		[[nodiscard]] AudioFormat audioFormat() const override { return AudioFormat::OggVorbis; }
		[[nodiscard]] const Array<String>& possibleExtensions() const override;
		[[nodiscard]] bool isHeader(const uint8 (&bytes)[HeaderSize], IReader& reader) const override;
		[[nodiscard]] Wave decode(IReader& reader) const override;
		// Quality 0 maps to the encoder's base quality of -0.1, and any other value to quality ×
		// 0.01, so 50 gives 0.5. Returns false on an empty wave, a closed writer or a setting the
		// encoder rejects.
		bool encode(IWriter& writer, const Wave& wave, int32 quality) const;
	};
} // namespace orb
