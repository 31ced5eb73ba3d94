/*
 * Lets a caller identify, load, decode and encode audio by handing each job to a codec object. The
 * codecs live in one owned list, and both private lookups search it: one by the stream and path
 * hint, one by a format value.
 */
#pragma once
#include <memory>
#include "audio/IAudioFormat.hpp"
#include "audio/IOrbakAudioFormat.hpp"
#include "foundation/Array.hpp"

namespace orb
{
	class CAudioFormat final : public IOrbakAudioFormat
	{
	public:
		CAudioFormat();
		~CAudioFormat() override;
		void init() override;

		[[nodiscard]] AudioFormat getFormat(IReader& reader, const String& pathHint) const override;
		[[nodiscard]] AudioFormat getFormatFromFilePath(const String& path) const override;
		[[nodiscard]] Wave load(const String& path) const override;
		[[nodiscard]] Wave decode(IReader& reader, AudioFormat format) const override;
		bool encodeWAVE(IWriter& writer, const Wave& wave, WAVEFormat format) const override;
		bool encodeOggVorbis(IWriter& writer, const Wave& wave, int32 quality) const override;

	private:
		// Owned here; destroying this object destroys every codec in the list.
		Array<std::unique_ptr<IAudioFormat>> m_codecs;

		// The codec that recognises the stream by its first bytes, else by the path's extension.
		[[nodiscard]] const IAudioFormat* findFormat(IReader& reader, const String& pathHint) const;
		[[nodiscard]] const IAudioFormat* findCodec(AudioFormat format) const;
	};
} // namespace orb
