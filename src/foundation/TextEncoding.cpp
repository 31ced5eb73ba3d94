/*
 * Decides how a reader's bytes are encoded and how long each encoding's byte-order mark is.
 * DetectEncoding first compares the opening bytes with the UTF-8 and UTF-16 marks. Without a mark,
 * it scans the whole reader in 4096-byte blocks, tracking continuation bytes still owed across
 * block edges, and answers Ansi at the first byte that breaks UTF-8 structure. BOMSize gives the
 * length of the mark that readers skip.
 */
#include "TextEncoding.hpp"

namespace orb
{
	namespace
	{
		// Continuation bytes a UTF-8 lead byte announces, or -1 when it cannot start a sequence.
		int32 ContinuationCount(const uint8 lead) noexcept
		{
			// Example: 0xC3 announces 1 continuation byte and 0xE2 announces 2, while 0xC0 and
			// 0xC1 give -1 along with 0x80 to 0xBF.
			if (lead < 0x80)
			{
				return 0;
			}
			if (lead < 0xC2)
			{
				return -1;
			}
			if (lead <= 0xDF)
			{
				return 1;
			}
			if (lead <= 0xEF)
			{
				return 2;
			}
			if (lead <= 0xF7)
			{
				return 3;
			}
			if (lead <= 0xFB)
			{
				return 4;
			}
			if (lead <= 0xFD)
			{
				return 5;
			}
			return -1;
		}
	} // namespace

	TextEncoding DetectEncoding(IReader& reader)
	{
		if (!reader.isOpen() || reader.size() == 0)
		{
			return TextEncoding::UTF8;
		}
		// Zeroed first, so bytes a short reader does not fill cannot complete a mark.
		uint8 head[3] = {};
		reader.peek(head, 3);
		if (head[0] == 0xEF && head[1] == 0xBB && head[2] == 0xBF)
		{
			return TextEncoding::UTF8WithBOM;
		}
		if (head[0] == 0xFF && head[1] == 0xFE)
		{
			return TextEncoding::UTF16LE;
		}
		if (head[0] == 0xFE && head[1] == 0xFF)
		{
			return TextEncoding::UTF16BE;
		}
		uint8 block[4096];
		int32 pending = 0; // continuation bytes still expected, carried across blocks
		for (int64 pos = 0; pos < reader.size();)
		{
			const int64 got = reader.peek(block, pos, sizeof(block));
			if (got <= 0)
			{
				break;
			}
			for (int64 i = 0; i < got; ++i)
			{
				const uint8 b = block[i];
				if (pending > 0)
				{
					if (b < 0x80 || b > 0xBF)
					{
						return TextEncoding::Ansi;
					}
					--pending;
					continue;
				}
				pending = ContinuationCount(b);
				if (pending < 0)
				{
					return TextEncoding::Ansi;
				}
			}
			pos += got;
		}
		// Pure ASCII also ends here, and so does a sequence still open at the last byte.
		return TextEncoding::UTF8;
	}

	namespace detail
	{
		int64 BOMSize(const TextEncoding encoding) noexcept
		{
			switch (encoding)
			{
			case TextEncoding::UTF8WithBOM:
				return 3;
			case TextEncoding::UTF16LE:
			case TextEncoding::UTF16BE:
				return 2;
			default:
				return 0;
			}
		}
	} // namespace detail
} // namespace orb
