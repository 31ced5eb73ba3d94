/*
 * Test helpers for the files code: a temporary folder deleted with its contents on destruction, an
 * XDG_DATA_HOME override undone on destruction, a narrowing of engine strings to ASCII, and a
 * capture of the files log. Paths are built as native std::string and turned into orb::String by
 * widening each byte, so names are expected to be ASCII. LogCapture installs a process-wide sink
 * that appends to one static vector, which each new capture clears.
 */
#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <unistd.h>
#include "foundation/String.hpp"

// A fresh folder under the system temporary directory, removed with everything in it at the end.
class TempFolder
{
public:
	TempFolder()
	{
		std::string pattern = (std::filesystem::temp_directory_path() / "orbak-files-XXXXXX").string();
		// mkdtemp fills in the X's in place, so the pattern must be a writable copy.
		m_path = mkdtemp(pattern.data());
	}
	~TempFolder()
	{
		std::error_code ec;
		// The error_code overload reports failure instead of throwing from the destructor.
		std::filesystem::remove_all(m_path, ec);
	}
	TempFolder(const TempFolder&) = delete;
	TempFolder& operator=(const TempFolder&) = delete;

	// The folder as engine text, ending with '/'.
	[[nodiscard]] orb::String dir() const { return Text(m_path + "/"); }
	[[nodiscard]] orb::String path(const std::string& name) const { return Text(m_path + "/" + name); }
	[[nodiscard]] std::string native(const std::string& name = "") const { return m_path + "/" + name; }

	void write(const std::string& name, const std::string& bytes) const
	{
		// Parent folders are created first, so names such as "a/b.txt" can be written.
		std::filesystem::create_directories(std::filesystem::path(native(name)).parent_path());
		std::ofstream{native(name), std::ios::binary} << bytes;
	}
	[[nodiscard]] std::string read(const std::string& name) const
	{
		std::ifstream in{native(name), std::ios::binary};
		return std::string{std::istreambuf_iterator<char>{in}, {}};
	}

	static orb::String Text(const std::string& ascii)
	{
		// Each byte is widened to one char32_t.
		return orb::String{std::u32string(ascii.begin(), ascii.end())};
	}

private:
	std::string m_path;
};

// Points XDG_DATA_HOME at a folder for the lifetime of the object.
class ScopedDataHome
{
public:
	explicit ScopedDataHome(const std::string& path)
	{
		if (const char* old = std::getenv("XDG_DATA_HOME"))
		{
			m_old = old;
			m_had = true;
		}
		setenv("XDG_DATA_HOME", path.c_str(), 1);
	}
	// Restores the old value, or removes the variable if it was unset before.
	~ScopedDataHome() { m_had ? setenv("XDG_DATA_HOME", m_old.c_str(), 1) : unsetenv("XDG_DATA_HOME"); }

private:
	std::string m_old;
	bool m_had = false;
};

inline std::string Narrow(const orb::String& s)
{
	std::string out;
	for (char32_t c : s)
	{
		// Characters outside ASCII become '?'.
		out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
	}
	return out;
}

#include "foundation/FilesSupport.hpp"

// Collects the time-and-files log lines while alive.
class LogCapture
{
public:
	LogCapture()
	{
		// The vector is static and shared, so each capture starts by clearing lines left by
		// earlier ones.
		Lines().clear();
		orb::detail::SetFilesLogSink(
		    [](orb::detail::FilesLogLevel level, const orb::String& text) {
			    Lines().push_back({level, text});
		    });
	}
	// Removes the sink; the lines stay in the static vector until the next capture.
	~LogCapture() { orb::detail::SetFilesLogSink(nullptr); }

	struct Line
	{
		orb::detail::FilesLogLevel level;
		orb::String text;
	};
	static std::vector<Line>& Lines()
	{
		static std::vector<Line> lines;
		return lines;
	}
	[[nodiscard]] bool has(orb::detail::FilesLogLevel level, const orb::String& text) const
	{
		for (const Line& l : Lines())
		{
			if (l.level == level && l.text == text)
			{
				return true;
			}
		}
		return false;
	}
	[[nodiscard]] bool hasFail() const
	{
		for (const Line& l : Lines())
		{
			if (l.level == orb::detail::FilesLogLevel::Fail)
			{
				return true;
			}
		}
		return false;
	}
};
