/*
 * Implements the kernel32 file calls over POSIX descriptors. CreateFileW maps the access and
 * creation disposition to open flags, converts the UTF-16 name with FileSystemName, and registers
 * the descriptor in a process-wide set. The handle it returns is the descriptor plus one. Every
 * other call goes through Descriptor, which accepts only registered descriptors; CloseHandle
 * removes the entry before closing. Reads and writes split large requests and retry EINTR, and
 * errno values become Windows error codes through ErrorFromErrno.
 */
#include "platform/kernel32/Files.hpp"
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_set>
#include "platform/kernel32/Process.hpp"
#include "platform/WideText.hpp"

namespace
{
	// Descriptors opened by CreateFileW: any other handle value is rejected instead of acting on whatever
	// descriptor it happens to name.
	struct OpenFiles
	{
		std::mutex mutex;
		std::unordered_set<int> descriptors;
	};

	// Never destroyed: files held by static objects may still close during static destruction.
	OpenFiles& Files()
	{
		static OpenFiles* const files = new OpenFiles;
		return *files;
	}

	// Offset by one so that descriptor 0 is not the null handle.
	HANDLE ToHandle(const int fd)
	{
		return reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(fd) + 1);
	}

	int Descriptor(const HANDLE handle)
	{
		// Handle 6 gives descriptor 5. A null handle gives -1, and a value outside int range is
		// rejected before the set is consulted.
		const LONG_PTR value = reinterpret_cast<LONG_PTR>(handle) - 1;
		if (value < 0 || value > 0x7FFFFFFF)
		{
			return -1;
		}
		std::lock_guard lock{Files().mutex};
		// Only descriptors that CreateFileW registered, and that CloseHandle has not yet removed,
		// are valid.
		return Files().descriptors.count(static_cast<int>(value)) ? static_cast<int>(value) : -1;
	}

	BOOL Fail(const DWORD error)
	{
		SetLastError(error);
		return FALSE;
	}

	// A valid handle that the call may not use (written while opened for reading only, and so on).
	BOOL FailIO(const int error)
	{
		// EBADF here means the descriptor is registered but was opened without the access the call
		// needs.
		return Fail((error == EBADF) ? ERROR_ACCESS_DENIED : orb::platform::ErrorFromErrno(error));
	}

	int OpenRetrying(const char* path, const int flags, const mode_t mode = 0)
	{
		for (;;)
		{
			const int fd = ::open(path, flags | O_CLOEXEC, mode);
			// Only EINTR is retried. Any other failure leaves errno for the caller to map.
			if (fd >= 0 || errno != EINTR)
			{
				return fd;
			}
		}
	}

	// Windows tells a missing folder (ERROR_PATH_NOT_FOUND) from a missing file in an existing one.
	bool ParentExists(const std::string& path)
	{
		const std::size_t slash = path.rfind('/');
		if (slash == std::string::npos)
		{
			// A bare name lives in the current folder, which is taken as existing.
			return true;
		}
		struct stat st
		{
		};
		// For "/x" the parent is "/" itself, because substr(0, 0) would be empty.
		return ::stat((slash == 0) ? "/" : path.substr(0, slash).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
	}

	// Requests of at most this size go to one system call; Linux moves less than 2 GiB per call anyway.
	constexpr std::size_t MaxChunk = std::size_t{1} << 30;
} // namespace

