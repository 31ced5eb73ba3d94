/*
 * Reads and writes the Netpbm forms P1 to P6 as RGBA images. The header is parsed through a
 * peeking cursor, so probing the size leaves the reader where it was. Decode then seeks to the
 * first sample byte, refuses streams too short to hold every pixel, and hands the text forms to a
 * buffered byte source and the binary forms straight to the reader. Each decoder reports whether
 * every pixel was given, and a partial picture is dropped. Encoding writes the header, then builds
 * each row in one reused string and writes it.
 */
#include "image/ImageFormatCodecs.hpp"
#include "image/ImageCodecUtil.hpp"
#include "foundation/BinaryWriter.hpp"
#include "foundation/IReader.hpp"
#include "foundation/IWriter.hpp"
#include <charconv>
#include <string>
#include <vector>

namespace orb
{
	namespace
	{
		// Netpbm numbers never need more; anything longer is damage, not a picture.
		constexpr uint32 MaxHeaderNumber = 1'000'000'000;

		[[nodiscard]] constexpr bool IsSpace(int c) noexcept
		{
			return (c == ' ') || (c == '\t') || (c == '\n') || (c == '\r') || (c == '\v') || (c == '\f');
		}

		[[nodiscard]] constexpr bool IsDigit(int c) noexcept
		{
			return ('0' <= c) && (c <= '9');
		}

		// Byte-wise access at absolute positions through peek, so the header can be read without moving the reader.
		class PeekCursor
		{
		public:
			// The cursor starts with an empty block, so the first peek always fetches from the
			// reader.
			PeekCursor(IReader& reader, int64 start) : m_reader(reader), m_pos(start) {}

			// -1 at the end of the stream.
			[[nodiscard]] int peek()
			{
				// A position outside the cached 256 bytes refetches a block starting at that
				// position, so moving forward byte by byte costs one peek per 256 bytes.
				if ((m_pos < m_blockStart) || (m_pos >= m_blockStart + m_blockSize))
				{
					m_blockStart = m_pos;
					m_blockSize = std::max<int64>(m_reader.peek(m_block, m_pos, sizeof(m_block)), 0);
					if (m_blockSize == 0)
					{
						return -1;
					}
				}
				return m_block[m_pos - m_blockStart];
			}

			int next()
			{
				// At the end of the stream the position stays put, so repeated calls keep
				// returning -1.
				const int c = peek();
				if (c >= 0)
				{
					++m_pos;
				}
				return c;
			}

			[[nodiscard]] int64 pos() const noexcept { return m_pos; }

		private:
			IReader& m_reader;
			int64 m_pos;
			int64 m_blockStart = 0;
			int64 m_blockSize = 0;
			uint8 m_block[256];
		};

		struct PPMHeader
		{
			char magic = 0;
			uint32 width = 0;
			uint32 height = 0;
			uint32 maxValue = 1;
			// Absolute position of the first sample byte.
			int64 dataStart = 0;
		};

		// Skips whitespace and comments, then reads one decimal number; false unless at least one digit comes.
		[[nodiscard]] bool ReadHeaderNumber(PeekCursor& cursor, uint32& value)
		{
			// IsSpace and IsDigit are both false for -1, so the end of the stream leaves this loop
			// and the digit loop without reading further.
			for (;;)
			{
				const int c = cursor.peek();
				if (IsSpace(c))
				{
					cursor.next();
				}
				else if (c == '#')
				{
					// A comment runs to the end of its line; the line break is consumed too, and
					// the outer loop then skips any further whitespace.
					int d;
					while (((d = cursor.next()) >= 0) && (d != '\n') && (d != '\r'))
					{
					}
				}
				else
				{
					break;
				}
			}
			uint64 v = 0;
			bool any = false;
			while (IsDigit(cursor.peek()))
			{
				v = v * 10 + static_cast<uint64>(cursor.next() - '0');
				// The check runs after every digit, so a long run of digits fails before the
				// uint64 can overflow.
				if (v > MaxHeaderNumber)
				{
					return false;
				}
				any = true;
			}
			value = static_cast<uint32>(v);
			return any;
		}

