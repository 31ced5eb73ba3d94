/*
 * Provides IFileOpenDialog and IFileSaveDialog by running an external file chooser, zenity when it
 * is on PATH and otherwise kdialog. The COM setters collect the title, start folder and filters
 * into a FileDialogRequest. Show turns that request into command-line arguments, spawns the
 * program with its stdout on a pipe, and keeps the single printed path as the result, which
 * GetResult hands back as a shell item. Each Show clears the previous result first, so GetResult
 * fails until a Show has succeeded. The owner's X11 window id goes into the request so the chooser
 * can attach to it.
 */
#include "FileDialog.hpp"
#include <SDL.h>
#include <SDL_syswm.h>
#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <type_traits>
#include <unistd.h>
#include "platform/WideText.hpp"
#include "platform/user32/WindowHandle.hpp"

// posix_spawn passes this environment on, so the chooser sees the same display and settings as
// this process.
extern char** environ;

namespace
{
	using orb::platform::FileDialogRequest;

	// A null string gives an empty one.
	std::string Utf8(const LPCWSTR text)
	{
		return text ? orb::platform::Utf16ToUtf8({text, orb::platform::WideLength(text)}) : std::string{};
	}

	// "*.png;*.jpg" -> {"*.png", "*.jpg"}; "*.*" means every file, which "*" says to both programs.
	std::vector<std::string> Patterns(const std::string& spec)
	{
		std::vector<std::string> out;
		std::size_t start = 0;
		// The `<=` takes the piece after the last ';'. Empty pieces from ";;" or a trailing ';'
		// are dropped, so "*.png;" gives {"*.png"}.
		while (start <= spec.size())
		{
			const std::size_t end = std::min(spec.find(';', start), spec.size());
			std::string pattern = spec.substr(start, end - start);
			if (!pattern.empty())
			{
				out.push_back(pattern == "*.*" ? "*" : pattern);
			}
			start = end + 1;
		}
		return out;
	}

	// The patterns of one filter are separated by spaces, the form both argument builders put
	// inside a filter.
	std::string Joined(const std::vector<std::string>& patterns)
	{
		std::string out;
		for (const std::string& p : patterns)
		{
			out += (out.empty() ? "" : " ") + p;
		}
		return out;
	}

	bool IsExecutable(const std::string& path)
	{
		struct stat st
		{
		};
		// The path must be a regular file that this process may execute, so a directory with the
		// program's name is passed over.
		return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
	}

	// The program's full path on PATH, or empty.
	std::string FindProgram(const std::string& name)
	{
		const char* path = std::getenv("PATH");
		const std::string dirs = path ? path : "";
		std::size_t start = 0;
		while (start <= dirs.size())
		{
			const std::size_t end = std::min(dirs.find(':', start), dirs.size());
			const std::string dir = dirs.substr(start, end - start);
			// An empty PATH entry, as in "a::b", is skipped.
			if (!dir.empty() && IsExecutable(dir + "/" + name))
			{
				return dir + "/" + name;
			}
			start = end + 1;
		}
		return {};
	}

	// started is false when no child ran; exitCode stays -1 when the child did not exit normally.
	struct RunResult
	{
		bool started = false;
		int exitCode = -1;
		std::string out;
	};

	RunResult Run(const std::string& program, const std::vector<std::string>& args)
	{
		RunResult result;
		int pipeFds[2];
		// O_CLOEXEC keeps both pipe ends out of the child; only the write end survives there,
		// duplicated onto stdout.
		if (::pipe2(pipeFds, O_CLOEXEC) != 0)
		{
			return result;
		}
		posix_spawn_file_actions_t actions;
		posix_spawn_file_actions_init(&actions);
		posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
		// The chooser's stdin is /dev/null, so it cannot read from this process's input.
		posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
		std::vector<char*> argv;
		for (const std::string& a : args)
		{
			argv.push_back(const_cast<char*>(a.c_str()));
		}
		argv.push_back(nullptr);
		pid_t pid = 0;
		const int spawned = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
		posix_spawn_file_actions_destroy(&actions);
		::close(pipeFds[1]);
		if (spawned != 0)
		{
			::close(pipeFds[0]);
			return result;
		}
		result.started = true;
		char buffer[4096];
		for (;;)
		{
			const ssize_t n = ::read(pipeFds[0], buffer, sizeof(buffer));
			if (n > 0)
			{
				result.out.append(buffer, static_cast<std::size_t>(n));
			}
			else if (n == 0 || errno != EINTR)
			{
				break;
			}
		}
		::close(pipeFds[0]);
		int status = 0;
		// Retried on EINTR until the child is reaped.
		while (::waitpid(pid, &status, 0) < 0 && errno == EINTR)
		{
		}
		// A child killed by a signal gets -1, which Show treats as a cancel.
		result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
		return result;
	}

