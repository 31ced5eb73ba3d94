#include "BinaryWriter.hpp"
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include "FileSystem.hpp"
#include "FilesSupport.hpp"
#include "Unicode.hpp"
#include "ResourceLookup.hpp"

namespace orb
{
	using detail::FilesLog;
	using detail::FilesLogLevel;

	namespace
	{
		constexpr int InvalidHandle = -1;

		String Quoted(const char32* prefix, const String& path)
		{
			return prefix + path + U"\"";
		}
	} // namespace

	class BinaryWriter::BinaryWriterDetail
	{
	public:
		int file = InvalidHandle;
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
			if (detail::IsResourcePath(path))
			{
				FilesLog(FilesLogLevel::Fail, Quoted(U"❌ BinaryWriter: Failed to open file \"", String{path}));
				return false;
			}
			String full, parent;
			try
			{
				parent = FileSystem::ParentPath(path, 0, &full);
			}
			catch (const std::exception&)
			{
				// A path the system cannot even look at (no permission on a folder above it).
				FilesLog(FilesLogLevel::Fail, Quoted(U"❌ BinaryWriter: Failed to open file \"", String{path}));
				return false;
			}
			if (!parent.isEmpty() && !ParentExists(parent) && !FileSystem::CreateDirectories(parent.view()))
			{
				FilesLog(FilesLogLevel::Fail,
				         Quoted(U"❌ BinaryWriter: Failed to create parent directories \"", parent));
				return false;
			}
			const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | ((mode == OpenMode::Truncate) ? O_TRUNC : 0);
			const int fd = ::open(Unicode::ToUTF8(full.isEmpty() ? String{path} : full).c_str(), flags, 0666);
			if (fd == InvalidHandle)
			{
				FilesLog(FilesLogLevel::Fail, Quoted(U"❌ BinaryWriter: Failed to open file \"", String{path}));
				return false;
			}
			if (mode == OpenMode::Append)
			{
				::lseek(fd, 0, SEEK_END);
			}
			file = fd;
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
			flush();
			buffer.reset();
			if (::close(file) != 0)
			{
				reportFailure();
			}
			file = InvalidHandle;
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
				const size_t chunk = static_cast<size_t>(std::min<int64>(n - total, int64{1} << 30));
				const ssize_t put = ::write(file, src + total, chunk);
				if (put < 0 && errno == EINTR)
				{
					continue;
				}
				if (put <= 0)
				{
					reportFailure();
					break;
				}
				total += put;
			}
			return total;
		}

		void flush()
		{
			if (opened && buffered > 0)
			{
				writeFile(buffer.get(), buffered);
			}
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
		pImpl->buffered = 0;
		::lseek(pImpl->file, 0, SEEK_SET);
		if (::ftruncate(pImpl->file, 0) == 0)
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
		pImpl->flush();
		struct stat st
		{
		};
		return (::fstat(pImpl->file, &st) == 0) ? static_cast<int64>(st.st_size) : 0;
	}

	int64 BinaryWriter::getPos() const
	{
		if (!pImpl->opened)
		{
			return 0;
		}
		pImpl->flush();
		const off_t pos = ::lseek(pImpl->file, 0, SEEK_CUR);
		return (pos < 0) ? 0 : static_cast<int64>(pos);
	}

	bool BinaryWriter::setPos(const int64 pos)
	{
		if (!pImpl->opened || pos < 0 || pos > size())
		{
			return false;
		}
		pImpl->flush();
		return ::lseek(pImpl->file, static_cast<off_t>(pos), SEEK_SET) == pos;
	}

	int64 BinaryWriter::write(const void* src, const int64 n)
	{
		if (!pImpl->opened || n <= 0 || !src)
		{
			return 0;
		}
		const auto* bytes = static_cast<const uint8*>(src);
		if (n >= BufferSize)
		{
			pImpl->flush();
			return pImpl->writeFile(bytes, n);
		}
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
		return n;
	}
} // namespace orb
