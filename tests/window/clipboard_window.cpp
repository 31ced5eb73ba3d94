// The clipboard on the X display, against xclip: text both ways, line ends, and which changes count.
#include <gtest/gtest.h>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>
#include "support/RunningProgram.hpp"
#include "support/Subprocess.hpp"

using namespace std::chrono_literals;

namespace
{
	const std::string Program = std::string{ORB_PROGRAM_DIR} + "/prog_clipboard";

	// xclip owning the clipboard with a file's bytes until it is dropped.
	class XclipCopy
	{
	public:
		explicit XclipCopy(const std::string& text)
		{
			m_file = ::testing::TempDir() + "orbak-clip-" + std::to_string(getpid()) + "-" + std::to_string(++s_count);
			std::ofstream{m_file, std::ios::binary} << text;
			m_pid = orbtest::SpawnProgram("xclip", {"-selection", "clipboard", "-quiet", "-i", m_file}, {}, {}, m_out, m_err);
		}
		~XclipCopy()
		{
			if (m_pid > 0)
			{
				kill(m_pid, SIGTERM);
				waitpid(m_pid, nullptr, 0);
			}
			for (const int fd : {m_out, m_err})
			{
				if (fd >= 0)
				{
					close(fd);
				}
			}
			std::remove(m_file.c_str());
		}
		XclipCopy(const XclipCopy&) = delete;
		XclipCopy& operator=(const XclipCopy&) = delete;
		[[nodiscard]] bool started() const { return m_pid > 0; }

	private:
		static inline int s_count = 0;
		std::string m_file;
		int m_pid = -1;
		int m_out = -1;
		int m_err = -1;
	};

	std::size_t Count(const std::string& text, const std::string& part)
	{
		std::size_t n = 0;
		for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
		{
			++n;
		}
		return n;
	}
} // namespace

TEST(ClipboardOnDisplay, TextGoesBothWaysAndOnlyForeignCopiesCountAsChanges)
{
	if (!std::getenv("DISPLAY"))
	{
		GTEST_SKIP() << "no X display";
	}
	orbtest::RunningProgram program{Program, {"ORB_TEST_TITLE=Orbak clipboard test " + std::to_string(getpid())}};
	ASSERT_TRUE(program.waitForOutput("SET")) << program.err();
	EXPECT_TRUE(program.hasOutput("OWN_WRITE_UNCHANGED")) << program.out();
	// Read back by the component itself, the carriage return is gone.
	EXPECT_TRUE(program.hasOutput("OWN_TEXT Orbak ✓ copy\\nline")) << program.out();
	// Other programs get it as it was written.
	EXPECT_TRUE(orbtest::WaitUntil("xclip to read the program's text", [] {
		return orbtest::RunTool("xclip", {"-selection", "clipboard", "-o"}) == "Orbak ✓ copy\r\nline";
	}));

	{
		XclipCopy copy{"a\r\nb"};
		ASSERT_TRUE(copy.started());
		EXPECT_TRUE(program.waitForOutput("CHANGED a\\nb")) << program.out();
	}
	{
		XclipCopy copy{"second"};
		EXPECT_TRUE(program.waitForOutput("CHANGED second")) << program.out();
	}
	// Each foreign copy counted once.
	EXPECT_EQ(Count(program.out(), "CHANGED a\\nb"), 1u) << program.out();
	EXPECT_EQ(Count(program.out(), "CHANGED "), 2u) << program.out();
	program.signal(SIGTERM);
	EXPECT_EQ(program.wait(), 0) << program.err();
}