HANDLE CreateFileW(const LPCWSTR fileName, const DWORD desiredAccess, DWORD, const LPSECURITY_ATTRIBUTES security,
                   const DWORD creationDisposition, DWORD, const HANDLE templateFile)
{
	const auto failed = [](const DWORD error)
	{
		SetLastError(error);
		return INVALID_HANDLE_VALUE;
	};
	// Only the GENERIC_READ and GENERIC_WRITE access bits are handled. Security attributes and
	// template files are refused, and share mode and flags are ignored.
	if (!fileName || security || templateFile || (desiredAccess & ~(GENERIC_READ | GENERIC_WRITE)) != 0)
	{
		return failed(ERROR_INVALID_PARAMETER);
	}
	int flags = 0;
	switch (desiredAccess)
	{
	case GENERIC_READ:
		flags = O_RDONLY;
		break;
	case GENERIC_WRITE:
		flags = O_WRONLY;
		break;
	case GENERIC_READ | GENERIC_WRITE:
		flags = O_RDWR;
		break;
	default:
		return failed(ERROR_INVALID_PARAMETER);
	}
	// An empty name counts as a missing path, not a missing file.
	if (fileName[0] == 0)
	{
		return failed(ERROR_PATH_NOT_FOUND);
	}
	const std::string path = orb::platform::FileSystemName({fileName, orb::platform::WideLength(fileName)});
	constexpr mode_t Mode = 0666;
	int fd = -1;
	bool existed = false;
	switch (creationDisposition)
	{
	case CREATE_NEW:
		fd = OpenRetrying(path.c_str(), flags | O_CREAT | O_EXCL, Mode);
		break;
	case CREATE_ALWAYS:
	case OPEN_ALWAYS:
	{
		// CREATE_ALWAYS truncates an existing file, while OPEN_ALWAYS keeps it. Both try first
		// without O_CREAT, so that existed records whether the file was already there.
		const int truncate = (creationDisposition == CREATE_ALWAYS) ? O_TRUNC : 0;
		fd = OpenRetrying(path.c_str(), flags | truncate);
		existed = (fd >= 0);
		if (fd < 0 && errno == ENOENT)
		{
			// Also creates the target of a dangling link, as opening with O_CREAT always did.
			fd = OpenRetrying(path.c_str(), flags | truncate | O_CREAT, Mode);
		}
		break;
	}
	case OPEN_EXISTING:
		fd = OpenRetrying(path.c_str(), flags);
		break;
	case TRUNCATE_EXISTING:
		// Truncation needs write access, so a read-only request is rejected before anything is
		// opened.
		if ((desiredAccess & GENERIC_WRITE) == 0)
		{
			return failed(ERROR_INVALID_PARAMETER);
		}
		fd = OpenRetrying(path.c_str(), flags | O_TRUNC);
		break;
	default:
		return failed(ERROR_INVALID_PARAMETER);
	}
	if (fd < 0)
	{
		// ENOENT becomes ERROR_PATH_NOT_FOUND when the folder is missing, and the mapped errno
		// when only the file is missing.
		return failed((errno == ENOENT && !ParentExists(path)) ? ERROR_PATH_NOT_FOUND
		                                                       : orb::platform::ErrorFromErrno(errno));
	}
	struct stat st
	{
	};
	// Opening a directory read-only succeeds, so directories are rejected here and their
	// descriptor is closed.
	if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode))
	{
		::close(fd);
		return failed(ERROR_ACCESS_DENIED);
	}
	{
		std::lock_guard lock{Files().mutex};
		Files().descriptors.insert(fd);
	}
	// On success, ERROR_ALREADY_EXISTS is set when CREATE_ALWAYS or OPEN_ALWAYS found the file
	// already there. Every other success clears the last error.
	SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
	return ToHandle(fd);
}

BOOL ReadFile(const HANDLE file, const LPVOID buffer, const DWORD bytesToRead, const LPDWORD bytesRead,
              const LPOVERLAPPED overlapped)
{
	if (bytesRead)
	{
		*bytesRead = 0;
	}
	const int fd = Descriptor(file);
	if (fd < 0)
	{
		return Fail(ERROR_INVALID_HANDLE);
	}
	// The count out-parameter is required, and overlapped I/O is refused.
	if (!bytesRead || overlapped || (!buffer && bytesToRead > 0))
	{
		return Fail(ERROR_INVALID_PARAMETER);
	}
	auto* out = static_cast<unsigned char*>(buffer);
	DWORD total = 0;
	// Keeps reading until the request is met or read returns 0 at end of file, so a short read
	// from the system is not passed on as the answer.
	while (total < bytesToRead)
	{
		const ssize_t got = ::read(fd, out + total, std::min<std::size_t>(bytesToRead - total, MaxChunk));
		if (got < 0)
		{
			if (errno == EINTR)
			{
				continue;
			}
			*bytesRead = total;
			return FailIO(errno);
		}
		if (got == 0)
		{
			break;
		}
		total += static_cast<DWORD>(got);
	}
	*bytesRead = total;
	return TRUE;
}

BOOL WriteFile(const HANDLE file, const LPCVOID buffer, const DWORD bytesToWrite, const LPDWORD bytesWritten,
               const LPOVERLAPPED overlapped)
{
	if (bytesWritten)
	{
		*bytesWritten = 0;
	}
	const int fd = Descriptor(file);
	if (fd < 0)
	{
		return Fail(ERROR_INVALID_HANDLE);
	}
	if (!bytesWritten || overlapped || (!buffer && bytesToWrite > 0))
	{
		return Fail(ERROR_INVALID_PARAMETER);
	}
	const auto* in = static_cast<const unsigned char*>(buffer);
	DWORD total = 0;
	while (total < bytesToWrite)
	{
		const ssize_t put = ::write(fd, in + total, std::min<std::size_t>(bytesToWrite - total, MaxChunk));
		if (put < 0 && errno == EINTR)
		{
			continue;
		}
		// A write that moves zero bytes would repeat forever, so it ends the call with
		// ERROR_GEN_FAILURE.
		if (put <= 0)
		{
			*bytesWritten = total;
			return (put < 0) ? FailIO(errno) : Fail(ERROR_GEN_FAILURE);
		}
		total += static_cast<DWORD>(put);
	}
	*bytesWritten = total;
	return TRUE;
}

