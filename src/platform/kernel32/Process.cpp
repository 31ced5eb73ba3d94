/*
 * Supplies the process id, a per-thread last-error slot that starts at ERROR_SUCCESS, and the
 * mapping from POSIX errno values to Windows error codes. The layer's own functions store failures
 * through SetLastErrorFromErrno, which combines the mapping with the slot.
 */
#include "platform/kernel32/Process.hpp"
#include <cerrno>
#include <unistd.h>

namespace
{
	thread_local DWORD t_lastError = ERROR_SUCCESS;
}

DWORD GetCurrentProcessId()
{
	return static_cast<DWORD>(::getpid());
}

DWORD GetLastError()
{
	return t_lastError;
}

void SetLastError(const DWORD error)
{
	t_lastError = error;
}

namespace orb::platform
{
	DWORD ErrorFromErrno(const int error) noexcept
	{
		switch (error)
		{
		case 0:
			return ERROR_SUCCESS;
		case ENOENT:
			return ERROR_FILE_NOT_FOUND;
		case ENOTDIR:
			return ERROR_PATH_NOT_FOUND;
		case EACCES:
		case EPERM:
		case EISDIR:
		case EROFS:
		case ETXTBSY:
			// Permission-like failures, including opening a directory, a read-only file system or
			// a busy executable, all report access denied.
			return ERROR_ACCESS_DENIED;
		case EBADF:
			return ERROR_INVALID_HANDLE;
		case EEXIST:
			return ERROR_FILE_EXISTS;
		case ENOTEMPTY:
			return ERROR_DIR_NOT_EMPTY;
		case EMFILE:
		case ENFILE:
			return ERROR_TOO_MANY_OPEN_FILES;
		case ENOMEM:
			return ERROR_NOT_ENOUGH_MEMORY;
		case ENOSPC:
		case EDQUOT:
			return ERROR_DISK_FULL;
		case EINVAL:
			return ERROR_INVALID_PARAMETER;
		case ENAMETOOLONG:
			return ERROR_FILENAME_EXCED_RANGE;
		case ELOOP:
			return ERROR_CANT_RESOLVE_FILENAME;
		case EBUSY:
			return ERROR_SHARING_VIOLATION;
		case EFBIG:
		case EOVERFLOW:
			return ERROR_ARITHMETIC_OVERFLOW;
		// Every errno not listed maps to this code, so only an errno of 0 yields ERROR_SUCCESS.
		default:
			return ERROR_GEN_FAILURE;
		}
	}

	void SetLastErrorFromErrno(const int error) noexcept
	{
		SetLastError(ErrorFromErrno(error));
	}
} // namespace orb::platform
