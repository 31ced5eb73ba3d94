/*
 * Tests encoding detection, TextWriter and TextReader together. Files in a temporary folder are
 * written in each encoding and read back, and ByteArray streams stand in for files. Detection
 * scans a reader's bytes and leaves its position where it was. The writer turns each line break
 * into CR LF, and the reader drops every CR. Ansi text from a stream is decoded through a
 * temporary copy under the data home.
 */
#include <gtest/gtest.h>
#include <filesystem>
#include "FilesTestSupport.hpp"
#include "foundation/BinaryReader.hpp"
#include "foundation/ByteArray.hpp"
#include "foundation/FileSystem.hpp"
#include "foundation/ReaderView.hpp"
#include "foundation/TextEncoding.hpp"
#include "foundation/TextReader.hpp"
#include "foundation/TextWriter.hpp"

using namespace orb;
using detail::FilesLogLevel;
namespace fs = std::filesystem;

namespace
{
	// Builds a byte string from ints so that bytes above 0x7F can be listed without escapes.
	std::string Bytes(std::initializer_list<int> values)
	{
		std::string s;
		for (int v : values)
		{
			s.push_back(static_cast<char>(v));
		}
		return s;
	}

	TextEncoding Detect(const std::string& bytes)
	{
		// Wraps the bytes in a ReaderView so DetectEncoding can scan them.
		ReaderView view{bytes.data(), static_cast<int64>(bytes.size())};
		return DetectEncoding(view);
	}

	std::shared_ptr<IReader> Reader(const std::string& bytes)
	{
		// Hands the bytes over as a ByteArray behind a shared pointer, which is the form
		// TextReader::open takes for streams.
		return std::make_shared<ByteArray>(bytes.data(), static_cast<int64>(bytes.size()));
	}

	String ReadText(const std::string& bytes, Optional<TextEncoding> encoding = none)
	{
		// Opens with the given encoding, or detects one when none is passed, and returns the whole
		// decoded text. A failed open counts as a test failure.
		TextReader reader;
		EXPECT_TRUE(reader.open(Reader(bytes), encoding));
		return reader.readAll();
	}
} // namespace

TEST(TextEncoding, DetectionTable)
{
	// Empty or plain ASCII counts as UTF-8, a byte-order mark selects its encoding, and invalid
	// sequences make the text Ansi. A sequence cut off by the end of the data still counts as
	// UTF-8, and 0xFE without 0xFF after it is not a mark.
	const std::pair<std::string, TextEncoding> cases[] = {
	    {"", TextEncoding::UTF8},
	    {"plain ascii", TextEncoding::UTF8},
	    {Bytes({0xEF, 0xBB, 0xBF, 'a'}), TextEncoding::UTF8WithBOM},
	    {Bytes({0xFF, 0xFE, 'a', 0}), TextEncoding::UTF16LE},
	    {Bytes({0xFE, 0xFF, 0, 'a'}), TextEncoding::UTF16BE},
	    {Bytes({0xC3, 0xA9}), TextEncoding::UTF8},
	    {Bytes({0xC0, 0x80}), TextEncoding::Ansi},
	    {Bytes({0xF8, 0x88, 0x80, 0x80, 0x80}), TextEncoding::UTF8},
	    {Bytes({'a', 'b', 'c', 0xE3, 0x81}), TextEncoding::UTF8},
	    {Bytes({'a', 0x80}), TextEncoding::Ansi},
	    {Bytes({0xE3, 'a', 0x80}), TextEncoding::Ansi},
	    {Bytes({0xFE, 'x'}), TextEncoding::Ansi},
	    {Bytes({'c', 'a', 'f', 0xE9, 's'}), TextEncoding::Ansi},
	};
	for (const auto& [bytes, expected] : cases)
	{
		EXPECT_EQ(Detect(bytes), expected) << bytes;
	}
	// a sequence that straddles the 4096-byte blocks of the scan
	std::string straddle(4095, 'a');
	// 4095 'a' bytes place the three-byte sequence at offsets 4095 to 4097, across the block
	// boundary. Overwriting offset 4096 with 'x' breaks the sequence, so the result flips to Ansi.
	straddle += Bytes({0xE2, 0x82, 0xAC});
	EXPECT_EQ(Detect(straddle), TextEncoding::UTF8);
	straddle[4096] = 'x';
	EXPECT_EQ(Detect(straddle), TextEncoding::Ansi);

	ByteArray closed;
	// A closed ByteArray gives nothing to scan and yields UTF8.
	EXPECT_EQ(DetectEncoding(closed), TextEncoding::UTF8);
	ByteArray moved{"xy\xC3\xA9", 4};
	moved.setPos(2);
	// The scan leaves the position at 2, where it was set.
	EXPECT_EQ(DetectEncoding(moved), TextEncoding::UTF8);
	EXPECT_EQ(moved.getPos(), 2);
}

