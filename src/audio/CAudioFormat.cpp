/*
 * Keeps the audio codecs in the order init adds them (WAVE, MP3, AAC, Ogg Vorbis) and picks one
 * for a stream. findFormat peeks at the leading bytes and takes the first codec whose isHeader
 * accepts them, falling back to the path's extension, while findCodec matches a format tag.
 * Loading detects and decodes on the same reader, and the encoders downcast the registered codec.
 * Before init every lookup finds nothing, so loads yield an empty Wave.
 */
#include "CAudioFormat.hpp"
#include "audio/AudioFormatCodecs.hpp"
#include "foundation/BinaryReader.hpp"
#include "foundation/FileSystem.hpp"
#include "runtime/Logger.hpp"

namespace orb
{
	IOrbakAudioFormat* IOrbakAudioFormat::Create() { return new CAudioFormat(); }

	CAudioFormat::CAudioFormat() = default;

	CAudioFormat::~CAudioFormat() { LOG_TRACE(U"CAudioFormat::~CAudioFormat()"); }

	void CAudioFormat::init()
	{
		LOG_TRACE(U"CAudioFormat::init()");
		m_codecs.push_back(std::make_unique<AudioFormat_WAVE>());
		m_codecs.push_back(std::make_unique<AudioFormat_MP3>());
		m_codecs.push_back(std::make_unique<AudioFormat_AAC>());
		m_codecs.push_back(std::make_unique<AudioFormat_OggVorbis>());
		LOG_INFO(U"ℹ️ CAudioFormat initialized");
	}

	const IAudioFormat* CAudioFormat::findFormat(IReader& reader, const String& pathHint) const
	{
		// Peeking leaves the bytes unread, so the chosen decoder later reads from the start.
		if (!reader.isOpen() || !reader.supportsPeek())
		{
			return nullptr;
		}
		uint8 header[IAudioFormat::HeaderSize];
		if (reader.peek(header, sizeof(header)) != static_cast<int64>(sizeof(header)))
		{
			return nullptr;
		}
		for (const auto& codec : m_codecs)
		{
			if (codec->isHeader(header, reader))
			{
				return codec.get();
			}
		}
		// With no path hint only the header bytes decide.
		return pathHint.isEmpty() ? nullptr : findCodec(getFormatFromFilePath(pathHint));
	}

	const IAudioFormat* CAudioFormat::findCodec(const AudioFormat format) const
	{
		for (const auto& codec : m_codecs)
		{
			if (codec->audioFormat() == format)
			{
				return codec.get();
			}
		}
		return nullptr;
	}

	AudioFormat CAudioFormat::getFormat(IReader& reader, const String& pathHint) const
	{
		const IAudioFormat* codec = findFormat(reader, pathHint);
		return codec ? codec->audioFormat() : AudioFormat::Unspecified;
	}

	AudioFormat CAudioFormat::getFormatFromFilePath(const String& path) const
	{
		if (path.isEmpty())
		{
			return AudioFormat::Unspecified;
		}
		const String extension = FileSystem::Extension(path);
		for (const auto& codec : m_codecs)
		{
			for (const String& candidate : codec->possibleExtensions())
			{
				// The first codec in init order that lists the extension wins.
				if (candidate == extension)
				{
					return codec->audioFormat();
				}
			}
		}
		return AudioFormat::Unspecified;
	}

	Wave CAudioFormat::load(const String& path) const
	{
		BinaryReader reader;
		reader.open(path);
		const IAudioFormat* codec = findFormat(reader, path);
		return codec ? codec->decode(reader) : Wave{};
	}

	Wave CAudioFormat::decode(IReader& reader, AudioFormat format) const
	{
		if (format == AudioFormat::Unspecified)
		{
			format = getFormat(reader, String{});
		}
		const IAudioFormat* codec = findCodec(format);
		return codec ? codec->decode(reader) : Wave{};
	}

	bool CAudioFormat::encodeWAVE(IWriter& writer, const Wave& wave, const WAVEFormat format) const
	{
		// The downcast yields null when the WAVE slot holds another type, and false is returned.
		const auto* codec = dynamic_cast<const AudioFormat_WAVE*>(findCodec(AudioFormat::WAVE));
		return codec && codec->encode(writer, wave, format);
	}

	bool CAudioFormat::encodeOggVorbis(IWriter& writer, const Wave& wave, const int32 quality) const
	{
		const auto* codec = dynamic_cast<const AudioFormat_OggVorbis*>(findCodec(AudioFormat::OggVorbis));
		return codec && codec->encode(writer, wave, quality);
	}
} // namespace orb

namespace orb
{
	Wave IAudioFormat::decodeFromFile(const String& path) const
	{
		// This codec decodes whatever is at the path, with no format detection.
		BinaryReader reader{path};
		return decode(reader);
	}
} // namespace orb
