// The clipboard on the X display, against xclip: text both ways, line ends, and which changes count.
#include <gtest/gtest.h>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>
#include "foundation/Unicode.hpp"
#include "platform/user32/User32.hpp"
#include "support/ReapChild.hpp"
#include "support/RunningProgram.hpp"
#include "support/SelectionRequest.hpp"
#include "support/Subprocess.hpp"
#include "support/WaitFor.hpp"
#include "window/CClipboard.hpp"

using namespace std::chrono_literals;

namespace
{
	const std::string ClipboardProgram = std::string{ORB_PROGRAM_DIR} + "/prog_clipboard";

	// xclip owning the clipboard with a file's bytes until it is dropped.
	class XclipCopy
	{
	public:
		// An empty type copies text.
		explicit XclipCopy(const std::string& bytes, const std::string& type = {})
		{
			m_file = ::testing::TempDir() + "orbak-clip-" + std::to_string(getpid()) + "-" + std::to_string(++s_count);
			std::ofstream{m_file, std::ios::binary} << bytes;
			std::vector<std::string> args{"-selection", "clipboard", "-quiet", "-i", m_file};
			if (!type.empty())
			{
				args.insert(args.end(), {"-t", type});
			}
			m_pid = orbtest::SpawnProgram("xclip", args, {}, {}, m_out, m_err);
		}
		~XclipCopy()
		{
			if (m_pid > 0)
			{
				kill(m_pid, SIGTERM);
				orbtest::ReapChild(m_pid);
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
		[[nodiscard]] bool started() const { return m_pid > 0 || m_ended; }
		// xclip ends once another program takes the clipboard from it.
		[[nodiscard]] bool ended()
		{
			int status = 0;
			if (m_pid > 0 && orbtest::ChildEnded(m_pid, status))
			{
				m_pid = -1;
				m_ended = true;
			}
			return m_ended;
		}

	private:
		static inline int s_count = 0;
		std::string m_file;
		int m_pid = -1;
		bool m_ended = false;
		int m_out = -1;
		int m_err = -1;
	};

	// An image file made by ImageMagick, read back as bytes.
	std::string ImageFile(const std::string& spec, const std::string& size, const std::string& colour)
	{
		const std::string path = ::testing::TempDir() + "orbak-clip-image-" + std::to_string(getpid());
		orbtest::RunTool("convert", {"-size", size, "xc:" + colour, spec + ":" + path});
		std::ifstream in{path, std::ios::binary};
		std::string bytes{std::istreambuf_iterator<char>{in}, {}};
		std::remove(path.c_str());
		return bytes;
	}

	class ClipboardOnDisplay : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			if (!std::getenv("DISPLAY"))
			{
				GTEST_SKIP() << "no X display";
			}
		}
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

TEST_F(ClipboardOnDisplay, TextGoesBothWaysAndOnlyForeignCopiesCountAsChanges)
{
	orbtest::RunningProgram program{ClipboardProgram,
	                                {"ORB_TEST_TITLE=Orbak clipboard test " + std::to_string(getpid())}};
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

TEST_F(ClipboardOnDisplay, ImagesAndFileListsOfOtherProgramsAreRead)
{
	orbtest::RunningProgram program{ClipboardProgram,
	                                {"ORB_TEST_TITLE=Orbak clipboard test " + std::to_string(getpid())}};
	ASSERT_TRUE(program.waitForOutput("SET")) << program.err();
	const struct
	{
		const char* what;
		std::string bytes;
		const char* type;
		const char* line;
	} cases[] = {
	    {"PNG", ImageFile("png", "3x2", "#00FF00"), "image/png", "CHANGED  IMAGE 3 2 0 255 0 255"},
	    // Over a megabyte: xclip sends it in pieces.
	    {"large 24-bit BMP", ImageFile("bmp3", "1200x900", "#0000FF"), "image/bmp", "CHANGED  IMAGE 1200 900 0 0 255 255"},
	    {"URI list", "# a comment\r\nfile:///tmp/a%20b.txt\r\nhttp://example.com/x\r\nfile://localhost/etc/hosts\r\n",
	     "text/uri-list", "CHANGED  FILES [/tmp/a b.txt] [/etc/hosts]"},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		ASSERT_FALSE(c.bytes.empty());
		XclipCopy copy{c.bytes, c.type};
		EXPECT_TRUE(program.waitForOutput(c.line)) << program.out();
	}
	program.signal(SIGTERM);
	EXPECT_EQ(program.wait(), 0) << program.err();
}

TEST_F(ClipboardOnDisplay, AnImageCopiedByTheProgramReachesOtherProgramsBlended)
{
	orbtest::RunningProgram program{ClipboardProgram,
	                                {"ORB_TEST_TITLE=Orbak clipboard test " + std::to_string(getpid())}};
	ASSERT_TRUE(program.waitForOutput("SET")) << program.err();
	{
		XclipCopy copy{"COPY_IMAGE"};
		ASSERT_TRUE(program.waitForOutput("IMAGE_SET UNCHANGED")) << program.out();
	}
	std::string targets;
	EXPECT_TRUE(orbtest::WaitUntil("the image's targets", [&] {
		targets = orbtest::RunTool("xclip", {"-selection", "clipboard", "-t", "TARGETS", "-o"});
		return targets.find("image/png") != std::string::npos && targets.find("image/bmp") != std::string::npos;
	})) << targets;
	const std::string png = orbtest::RunTool("xclip", {"-selection", "clipboard", "-t", "image/png", "-o"});
	EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
	// A top-down 32-bit BMP, over 256 KiB, so it came in pieces: the half-transparent red was premultiplied and
	// blended onto black, the rest is opaque blue.
	const std::string bmp = orbtest::RunTool("xclip", {"-selection", "clipboard", "-t", "image/bmp", "-o"});
	ASSERT_EQ(bmp.size(), 14u + 40u + 300u * 300u * 4u);
	const std::size_t pixels = 14 + 40;
	EXPECT_EQ(bmp.substr(pixels, 4), std::string("\x00\x00\x80\xff", 4));
	EXPECT_EQ(bmp.substr(pixels + 4, 4), std::string("\xff\x00\x00\xff", 4));
	program.signal(SIGTERM);
	EXPECT_EQ(program.wait(), 0) << program.err();
}

// A program that asked for the image and quit before it was served: each answer names a window that is gone.
// The owner drops the server's complaints about it and goes on serving the next reader.
TEST_F(ClipboardOnDisplay, RequestsFromAWindowThatIsGoneAreDropped)
{
	orbtest::RunningProgram program{ClipboardProgram,
	                                {"ORB_TEST_TITLE=Orbak clipboard test " + std::to_string(getpid())}};
	ASSERT_TRUE(program.waitForOutput("SET")) << program.err();
	{
		XclipCopy copy{"COPY_IMAGE"};
		ASSERT_TRUE(program.waitForOutput("IMAGE_SET UNCHANGED")) << program.out();
	}
	std::string targets;
	ASSERT_TRUE(orbtest::WaitUntil("the image's targets", [&] {
		targets = orbtest::RunTool("xclip", {"-selection", "clipboard", "-t", "TARGETS", "-o"});
		return targets.find("image/bmp") != std::string::npos;
	})) << targets;
	// The BMP goes in pieces, the PNG and the target list in one.
	ASSERT_TRUE(orbtest::RequestClipboardForAGoneWindow({"TARGETS", "image/png", "image/bmp"}));
	// Served after those requests; bounded, since a reader of a clipboard whose owner died waits for ever.
	const std::string png = orbtest::RunTool("timeout", {"60", "xclip", "-selection", "clipboard", "-t", "image/png", "-o"});
	EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
	program.signal(SIGTERM);
	EXPECT_EQ(program.wait(), 0) << program.err();
}

// The clipboard used straight from this process, without a window: the X server gives a program that starts
// after another ended that one's window ids, and the newcomer is still another program, though the first held
// the clipboard when this process copied.
TEST_F(ClipboardOnDisplay, AProgramGivenTheWindowIdOfAFormerOwnerStillCounts)
{
	WNDCLASSEXW wc{};
	wc.cbSize = sizeof(wc);
	wc.lpfnWndProc = [](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 0; };
	wc.lpszClassName = u"OrbakClipboardOwnerTest";
	ASSERT_NE(::RegisterClassExW(&wc), 0);
	{
		orb::CClipboard clipboard;
		(void)clipboard.hasChanged();
		{
			XclipCopy first{"first"};
			ASSERT_TRUE(first.started());
			ASSERT_TRUE(orbtest::WaitFor([&] { return clipboard.hasChanged(); }));
			clipboard.setText(U"own");
			ASSERT_TRUE(orbtest::WaitFor([&] { return first.ended(); }));
			EXPECT_FALSE(clipboard.hasChanged());
		}
		for (const char* text : {"second", "third"})
		{
			SCOPED_TRACE(text);
			XclipCopy next{text};
			ASSERT_TRUE(next.started());
			EXPECT_TRUE(orbtest::WaitFor([&] { return clipboard.hasChanged(); }));
			orb::String read;
			EXPECT_TRUE(clipboard.getText(read));
			EXPECT_EQ(orb::Unicode::ToUTF8(read), text);
		}
	}
	::UnregisterClassW(wc.lpszClassName, nullptr);
}
