// Ogg Vorbis: decoded by vorbisfile straight from an engine reader, encoded with the variable-bitrate encoder.
// The decoded wave grows with the frames that really arrive: the stream's stated total only caps it.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>
#include "audio/AudioFormatCodecs.hpp"
#include "foundation/IReader.hpp"
#include "foundation/IWriter.hpp"

namespace orb
{
	namespace
	{
		size_t ReadCallback(void* buffer, const size_t size, const size_t count, void* source)
		{
			auto& reader = *static_cast<IReader*>(source);
			const int64 left = std::max<int64>(reader.size() - reader.getPos(), 0);
			const int64 n = std::min<int64>(static_cast<int64>(size * count), left);
			return static_cast<size_t>(std::max<int64>(reader.read(buffer, n), 0));
		}

		int SeekCallback(void* source, const ogg_int64_t offset, const int whence)
		{
			auto& reader = *static_cast<IReader*>(source);
			int64 target;
			switch (whence)
			{
			case SEEK_SET:
				target = offset;
				break;
			case SEEK_CUR:
				target = reader.getPos() + offset;
				break;
			case SEEK_END:
				// vorbisfile asks from the end only with offset 0, so the sign never matters.
				target = reader.size() - offset;
				break;
			default:
				return -1;
			}
			if (target < 0)
			{
				reader.setPos(0);
				return -1;
			}
			if (target > reader.size())
			{
				reader.setPos(reader.size());
				return -1;
			}
			reader.setPos(target);
			return 0;
		}

		int CloseCallback(void*) { return 0; }

		long TellCallback(void* source) { return static_cast<long>(static_cast<IReader*>(source)->getPos()); }

		void WritePage(IWriter& writer, const ogg_page& page)
		{
			writer.write(page.header, page.header_len);
			writer.write(page.body, page.body_len);
		}
	} // namespace

	const Array<String>& AudioFormat_OggVorbis::possibleExtensions() const
	{
		static const Array<String> extensions{U"ogg"};
		return extensions;
	}

	// Ogg Opus carries its "Opus" identification on the first page.
	bool AudioFormat_OggVorbis::isHeader(const uint8 (&bytes)[HeaderSize], IReader& reader) const
	{
		uint8 page[48];
		if (std::memcmp(bytes, "Ogg", 3) != 0 || reader.peek(page, sizeof(page)) != static_cast<int64>(sizeof(page)))
		{
			return false;
		}
		for (size_t i = 0; i <= 44; ++i)
		{
			if (std::memcmp(page + i, "Opus", 4) == 0)
			{
				return false;
			}
		}
		return true;
	}

	Wave AudioFormat_OggVorbis::decode(IReader& reader) const
	{
		if (!reader.isOpen())
		{
			return Wave{};
		}
		const ov_callbacks callbacks{&ReadCallback, &SeekCallback, &CloseCallback, &TellCallback};
		OggVorbis_File file;
		if (ov_open_callbacks(&reader, &file, nullptr, 0, callbacks) != 0)
		{
			return Wave{};
		}
		struct Clear
		{
			OggVorbis_File* file;
			~Clear() { ov_clear(file); }
		} clear{&file};

		const vorbis_info* info = ov_info(&file, -1);
		const ogg_int64_t total = ov_pcm_total(&file, -1);
		if (!info || total <= 0 || (info->channels != 1 && info->channels != 2))
		{
			return Wave{};
		}
		const uint64 frames = static_cast<uint32>(total);
		if (frames == 0)
		{
			return Wave{};
		}
		Wave wave(0, (info->rate > 0) ? static_cast<uint32>(info->rate) : Wave::DefaultSamplingRate);
		// Room ahead for the stated total, but only as much as the stream's bytes could carry (no Vorbis stream
		// comes near 32 frames a byte but silence): a damaged total reserves nothing the data cannot back. Growing
		// a long wave step by step instead costs several times the decode. Without that much memory the wave
		// grows as it goes.
		try
		{
			wave.reserve(std::min<uint64>(frames, static_cast<uint64>(std::max<int64>(reader.size(), 0)) * 32));
		}
		catch (const std::bad_alloc&)
		{
		}
		char buffer[4096];
		for (;;)
		{
			int link = 0;
			const long got = ov_read(&file, buffer, sizeof(buffer), 0, 2, 1, &link);
			if (got == 0)
			{
				break;
			}
			const vorbis_info* linkInfo = ov_info(&file, link);
			if (got < 0 || !linkInfo || (linkInfo->channels != 1 && linkInfo->channels != 2))
			{
				return Wave{};
			}
			const auto* values = reinterpret_cast<const int16*>(buffer);
			const size_t channels = static_cast<size_t>(linkInfo->channels);
			const size_t count = static_cast<size_t>(got) / (2 * channels);
			for (size_t i = 0; i < count && wave.size() < frames; ++i)
			{
				const float left = values[i * channels] / 32768.0f;
				wave.push_back({left, (channels == 2) ? values[i * channels + 1] / 32768.0f : left});
			}
		}
		return wave;
	}

