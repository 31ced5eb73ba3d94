/*
 * Writes files through a 64 KiB buffer that is allocated on the first small write. Every query or
 * move of the file pointer or size, and close(), flushes the buffer first, so the OS view of the
 * file includes every accepted byte. The failed flag is sticky: a write error sets it, and only a
 * fresh open or a successful clear() resets it. Copies share one detail through a shared_ptr, so
 * they share the handle, buffer and flag.
 */
#include "BinaryWriter.hpp"
#include <algorithm>
#include <cstring>
#include "FileSystem.hpp"
#include "FilesSupport.hpp"
#include "Unicode.hpp"
#include "ResourceLookup.hpp"
#include "platform/kernel32/Files.hpp"

namespace orb
{
	using detail::FilesLog;
	using detail::FilesLogLevel;

	namespace
	{
		String Quoted(const char32* prefix, const String& path)
		{
			return prefix + path + U"\"";
		}
	} // namespace

	class BinaryWriter::BinaryWriterDetail
	{
	public:
		HANDLE file = INVALID_HANDLE_VALUE;
		String fullPath;
		std::unique_ptr<uint8[]> buffer;
		int64 buffered = 0;
		bool opened = false;
		// A write since opening did not reach the file.
		bool failed = false;

		~BinaryWriterDetail() { close(); }

		bool open(const StringView path, const OpenMode mode)
		{
			close();
			if (path.isEmpty())
			{
				FilesLog(FilesLogLevel::Fail, U"❌ BinaryWriter: path is empty");
				return false;
			}
			// Embedded resource paths are rejected, because only real files can be written.
			if (detail::IsResourcePath(path))
			{
				FilesLog(FilesLogLevel::Fail, Quoted(U"❌ BinaryWriter: Failed to open file \"", String{path}));
				return false;
			}
			String full, parent;
			try
			{
				// ParentPath also fills full; when full stays empty, the path is opened exactly as
				// given.
				parent = FileSystem::ParentPath(path, 0, &full);
			}
			catch (const std::exception&)
			{
				// A path the system cannot even look at (no permission on a folder above it).
				FilesLog(FilesLogLevel::Fail, Quoted(U"❌ BinaryWriter: Failed to open file \"", String{path}));
				return false;
			}
			// Folders are created only when the parent is missing; a parent that cannot even be
			// checked counts as missing.
			if (!parent.isEmpty() && !ParentExists(parent) && !FileSystem::CreateDirectories(parent.view()))
			{
				FilesLog(FilesLogLevel::Fail,
				         Quoted(U"❌ BinaryWriter: Failed to create parent directories \"", parent));
				return false;
			}
			const std::u16string name = Unicode::ToWstring(full.isEmpty() ? String{path} : full);
			// Truncate creates the file or empties it. Any other mode keeps the existing contents
			// and creates the file if it is missing. A share mode of 0 blocks every other handle
			// while this one is open.
			const DWORD disposition = (mode == OpenMode::Truncate) ? CREATE_ALWAYS : OPEN_ALWAYS;
			const HANDLE handle =
			    ::CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
			if (handle == INVALID_HANDLE_VALUE)
			{
				FilesLog(FilesLogLevel::Fail, Quoted(U"❌ BinaryWriter: Failed to open file \"", String{path}));
				return false;
			}
			// Append moves to the end once, at open time; a later setPos can still move the
			// pointer back.
			if (mode == OpenMode::Append)
			{
				::SetFilePointerEx(handle, LARGE_INTEGER{0}, nullptr, FILE_END);
			}
			file = handle;
			fullPath = full;
			opened = true;
			failed = false;
			FilesLog(FilesLogLevel::Debug, Quoted(U"📤 BinaryWriter: Opened file \"", fullPath));
			return true;
		}

		bool close()
		{
			if (!opened)
			{
				return true;
			}
			// Flushing before closing the handle lets a failure while writing the buffered bytes
			// show up in the return value.
			flush();
			buffer.reset();
			if (!::CloseHandle(file))
			{
				reportFailure();
			}
			file = INVALID_HANDLE_VALUE;
			opened = false;
			FilesLog(FilesLogLevel::Debug, Quoted(U"📥 BinaryWriter: Closed file \"", fullPath));
			fullPath.clear();
			return !failed;
		}

		void reportFailure()
		{
			failed = true;
			FilesLog(FilesLogLevel::Fail, Quoted(U"❌ BinaryWriter: Failed ::WriteFile() \"", fullPath));
		}

