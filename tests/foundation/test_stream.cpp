/*
 * Tests the stream classes: readers over a file, an owned ByteArray and a ReaderView, plus writers
 * to a file and to memory. CheckTenByteReader applies one set of reading rules to every reader:
 * reads and peeks with or without a position, short reads at the end, setPos limits and relative
 * skips. Further tests cover clamped skips and out-of-range reads, shared state between copies,
 * and the log lines on open and close. They also cover BinaryWriter buffering and failures, and
 * MemoryWriter's truncating overwrite.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <filesystem>
#include <memory>
#include "FilesTestSupport.hpp"
#include "foundation/Format.hpp"
#include "foundation/Array.hpp"
#include "foundation/BinaryReader.hpp"
#include "foundation/BinaryWriter.hpp"
#include "foundation/ByteArray.hpp"
#include "foundation/FileSystem.hpp"
#include "foundation/MemoryWriter.hpp"
#include "foundation/ReaderView.hpp"

using namespace orb;
using detail::FilesLogLevel;
namespace fs = std::filesystem;

namespace
{
	// Each character equals its offset, so an expected substring also tells its position.
	const std::string Ten = "0123456789";

	// The same reading contract, checked on every reader over the ten bytes "0123456789".
	void CheckTenByteReader(IReader& r)
	{
		ASSERT_TRUE(r.isOpen());
		EXPECT_TRUE(r.supportsPeek());
		EXPECT_EQ(r.size(), 10);
		EXPECT_EQ(r.getPos(), 0);
		char buf[16] = {};

		// A read without a position advances; the peeks below leave the position where it was.
		EXPECT_EQ(r.read(buf, 4), 4);
		EXPECT_EQ(std::string(buf, 4), "0123");
		EXPECT_EQ(r.getPos(), 4);

		EXPECT_EQ(r.peek(buf, 2), 2);
		EXPECT_EQ(std::string(buf, 2), "45");
		EXPECT_EQ(r.getPos(), 4);

		// A peek at position 7 returns "78" and still does not move.
		EXPECT_EQ(r.peek(buf, 7, 2), 2);
		EXPECT_EQ(std::string(buf, 2), "78");
		EXPECT_EQ(r.getPos(), 4);

		// Asking for 5 bytes at position 8 returns only the 2 that are left and leaves the
		// position at the end, 10.
		EXPECT_EQ(r.read(buf, 8, 5), 2);
		EXPECT_EQ(std::string(buf, 2), "89");
		EXPECT_EQ(r.getPos(), 10);
		// At or past the end, or with a negative size, reads and peeks return 0.
		EXPECT_EQ(r.read(buf, 10, 5), 0);
		EXPECT_EQ(r.read(buf, 1), 0);
		EXPECT_EQ(r.peek(buf, 12, 1), 0);
		EXPECT_EQ(r.read(buf, 1, -1), 0);

		// setPos accepts 0 through size inclusive; it refuses anything else without moving.
		EXPECT_TRUE(r.setPos(10));
		EXPECT_FALSE(r.setPos(11));
		EXPECT_FALSE(r.setPos(-1));
		EXPECT_EQ(r.getPos(), 10);

		EXPECT_TRUE(r.setPos(3));
		// skip is relative in both directions: 3 + 2 - 1 = 4, so the next byte read is '4'.
		r.skip(2);
		EXPECT_EQ(r.getPos(), 5);
		r.skip(-1);
		EXPECT_EQ(r.read(buf, 1), 1);
		EXPECT_EQ(buf[0], '4');
	}
} // namespace

TEST(Streams, EveryReaderFollowsTheReadingContract)
{
	TempFolder tmp;
	tmp.write("ten.bin", Ten);
	BinaryReader file{tmp.path("ten.bin")};
	ByteArray bytes{Ten.data(), 10};
	ReaderView view{Ten.data(), 10};
	IReader* readers[] = {&file, &bytes, &view};
	for (IReader* r : readers)
	{
		SCOPED_TRACE(r == &file ? "file" : r == &bytes ? "bytes" : "view");
		CheckTenByteReader(*r);
	}
}

TEST(Streams, MemoryReadersClampSkipAndOutOfRangeReads)
{
	ByteArray bytes{Ten.data(), 10};
	ReaderView view{Ten.data(), 10};
	for (IReader* r : std::initializer_list<IReader*>{&bytes, &view})
	{
		// In memory, skip clamps to [0, size] instead of failing.
		r->skip(100);
		EXPECT_EQ(r->getPos(), 10);
		r->skip(-100);
		EXPECT_EQ(r->getPos(), 0);
		char c = 0;
		// A null buffer or a negative position copies nothing, and the position never goes
		// negative.
		EXPECT_EQ(r->read(nullptr, 2, 1), 0);
		EXPECT_EQ(r->read(&c, -3, 1), 0);
		EXPECT_GE(r->getPos(), 0);
	}
	// a read at a given position that copies nothing still moves there; beyond the end stops at the end
	char c = 0;
	EXPECT_EQ(bytes.read(&c, 6, 0), 0);
	EXPECT_EQ(bytes.getPos(), 6);
	EXPECT_EQ(bytes.read(&c, 50, 1), 0);
	EXPECT_EQ(bytes.getPos(), 10);
}

TEST(Streams, InMemorySkipSaturatesInsteadOfOverflowing)
{
	ByteArray bytes{Ten.data(), 10};
	ReaderView view{Ten.data(), 10};
	BinaryReader resource{U"/engine/objdetect/haarcascade/eye.xml.zstdcmp"};
	ASSERT_TRUE(resource.isOpen());
	struct Case
	{
		int64 from;
		int64 offset;
		bool toEnd; // else to the start
	};
	// from + offset would overflow int64 in each case, yet the position must saturate at the end
	// or at the start.
	const Case cases[] = {
	    {1, INT64_MAX, true},
	    {1, INT64_MAX - 1, true},
	    {9, INT64_MAX, true},
	    {1, INT64_MIN, false},
	    {9, INT64_MIN + 1, false},
	    {0, INT64_MIN, false},
	};
	// The embedded resource is read in place, so it must clamp in the same way.
	for (IReader* r : std::initializer_list<IReader*>{&bytes, &view, &resource})
	{
		for (const Case& c : cases)
		{
			SCOPED_TRACE(testing::Message() << (r == &bytes ? "bytes" : r == &view ? "view" : "resource") << " at "
			                                << c.from << " skip " << c.offset);
			ASSERT_TRUE(r->setPos(c.from));
			r->skip(c.offset);
			EXPECT_EQ(r->getPos(), c.toEnd ? r->size() : 0);
		}
	}
}

TEST(Streams, ByteArrayOwnsAndSharesItsBytes)
{
	const ByteArray empty;
	EXPECT_FALSE(empty.isOpen());
	EXPECT_EQ(empty.size(), 0);
	EXPECT_EQ(empty.data(), nullptr);

	Array<uint8> source{1, 2, 3};
	ByteArray a{std::move(source)};
	// Copies share one set of bytes and one position. An assign through one is seen by the other
	// and resets the position to 0.
	ByteArray copy = a;
	uint8 b = 0;
	EXPECT_EQ(copy.read(&b, 1), 1);
	EXPECT_EQ(a.getPos(), 1); // copies share one position
	EXPECT_TRUE(a.assign("xy", 2));
	EXPECT_EQ(copy.size(), 2);
	EXPECT_EQ(copy.getPos(), 0);
	// Assigning nothing leaves the array closed, like a default one.
	EXPECT_TRUE(a.assign(nullptr, 0));
	EXPECT_FALSE(a.isOpen());
}

TEST(Streams, BinaryReaderOpenFailuresAndLogLines)
{
	TempFolder tmp;
	tmp.write("data.bin", std::string(1536, 'a'));
	LogCapture log;
	BinaryReader reader;
	// Failures log at Fail level with the quoted path, and resources and files get different
	// wording.
	EXPECT_FALSE(reader.open(tmp.path("missing.bin")));
	EXPECT_TRUE(
	    log.has(FilesLogLevel::Fail, U"❌ BinaryReader: Failed to open file \"" + tmp.path("missing.bin") + U"\""));
	// A folder cannot be opened, and the reader is left closed with size and position 0.
	EXPECT_FALSE(reader.open(tmp.dir()));
	EXPECT_FALSE(reader.isOpen());
	EXPECT_EQ(reader.size(), 0);
	EXPECT_EQ(reader.getPos(), 0);

	// "//" + an existing file path is a missing resource and must not reach the file system
	String doubled = U"/" + tmp.path("data.bin");
	EXPECT_FALSE(reader.open(doubled));
	EXPECT_TRUE(log.has(FilesLogLevel::Fail, U"❌ BinaryReader: Failed to open resource \"" + doubled + U"\""));

	ASSERT_TRUE(reader.open(tmp.path("data.bin")));
	EXPECT_TRUE(
	    log.has(FilesLogLevel::Debug, U"📤 BinaryReader: Opened file \"" + tmp.path("data.bin") + U"\" size: 1.5KiB"));
	{
		BinaryReader shared = reader;
		EXPECT_EQ(shared.size(), 1536);
	}
	EXPECT_TRUE(reader.isOpen()); // a copy going away does not close the shared source
	reader.close();
	EXPECT_TRUE(log.has(FilesLogLevel::Debug, U"📥 BinaryReader: Closed file \"" + tmp.path("data.bin") + U"\""));
	EXPECT_FALSE(reader.isOpen());
	EXPECT_EQ(reader.size(), 0);
}

TEST(Streams, BinaryReaderReadsLargeFilesWhole)
{
	TempFolder tmp;
	std::string big(3 * 1024 * 1024 + 7, '\0');
	for (size_t i = 0; i < big.size(); ++i)
	{
		// The i * 131 pattern varies byte by byte, so a chunk misplaced during the whole read
		// shows up in memcmp.
		big[i] = static_cast<char>(i * 131);
	}
	tmp.write("big.bin", big);
	BinaryReader reader{tmp.path("big.bin")};
	const ByteArray all = reader.readAll();
	ASSERT_EQ(all.size(), static_cast<int64>(big.size()));
	EXPECT_EQ(0, std::memcmp(all.data(), big.data(), big.size()));
	// readAll leaves the position at the end.
	EXPECT_EQ(reader.getPos(), static_cast<int64>(big.size()));
}

TEST(Streams, BinaryReaderReadsResourcesInPlace)
{
	ASSERT_TRUE(FileSystem::IsResource(U"/engine/objdetect/haarcascade/eye.xml.zstdcmp"));
	LogCapture log;
	BinaryReader reader{U"/engine/objdetect/haarcascade/eye.xml.zstdcmp"};
	ASSERT_TRUE(reader.isOpen());
	const int64 size = reader.size();
	EXPECT_EQ(size, FileSystem::Size(U"/engine/objdetect/haarcascade/eye.xml.zstdcmp"));
	EXPECT_TRUE(log.has(FilesLogLevel::Debug,
	                    U"📤 BinaryReader: Opened resource \"/engine/objdetect/haarcascade/eye.xml.zstdcmp\" size: " +
	                        FormatDataSize(size)));
	std::vector<char> a(static_cast<size_t>(size)), b(static_cast<size_t>(size));
	// peek and read return the same bytes, and a read asking for 10 bytes past the end returns
	// just the size.
	EXPECT_EQ(reader.peek(a.data(), size), size);
	EXPECT_EQ(reader.read(b.data(), 0, size + 10), size);
	EXPECT_EQ(a, b);
	EXPECT_EQ(reader.getPos(), size);
	EXPECT_EQ(reader.read(b.data(), size, 5), 0);
	// Skips on a resource clamp to [0, size] as in memory.
	reader.skip(-size - 100);
	EXPECT_EQ(reader.getPos(), 0);
	reader.skip(size + 100);
	EXPECT_EQ(reader.getPos(), size);
	reader.close();
	EXPECT_TRUE(log.has(FilesLogLevel::Debug,
	                    U"📥 BinaryReader: Closed resource \"/engine/objdetect/haarcascade/eye.xml.zstdcmp\""));
}

TEST(Streams, BinaryWriterBuffersSmallWritesAndBypassesLargeOnes)
{
	TempFolder tmp;
	const std::string file = tmp.native("w.bin");
	BinaryWriter writer{tmp.path("w.bin")};
	ASSERT_TRUE(writer.isOpen());
	const std::string big(70000, 'b');
	EXPECT_EQ(writer.write("abc", 3), 3);
	// The three bytes wait in the buffer, so the file is still empty.
	EXPECT_EQ(fs::file_size(file), 0u);
	EXPECT_EQ(writer.write(big.data(), 65534), 65534);
	// 65534 bytes do not fit beside the waiting three, so those three are written out first while
	// the rest are buffered.
	EXPECT_EQ(fs::file_size(file), 3u); // the 3 waiting bytes went first
	EXPECT_EQ(writer.size(), 65537);    // size flushes
	EXPECT_EQ(writer.getPos(), 65537);
	// A 65536-byte write reaches the file at once.
	EXPECT_EQ(writer.write(big.data(), 65536), 65536);
	EXPECT_EQ(fs::file_size(file), 131073u);
	// Seeking back and writing overwrites in place, so byte 1 becomes 'Z' and the file starts
	// "aZcb".
	EXPECT_TRUE(writer.setPos(1));
	EXPECT_EQ(writer.write("Z", 1), 1);
	EXPECT_FALSE(writer.setPos(writer.size() + 1));
	EXPECT_FALSE(writer.setPos(-1));
	EXPECT_EQ(writer.write("x", 0), 0);
	EXPECT_TRUE(writer.close());
	EXPECT_FALSE(writer.isOpen());
	// Once closed, the writer accepts nothing.
	EXPECT_EQ(writer.write("x", 1), 0);
	EXPECT_EQ(tmp.read("w.bin").substr(0, 4), "aZcb");
}

TEST(Streams, BinaryWriterOpenModesParentsAndClear)
{
	TempFolder tmp;
	LogCapture log;
	{
		// The missing folders a and b are created, and the destructor flushes and closes the file.
		BinaryWriter writer{tmp.path("a/b/c.bin")};
		EXPECT_TRUE(writer.isOpen());
		writer.write("12345", 5);
	}
	EXPECT_TRUE(log.has(FilesLogLevel::Debug, U"📥 BinaryWriter: Closed file \"" + tmp.path("a/b/c.bin") + U"\""));
	EXPECT_EQ(tmp.read("a/b/c.bin"), "12345");
	{
		// Append mode opens at the end, so the position starts at 5.
		BinaryWriter writer{tmp.path("a/b/c.bin"), OpenMode::Append};
		EXPECT_EQ(writer.getPos(), 5);
		writer.write("67", 2);
	}
	EXPECT_EQ(tmp.read("a/b/c.bin"), "1234567");
	{
		BinaryWriter writer{tmp.path("a/b/c.bin")};
		writer.write("gone", 4);
		// clear truncates to zero, and the bytes written before it never reach the file.
		writer.clear();
		EXPECT_EQ(writer.size(), 0);
	}
	EXPECT_EQ(fs::file_size(tmp.native("a/b/c.bin")), 0u);

	BinaryWriter writer;
	EXPECT_FALSE(writer.open(U""));
	EXPECT_TRUE(log.has(FilesLogLevel::Fail, U"❌ BinaryWriter: path is empty"));
	tmp.write("file", "x");
	// A parent path that is a regular file cannot be turned into a folder.
	EXPECT_FALSE(writer.open(tmp.path("file/below.bin")));
	EXPECT_TRUE(log.has(FilesLogLevel::Fail,
	                    U"❌ BinaryWriter: Failed to create parent directories \"" + tmp.path("file/") + U"\""));
	EXPECT_FALSE(writer.open(tmp.dir()));
	EXPECT_TRUE(log.has(FilesLogLevel::Fail, U"❌ BinaryWriter: Failed to open file \"" + tmp.dir() + U"\""));
	// A "//" path names a resource, which cannot be written, and nothing is created at the path
	// without the extra slash.
	EXPECT_FALSE(writer.open(U"//" + tmp.path("x.bin")));
	EXPECT_FALSE(fs::exists(tmp.native("x.bin")));
	EXPECT_EQ(writer.size(), 0);
	EXPECT_EQ(writer.getPos(), 0);
}

TEST(Streams, FailedWritesAreReportedNotSwallowed)
{
	// /dev/full opens normally but fails every write, so the test runs only where it exists.
	if (!fs::exists("/dev/full"))
	{
		GTEST_SKIP() << "no /dev/full";
	}
	LogCapture log;
	BinaryWriter writer{U"/dev/full"};
	ASSERT_TRUE(writer.isOpen());
	// Small writes only fill the buffer, so no failure can show until close flushes it.
	EXPECT_EQ(writer.write("abc", 3), 3); // buffered: the failure shows at the flush
	EXPECT_FALSE(log.hasFail());
	EXPECT_FALSE(writer.close());
	EXPECT_TRUE(log.has(FilesLogLevel::Fail, U"❌ BinaryWriter: Failed ::WriteFile() \"/dev/full\""));

	ASSERT_TRUE(writer.open(U"/dev/full"));
	EXPECT_TRUE(writer.good());
	const std::string big(100000, 'x');
	// A large write goes straight to the device, fails at once, returns 0 and clears good().
	EXPECT_EQ(writer.write(big.data(), 100000), 0);
	EXPECT_FALSE(writer.good());
	EXPECT_FALSE(writer.close());
}

TEST(Streams, MemoryWriterOverwriteRuleAndTakeBytes)
{
	MemoryWriter w;
	EXPECT_TRUE(w.isOpen());
	EXPECT_EQ(w.write("ABCDEF", 6), 6);
	EXPECT_TRUE(w.setPos(2));
	// Writing at position 2 drops everything after the written bytes, so "ABCDEF" becomes "ABxy"
	// with size 4.
	EXPECT_EQ(w.write("xy", 2), 2);
	EXPECT_EQ(w.size(), 4);
	EXPECT_EQ(w.getPos(), 4);
	// The position may go up to size, 4, and no further.
	EXPECT_FALSE(w.setPos(5));
	EXPECT_FALSE(w.setPos(-1));
	EXPECT_EQ(w.write("q", 0), 0);

	// takeBytes moves the contents out and leaves the writer empty but still usable for new
	// writes.
	ByteArray bytes = w.takeBytes();
	EXPECT_EQ(w.size(), 0);
	EXPECT_EQ(w.getPos(), 0);
	ASSERT_EQ(bytes.size(), 4);
	EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data()), 4), "ABxy");
	EXPECT_EQ(w.write("new", 3), 3);
	EXPECT_EQ(w.size(), 3);
}