TEST(TextWriter, EveryEncodingWithMarksAndLineBreaks)
{
	TempFolder tmp;
	const String text = U"a\nb\r\nc\u00E9\U0001F600\n";
	// Each lone LF becomes CR LF, and an existing CR LF is not doubled. The UTF-16 forms start
	// with their mark and store U+1F600 as a surrogate pair. For this text the Ansi output equals
	// the UTF-8 bytes.
	const std::pair<TextEncoding, std::string> cases[] = {
	    {TextEncoding::UTF8, "a\r\nb\r\nc\xC3\xA9\xF0\x9F\x98\x80\r\n"},
	    {TextEncoding::UTF8WithBOM, "\xEF\xBB\xBF"
	                                "a\r\nb\r\nc\xC3\xA9\xF0\x9F\x98\x80\r\n"},
	    {TextEncoding::Ansi, "a\r\nb\r\nc\xC3\xA9\xF0\x9F\x98\x80\r\n"},
	    {TextEncoding::UTF16LE, Bytes({0xFF, 0xFE, 'a', 0,    13, 0,    10,   0,    'b',  0,  13, 0,  10,
	                                   0,    'c',  0,   0xE9, 0,  0x3D, 0xD8, 0x00, 0xDE, 13, 0,  10, 0})},
	    {TextEncoding::UTF16BE, Bytes({0xFE, 0xFF, 0,   'a', 0,    13,   0,    10,   0,    'b', 0,  13, 0,
	                                   10,   0,    'c', 0,   0xE9, 0xD8, 0x3D, 0xDE, 0x00, 0,   13, 0,  10})},
	};
	int i = 0;
	for (const auto& [encoding, expected] : cases)
	{
		const std::string name = "out" + std::to_string(i++) + ".txt";
		{
			// The inner block destroys the writer, closing the file before it is read.
			TextWriter writer{tmp.path(name), encoding};
			ASSERT_TRUE(writer.isOpen());
			writer.write(text);
		}
		EXPECT_EQ(tmp.read(name), expected) << name;
		// and back again: carriage returns dropped
		if (encoding != TextEncoding::Ansi)
		{
			TextReader reader{tmp.path(name)};
			// Every branch of this choice yields the written encoding, so the reader must detect
			// exactly what was written.
			EXPECT_EQ(reader.encoding(), encoding == TextEncoding::UTF8WithBOM ? encoding
			                             : encoding == TextEncoding::UTF8      ? TextEncoding::UTF8
			                                                                   : encoding);
			EXPECT_EQ(reader.readAll(), String{U"a\nb\nc\u00E9\U0001F600\n"}) << name;
		}
	}
}

TEST(TextWriter, WritelnAndUTF8Bytes)
{
	TempFolder tmp;
	{
		TextWriter writer{tmp.path("le.txt"), TextEncoding::UTF16LE};
		writer.writeln(U"A");
	}
	EXPECT_EQ(tmp.read("le.txt"), Bytes({0xFF, 0xFE, 0x41, 0, 0x0D, 0, 0x0A, 0}));
	{
		TextWriter writer{tmp.path("u8.txt"), TextEncoding::UTF8};
		writer.write(U"a\nb\r\nc");
		// writelnUTF8 takes UTF-8 bytes, applies the same line-break rule and then adds its own CR
		// LF.
		writer.writelnUTF8("x\ny\r\n\xC3\xA9");
	}
	EXPECT_EQ(tmp.read("u8.txt"), "a\r\nb\r\nc"
	                              "x\r\ny\r\n\xC3\xA9\r\n");
	{
		TextWriter writer{tmp.path("be.txt"), TextEncoding::UTF16BE};
		writer.writeUTF8("\xF0\x9F\x98\x80\n");
	}
	EXPECT_EQ(tmp.read("be.txt"), Bytes({0xFE, 0xFF, 0xD8, 0x3D, 0xDE, 0x00, 0, 13, 0, 10}));
	{
		// Without an encoding the writer uses UTF-8 with a mark, and it creates the missing
		// folders deep/er.
		TextWriter writer{tmp.path("deep/er/default.txt")};
		EXPECT_EQ(writer.encoding(), TextEncoding::UTF8WithBOM);
		writer.writeln(U"");
		EXPECT_TRUE(writer.close());
		// Writing after close is ignored, so the file holds only the mark and one CR LF.
		writer.writeln(U"ignored");
	}
	EXPECT_EQ(tmp.read("deep/er/default.txt"), "\xEF\xBB\xBF\r\n");
}