	bool AudioFormat_OggVorbis::encode(IWriter& writer, const Wave& wave, const int32 quality) const
	{
		if (wave.isEmpty() || !writer.isOpen())
		{
			return false;
		}
		vorbis_info info;
		vorbis_info_init(&info);
		const float base = (quality == 0) ? -0.1f : static_cast<float>(quality) * 0.01f;
		if (vorbis_encode_init_vbr(&info, 2, static_cast<long>(wave.samplingRate()), base) != 0)
		{
			vorbis_info_clear(&info);
			return false;
		}
		vorbis_comment comment;
		vorbis_comment_init(&comment);
		vorbis_comment_add_tag(&comment, "ENCODER", "Orbak");
		vorbis_dsp_state dsp;
		vorbis_block block;
		vorbis_analysis_init(&dsp, &info);
		vorbis_block_init(&dsp, &block);
		ogg_stream_state stream;
		ogg_stream_init(&stream, std::rand());

		ogg_packet header, commentHeader, codebooks;
		vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codebooks);
		ogg_stream_packetin(&stream, &header);
		ogg_stream_packetin(&stream, &commentHeader);
		ogg_stream_packetin(&stream, &codebooks);
		ogg_page page;
		while (ogg_stream_flush(&stream, &page) != 0)
		{
			WritePage(writer, page);
		}

		constexpr uint64 FeedFrames = 512;
		uint64 fed = 0;
		bool ended = false, lastPage = false;
		while (!lastPage)
		{
			if (fed < wave.size())
			{
				const uint64 n = std::min(FeedFrames, wave.size() - fed);
				float** channels = vorbis_analysis_buffer(&dsp, 4096);
				for (uint64 i = 0; i < n; ++i)
				{
					channels[0][i] = wave[fed + i].left;
					channels[1][i] = wave[fed + i].right;
				}
				vorbis_analysis_wrote(&dsp, static_cast<int>(n));
				fed += n;
			}
			else if (!ended)
			{
				vorbis_analysis_wrote(&dsp, 0);
				ended = true;
			}
			while (vorbis_analysis_blockout(&dsp, &block) == 1)
			{
				vorbis_analysis(&block, nullptr);
				vorbis_bitrate_addblock(&block);
				ogg_packet packet;
				while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1)
				{
					ogg_stream_packetin(&stream, &packet);
					while (!lastPage && ogg_stream_pageout(&stream, &page) != 0)
					{
						WritePage(writer, page);
						lastPage = ogg_page_eos(&page) != 0;
					}
				}
			}
			if (ended && !lastPage)
			{
				// Everything went in; whatever the stream still holds is the end.
				while (!lastPage && ogg_stream_flush(&stream, &page) != 0)
				{
					WritePage(writer, page);
					lastPage = ogg_page_eos(&page) != 0;
				}
				lastPage = true;
			}
		}
		ogg_stream_clear(&stream);
		vorbis_block_clear(&block);
		vorbis_dsp_clear(&dsp);
		vorbis_comment_clear(&comment);
		vorbis_info_clear(&info);
		return true;
	}
} // namespace orb