	// 0 when the handle has no SDL window or SDL is not on X11; 0 leaves out the attach options.
	unsigned long XWindowOf(const HWND owner)
	{
		SDL_Window* window = orb::platform::GetSdlWindow(owner);
		if (!window)
		{
			return 0;
		}
		SDL_SysWMinfo info;
		SDL_VERSION(&info.version);
		if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
		{
			return 0;
		}
		return static_cast<unsigned long>(info.info.x11.window);
	}

	bool HasExtension(const std::string& path)
	{
		const std::size_t slash = path.find_last_of('/');
		const std::size_t dot = path.find_last_of('.');
		// The dot must come after the last slash and not start the name. "/a/b.txt" has an
		// extension, while "/a/.bashrc" and "/a.b/c" do not.
		return dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
	}

	// ".png" from the first filter's first "*.png"-like pattern, or empty.
	std::string FirstExtension(const FileDialogRequest& request)
	{
		if (request.filters.empty())
		{
			return {};
		}
		for (const std::string& pattern : request.filters.front().second)
		{
			// "*.png" gives ".png" and "*.tar.gz" gives ".tar.gz"; a pattern with a further
			// wildcard, such as "*.tar.*", is passed over.
			if (pattern.size() > 2 && pattern.starts_with("*.") && pattern.find_first_of("*?", 2) == std::string::npos)
			{
				return pattern.substr(1);
			}
		}
		return {};
	}

	// Dialog is IFileOpenDialog or IFileSaveDialog.
	template <class Dialog> class FileDialog final : public orb::platform::ComObject<Dialog>
	{
	public:
		// Whether the dialog saves is fixed by the template argument.
		FileDialog() { m_request.save = std::is_same_v<Dialog, IFileSaveDialog>; }

		HRESULT QueryInterface(REFIID riid, void** object) override
		{
			return this->template queryAs<IModalWindow, IFileDialog, Dialog>(riid, object);
		}

		// Replaces every filter; a count of 0 clears them.
		HRESULT SetFileTypes(const UINT count, const COMDLG_FILTERSPEC* const filters) override
		{
			if (count > 0 && !filters)
			{
				return E_INVALIDARG;
			}
			m_request.filters.clear();
			for (UINT i = 0; i < count; ++i)
			{
				m_request.filters.emplace_back(Utf8(filters[i].pszName), Patterns(Utf8(filters[i].pszSpec)));
			}
			return S_OK;
		}

		HRESULT SetFolder(IShellItem* const folder) override
		{
			const std::u16string path = orb::platform::ShellItemPath(folder);
			if (path.empty())
			{
				return E_INVALIDARG;
			}
			m_request.folder = orb::platform::Utf16ToUtf8(path);
			return S_OK;
		}

		HRESULT SetTitle(const LPCWSTR title) override
		{
			m_request.title = Utf8(title);
			return S_OK;
		}

		// Only a call here enables the extension appended in Show; an empty extension then means
		// the first filter's one.
		HRESULT SetDefaultExtension(const LPCWSTR extension) override
		{
			m_defaultExtension = Utf8(extension);
			m_hasDefaultExtension = true;
			return S_OK;
		}

		HRESULT Show(const HWND owner) override
		{
			m_result.clear();
			m_request.ownerWindow = XWindowOf(owner);
			std::vector<std::string> args;
			std::string program = FindProgram("zenity");
			if (!program.empty())
			{
				args = orb::platform::ZenityArguments(m_request);
			}
			else if (!(program = FindProgram("kdialog")).empty())
			{
				args = orb::platform::KdialogArguments(m_request);
			}
			else
			{
				return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
			}
			RunResult run = Run(program, args);
			if (!run.started)
			{
				return E_FAIL;
			}
			// Trailing line breaks are dropped before the path is checked.
			while (!run.out.empty() && (run.out.back() == '\n' || run.out.back() == '\r'))
			{
				run.out.pop_back();
			}
			// A nonzero exit or no output is taken as a cancel.
			if (run.exitCode != 0 || run.out.empty())
			{
				return HRESULT_FROM_WIN32(ERROR_CANCELLED);
			}
			// One path: a name with a line break cannot come from a file selection.
			if (run.out.find('\n') != std::string::npos)
			{
				return E_FAIL;
			}
			// Only a save whose name has no extension gets one, e.g. "photo" with default "jpg"
			// gives "photo.jpg", and with an empty default and a first filter of "*.png" gives
			// "photo.png".
			if (m_request.save && m_hasDefaultExtension && !HasExtension(run.out))
			{
				const std::string extension = m_defaultExtension.empty() ? FirstExtension(m_request) : "." + m_defaultExtension;
				run.out += (extension == ".") ? "" : extension;
			}
			m_result = run.out;
			return S_OK;
		}

		HRESULT GetResult(IShellItem** const item) override
		{
			if (!item)
			{
				return E_POINTER;
			}
			*item = nullptr;
			if (m_result.empty())
			{
				return E_FAIL;
			}
			*item = orb::platform::CreateShellItem(orb::platform::Utf8ToUtf16(m_result));
			return S_OK;
		}

	private:
		FileDialogRequest m_request;
		std::string m_defaultExtension;
		bool m_hasDefaultExtension = false;
		std::string m_result;
	};

