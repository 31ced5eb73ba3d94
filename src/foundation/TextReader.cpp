/*
 * Turns a file or a caller's reader into UTF-32 text with carriage returns removed. Opening
 * detects or takes an encoding. For UTF-8 and UTF-16 the byte reader is kept and readAll decodes
 * every byte after the mark at once. Ansi goes through a text-mode std::ifstream, so a caller's
 * Ansi reader is first copied to a temporary file. TextReader forwards to a shared
 * TextReaderDetail whose close, run by each open and the destructor, resets every field and
 * removes the temporary copy.
 */
#include "TextReader.hpp"
#include <atomic>
#include <fstream>
#include "Array.hpp"
#include "BinaryReader.hpp"
#include "BinaryWriter.hpp"
#include "FileSystem.hpp"
#include "FilesSupport.hpp"
#include "Format.hpp"
#include "Unicode.hpp"
#include "ResourceLookup.hpp"
#include "platform/kernel32/Process.hpp"

namespace orb
{
	namespace
	{
		constexpr char32 Replacement = 0xFFFD;

		// A name in the temporary directory that no other reader, thread or process uses.
		String TemporaryCopyName()
		{
			// The process id separates processes and the atomic counter separates calls within one
			// process, so two calls get different names.
			static std::atomic<uint64> counter{0};
			String name = FileSystem::TemporaryDirectory() + U"TextReader-";
			name += ToString(static_cast<int64>(::GetCurrentProcessId()));
			name += U"-";
			name += ToString(static_cast<int64>(counter++));
			name += U".txt";
			return name;
		}

		void AppendUnlessCR(String& out, const char32 c)
		{
			if (c != U'\r')
			{
				out.push_back(c);
			}
		}

		// Two bytes per unit; a high surrogate takes the next unit only when it is a low one. Unpaired
		// surrogates and an odd final byte become U+FFFD.
		String DecodeUTF16(const uint8* bytes, const uint64 count, const bool littleEndian)
		{
			String out;
			const uint64 units = count / 2;
			const auto unitAt = [&](uint64 i) -> char32
			{
				const uint8 a = bytes[2 * i], b = bytes[2 * i + 1];
				return littleEndian ? (a | (b << 8)) : ((a << 8) | b);
			};
			for (uint64 i = 0; i < units; ++i)
			{
				const char32 u = unitAt(i);
				if (0xD800 <= u && u <= 0xDBFF)
				{
					const char32 v = (i + 1 < units) ? unitAt(i + 1) : 0;
					if (0xDC00 <= v && v <= 0xDFFF)
					{
						// Example: D83D then DE00 gives (0x3D << 10) + 0x200 + 0x10000 = U+1F600,
						// and the low unit is consumed.
						out.push_back(((u - 0xD800) << 10) + (v - 0xDC00) + 0x10000);
						++i;
					}
					else
					{
						out.push_back(Replacement);
					}
				}
				else if (0xDC00 <= u && u <= 0xDFFF)
				{
					out.push_back(Replacement);
				}
				else
				{
					AppendUnlessCR(out, u);
				}
			}
			// An odd byte count leaves one byte that no unit can hold.
			if (count % 2)
			{
				out.push_back(Replacement);
			}
			return out;
		}

		String DecodeUTF8(const uint8* bytes, const uint64 count)
		{
			// Never more code points than bytes, plus one U+FFFD for a cut sequence: written in place, with
			// ASCII outside a sequence taken without the decoder (most text is ASCII).
			String out;
			out.resize(count + 1);
			char32* const first = out.data();
			char32* last = first;
			UTF8Decoder decoder;
			for (uint64 i = 0; i < count; ++i)
			{
				const uint8 byte = bytes[i];
				// While a sequence is open, an ASCII byte must go through the decoder so that it
				// ends that sequence as malformed.
				if (byte < 0x80 && decoder.pending() == 0)
				{
					*last = byte;
					// A CR is stored but the pointer stays, so the next character overwrites it.
					last += (byte != '\r');
					continue;
				}
				// One byte can release more than one code point: for E2 41, put(0x41) finds E2
				// malformed and yields U+FFFD, then pull() yields 'A' from the byte left behind.
				for (bool ready = decoder.put(byte); ready; ready = decoder.pull())
				{
					*last = decoder.get();
					last += (*last != U'\r');
				}
			}
			// bytes of a sequence cut short at the end give one U+FFFD together
			if (decoder.pending())
			{
				*last++ = Replacement;
			}
			out.resize(static_cast<uint64>(last - first));
			return out;
		}
	} // namespace

	class TextReader::TextReaderDetail
	{
	public:
		std::shared_ptr<IReader> reader;
		std::ifstream stream;
		String fullPath;
		int64 size = 0;
		TextEncoding encoding = TextEncoding::Default;
		Optional<String> temporaryFile;
		bool opened = false;

		~TextReaderDetail() { close(); }

		void close()
		{
			reader.reset();
			// The stream is closed before the temporary file it reads is removed.
			if (stream.is_open())
			{
				stream.close();
			}
			// Clears eof and fail flags so the next open starts clean.
			stream.clear();
			if (temporaryFile)
			{
				FileSystem::Remove(temporaryFile->view(), false);
				temporaryFile.reset();
			}
			encoding = TextEncoding::Default;
			size = 0;
			fullPath.clear();
			opened = false;
		}

