#include "Console.hpp"
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <stdio_ext.h>
#include <unistd.h>

namespace
{
	struct ConsoleState
	{
		std::mutex mutex;
		int terminal = -1;
		// Descriptors 0 and 1 as they were before the console took them; -1 until then.
		int savedIn = -1;
		int savedOut = -1;
	};

	ConsoleState& State()
	{
		static ConsoleState state;
		return state;
	}

	void Restore(const int saved, const int target)
	{
		if (saved >= 0)
		{
			::dup2(saved, target);
			::close(saved);
		}
	}
} // namespace

BOOL AllocConsole()
{
	auto& state = State();
	std::lock_guard lock{state.mutex};
	if (state.terminal >= 0)
	{
		return FALSE;
	}
	const int terminal = ::open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
	if (terminal < 0)
	{
		return FALSE;
	}
	state.terminal = terminal;
	return TRUE;
}

BOOL FreeConsole()
{
	auto& state = State();
	std::lock_guard lock{state.mutex};
	if (state.terminal < 0)
	{
		return FALSE;
	}
	std::fflush(stdout);
	// Input already buffered from the terminal must not be read as if it came from the old stdin.
	if (state.savedIn >= 0)
	{
		::__fpurge(stdin);
		clearerr(stdin);
	}
	Restore(state.savedOut, STDOUT_FILENO);
	Restore(state.savedIn, STDIN_FILENO);
	state.savedOut = -1;
	state.savedIn = -1;
	::close(state.terminal);
	state.terminal = -1;
	return TRUE;
}

errno_t freopen_s(FILE** const result, const char* const path, const char* const mode, FILE* const stream)
{
	if (result)
	{
		*result = nullptr;
	}
	if (!path || !mode || !stream)
	{
		return EINVAL;
	}
	const bool out = std::strcmp(path, "CONOUT$") == 0;
	const bool in = std::strcmp(path, "CONIN$") == 0;
	if (!out && !in)
	{
		FILE* reopened = std::freopen(path, mode, stream);
		if (result)
		{
			*result = reopened;
		}
		return reopened ? 0 : errno;
	}

	auto& state = State();
	std::lock_guard lock{state.mutex};
	if (state.terminal < 0)
	{
		return EBADF;
	}
	const int fd = ::fileno(stream);
	if (fd < 0)
	{
		return EBADF;
	}
	// FreeConsole gives back the standard input and output; each one's original is remembered once.
	int* const saved = (fd == STDOUT_FILENO) ? &state.savedOut : (fd == STDIN_FILENO) ? &state.savedIn : nullptr;
	if (saved && *saved == -1)
	{
		*saved = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
	}
	if (out)
	{
		std::fflush(stream);
	}
	else
	{
		::__fpurge(stream);
	}
	if (::dup2(state.terminal, fd) < 0)
	{
		return errno;
	}
	clearerr(stream);
	if (result)
	{
		*result = stream;
	}
	return 0;
}
