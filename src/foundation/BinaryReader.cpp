/*
 * Reads bytes either from an embedded resource held in memory or from an OS file handle, behind
 * one reader interface. BinaryReaderDetail owns the state: a resource keeps its own position in
 * resourcePos, while a file relies on the OS file pointer. Each public method returns a neutral
 * value when nothing is open, then branches on isResource() to the memory helpers or to the file
 * helpers. Copies share one detail through a shared_ptr, so they share one source and one
 * position. The source is closed by a new open(), by close(), or when the last copy is destroyed.
 */
#include "BinaryReader.hpp"
#include <algorithm>
#include <optional>
#include "Array.hpp"
#include "FileSystem.hpp"
#include "FilesSupport.hpp"
#include "Format.hpp"
#include "Unicode.hpp"
#include "ReaderView.hpp"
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
			// The prefix already holds the opening quote, so this only adds the path and the
			// closing quote.
			return prefix + path + U"\"";
		}
	} // namespace

	class BinaryReader::BinaryReaderDetail
	{
	public:
		HANDLE file = INVALID_HANDLE_VALUE;
		int64 size = 0;
		String fullPath;
		const uint8* resourceData = nullptr;
		int64 resourcePos = 0;
		bool opened = false;

		~BinaryReaderDetail() { close(); }

		bool open(const StringView path)
		{
			// Closing first releases any earlier handle or resource and resets the size and
			// position before the new source is set up.
			close();
			if (detail::IsResourcePath(path))
			{
				// The lookup receives the path without its first character.
				const detail::EmbeddedResource resource = detail::FindEmbeddedResource(path.substr(1));
				if (!resource.found)
				{
					FilesLog(FilesLogLevel::Fail, Quoted(U"❌ BinaryReader: Failed to open resource \"", String{path}));
					return false;
				}
				resourceData = resource.data;
				size = resource.size;
				resourcePos = 0;
				// A resource keeps its path exactly as given, while a file records
				// FileSystem::FullPath.
				fullPath = String{path};
				opened = true;
				FilesLog(FilesLogLevel::Debug,
				         Quoted(U"📤 BinaryReader: Opened resource \"", fullPath) + U" size: " + FormatDataSize(size));
				return true;
			}
			const std::u16string name = Unicode::ToWstring(path);
			// The sharing flags let other handles read or write the file while it is open here;
			// OPEN_EXISTING makes a missing file fail instead of creating it.
			const HANDLE handle = ::CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
			                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
			LARGE_INTEGER fileSize{};
			// The size is read at open time; if that query fails, the new handle is closed so it
			// is not leaked.
			if (handle == INVALID_HANDLE_VALUE || !::GetFileSizeEx(handle, &fileSize))
			{
				if (handle != INVALID_HANDLE_VALUE)
				{
					::CloseHandle(handle);
				}
				FilesLog(FilesLogLevel::Fail, Quoted(U"❌ BinaryReader: Failed to open file \"", String{path}));
				return false;
			}
			file = handle;
			size = fileSize.QuadPart;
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
			// A resource has no OS handle to release, so only the pointer is dropped.
			if (resourceData || file == INVALID_HANDLE_VALUE)
			{
				resourceData = nullptr;
				FilesLog(FilesLogLevel::Debug, Quoted(U"📥 BinaryReader: Closed resource \"", fullPath));
			}
			else
			{
				::CloseHandle(file);
				file = INVALID_HANDLE_VALUE;
				FilesLog(FilesLogLevel::Debug, Quoted(U"📥 BinaryReader: Closed file \"", fullPath));
			}
			opened = false;
			size = 0;
			resourcePos = 0;
			fullPath.clear();
		}

		// This depends on file staying INVALID_HANDLE_VALUE for a resource, which holds because a
		// resource open never assigns it.
		[[nodiscard]] bool isResource() const noexcept { return opened && file == INVALID_HANDLE_VALUE; }

		[[nodiscard]] int64 filePos() const noexcept
		{
			LARGE_INTEGER pos{};
			// Moving the pointer by zero from its current place reports the position without
			// changing it; a failed call reports 0.
			return ::SetFilePointerEx(file, LARGE_INTEGER{0}, &pos, FILE_CURRENT) ? pos.QuadPart : 0;
		}

		bool seekFile(const int64 pos) noexcept
		{
			LARGE_INTEGER moved{};
			// A seek counts as successful only when the OS reports that it landed exactly on pos.
			return ::SetFilePointerEx(file, LARGE_INTEGER{pos}, &moved, FILE_BEGIN) && moved.QuadPart == pos;
		}

		// Reads until n bytes or the end of the file; large requests go in pieces of 1 GiB, never truncated.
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
				const DWORD chunk = static_cast<DWORD>(std::min<int64>(n - total, int64{1} << 30));
				DWORD got = 0;
				// A successful call with got == 0 means end of file, so the loop stops and returns
				// a short count. A failed call returns 0 even when earlier chunks were already
				// copied.
				if (!::ReadFile(file, out + total, chunk, &got, nullptr))
				{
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

		// Seeks and then reads, which leaves the file pointer just past the bytes read.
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
			// The position is saved before any seek, so a peek at pos still puts the pointer back
			// where the caller had it. After a failed read it is not restored.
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

	// The result of open() is discarded; callers check isOpen().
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
		// pos may equal size, which places the reader at the end, where the next read yields
		// nothing.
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
			pImpl->resourcePos = detail::SkipMemory(pImpl->resourcePos, offset, pImpl->size);
			return;
		}
		::SetFilePointerEx(pImpl->file, LARGE_INTEGER{offset}, nullptr, FILE_CURRENT);
	}

	int64 BinaryReader::read(void* dst, const int64 pos, const int64 n)
	{
		if (!pImpl->opened)
		{
			return 0;
		}
		if (pImpl->isResource())
		{
			// The final argument is true for reads and false for peeks, which is the only
			// difference between those paths.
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
		// A closed reader reports size 0, so readAll returns an empty block. The block is then
		// shrunk to the count actually read, which covers a short or failed read.
		Array<uint8> block(static_cast<size_t>(std::max<int64>(size(), 0)));
		const int64 got = read(block.data(), 0, static_cast<int64>(block.size()));
		block.resize(static_cast<size_t>(std::max<int64>(got, 0)));
		return ByteArray{std::move(block)};
	}
} // namespace orb
