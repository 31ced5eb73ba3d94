#pragma once
// A stand-in for the desktop's dialog program: a `zenity` script in a folder of its own that records its
// arguments (one per line) and answers with a prepared path and exit status. Put `dir()` alone on PATH.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace orbtest
{
	class FakeDialog
	{
	public:
		explicit FakeDialog(std::filesystem::path dir, const std::string& program = "zenity") : m_dir{std::move(dir)}
		{
			std::filesystem::create_directories(m_dir);
			const std::filesystem::path script = m_dir / program;
			std::ofstream{script} << "#!/bin/sh\n"
			                         "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << argsFile().string() << "'\n"
			                         "/bin/cat '" << answerFile().string() << "'\n"
			                         "exit $(/bin/cat '" << statusFile().string() << "')\n";
			std::filesystem::permissions(script, std::filesystem::perms::owner_all);
			answer("", 1);
		}

		// What the next run prints and its exit status (1 is a cancel).
		void answer(const std::string& path, const int status) const
		{
			std::ofstream{answerFile()} << path << (path.empty() ? "" : "\n");
			std::ofstream{statusFile()} << status;
		}

		// The last run's arguments, without the program name; empty before any run.
		[[nodiscard]] std::vector<std::string> arguments() const
		{
			std::vector<std::string> out;
			std::ifstream in{argsFile()};
			for (std::string line; std::getline(in, line);)
			{
				out.push_back(line);
			}
			return out;
		}

		void forget() const { std::filesystem::remove(argsFile()); }

		[[nodiscard]] const std::filesystem::path& dir() const { return m_dir; }

	private:
		[[nodiscard]] std::filesystem::path argsFile() const { return m_dir / "args.txt"; }
		[[nodiscard]] std::filesystem::path answerFile() const { return m_dir / "answer.txt"; }
		[[nodiscard]] std::filesystem::path statusFile() const { return m_dir / "status.txt"; }

		std::filesystem::path m_dir;
	};

	// PATH holds only the given folder while it lives.
	class ScopedPath
	{
	public:
		explicit ScopedPath(const std::string& path) : m_old{std::getenv("PATH") ? std::getenv("PATH") : ""}
		{
			setenv("PATH", path.c_str(), 1);
		}
		~ScopedPath() { setenv("PATH", m_old.c_str(), 1); }
		ScopedPath(const ScopedPath&) = delete;
		ScopedPath& operator=(const ScopedPath&) = delete;

	private:
		std::string m_old;
	};
} // namespace orbtest