		// A reader for every encoding but Ansi; the byte-order mark is skipped whether or not it is there.
		void useReader(std::shared_ptr<IReader> source)
		{
			reader = std::move(source);
			opened = reader->isOpen();
			// readAll reads from the absolute offset after the mark, so this skip only sets the
			// reader's position.
			reader->skip(detail::BOMSize(encoding));
		}

		bool openStream(const StringView file)
		{
			stream.open(Unicode::ToUTF8(file), std::ios::in);
			opened = stream.is_open();
			return opened;
		}

		bool open(const StringView path, const Optional<TextEncoding> requested)
		{
			close();
			// The binary reader tests that the path opens and feeds detection, Ansi files
			// included.
			auto binary = std::make_shared<BinaryReader>(path);
			if (!binary->isOpen())
			{
				return false;
			}
			encoding = requested ? *requested : DetectEncoding(*binary);
			if (encoding != TextEncoding::Ansi)
			{
				size = binary->size();
				useReader(std::move(binary));
			}
			else
			{
				binary.reset();
				// The text stream reads only files: a resource path is never handed to it.
				if (detail::IsResourcePath(path) || !openStream(path))
				{
					close();
					return false;
				}
				size = FileSystem::Size(path);
			}
			if (opened)
			{
				fullPath = FileSystem::FullPath(path);
			}
			return opened;
		}

		bool open(std::shared_ptr<IReader> source, const Optional<TextEncoding> requested)
		{
			// A null reader fails before close, so whatever was open stays open.
			if (!source)
			{
				return false;
			}
			close();
			encoding = requested ? *requested : DetectEncoding(*source);
			// Taken before an Ansi copy reads the source through.
			size = source->size();
			if (encoding != TextEncoding::Ansi)
			{
				useReader(std::move(source));
			}
			else if (!copyToTemporaryFile(*source) || !openStream(temporaryFile->view()))
			{
				close();
				return false;
			}
			if (opened)
			{
				fullPath = U"(Archived File)";
			}
			return opened;
		}

		bool copyToTemporaryFile(IReader& source)
		{
			// The name is stored before the writer opens, so close removes the file even when the
			// copy fails part way.
			temporaryFile = TemporaryCopyName();
			BinaryWriter copy{temporaryFile->view()};
			if (!copy.isOpen())
			{
				return false;
			}
			uint8 block[4096];
			for (int64 got; (got = source.read(block, sizeof(block))) > 0;)
			{
				copy.write(block, got);
			}
			return copy.close();
		}

		String readAll()
		{
			if (!opened)
			{
				return String{};
			}
			if (!reader)
			{
				return readStream();
			}
			const int64 start = detail::BOMSize(encoding);
			// Example: a 2-byte file read as UTF8WithBOM gives count 0 instead of -1.
			const int64 count = std::max<int64>(reader->size() - start, 0);
			Array<uint8> bytes(static_cast<size_t>(count));
			// A failed read counts as 0 bytes, giving empty text.
			const int64 got = std::max<int64>(reader->read(bytes.data(), start, count), 0);
			switch (encoding)
			{
			case TextEncoding::UTF16LE:
			case TextEncoding::UTF16BE:
				return DecodeUTF16(bytes.data(), static_cast<uint64>(got), encoding == TextEncoding::UTF16LE);
			default:
				return DecodeUTF8(bytes.data(), static_cast<uint64>(got));
			}
		}

		String readStream()
		{
			String out;
			// Clearing the flags left by the last read lets seekg work, so each readAll starts
			// again from the first line.
			stream.clear();
			stream.seekg(0);
			std::string line;
			while (std::getline(stream, line))
			{
				// Text mode on the original platform turns CR LF into LF.
				if (!line.empty() && line.back() == '\r')
				{
					line.pop_back();
				}
				out += Unicode::Widen(line);
				// A newline is restored only when getline stopped at one: "a\nb" stays "a\nb" and
				// "a\nb\n" keeps its final newline.
				if (!stream.eof())
				{
					out.push_back(U'\n');
				}
			}
			return out;
		}
	};

	TextReader::TextReader() : pImpl{std::make_shared<TextReaderDetail>()} {}

	// The result of open is dropped; callers check isOpen.
	TextReader::TextReader(const StringView path, const Optional<TextEncoding> encoding) : TextReader{}
	{
		open(path, encoding);
	}

	TextReader::~TextReader() = default;

	bool TextReader::open(const StringView path, const Optional<TextEncoding> encoding)
	{
		return pImpl->open(path, encoding);
	}

	bool TextReader::open(std::shared_ptr<IReader> reader, const Optional<TextEncoding> encoding)
	{
		return pImpl->open(std::move(reader), encoding);
	}

	void TextReader::close()
	{
		pImpl->close();
	}

	bool TextReader::isOpen() const
	{
		return pImpl->opened;
	}

	TextEncoding TextReader::encoding() const
	{
		return pImpl->encoding;
	}

	int64 TextReader::size() const
	{
		return pImpl->size;
	}

	const String& TextReader::path() const
	{
		return pImpl->fullPath;
	}

	String TextReader::readAll()
	{
		return pImpl->readAll();
	}
} // namespace orb
