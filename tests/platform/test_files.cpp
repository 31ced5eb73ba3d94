/*
 * Tests the Win32 file and process calls of the layer against the POSIX system beneath them. A
 * small set of helpers drives every test: Wide turns UTF-8 paths into UTF-16, Open wraps
 * CreateFileW with read sharing, Closer closes a handle however the test exits, and Seek returns
 * the new position. Each case works in its own TempFolder, so files from one case never meet
 * another. The tests cover creation dispositions and their last-error values, open errors, reads,
 * writes, seeks and sizes on one handle, access-mode and bad-handle errors, a full device, a pipe
 * read that must loop, wide names with unpaired surrogates, and the per-thread last error.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <thread>
#include <vector>
#include "foundation/FilesTestSupport.hpp"
#include "platform/kernel32/Files.hpp"
#include "platform/kernel32/Process.hpp"
#include "platform/WideText.hpp"

namespace
{
	std::u16string Wide(const std::string& utf8)
	{
		return orb::platform::Utf8ToUtf16(utf8);
	}

	HANDLE Open(const std::string& path, const DWORD access, const DWORD disposition)
	{
		return CreateFileW(Wide(path).c_str(), access, FILE_SHARE_READ, nullptr, disposition, FILE_ATTRIBUTE_NORMAL,
		                   nullptr);
	}

	// Closes a handle at the end of a test, so a failed expectation does not leak the descriptor.
	struct Closer
	{
		HANDLE handle;
		~Closer()
		{
			if (handle != INVALID_HANDLE_VALUE)
			{
				CloseHandle(handle);
			}
		}
	};

	std::int64_t Seek(const HANDLE h, const std::int64_t distance, const DWORD method)
	{
		// The position starts at -1, so a call that does not store one shows -1 rather than a
		// plausible offset.
		LARGE_INTEGER pos{-1};
		EXPECT_TRUE(SetFilePointerEx(h, LARGE_INTEGER{distance}, &pos, method));
		return pos.QuadPart;
	}
} // namespace

TEST(Files, CreationDispositions)
{
	struct Case
	{
		DWORD disposition;
		bool exists;
		bool opens;
		DWORD error;
		const char* contentAfter; // nullptr: no file
	};
	// CREATE_ALWAYS and OPEN_ALWAYS succeed on an existing file but still set
	// ERROR_ALREADY_EXISTS. The other successes must leave ERROR_SUCCESS.
	const Case cases[] = {
	    {CREATE_NEW, false, true, ERROR_SUCCESS, ""},
	    {CREATE_NEW, true, false, ERROR_FILE_EXISTS, "old"},
	    {CREATE_ALWAYS, false, true, ERROR_SUCCESS, ""},
	    {CREATE_ALWAYS, true, true, ERROR_ALREADY_EXISTS, ""},
	    {OPEN_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
	    {OPEN_EXISTING, true, true, ERROR_SUCCESS, "old"},
	    {OPEN_ALWAYS, false, true, ERROR_SUCCESS, ""},
	    {OPEN_ALWAYS, true, true, ERROR_ALREADY_EXISTS, "old"},
	    {TRUNCATE_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
	    {TRUNCATE_EXISTING, true, true, ERROR_SUCCESS, ""},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(testing::Message() << "disposition " << c.disposition << (c.exists ? " existing" : " missing"));
		TempFolder tmp;
		if (c.exists)
		{
			tmp.write("f", "old");
		}
		// The sentinel 12345 makes the ERROR_SUCCESS expectations prove that the call itself
		// cleared the last error.
		SetLastError(12345);
		const HANDLE h = Open(tmp.native("f"), GENERIC_WRITE, c.disposition);
		const DWORD error = GetLastError();
		EXPECT_EQ(h != INVALID_HANDLE_VALUE, c.opens);
		EXPECT_EQ(error, c.error);
		if (h != INVALID_HANDLE_VALUE)
		{
			EXPECT_TRUE(CloseHandle(h));
		}
		// After the close the file must exist exactly when contentAfter is set, so failed opens
		// are checked for creating nothing.
		EXPECT_EQ(std::filesystem::exists(tmp.native("f")), c.contentAfter != nullptr);
		if (c.contentAfter)
		{
			EXPECT_EQ(tmp.read("f"), c.contentAfter);
		}
	}
}

TEST(Files, OpenErrors)
{
	TempFolder tmp;
	tmp.write("f", "x");
	struct Case
	{
		const char* what;
		std::u16string name;
		DWORD access;
		DWORD disposition;
		DWORD error;
	};
	// A folder is refused even for reading, a zero access mask and the disposition 9 are invalid
	// arguments, and TRUNCATE_EXISTING needs write access.
	const Case cases[] = {
	    {"a folder", Wide(tmp.native()), GENERIC_READ, OPEN_EXISTING, ERROR_ACCESS_DENIED},
	    {"a folder for writing", Wide(tmp.native()), GENERIC_WRITE, OPEN_ALWAYS, ERROR_ACCESS_DENIED},
	    {"a missing folder", Wide(tmp.native("no/f")), GENERIC_READ, OPEN_EXISTING, ERROR_PATH_NOT_FOUND},
	    {"a file as a folder", Wide(tmp.native("f/g")), GENERIC_WRITE, CREATE_ALWAYS, ERROR_PATH_NOT_FOUND},
	    {"an empty name", u"", GENERIC_READ, OPEN_EXISTING, ERROR_PATH_NOT_FOUND},
	    {"no access", Wide(tmp.native("f")), 0, OPEN_EXISTING, ERROR_INVALID_PARAMETER},
	    {"an unknown disposition", Wide(tmp.native("f")), GENERIC_READ, 9, ERROR_INVALID_PARAMETER},
	    {"truncating without write access", Wide(tmp.native("f")), GENERIC_READ, TRUNCATE_EXISTING,
	     ERROR_INVALID_PARAMETER},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		EXPECT_EQ(CreateFileW(c.name.c_str(), c.access, 0, nullptr, c.disposition, 0, nullptr), INVALID_HANDLE_VALUE);
		EXPECT_EQ(GetLastError(), c.error);
	}
	EXPECT_EQ(CreateFileW(nullptr, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
	EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
	// None of the failed opens may have truncated or changed the existing file.
	EXPECT_EQ(tmp.read("f"), "x");
}

TEST(Files, ReadWriteSeekAndSize)
{
	TempFolder tmp;
	const HANDLE h = Open(tmp.native("data.bin"), GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS);
	ASSERT_NE(h, INVALID_HANDLE_VALUE);
	Closer closer{h};

	// The count starts at 99, so the check below proves that WriteFile stored the real count.
	DWORD count = 99;
	ASSERT_TRUE(WriteFile(h, "abcdef", 6, &count, nullptr));
	EXPECT_EQ(count, 6u);
	LARGE_INTEGER size{};
	ASSERT_TRUE(GetFileSizeEx(h, &size));
	EXPECT_EQ(size.QuadPart, 6);
	// After the write the position sits at the end of the six bytes.
	EXPECT_EQ(Seek(h, 0, FILE_CURRENT), 6);

	EXPECT_EQ(Seek(h, 2, FILE_BEGIN), 2);
	char buffer[16] = {};
	ASSERT_TRUE(ReadFile(h, buffer, 3, &count, nullptr));
	EXPECT_EQ(count, 3u);
	EXPECT_EQ(std::string(buffer, 3), "cde");
	// The read left the position at 2 + 3 = 5, and moving back 4 gives 1.
	EXPECT_EQ(Seek(h, -4, FILE_CURRENT), 1);
	// Measured from the end of the six-byte file, -1 gives 5, so the next read gets only the last
	// byte.
	EXPECT_EQ(Seek(h, -1, FILE_END), 5);

	// Reading at the end succeeds with no bytes; a short read stops at the end.
	ASSERT_TRUE(ReadFile(h, buffer, sizeof(buffer), &count, nullptr));
	EXPECT_EQ(count, 1u);
	ASSERT_TRUE(ReadFile(h, buffer, sizeof(buffer), &count, nullptr));
	EXPECT_EQ(count, 0u);

	// A seek before the start fails and leaves the position alone.
	LARGE_INTEGER pos{77};
	EXPECT_FALSE(SetFilePointerEx(h, LARGE_INTEGER{-1}, &pos, FILE_BEGIN));
	EXPECT_EQ(GetLastError(), ERROR_NEGATIVE_SEEK);
	EXPECT_FALSE(SetFilePointerEx(h, LARGE_INTEGER{-7}, nullptr, FILE_END));
	EXPECT_EQ(GetLastError(), ERROR_NEGATIVE_SEEK);
	// 3 is none of FILE_BEGIN, FILE_CURRENT or FILE_END, so the method itself is rejected.
	EXPECT_FALSE(SetFilePointerEx(h, LARGE_INTEGER{0}, nullptr, 3));
	EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
	// After the failed seeks the position is still 6, where the reads at the end left it.
	EXPECT_EQ(Seek(h, 0, FILE_CURRENT), 6);

	// SetEndOfFile cuts and extends at the position.
	EXPECT_EQ(Seek(h, 4, FILE_BEGIN), 4);
	ASSERT_TRUE(SetEndOfFile(h));
	ASSERT_TRUE(GetFileSizeEx(h, &size));
	EXPECT_EQ(size.QuadPart, 4);
	// Seeking past the end is allowed; SetEndOfFile there grows the file from 4 to 10 bytes.
	EXPECT_EQ(Seek(h, 10, FILE_BEGIN), 10);
	ASSERT_TRUE(SetEndOfFile(h));
	ASSERT_TRUE(GetFileSizeEx(h, &size));
	EXPECT_EQ(size.QuadPart, 10);
	// The grown part reads back as zero bytes.
	EXPECT_EQ(tmp.read("data.bin"), std::string("abcd") + std::string(6, '\0'));
}

TEST(Files, AccessModeAndHandleErrors)
{
	TempFolder tmp;
	tmp.write("f", "content");
	const HANDLE reader = Open(tmp.native("f"), GENERIC_READ, OPEN_EXISTING);
	const HANDLE writer = Open(tmp.native("f"), GENERIC_WRITE, OPEN_EXISTING);
	ASSERT_NE(reader, INVALID_HANDLE_VALUE);
	ASSERT_NE(writer, INVALID_HANDLE_VALUE);
	Closer closeWriter{writer};

	char buffer[4];
	// Starting at 5 lets the check below prove that a refused write sets the count to 0.
	DWORD count = 5;
	EXPECT_FALSE(WriteFile(reader, "x", 1, &count, nullptr));
	EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
	EXPECT_EQ(count, 0u);
	EXPECT_FALSE(ReadFile(writer, buffer, 1, &count, nullptr));
	EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
	// Truncating is a write, so the read-only handle is refused.
	EXPECT_FALSE(SetEndOfFile(reader));
	EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
	// Synchronous calls need a place for the count.
	EXPECT_FALSE(ReadFile(reader, buffer, 1, nullptr, nullptr));
	EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);

	// The closed reader is reused below as the stale-handle case.
	ASSERT_TRUE(CloseHandle(reader));
	// Records whether descriptor 0 is open before the bad-handle loop, so the check after it can
	// tell whether any call closed it.
	const bool stdinOpen = fcntl(0, F_GETFD) != -1;
	// A closed handle, the invalid value, null and a made-up value are all refused without touching any descriptor.
	for (const HANDLE bad : {reader, INVALID_HANDLE_VALUE, HANDLE{nullptr}, reinterpret_cast<HANDLE>(1)})
	{
		SetLastError(0);
		EXPECT_FALSE(ReadFile(bad, buffer, 1, &count, nullptr));
		EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
		EXPECT_FALSE(WriteFile(bad, "x", 1, &count, nullptr));
		EXPECT_FALSE(SetFilePointerEx(bad, LARGE_INTEGER{0}, nullptr, FILE_BEGIN));
		LARGE_INTEGER size{};
		EXPECT_FALSE(GetFileSizeEx(bad, &size));
		EXPECT_FALSE(SetEndOfFile(bad));
		EXPECT_FALSE(CloseHandle(bad));
		// After the other calls, CloseHandle on the bad value must also leave
		// ERROR_INVALID_HANDLE.
		EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
	}
	// The made-up handle 1 would name standard input, which CreateFileW never opened.
	EXPECT_EQ(fcntl(0, F_GETFD) != -1, stdinOpen);
	EXPECT_EQ(tmp.read("f"), "content");
}

TEST(Files, WriteToAFullDeviceFails)
{
	// /dev/full accepts an open for writing, and every write to it fails with no space left, which
	// maps to ERROR_DISK_FULL.
	if (access("/dev/full", W_OK) != 0)
	{
		GTEST_SKIP() << "no /dev/full";
	}
	const HANDLE h = Open("/dev/full", GENERIC_WRITE, OPEN_EXISTING);
	ASSERT_NE(h, INVALID_HANDLE_VALUE);
	Closer closer{h};
	DWORD written = 99;
	EXPECT_FALSE(WriteFile(h, "abc", 3, &written, nullptr));
	EXPECT_EQ(GetLastError(), ERROR_DISK_FULL);
	// A failed write reports zero bytes, not the three it was asked for.
	EXPECT_EQ(written, 0u);
}

// The kernel hands over at most 64 KiB of a pipe per read, so one ReadFile must loop to fill its buffer.
TEST(Files, ReadLoopsUntilTheCountOrTheEnd)
{
	TempFolder tmp;
	const std::string fifo = tmp.native("pipe");
	ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
	constexpr std::size_t Size = 1 << 20;
	std::string sent(Size, '\0');
	for (std::size_t i = 0; i < Size; ++i)
	{
		// The bytes change with the position and also shift every 4096 bytes, so a lost, doubled
		// or reordered chunk shows up in the compare.
		sent[i] = static_cast<char>(i * 7 + i / 4096);
	}
	// Opening a FIFO for writing blocks until a reader opens it, so the writer runs on its own
	// thread while this one opens the read end.
	std::thread writer{[&]
	                   {
		                   std::ofstream out{fifo, std::ios::binary};
		                   out.write(sent.data(), static_cast<std::streamsize>(sent.size()));
	                   }};
	const HANDLE h = Open(fifo, GENERIC_READ, OPEN_EXISTING);
	// The buffer is 100 bytes larger than the data, so the read can only end at end-of-file, and
	// the count must be exactly Size.
	std::string got(Size + 100, '\0');
	DWORD count = 0;
	const BOOL ok =
	    (h != INVALID_HANDLE_VALUE) && ReadFile(h, got.data(), static_cast<DWORD>(got.size()), &count, nullptr);
	if (h == INVALID_HANDLE_VALUE)
	{
		// Lets the writer finish instead of blocking forever.
		std::ifstream{fifo, std::ios::binary}.ignore(std::numeric_limits<std::streamsize>::max());
	}
	// The join comes before any ASSERT, because returning early while the thread is still joinable
	// would call std::terminate.
	writer.join();
	ASSERT_NE(h, INVALID_HANDLE_VALUE);
	// The Closer is made only after the join and the check on h, so it never closes
	// INVALID_HANDLE_VALUE.
	Closer closer{h};
	ASSERT_TRUE(ok);
	ASSERT_EQ(count, Size);
	got.resize(count);
	// EXPECT_TRUE keeps a failure from printing both megabyte strings, which EXPECT_EQ would do.
	EXPECT_TRUE(got == sent);
}

TEST(Files, WideNamesMapToDistinctByteNames)
{
	EXPECT_EQ(orb::platform::FileSystemName(u"caf\u00e9/\U0001F600"), "caf\xC3\xA9/\xF0\x9F\x98\x80");
	// Unpaired surrogates keep their own three bytes instead of collapsing into one U+FFFD name.
	const std::u16string lone{u'a', char16_t(0xD800), u'b', char16_t(0xDC01)};
	// Each surrogate keeps its own three bytes, so two different lone surrogates give two
	// different names.
	EXPECT_EQ(orb::platform::FileSystemName(lone), "a\xED\xA0\x80"
	                                               "b\xED\xB0\x81");

	TempFolder tmp;
	const std::u16string name = Wide(tmp.native()) + lone;
	const HANDLE h = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
	ASSERT_NE(h, INVALID_HANDLE_VALUE);
	EXPECT_TRUE(CloseHandle(h));
	// The file appears under the byte name shown above, so CreateFileW uses the same mapping as
	// FileSystemName.
	EXPECT_TRUE(std::filesystem::exists(tmp.native("a\xED\xA0\x80"
	                                               "b\xED\xB0\x81")));
}

TEST(Process, IdAndLastErrorPerThread)
{
	// The process id is the POSIX pid unchanged.
	EXPECT_EQ(GetCurrentProcessId(), static_cast<DWORD>(getpid()));
	SetLastError(ERROR_DISK_FULL);
	DWORD seenByOtherThread = 1;
	// A new thread starts with ERROR_SUCCESS, and the value it sets does not reach the main
	// thread's last error.
	std::thread{[&]
	            {
		            seenByOtherThread = GetLastError();
		            SetLastError(ERROR_ACCESS_DENIED);
	            }}
	    .join();
	EXPECT_EQ(seenByOtherThread, ERROR_SUCCESS);
	EXPECT_EQ(GetLastError(), ERROR_DISK_FULL);
}
