/*
 * Tests the license page, which LicenseManager::ShowLicenses writes as a Licenses.html listing
 * every known license under the data folder and then asks the shell to open. The fixture points
 * the data folder at a temporary directory and replaces ShellExecute with a hook that only records
 * the file. Tests can then read the page and see what would have been opened. PageHead and Entry
 * rebuild the expected bytes: a fixed head, then one block of three divs per license, with CR LF
 * line ends. An application notice set through the license manager changes both the page's order
 * and the folder it is written to.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>
#include "RuntimeTestSupport.hpp"
#include "foundation/FilesTestSupport.hpp"
#include "platform/shell32/Shell.hpp"
#include "runtime/EngineContext.hpp"
#include "runtime/IOrbakLicenseManager.hpp"
#include "runtime/LicenseManager.hpp"
#include "runtime/LicenseTable.hpp"

using namespace orb;
namespace fs = std::filesystem;

namespace
{
	// The fixed start of every page, up to the heading. The first license block follows it with no
	// line break.
	constexpr const char* PageHead = "\xEF\xBB\xBF<!DOCTYPE html>\r\n"
	                                 "<html lang=\"ja\">\r\n"
	                                 "<head>\r\n"
	                                 "<meta charset=\"UTF-8\" />\r\n"
	                                 "<title>Licenses</title>\r\n"
	                                 "<style>\r\n"
	                                 "body\t\t{ background-color: #f9f9f9; font-family: 'Segoe UI','Meiryo','Hiragino Kaku Gothic Pro','Osaka','MS PGothic','Arial',sans-serif; }\r\n"
	                                 "h3\t\t\t{ color: #333333; text-align: center; font-size: 28px; }\r\n"
	                                 "div\t\t\t{ font-size: 14px; line-height: 2; word-wrap: break-word; }\r\n"
	                                 "div.c0\t\t{ color: #333333; text-align: center; font-size: 20px; }\r\n"
	                                 "div.c1\t\t{ padding-bottom: 8px; color: #555555; text-align: center; font-size: 12px; }\r\n"
	                                 "div.c2\t\t{ padding-bottom: 24px; color: #888888; text-align: center; font-size: 9px; }\r\n"
	                                 "</style>\r\n"
	                                 "</head>\r\n"
	                                 "<body>\r\n"
	                                 "<h3>Licenses</h3>";

	std::string Entry(const std::string& title, const std::string& rights, const std::string& text)
	{
		return "<div class=\"c0\">\r\n" + title + "\r\n</div>\r\n\r\n<div class=\"c1\">\r\n" + rights +
		       "\r\n</div>\r\n\r\n<div class=\"c2\">\r\n" + text + "\r\n</div>\r\n\r\n";
	}

	std::size_t Count(const std::string& text, const std::string& what)
	{
		std::size_t n = 0;
		// Searching again from pos + 1 counts overlapping matches too.
		for (auto pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + 1))
		{
			++n;
		}
		return n;
	}

	class LicenseTest : public test::InTempDirectory
	{
	protected:
		void SetUp() override
		{
			InTempDirectory::SetUp();
			// The data folder becomes the temporary folder's "data" directory for the whole test.
			dataHome.emplace(folder.native("data"));
			// Records the file the code asks to open and returns 42 instead of launching anything.
			platform::SetShellExecuteHook([this](std::string_view, const std::string_view file) {
				launches.emplace_back(file);
				return 42;
			});
			// The engine starts after both redirections and stops before they are undone, so its
			// license manager only ever sees them.
			engine.emplace();
		}
		void TearDown() override
		{
			engine.reset();
			platform::SetShellExecuteHook(nullptr);
			dataHome.reset();
			InTempDirectory::TearDown();
		}

		IOrbakLicenseManager& manager() { return *detail::Engine<IOrbakLicenseManager>(); }

		std::vector<std::string> titles()
		{
			std::vector<std::string> out;
			for (const LicenseInfo& license : manager().enumLicenses())
			{
				out.push_back(license.title.toUTF8());
			}
			return out;
		}

		TempFolder folder;
		std::optional<ScopedDataHome> dataHome;
		std::optional<EngineContext> engine;
		std::vector<std::string> launches;
	};
} // namespace

TEST_F(LicenseTest, EnginePageBytes)
{
	LicenseManager::ShowLicenses();
	// With no application notice the page goes under the engine's own folder in the data
	// directory, and exactly one open is requested for it.
	const std::string path = folder.native("data/Orbak/0.4.3/Licenses.html");
	ASSERT_EQ(launches, std::vector<std::string>{path});
	const std::string page = ReadFile(path);

	ASSERT_TRUE(page.starts_with(PageHead));
	const std::string& first = detail::BuiltinLicenses().front().text.toUTF8();
	// Only the first 100 bytes are compared, because the real first license has text where Entry
	// is given none. That text is checked separately by its first 60 characters.
	EXPECT_EQ(page.substr(std::string{PageHead}.size(), 100),
	          Entry("Orbak Engine", "Copyright (c) 2026 The Orbak Engine authors", "").substr(0, 100));
	EXPECT_NE(page.find(first.substr(0, 60)), std::string::npos);
	EXPECT_TRUE(page.ends_with("</div>\r\n\r\n<br>\r\n</body>\r\n</html>"));
	EXPECT_EQ(Count(page, "<div class=\"c0\">\r\n"), manager().enumLicenses().size());
	EXPECT_EQ(Count(page, "<div class=\"c1\">\r\n"), manager().enumLicenses().size());
	EXPECT_EQ(Count(page, "<div class=\"c2\">\r\n"), manager().enumLicenses().size());
	// Multi-line texts become one line each: no bare line feed survives inside a div.
	EXPECT_EQ(Count(page, "\n"), Count(page, "\r\n"));
	// Worked count: 15 line ends in PageHead, 12 per license block, and 2 in the closing <br>,
	// </body> and </html> lines.
	EXPECT_EQ(Count(page, "\r\n"), 15u + 12u * manager().enumLicenses().size() + 2u); // closing tags end in an empty line
}

TEST_F(LicenseTest, ApplicationNoticeOrderEscapingAndFolder)
{
	// The notice's fields need escaping: < > & and double quotes become entities, and each line
	// feed becomes <br>.
	manager().setApplicationLicense(U"My Game!", {U"My <Game>", U"© A & B\nsecond \"line\"", U"Use it\n\nfreely"});
	manager().addLicense({U"First added", U"", U"one"});
	manager().addLicense({U"Second added", U"x", U"two"});
	// The ID keeps only some characters of the name. "My Game!" loses the space and "!". In the
	// later call, "Other-ID_2 ünï" keeps '-', '_', ASCII letters and digits but drops the space
	// and the accented letters.
	EXPECT_EQ(manager().getApplicationID(), U"MyGame");

	const std::vector<std::string> order = titles();
	ASSERT_GE(order.size(), 5u);
	// The application notice comes first, then added licenses in the order they were added, then
	// the engine's own.
	EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 4),
	          (std::vector<std::string>{"My <Game>", "First added", "Second added", "Orbak Engine"}));
	const std::size_t count = order.size();

	// A second notice replaces the first instead of adding an entry. The original is then restored
	// for the page check.
	manager().setApplicationLicense(U"Other-ID_2 ünï", {U"Replaced", U"", U"t"});
	EXPECT_EQ(manager().getApplicationID(), U"Other-ID_2n");
	EXPECT_EQ(titles().size(), count) << "a second notice replaces the first";
	EXPECT_EQ(titles().front(), "Replaced");
	manager().setApplicationLicense(U"My Game!", {U"My <Game>", U"© A & B\nsecond \"line\"", U"Use it\n\nfreely"});

	LicenseManager::ShowLicenses();
	// The page is written under a folder named by the application ID, and the engine's own page
	// path is not created.
	const std::string path = folder.native("data/OrbakApps/MyGame/Licenses.html");
	ASSERT_EQ(launches, std::vector<std::string>{path});
	const std::string page = ReadFile(path);
	EXPECT_EQ(page.substr(0, std::string{PageHead}.size()), PageHead);
	EXPECT_EQ(page.substr(std::string{PageHead}.size()).substr(0, 400),
	          (Entry("My &lt;Game&gt;", "© A &amp; B<br>second &quot;line&quot;", "Use it<br><br>freely") +
	           Entry("First added", "", "one") + Entry("Second added", "x", "two") + "<div class=\"c0\">\r\nOrbak Engine")
	              .substr(0, 400));
	EXPECT_FALSE(fs::exists(folder.native("data/Orbak/0.4.3/Licenses.html")));
}

TEST_F(LicenseTest, ShippedTitlesOnly)
{
	const std::vector<std::string> order = titles();
	const std::vector<std::string> expected = {
	    "Orbak Engine", "AngelCode Scripting Library", "cereal", "double-conversion", "fmt", "Font Awesome",
	    "FreeType", "frontal cat face detector", "giflib", "HarfBuzz", "hopscotch-map", "libjpeg", "libjpeg-turbo",
	    "libogg", "libpng", "libvorbis", "libwebp", "Noto Fonts", "OpenCV", "RapidJSON", "Simple DirectMedia Layer",
	    "zlib", "Zstandard", "libepoxy", "Boost", "kissfft", "M PLUS 1", "General MIDI bank", "FFmpeg", "espeak-ng",
	    "libnotify"};
	// The listed order holds among the expected titles.
	std::size_t at = 0;
	for (const std::string& title : expected)
	{
		// Searching from the last match's index keeps the expected titles in the listed order,
		// while other titles may lie between them.
		const auto it = std::find(order.begin() + static_cast<std::ptrdiff_t>(at), order.end(), title);
		ASSERT_NE(it, order.end()) << title << " missing or out of order";
		at = static_cast<std::size_t>(it - order.begin());
	}
	// None of these titles may appear at all.
	for (const char* dropped : {"WinToast", "DirectXMath", "DXUT", "pffft", "Earcut", "msdfgen", "lbpcascade animeface",
	                            "Abseil", "Box2D", "TinySoundFont"})
	{
		EXPECT_EQ(std::find(order.begin(), order.end(), dropped), order.end()) << dropped;
	}
	for (const LicenseInfo& license : detail::BuiltinLicenses())
	{
		EXPECT_FALSE(license.text.isEmpty()) << license.title.toUTF8();
		const bool noHolder = license.title == U"Font Awesome" || license.title == U"FreeType" ||
		                      license.title == U"libjpeg" || license.title == U"Noto Fonts" ||
		                      license.title == U"General MIDI bank";
		EXPECT_EQ(license.copyright.isEmpty(), noHolder) << license.title.toUTF8();
	}
}

TEST_F(LicenseTest, UnwritablePageIsLoggedAndNotOpened)
{
	// A plain file at the data-home path means the page's folder cannot be created, so the write
	// fails. The failure is logged and nothing is opened.
	folder.write("blocker", "a file where the data folder should be");
	dataHome.reset();
	dataHome.emplace(folder.native("blocker"));
	const std::string output = test::CaptureDebugOutput([] { LicenseManager::ShowLicenses(); });
	EXPECT_TRUE(launches.empty());
	EXPECT_NE(output.find("LicenseManager::ShowLicenses(): Failed to write"), std::string::npos) << output;
}