		// Hands all n bytes to the OS; returns how many it took.
		int64 writeFile(const uint8* src, const int64 n)
		{
			int64 total = 0;
			while (total < n)
			{
				const DWORD chunk = static_cast<DWORD>(std::min<int64>(n - total, int64{1} << 30));
				DWORD put = 0;
				const bool written = ::WriteFile(file, src + total, chunk, &put, nullptr);
				// Bytes accepted before a failed call are still counted, so the total can be
				// partial.
				total += put;
				if (!written)
				{
					reportFailure();
					break;
				}
			}
			return total;
		}

		void flush()
		{
			if (opened && buffered > 0)
			{
				writeFile(buffer.get(), buffered);
			}
			// The buffer is emptied whether or not the write succeeded; a failure survives only in
			// the failed flag.
			buffered = 0;
		}

		static bool ParentExists(const String& parent)
		{
			try
			{
				return FileSystem::Exists(parent.view());
			}
			catch (const std::exception&)
			{
				return false;
			}
		}
	};

	BinaryWriter::BinaryWriter() : pImpl{std::make_shared<BinaryWriterDetail>()} {}

	BinaryWriter::BinaryWriter(const StringView path, const OpenMode mode) : BinaryWriter{}
	{
		open(path, mode);
	}

	bool BinaryWriter::open(const StringView path, const OpenMode mode)
	{
		return pImpl->open(path, mode);
	}

	bool BinaryWriter::close()
	{
		return pImpl->close();
	}

	void BinaryWriter::clear()
	{
		if (!pImpl->opened)
		{
			return;
		}
		// Buffered bytes are dropped without being written, then the file is cut to zero length
		// from its start. Only a successful cut resets failed.
		pImpl->buffered = 0;
		::SetFilePointerEx(pImpl->file, LARGE_INTEGER{0}, nullptr, FILE_BEGIN);
		if (::SetEndOfFile(pImpl->file))
		{
			pImpl->failed = false;
		}
	}

	bool BinaryWriter::isOpen() const
	{
		return pImpl->opened;
	}

	bool BinaryWriter::good() const
	{
		return !pImpl->failed;
	}

	int64 BinaryWriter::size() const
	{
		if (!pImpl->opened)
		{
			return 0;
		}
		// Flushing inside a const method is possible because only the shared_ptr is const, not the
		// detail it points to.
		pImpl->flush();
		LARGE_INTEGER size{};
		return ::GetFileSizeEx(pImpl->file, &size) ? size.QuadPart : 0;
	}

	int64 BinaryWriter::getPos() const
	{
		if (!pImpl->opened)
		{
			return 0;
		}
		pImpl->flush();
		LARGE_INTEGER pos{};
		return ::SetFilePointerEx(pImpl->file, LARGE_INTEGER{0}, &pos, FILE_CURRENT) ? pos.QuadPart : 0;
	}

	bool BinaryWriter::setPos(const int64 pos)
	{
		// size() flushes the buffer, so the bound already includes buffered bytes.
		if (!pImpl->opened || pos < 0 || pos > size())
		{
			return false;
		}
		pImpl->flush();
		LARGE_INTEGER moved{};
		return ::SetFilePointerEx(pImpl->file, LARGE_INTEGER{pos}, &moved, FILE_BEGIN) && moved.QuadPart == pos;
	}

	int64 BinaryWriter::write(const void* src, const int64 n)
	{
		if (!pImpl->opened || n <= 0 || !src)
		{
			return 0;
		}
		const auto* bytes = static_cast<const uint8*>(src);
		// A write of at least BufferSize bytes, for example exactly 65536, flushes what is pending
		// and then goes straight to the file, which keeps bytes in order.
		if (n >= BufferSize)
		{
			pImpl->flush();
			return pImpl->writeFile(bytes, n);
		}
		// Example: with 60000 bytes buffered, a 10000-byte write would need 70000, which exceeds
		// 65536, so the buffer is flushed first.
		if (n + pImpl->buffered > BufferSize)
		{
			pImpl->flush();
		}
		if (!pImpl->buffer)
		{
			pImpl->buffer = std::make_unique<uint8[]>(BufferSize);
		}
		std::memcpy(pImpl->buffer.get() + pImpl->buffered, bytes, static_cast<size_t>(n));
		pImpl->buffered += n;
		// Buffered bytes are reported as written at once; an error when they reach the file later
		// shows only through good() or close().
		return n;
	}
} // namespace orb