		// Reads the magic and the numbers; with sizesOnly the maximum and the data start are not read.
		[[nodiscard]] bool ReadHeader(IReader& reader, PPMHeader& header, bool sizesOnly)
		{
			// The cursor only peeks: the reader's own position is not moved, and decode seeks to
			// dataStart afterwards.
			PeekCursor cursor(reader, reader.getPos());
			if ((cursor.next() != 'P'))
			{
				return false;
			}
			const int magic = cursor.next();
			if ((magic < '1') || (magic > '6'))
			{
				return false;
			}
			header.magic = static_cast<char>(magic);
			if (!ReadHeaderNumber(cursor, header.width) || !ReadHeaderNumber(cursor, header.height))
			{
				return false;
			}
			if (sizesOnly)
			{
				return true;
			}
			// Bitmaps have no maximum field, so maxValue keeps its default of 1.
			const bool bitmap = (magic == '1') || (magic == '4');
			if (!bitmap && !ReadHeaderNumber(cursor, header.maxValue))
			{
				return false;
			}
			// Exactly one whitespace byte ends the header; binary samples start right after it.
			if (!IsSpace(cursor.next()))
			{
				return false;
			}
			header.dataStart = cursor.pos();
			// A declared maximum of 0 is refused, since Scale divides by it.
			return (header.maxValue != 0);
		}

		[[nodiscard]] uint8 Scale(uint32 v, uint32 maxValue)
		{
			// For example, v = 128 with maxValue 255 gives 128.5 before truncation, so 128; any
			// value above the maximum gives 255.
			const double x = static_cast<double>(v) / maxValue;
			if (x >= 1.0)
			{
				return 255;
			}
			if (x <= 0.0)
			{
				return 0;
			}
			return static_cast<uint8>(x * 255.0 + 0.5);
		}

		// Sequential reads in blocks: the text forms are parsed one byte at a time.
		class ByteSource
		{
		public:
			explicit ByteSource(IReader& reader) : m_reader(reader) {}

			// Unlike PeekCursor this moves the reader, up to 4096 bytes per read, so bytes past
			// the last sample may be consumed too.
			int next()
			{
				if (m_index == m_count)
				{
					m_count = static_cast<size_t>(std::max<int64>(m_reader.read(m_buffer, sizeof(m_buffer)), 0));
					m_index = 0;
					if (m_count == 0)
					{
						return -1;
					}
				}
				return m_buffer[m_index++];
			}

		private:
			IReader& m_reader;
			size_t m_index = 0;
			size_t m_count = 0;
			uint8 m_buffer[4096];
		};

		// Decimal sample text; saturates instead of overflowing.
		struct SampleNumber
		{
			uint32 value = 0;
			bool pending = false;

			void add(int c)
			{
				// Digits beyond MaxHeaderNumber saturate there, and Scale then maps the value to
				// 255.
				value = static_cast<uint32>(
				    std::min<uint64>(uint64{value} * 10 + static_cast<uint64>(c - '0'), MaxHeaderNumber));
				pending = true;
			}

			[[nodiscard]] uint32 take()
			{
				const uint32 v = value;
				value = 0;
				pending = false;
				return v;
			}
		};

		// The text and bitmap decoders return whether every pixel of the image was given.
		[[nodiscard]] bool DecodeP1(ByteSource& src, Image& image)
		{
			const uint32 w = image.width(), h = image.height();
			uint32 x = 0, y = 0;
			size_t given = 0;
			for (int c; (c = src.next()) >= 0;)
			{
				// Each text line is one row: a line break moves to the next row, whatever x
				// reached. Any other non-space byte counts as one pixel, and only '0' is dark.
				if (c == '\n')
				{
					x = 0;
					++y;
				}
				else if (IsSpace(c))
				{
				}
				else
				{
					if ((x < w) && (y < h))
					{
						image(x, y) = (c == '0') ? Color{0, 0, 0, 255} : Color{255, 255, 255, 255};
						++given;
					}
					++x;
				}
			}
			return given == image.num_pixels();
		}

		[[nodiscard]] bool DecodeP2(ByteSource& src, Image& image, uint32 maxValue)
		{
			const uint32 w = image.width(), h = image.height();
			uint32 x = 0, y = 0;
			size_t given = 0;
			SampleNumber number;
			const auto store = [&]()
			{
				const uint8 g = Scale(number.take(), maxValue);
				// Samples past the width or height are parsed and dropped, not wrapped to the next
				// row.
				if ((x < w) && (y < h))
				{
					image(x, y) = Color{g, g, g, 255};
					++given;
				}
				++x;
			};
			for (int c; (c = src.next()) >= 0;)
			{
				if (IsDigit(c))
				{
					number.add(c);
				}
				else if (IsSpace(c))
				{
					if (number.pending)
					{
						store();
					}
					if (c == '\n')
					{
						x = 0;
						++y;
					}
				}
			}
			if (number.pending)
			{
				store();
			}
			return given == image.num_pixels();
		}

