#pragma once
// kernel32 process identity and the calling thread's last-error value.
#include "platform/Windows.hpp"

DWORD GetCurrentProcessId();
DWORD GetLastError();
void SetLastError(DWORD error);

namespace orb::platform
{
	// The Windows error code closest to a POSIX errno value.
	[[nodiscard]] DWORD ErrorFromErrno(int error) noexcept;

	// SetLastError (ErrorFromErrno (error)); for the layer's own calls.
	void SetLastErrorFromErrno(int error) noexcept;
} // namespace orb::platform