	template <class Dialog> HRESULT Create(REFIID riid, void** const object)
	{
		if (!object)
		{
			return E_POINTER;
		}
		auto* dialog = new FileDialog<Dialog>{};
		const HRESULT hr = dialog->QueryInterface(riid, object);
		dialog->Release();
		return hr;
	}
} // namespace

namespace orb::platform
{
	HRESULT CreateFileOpenDialog(REFIID riid, void** const object) { return Create<IFileOpenDialog>(riid, object); }

	HRESULT CreateFileSaveDialog(REFIID riid, void** const object) { return Create<IFileSaveDialog>(riid, object); }

	std::vector<std::string> ZenityArguments(const FileDialogRequest& request)
	{
		std::vector<std::string> args = {"zenity", "--file-selection"};
		if (request.save)
		{
			// --confirm-overwrite has the chooser ask before an existing file is chosen for a
			// save.
			args.insert(args.end(), {"--save", "--confirm-overwrite"});
		}
		if (!request.title.empty())
		{
			args.push_back("--title=" + request.title);
		}
		if (!request.folder.empty())
		{
			// The trailing slash names the folder itself rather than a file in its parent.
			args.push_back("--filename=" + request.folder + (request.folder.ends_with('/') ? "" : "/"));
		}
		for (const auto& [name, patterns] : request.filters)
		{
			// One option per filter, e.g. "--file-filter=Images | *.png *.jpg".
			args.push_back("--file-filter=" + name + " | " + Joined(patterns));
		}
		if (request.ownerWindow != 0)
		{
			// The chooser is modal and attached to the owner's X window.
			args.insert(args.end(), {"--modal", "--attach=" + std::to_string(request.ownerWindow)});
		}
		return args;
	}

	std::vector<std::string> KdialogArguments(const FileDialogRequest& request)
	{
		std::vector<std::string> args = {"kdialog"};
		if (!request.title.empty())
		{
			args.insert(args.end(), {"--title", request.title});
		}
		if (request.ownerWindow != 0)
		{
			args.insert(args.end(), {"--attach", std::to_string(request.ownerWindow)});
		}
		args.push_back(request.save ? "--getsavefilename" : "--getopenfilename");
		// The folder and the filter are positional: after "--", a leading '-' in either cannot make an option.
		args.push_back("--");
		// The start directory fills its position before the filter, so "." stands in when no
		// folder was set.
		args.push_back(request.folder.empty() ? "." : request.folder);
		std::string filter;
		for (const auto& [name, patterns] : request.filters)
		{
			// Filters are separated by line breaks, each as "Name (*.png *.jpg)".
			filter += (filter.empty() ? "" : "\n") + name + " (" + Joined(patterns) + ")";
		}
		if (!filter.empty())
		{
			args.push_back(filter);
		}
		return args;
	}
} // namespace orb::platform
