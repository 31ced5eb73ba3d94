#include "BinaryReader.hpp"
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <optional>
#include "Array.hpp"
#include "FileSystem.hpp"
#include "FilesSupport.hpp"
#include "Format.hpp"
#include "Unicode.hpp"
#include "ReaderView.hpp"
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

	class BinaryReader::BinaryReaderDetail
	{
	public:
		int file = InvalidHandle;
		int64 size = 0;
		String fullPath;
		const uint8* resourceData = nullptr;
		int64 resourcePos = 0;
		bool opened = false;

		~BinaryReaderDetail() { close(); }

		bool open(const StringView path)
		{
			close();
			if (detail::IsResourcePath(path))
			{
				const detail::EmbeddedResource resource = detail::FindEmbeddedResource(path.substr(1));
				if (!resource.found)
				{
					FilesLog(FilesLogLevel::Fail, Quoted(U"❌ BinaryReader: Failed to open resource \"", String{path}));
					return false;
				}
				resourceData = resource.data;
				size = resource.size;
				resourcePos = 0;
				fullPath = String{path};
				opened = true;
				FilesLog(FilesLogLevel::Debug,
				         Quoted(U"📤 BinaryReader: Opened resource \"", fullPath) + U" size: " + FormatDataSize(size));
				return true;
			}
			const int fd = ::open(Unicode::ToUTF8(path).c_str(), O_RDONLY | O_CLOEXEC);
			struct stat st
			{
			};
			if (fd == InvalidHandle || ::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode))
			{
				if (fd != InvalidHandle)
				{
					::close(fd);
				}
				FilesLog(FilesLogLevel::Fail, Quoted(U"❌ BinaryReader: Failed to open file \"", String{path}));
				return false;
			}
			file = fd;
			size = static_cast<int64>(st.st_size);
			fullPath = FileSystem::FullPath(path);
			opened = true;
			FilesLog(FilesLogLevel::Debug,
			         Quoted(U"📤 BinaryReader: Opened file \"", fullPath) + U" size: " + FormatDataSize(size));
			return true;
		}

		void close()
		{
			if (!opened)
			{
				return;
			}
			if (resourceData || file == InvalidHandle)
			{
				resourceData = nullptr;
				FilesLog(FilesLogLevel::Debug, Quoted(U"📥 BinaryReader: Closed resource \"", fullPath));
			}
			else
			{
				::close(file);
				file = InvalidHandle;
				FilesLog(FilesLogLevel::Debug, Quoted(U"📥 BinaryReader: Closed file \"", fullPath));
			}
			opened = false;
			size = 0;
			resourcePos = 0;
			fullPath.clear();
		}

		[[nodiscard]] bool isResource() const noexcept { return opened && file == InvalidHandle; }

		[[nodiscard]] int64 filePos() const noexcept
		{
			const off_t pos = ::lseek(file, 0, SEEK_CUR);
			return (pos < 0) ? 0 : static_cast<int64>(pos);
		}

		bool seekFile(const int64 pos) noexcept { return ::lseek(file, static_cast<off_t>(pos), SEEK_SET) == pos; }

		// Reads until n bytes or the end of the file; large requests are split, never truncated.
		int64 readFile(void* dst, const int64 n, bool* failed = nullptr)
		{
			if (n < 0 || !dst)
			{
				return 0;
			}
			auto* out = static_cast<uint8*>(dst);
			int64 total = 0;
			while (total < n)
			{
				const size_t chunk = static_cast<size_t>(std::min<int64>(n - total, int64{1} << 30));
				const ssize_t got = ::read(file, out + total, chunk);
				if (got < 0)
				{
					if (errno == EINTR)
					{
						continue;
					}
					FilesLog(FilesLogLevel::Fail, Quoted(U"❌ BinaryReader: Failed ::ReadFile() \"", fullPath));
					if (failed)
					{
						*failed = true;
					}
					return 0;
				}
				if (got == 0)
				{
					break;
				}
				total += got;
			}
			return total;
		}

		int64 readFileAt(void* dst, const int64 pos, const int64 n)
		{
			if (n < 0 || !seekFile(pos))
			{
				return 0;
			}
			return readFile(dst, n);
		}

		int64 peekFile(void* dst, const std::optional<int64> pos, const int64 n)
		{
			const int64 saved = filePos();
			if (n < 0 || (pos && !seekFile(*pos)))
			{
				return 0;
			}
			bool failed = false;
			const int64 count = readFile(dst, n, &failed);
			if (!failed)
			{
				seekFile(saved);
			}
			return count;
		}
	};

	BinaryReader::BinaryReader() : pImpl{std::make_shared<BinaryReaderDetail>()} {}

	BinaryReader::BinaryReader(const StringView path) : BinaryReader{}
	{
		open(path);
	}

	bool BinaryReader::open(const StringView path)
	{
		return pImpl->open(path);
	}

	void BinaryReader::close()
	{
		pImpl->close();
	}

	bool BinaryReader::isOpen() const
	{
		return pImpl->opened;
	}

	int64 BinaryReader::size() const
	{
		return pImpl->size;
	}

	int64 BinaryReader::getPos() const
	{
		if (!pImpl->opened)
		{
			return 0;
		}
		return pImpl->isResource() ? pImpl->resourcePos : pImpl->filePos();
	}

	bool BinaryReader::setPos(const int64 pos)
	{
		if (!pImpl->opened || pos < 0 || pos > pImpl->size)
		{
			return false;
		}
		if (pImpl->isResource())
		{
			pImpl->resourcePos = pos;
			return true;
		}
		return pImpl->seekFile(pos);
	}

	void BinaryReader::skip(const int64 offset)
	{
		if (!pImpl->opened)
		{
			return;
		}
		if (pImpl->isResource())
		{
			pImpl->resourcePos = std::clamp<int64>(pImpl->resourcePos + offset, 0, pImpl->size);
			return;
		}
		::lseek(pImpl->file, static_cast<off_t>(offset), SEEK_CUR);
	}

	int64 BinaryReader::read(void* dst, const int64 pos, const int64 n)
	{
		if (!pImpl->opened)
		{
			return 0;
		}
		if (pImpl->isResource())
		{
			return detail::ReadMemory(pImpl->resourceData, pImpl->size, pImpl->resourcePos, dst, pos, n, true);
		}
		return pImpl->readFileAt(dst, pos, n);
	}

	int64 BinaryReader::read(void* dst, const int64 n)
	{
		if (!pImpl->opened)
		{
			return 0;
		}
		if (pImpl->isResource())
		{
			return detail::ReadMemory(pImpl->resourceData, pImpl->size, pImpl->resourcePos, dst, pImpl->resourcePos, n,
			                          true);
		}
		return pImpl->readFile(dst, n);
	}

	int64 BinaryReader::peek(void* dst, const int64 pos, const int64 n)
	{
		if (!pImpl->opened)
		{
			return 0;
		}
		if (pImpl->isResource())
		{
			return detail::ReadMemory(pImpl->resourceData, pImpl->size, pImpl->resourcePos, dst, pos, n, false);
		}
		return pImpl->peekFile(dst, pos, n);
	}

	int64 BinaryReader::peek(void* dst, const int64 n)
	{
		if (!pImpl->opened)
		{
			return 0;
		}
		if (pImpl->isResource())
		{
			return detail::ReadMemory(pImpl->resourceData, pImpl->size, pImpl->resourcePos, dst, pImpl->resourcePos, n,
			                          false);
		}
		return pImpl->peekFile(dst, std::nullopt, n);
	}

	ByteArray BinaryReader::readAll()
	{
		Array<uint8> block(static_cast<size_t>(std::max<int64>(size(), 0)));
		const int64 got = read(block.data(), 0, static_cast<int64>(block.size()));
		block.resize(static_cast<size_t>(std::max<int64>(got, 0)));
		return ByteArray{std::move(block)};
	}
} // namespace orb