BOOL SetFilePointerEx(const HANDLE file, const LARGE_INTEGER distance, const PLARGE_INTEGER newPosition,
                      const DWORD moveMethod)
{
	const int fd = Descriptor(file);
	if (fd < 0)
	{
		return Fail(ERROR_INVALID_HANDLE);
	}
	int whence = SEEK_SET;
	switch (moveMethod)
	{
	case FILE_BEGIN:
		whence = SEEK_SET;
		break;
	case FILE_CURRENT:
		whence = SEEK_CUR;
		break;
	case FILE_END:
		whence = SEEK_END;
		break;
	default:
		return Fail(ERROR_INVALID_PARAMETER);
	}
	// Seeking past the end is allowed; only a resulting position before the start fails.
	const off_t position = ::lseek(fd, static_cast<off_t>(distance.QuadPart), whence);
	if (position < 0)
	{
		// lseek refuses a resulting position before the start with EINVAL.
		return Fail((errno == EINVAL) ? ERROR_NEGATIVE_SEEK : orb::platform::ErrorFromErrno(errno));
	}
	if (newPosition)
	{
		newPosition->QuadPart = static_cast<std::int64_t>(position);
	}
	return TRUE;
}

BOOL GetFileSizeEx(const HANDLE file, const PLARGE_INTEGER size)
{
	const int fd = Descriptor(file);
	if (fd < 0)
	{
		return Fail(ERROR_INVALID_HANDLE);
	}
	if (!size)
	{
		return Fail(ERROR_INVALID_PARAMETER);
	}
	struct stat st
	{
	};
	if (::fstat(fd, &st) != 0)
	{
		return Fail(orb::platform::ErrorFromErrno(errno));
	}
	size->QuadPart = static_cast<std::int64_t>(st.st_size);
	return TRUE;
}

BOOL SetEndOfFile(const HANDLE file)
{
	const int fd = Descriptor(file);
	if (fd < 0)
	{
		return Fail(ERROR_INVALID_HANDLE);
	}
	// The file is cut or extended to the current position, which a zero seek reads.
	const off_t position = ::lseek(fd, 0, SEEK_CUR);
	if (position < 0)
	{
		return Fail(orb::platform::ErrorFromErrno(errno));
	}
	while (::ftruncate(fd, position) != 0)
	{
		if (errno != EINTR)
		{
			// A descriptor opened for reading only gives EINVAL or EBADF.
			return (errno == EINVAL) ? Fail(ERROR_ACCESS_DENIED) : FailIO(errno);
		}
	}
	return TRUE;
}

BOOL CloseHandle(const HANDLE object)
{
	const int fd = Descriptor(object);
	if (fd < 0)
	{
		return Fail(ERROR_INVALID_HANDLE);
	}
	{
		std::lock_guard lock{Files().mutex};
		// The entry is removed before close. A descriptor number that a concurrent CreateFileW
		// reuses after the close is then not erased by this call.
		Files().descriptors.erase(fd);
	}
	// Linux releases the descriptor even when close reports an error, so it is never retried; EINTR only
	// means the close was interrupted after the release.
	if (::close(fd) != 0 && errno != EINTR)
	{
		return Fail(orb::platform::ErrorFromErrno(errno));
	}
	return TRUE;
}

namespace orb::platform
{
	std::string FileSystemName(const std::u16string_view name)
	{
		const auto isHigh = [](const char16_t u) { return u >= 0xD800 && u <= 0xDBFF; };
		const auto isLow = [](const char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; };
		// Paired surrogates stay in the run that Utf16ToUtf8 converts. Each lone surrogate ends
		// the run and is written as its own three-byte sequence, so names with unpaired units
		// still map to distinct paths.
		std::string out;
		std::size_t run = 0;
		for (std::size_t i = 0; i < name.size(); ++i)
		{
			const char16_t u = name[i];
			if (isHigh(u) && i + 1 < name.size() && isLow(name[i + 1]))
			{
				++i;
			}
			else if (isHigh(u) || isLow(u))
			{
				out += Utf16ToUtf8(name.substr(run, i - run));
				// For example, 0xD800 becomes ED A0 80: 0xE0 | 0xD, then 0x80 | 0x20, then 0x80 |
				// 0x00.
				out.push_back(static_cast<char>(0xE0 | (u >> 12)));
				out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
				out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
				run = i + 1;
			}
		}
		return out + Utf16ToUtf8(name.substr(run));
	}
} // namespace orb::platform
