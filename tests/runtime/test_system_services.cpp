/*
 * Tests System::LaunchBrowser through a hook on the shell-execute call, which records each verb
 * and file and returns a chosen result. The fixture's result decides whether a launch counts as a
 * success. A last test calls ShellExecuteW with no hook and checks the inputs it refuses without
 * starting anything.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "platform/shell32/Shell.hpp"
#include "runtime/SystemServices.hpp"

using namespace orb;

namespace
{
	struct Launch
	{
		std::string verb, file;
	};

	class LaunchBrowserTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			platform::SetShellExecuteHook(
			    [this](const std::string_view verb, const std::string_view file)
			    {
				    launches.push_back({std::string{verb}, std::string{file}});
				    return result;
			    });
		}
		void TearDown() override { platform::SetShellExecuteHook(nullptr); }

		// As the second test shows, results such as 33 and 42 count as success and SE_ERR_NOASSOC
		// as failure.
		LONG_PTR result = 42;
		std::vector<Launch> launches;
	};
} // namespace

TEST_F(LaunchBrowserTest, OpensWebAddressesAndHTMLFilesOnly)
{
	struct Case
	{
		const char32* url;
		bool opened;
	};
	const Case cases[] = {
	    {U"https://example.com/", true},
	    {U"http://example.com/a?b=c&d", true},
	    {U"HTTPS://EXAMPLE.COM/", false},
	    {U"HTTP://EXAMPLE.COM/page.HTM", true},
	    {U"ftp://example.com/", false},
	    {U"/home/user/Doc.HTML", true},
	    {U"docs/index.htm", true},
	    {U"/home/user/readme.txt", false},
	    {U"/home/user/page.html.txt", false},
	    {U"https:/example.com", false},
	    {U"", false},
	};
	for (const auto& c : cases)
	{
		launches.clear();
		const String url{c.url};
		// The length is streamed only to tell failing cases apart.
		EXPECT_EQ(System::LaunchBrowser(url), c.opened) << std::u32string{c.url}.size();
		if (c.opened)
		{
			ASSERT_EQ(launches.size(), 1u);
			// An accepted address or file is always opened with the open verb.
			EXPECT_EQ(launches[0].verb, "open");
		}
		else
		{
			EXPECT_TRUE(launches.empty());
		}
	}
}

TEST_F(LaunchBrowserTest, PassesTheTextUnchangedAndReportsAFailedLaunch)
{
	// Quotes, spaces and shell characters pass through unchanged, as UTF-8.
	EXPECT_TRUE(System::LaunchBrowser(U"https://example.com/ñ?q=\"a b\";rm -rf"));
	ASSERT_EQ(launches.size(), 1u);
	EXPECT_EQ(launches[0].file, "https://example.com/ñ?q=\"a b\";rm -rf");

	result = SE_ERR_NOASSOC;
	EXPECT_FALSE(System::LaunchBrowser(U"https://example.com/"));
	result = 33;
	EXPECT_TRUE(System::LaunchBrowser(U"https://example.com/"));
}

TEST(ShellExecute, RefusesWhatItCannotOpenWithoutStartingAnything)
{
	struct Case
	{
		const char16_t* verb;
		const char16_t* file;
		LONG_PTR expected;
	};
	const Case cases[] = {
	    {u"open", u"/nonexistent/orbak/page.html", SE_ERR_FNF},
	    {u"open", u"--version", SE_ERR_FNF},
	    {u"open", u"", SE_ERR_FNF},
	    {u"edit", u"https://example.com/", SE_ERR_NOASSOC},
	};
	for (const auto& c : cases)
	{
		// With no hook set, the platform call itself runs, and each case is refused with a shell
		// error code.
		const HINSTANCE r = ::ShellExecuteW(nullptr, c.verb, c.file, nullptr, nullptr, SW_SHOWNORMAL);
		EXPECT_EQ(reinterpret_cast<LONG_PTR>(r), c.expected);
	}
}