TEST(TextWriter, AppendKeepsTheFilesEncoding)
{
	TempFolder tmp;
	LogCapture log;
	tmp.write("be.txt", Bytes({0xFE, 0xFF, 0, 'a'}));
	{
		// When appending, the existing file's mark decides the encoding and overrides the
		// argument. The new text follows the old without a second mark.
		TextWriter writer{tmp.path("be.txt"), OpenMode::Append, TextEncoding::UTF8};
		ASSERT_TRUE(writer.isOpen());
		EXPECT_EQ(writer.encoding(), TextEncoding::UTF16BE);
		writer.write(U"b");
	}
	EXPECT_EQ(tmp.read("be.txt"), Bytes({0xFE, 0xFF, 0, 'a', 0, 'b'}));
	{
		// For a file that does not exist yet, append falls back to plain UTF-8 without a mark,
		// whatever was asked. The attempt to inspect the missing file is logged as a failure.
		TextWriter writer{tmp.path("new.txt"), OpenMode::Append, TextEncoding::UTF16LE};
		ASSERT_TRUE(writer.isOpen());
		EXPECT_EQ(writer.encoding(), TextEncoding::UTF8);
		writer.write(U"x");
	}
	EXPECT_EQ(tmp.read("new.txt"), "x");
	EXPECT_TRUE(log.has(FilesLogLevel::Fail, U"❌ BinaryReader: Failed to open file \"" + tmp.path("new.txt") + U"\""));

	tmp.write("latin.txt", Bytes({'c', 'a', 'f', 0xE9, 's'}));
	// A file detected as Ansi cannot be appended to: the writer stays closed and the file is
	// untouched.
	TextWriter writer{tmp.path("latin.txt"), OpenMode::Append};
	EXPECT_FALSE(writer.isOpen());
	writer.writeln(U"nothing");
	EXPECT_EQ(tmp.read("latin.txt"), Bytes({'c', 'a', 'f', 0xE9, 's'}));
}

TEST(TextReader, DecodingRules)
{
	// The mark is skipped, CR LF becomes LF, and a lone CR is dropped, so b, CR, c becomes "bc".
	EXPECT_EQ(ReadText(Bytes({0xEF, 0xBB, 0xBF, 'a', 13, 10, 'b', 13, 'c'})), String{U"a\nbc"});
	// an explicit mark-bearing encoding skips three bytes whether or not they are a mark
	EXPECT_EQ(ReadText("abcdef", TextEncoding::UTF8WithBOM), String{U"def"});
	// Input shorter than the three skipped bytes gives empty text.
	EXPECT_EQ(ReadText("ab", TextEncoding::UTF8WithBOM), String{});
	// a sequence cut short at the end gives one U+FFFD
	EXPECT_EQ(ReadText(Bytes({'a', 0xE3, 0x81}), TextEncoding::UTF8), String{U"a\uFFFD"});
	EXPECT_EQ(ReadText(Bytes({0xE2, 0x82, 0xAC}), TextEncoding::UTF8), String{U"\u20AC"});
	// a stray byte never swallows the characters after it
	EXPECT_EQ(ReadText(Bytes({0x80, 'A', 'B', 'C', 'D'}), TextEncoding::UTF8), String{U"\uFFFDABCD"});

	// UTF-16: pairs, unpaired halves and an odd final byte never read past the end
	EXPECT_EQ(ReadText(Bytes({0xFF, 0xFE, 0x3D, 0xD8, 0x00, 0xDE, 'a', 0})), String{U"\U0001F600a"});
	// A high half not followed by a low half gives U+FFFD, and the next unit is kept. A high half
	// at the end, a lone low half and an odd last byte each give one U+FFFD.
	EXPECT_EQ(ReadText(Bytes({0xFF, 0xFE, 0x3D, 0xD8, 'a', 0})), String{U"\uFFFDa"});
	EXPECT_EQ(ReadText(Bytes({0xFF, 0xFE, 'a', 0, 0x3D, 0xD8})), String{U"a\uFFFD"});
	EXPECT_EQ(ReadText(Bytes({0xFF, 0xFE, 0x00, 0xDE, 'a', 0})), String{U"\uFFFDa"});
	EXPECT_EQ(ReadText(Bytes({0xFF, 0xFE, 'a', 0, 'b'})), String{U"a\uFFFD"});
	EXPECT_EQ(ReadText(Bytes({0xFE, 0xFF, 0, 'a', 0, 13, 0, 10, 0xD8, 0x3D, 0xDE, 0x00})), String{U"a\n\U0001F600"});
	EXPECT_EQ(ReadText(Bytes({0xFE, 0xFF})), String{});
}

