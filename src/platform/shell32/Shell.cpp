#include "platform/shell32/Shell.hpp"
#include <mutex>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include "platform/WideText.hpp"

extern char** environ;

namespace
{
	// Function-local so that hooks installed during static initialisation of another file survive.
	struct HookState
	{
		std::mutex mutex;
		orb::platform::ShellExecuteHook hook;
	};

	HookState& Hook()
	{
		static HookState state;
		return state;
	}

	// Launched successfully; any value above 32 means that to callers.
	constexpr LONG_PTR Launched = 42;

	std::string ToUtf8(const LPCWSTR text)
	{
		return text ? orb::platform::Utf16ToUtf8({text, orb::platform::WideLength(text)}) : std::string{};
	}

	HINSTANCE Result(const LONG_PTR value)
	{
		return reinterpret_cast<HINSTANCE>(value);
	}

	bool IsAddress(const std::string_view file)
	{
		return file.find("://") != std::string_view::npos;
	}
} // namespace

HINSTANCE ShellExecuteW(HWND, const LPCWSTR verb, const LPCWSTR file, LPCWSTR, LPCWSTR, INT)
{
	const std::string utf8Verb = ToUtf8(verb);
	const std::string utf8File = ToUtf8(file);

	orb::platform::ShellExecuteHook hook;
	{
		std::lock_guard lock{Hook().mutex};
		hook = Hook().hook;
	}
	if (hook)
	{
		return Result(hook(utf8Verb, utf8File));
	}

	if (!utf8Verb.empty() && utf8Verb != "open")
	{
		return Result(SE_ERR_NOASSOC);
	}
	// xdg-open would read a leading '-' as an option.
	if (utf8File.empty() || utf8File.front() == '-')
	{
		return Result(SE_ERR_FNF);
	}
	if (!IsAddress(utf8File))
	{
		struct stat st
		{
		};
		if (::stat(utf8File.c_str(), &st) != 0)
		{
			return Result(SE_ERR_FNF);
		}
	}

	std::string program = "xdg-open";
	char* argv[] = {program.data(), const_cast<char*>(utf8File.c_str()), nullptr};
	pid_t pid = 0;
	if (::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0)
	{
		return Result(SE_ERR_NOASSOC);
	}
	// Like Windows, do not wait for the browser; reap the launcher so it leaves no zombie.
	std::thread{[pid] { ::waitpid(pid, nullptr, 0); }}.detach();
	return Result(Launched);
}

namespace orb::platform
{
	void SetShellExecuteHook(ShellExecuteHook hook)
	{
		std::lock_guard lock{Hook().mutex};
		Hook().hook = std::move(hook);
	}
} // namespace orb::platform