		[[nodiscard]] bool DecodeP3(ByteSource& src, Image& image, uint32 maxValue)
		{
			uint8* bytes = image.dataAsUint8();
			const size_t pixelCount = image.num_pixels();
			size_t sample = 0;
			SampleNumber number;
			const auto store = [&]()
			{
				// P3 ignores line breaks: samples fill the image in order, three per pixel, and
				// alpha is set once blue arrives. For example, sample 7 is pixel 2, channel 1.
				const size_t pixel = sample / 3, channel = sample % 3;
				const uint8 v = Scale(number.take(), maxValue);
				if (pixel < pixelCount)
				{
					bytes[pixel * 4 + channel] = v;
					if (channel == 2)
					{
						bytes[pixel * 4 + 3] = 255;
					}
				}
				++sample;
			};
			for (int c; (c = src.next()) >= 0;)
			{
				if (IsDigit(c))
				{
					number.add(c);
				}
				else if (IsSpace(c) && number.pending)
				{
					store();
				}
			}
			if (number.pending)
			{
				store();
			}
			// Extra samples past the last pixel are allowed; only too few fail.
			return sample >= pixelCount * 3;
		}

		[[nodiscard]] bool DecodeP4(IReader& reader, Image& image)
		{
			const uint32 w = image.width();
			const size_t rowBytes = (size_t{w} + 7) / 8;
			std::vector<uint8> row(rowBytes);
			for (uint32 y = 0; y < image.height(); ++y)
			{
				const size_t got = static_cast<size_t>(std::max<int64>(reader.read(row.data(), rowBytes), 0));
				// A short read still sets the pixels whose bytes arrived before the row is
				// reported as incomplete.
				for (uint32 x = 0; (x < w) && (x / 8 < got); ++x)
				{
					const bool one = (row[x / 8] >> (7 - (x % 8))) & 1;
					image(x, y) = one ? Color{255, 255, 255, 255} : Color{0, 0, 0, 255};
				}
				if (got < rowBytes)
				{
					return false;
				}
			}
			return true;
		}

		[[nodiscard]] bool DecodeBinaryPixels(IReader& reader, Image& image, size_t channels, uint32 maxValue)
		{
			// decode refuses binary maxima above 255, so every sample here is exactly one byte.
			const size_t need = image.num_pixels() * channels;
			std::vector<uint8> bytes(need);
			if (reader.read(bytes.data(), static_cast<int64>(need)) != static_cast<int64>(need))
			{
				return false;
			}
			Color* px = image.data();
			for (size_t i = 0; i < image.num_pixels(); ++i)
			{
				const uint8* s = bytes.data() + i * channels;
				const uint8 r = Scale(s[0], maxValue);
				const uint8 g = (channels == 3) ? Scale(s[1], maxValue) : r;
				const uint8 b = (channels == 3) ? Scale(s[2], maxValue) : r;
				px[i] = Color{r, g, b, 255};
			}
			return true;
		}

		[[nodiscard]] uint8 Gray(const Color& c)
		{
			return static_cast<uint8>(0.299 * c.r + 0.587 * c.g + 0.114 * c.b);
		}

		// Bright is 1 in the engine's bitmaps, in the writer and the reader alike.
		[[nodiscard]] bool IsBright(const Color& c)
		{
			// The weights sum to 1000, so this asks whether the weighted mean is at least 128:
			// (128, 128, 128) gives 128000 and is bright, while (127, 127, 127) is not.
			return (299 * c.r + 587 * c.g + 114 * c.b) >= 128000;
		}

		void AppendNumber(std::string& out, uint32 v)
		{
			char buf[16];
			const auto r = std::to_chars(buf, buf + sizeof(buf), v);
			out.append(buf, r.ptr);
		}
	} // namespace

	const Array<String>& ImageFormat_PPM::possibleExtensions() const
	{
		static const Array<String> extensions{U"ppm", U"pgm", U"pbm", U"pnm"};
		return extensions;
	}

	Point ImageFormat_PPM::getSize(IReader& reader) const
	{
		PPMHeader header;
		if (!ReadHeader(reader, header, true))
		{
			return Point{0, 0};
		}
		return detail::ProbedSize(header.width, header.height);
	}