TEST(TextReader, FilesPathsAndClosing)
{
	TempFolder tmp;
	tmp.write("t.txt", "one\r\ntwo");
	TextReader reader{tmp.path("t.txt")};
	ASSERT_TRUE(reader.isOpen());
	EXPECT_EQ(reader.encoding(), TextEncoding::UTF8);
	EXPECT_EQ(reader.path(), tmp.path("t.txt"));
	// size is the byte count, 8 including the CR, not the decoded length.
	EXPECT_EQ(reader.size(), 8);
	EXPECT_EQ(reader.readAll(), String{U"one\ntwo"});
	// readAll returns the whole text each time, not only what is left.
	EXPECT_EQ(reader.readAll(), String{U"one\ntwo"});
	reader.close();
	EXPECT_FALSE(reader.isOpen());
	// After close everything reads as empty, and the encoding reverts to UTF8WithBOM.
	EXPECT_EQ(reader.readAll(), String{});
	EXPECT_EQ(reader.path(), String{});
	EXPECT_EQ(reader.encoding(), TextEncoding::UTF8WithBOM);

	EXPECT_FALSE(reader.open(tmp.path("missing.txt")));
	EXPECT_FALSE(reader.open(std::shared_ptr<IReader>{}));
	// open returns false for a missing file, a null stream and the path //engine/none.txt.
	EXPECT_FALSE(reader.open(U"//engine/none.txt"));

	EXPECT_TRUE(reader.open(Reader("abc")));
	// A stream opened without a path is named (Archived File).
	EXPECT_EQ(reader.path(), String{U"(Archived File)"});
}

TEST(TextReader, AnsiTextGoesThroughATemporaryCopyThatIsDeleted)
{
	TempFolder tmp;
	// Points the data home at tmp/data so the temporary copies land where the test can count them.
	ScopedDataHome dataHome{tmp.native("data")};
	tmp.write("ansi.txt", "l\xE9 1\r\nline 2\n");
	{
		TextReader reader{tmp.path("ansi.txt")};
		ASSERT_TRUE(reader.isOpen());
		EXPECT_EQ(reader.encoding(), TextEncoding::Ansi);
		// size stays at the original 13 bytes, and the byte 0xE9 reads as U+FFFD.
		EXPECT_EQ(reader.size(), 13);
		EXPECT_EQ(reader.readAll(), String{U"l\uFFFD 1\nline 2\n"});
	}
	const std::string bytes = "x\xFF\r\ny";
	TextReader reader;
	ASSERT_TRUE(reader.open(Reader(bytes)));
	EXPECT_EQ(reader.encoding(), TextEncoding::Ansi);
	EXPECT_EQ(reader.path(), String{U"(Archived File)"});
	EXPECT_EQ(reader.readAll(), String{U"x\uFFFD\ny"});
	ASSERT_TRUE(fs::is_directory(tmp.native("data/Temp")));
	// While the stream reader is open, exactly one temporary copy exists. The first reader's copy
	// is already gone because that reader was destroyed with its block.
	EXPECT_EQ(std::distance(fs::directory_iterator(tmp.native("data/Temp")), fs::directory_iterator{}), 1);
	reader.close();
	EXPECT_EQ(std::distance(fs::directory_iterator(tmp.native("data/Temp")), fs::directory_iterator{}), 0);
}

TEST(TextReader, ResourcesAreReadInPlaceButNeverAsAnsiStreams)
{
	const String resource = U"/engine/objdetect/haarcascade/eye.xml.zstdcmp";
	BinaryReader bytes{resource};
	ASSERT_TRUE(bytes.isOpen());
	ASSERT_EQ(DetectEncoding(bytes), TextEncoding::Ansi); // compressed data is not UTF-8
	TextReader reader;
	// Because detection says Ansi, an open that detects the encoding refuses the resource. Naming
	// UTF8 opens it in place, with the resource's own path and size.
	EXPECT_FALSE(reader.open(resource));
	EXPECT_FALSE(reader.isOpen());
	ASSERT_TRUE(reader.open(resource, TextEncoding::UTF8));
	EXPECT_EQ(reader.path(), resource);
	EXPECT_EQ(reader.size(), bytes.size());
	EXPECT_FALSE(reader.readAll().isEmpty());
}