	Image ImageFormat_PPM::decode(IReader& reader) const
	{
		PPMHeader header;
		if (!ReadHeader(reader, header, false) || !detail::IsDecodableSize(header.width, header.height))
		{
			return Image{};
		}
		// Magic digits 4 to 6 are the binary forms, which store one byte per sample here.
		const bool binary = (header.magic >= '4');
		if (binary && (header.maxValue > 255))
		{
			return Image{};
		}
		// ReadHeader only peeked, so the reader is moved past the header here, to the byte after
		// its single closing whitespace.
		if (!reader.setPos(header.dataStart))
		{
			return Image{};
		}
		// Every pixel needs at least this many bytes (a text sample at least one digit): a stream too short to
		// hold them is refused before allocating.
		const uint64 w = header.width, h = header.height;
		// For example, a 10 x 3 P4 needs (10 + 7) / 8 * 3 = 6 bytes, a 10 x 3 P6 needs 90, and P1,
		// P2 and P5 need one byte per pixel.
		const uint64 leastBytes = (header.magic == '4')                              ? (w + 7) / 8 * h
		                          : ((header.magic == '3') || (header.magic == '6')) ? 3 * w * h
		                                                                             : w * h;
		if (static_cast<uint64>(std::max<int64>(reader.size() - header.dataStart, 0)) < leastBytes)
		{
			return Image{};
		}

		Image image(header.width, header.height);
		bool complete = false;
		// Building the source reads nothing, so the binary cases below still start reading at
		// dataStart.
		ByteSource src(reader);
		switch (header.magic)
		{
		case '1':
			complete = DecodeP1(src, image);
			break;
		case '2':
			complete = DecodeP2(src, image, header.maxValue);
			break;
		case '3':
			complete = DecodeP3(src, image, header.maxValue);
			break;
		case '4':
			complete = DecodeP4(reader, image);
			break;
		case '5':
			complete = DecodeBinaryPixels(reader, image, 1, header.maxValue);
			break;
		default:
			complete = DecodeBinaryPixels(reader, image, 3, header.maxValue);
			break;
		}
		// Samples missing at the end mean damaged data, not a picture with a blank part.
		return complete ? image : Image{};
	}

	bool ImageFormat_PPM::encode(const Image& image, IWriter& writer) const
	{
		return encode(image, writer, PPMType::BinaryPPM);
	}

	bool ImageFormat_PPM::encode(const Image& image, IWriter& writer, PPMType type) const
	{
		const int32 t = static_cast<int32>(type);
		// The magic digit is the type's value plus one, so the six values 0 to 5 map to P1 to P6
		// and anything else is refused.
		if (!writer.isOpen() || (t < 0) || (t > 5))
		{
			return false;
		}

		const uint32 w = image.width(), h = image.height();
		std::string out;
		out += 'P';
		out += static_cast<char>('1' + t);
		out += '\n';
		AppendNumber(out, w);
		out += ' ';
		AppendNumber(out, h);
		out += '\n';
		// Bitmaps carry no maximum; every other form declares 255, since samples are written
		// straight from 8-bit channels.
		if ((type != PPMType::AsciiPBM) && (type != PPMType::BinaryPBM))
		{
			out += "255\n";
		}
		writer.write(out.data(), static_cast<int64>(out.size()));

		for (uint32 y = 0; y < h; ++y)
		{
			// The row start assumes pixels lie packed with no padding between rows.
			const Color* row = image.data() + size_t{y} * w;
			out.clear();
			switch (type)
			{
			case PPMType::AsciiPBM:
				for (uint32 x = 0; x < w; ++x)
				{
					out += IsBright(row[x]) ? '1' : '0';
					out += (x + 1 < w) ? ' ' : '\n';
				}
				break;
			case PPMType::AsciiPGM:
				for (uint32 x = 0; x < w; ++x)
				{
					AppendNumber(out, Gray(row[x]));
					out += (x + 1 < w) ? ' ' : '\n';
				}
				break;
			case PPMType::AsciiPPM:
				for (uint32 x = 0; x < w; ++x)
				{
					AppendNumber(out, row[x].r);
					out += ' ';
					AppendNumber(out, row[x].g);
					out += ' ';
					AppendNumber(out, row[x].b);
					out += (x + 1 < w) ? ' ' : '\n';
				}
				break;
			case PPMType::BinaryPBM:
			{
				// Each row is padded to whole bytes with the first pixel in the top bit: a 10
				// pixel row takes 2 bytes, and pixel 9 is bit 0x40 of the second byte.
				out.assign((size_t{w} + 7) / 8, '\0');
				for (uint32 x = 0; x < w; ++x)
				{
					if (IsBright(row[x]))
					{
						out[x / 8] = static_cast<char>(out[x / 8] | (0x80 >> (x % 8)));
					}
				}
				break;
			}
			case PPMType::BinaryPGM:
				for (uint32 x = 0; x < w; ++x)
				{
					out += static_cast<char>(Gray(row[x]));
				}
				break;
			case PPMType::BinaryPPM:
				for (uint32 x = 0; x < w; ++x)
				{
					out += static_cast<char>(row[x].r);
					out += static_cast<char>(row[x].g);
					out += static_cast<char>(row[x].b);
				}
				break;
			}
			writer.write(out.data(), static_cast<int64>(out.size()));
		}
		return true;
	}

	bool ImageFormat_PPM::save(const Image& image, const String& path) const
	{
		BinaryWriter writer;
		// Truncate replaces any existing file; the picture is always written as binary P6.
		if (!writer.open(path, OpenMode::Truncate))
		{
			return false;
		}
		return encode(image, writer, PPMType::BinaryPPM);
	}
} // namespace orb
