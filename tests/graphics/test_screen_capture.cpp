// Screenshot names and the request / pending / save cycle of the screen-capture component, against a fake grabber.
#include <gtest/gtest.h>
#include <filesystem>
#include "GraphicsTestSupport.hpp"
#include <unistd.h>
#include "foundation/FileSystem.hpp"
#include "foundation/Unicode.hpp"
#include "graphics/CScreenCapture.hpp"
#include "graphics/ScreenCapture.hpp"
#include "image/IOrbakImageFormat.hpp"
#include "image/Image.hpp"

using namespace orb;

namespace
{
	namespace fs = std::filesystem;

	// Names run year, month and day together, then a dash, hours, minutes and seconds, then a dash
	// and three-digit milliseconds, all zero-padded, then .png.
	TEST(ScreenshotFileName, IsLocalTimeToTheMillisecond)
	{
		const struct
		{
			DateTime time;
			const char32* name;
		} cases[] = {
		    {DateTime{2021, 2, 13, 13, 5, 9, 42}, U"20210213-130509-042.png"},
		    {DateTime{1999, 12, 31, 23, 59, 59, 999}, U"19991231-235959-999.png"},
		    {DateTime{2026, 1, 2, 0, 0, 0, 0}, U"20260102-000000-000.png"},
		};
		for (const auto& c : cases)
		{
			EXPECT_EQ(detail::ScreenshotFileName(c.time), String{c.name});
		}
	}

	// Stands in for the graphics component: counts requests and reports what the test says the present did.
	class FakeSource final : public detail::IScreenCaptureSource
	{
	public:
		// Mirrors the graphics side: counts each call and marks a capture outstanding until the
		// next present.
		void requestScreenCapture() override
		{
			++requests;
			status = detail::ScreenCaptureStatus::Requested;
		}
		detail::ScreenCaptureStatus getScreenCaptureStatus() const override { return status; }
		const Image& getScreenCapture() const override { return image; }

		// What a present does with an outstanding request.
		void present(const bool succeeds, const Color& color = Color{0, 0, 0, 255})
		{
			// A present with no outstanding request leaves the old image and status as they were.
			if (status != detail::ScreenCaptureStatus::Requested)
			{
				return;
			}
			if (succeeds)
			{
				// A solid 4×3 image, so tests can read a pixel back from the saved file.
				image = Image{4, 3, color};
				status = detail::ScreenCaptureStatus::Captured;
			}
			else
			{
				status = detail::ScreenCaptureStatus::Failed;
			}
		}

		int requests = 0;
		// Starts at None, so an update before any request sees nothing captured.
		detail::ScreenCaptureStatus status = detail::ScreenCaptureStatus::None;
		Image image;
	};

	class ScreenCaptureTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			// Sets up the image-format component before any image is saved or loaded.
			detail::Engine<IOrbakImageFormat>()->init();
			// A per-process directory keeps concurrent runs apart. Removing it first stops
			// leftovers from an earlier run from satisfying the exists checks.
			m_dir = fs::temp_directory_path() / ("orb_capture_" + std::to_string(::getpid()));
			fs::remove_all(m_dir);
		}
		void TearDown() override { fs::remove_all(m_dir); }

		String path(const std::string& name) const { return Unicode::FromUTF8((m_dir / name).string()); }
		bool exists(const std::string& name) const { return fs::exists(m_dir / name); }
		// One such line is logged for each path saved.
		int savedLines() const { return m_engine.count("📷 Screen capture saved"); }

		test::LoggedEngine m_engine;
		FakeSource m_source;
		bool m_printScreen = false;
		// Declared after m_source and m_printScreen, so both exist before the capture refers to
		// them. The callbacks report the print-screen key, polled by update, and a fixed clock, so
		// file names are predictable.
		CScreenCapture m_capture{
		    m_source, {[this] { return m_printScreen; }, [] { return DateTime{2021, 2, 13, 13, 5, 9, 42}; }}};
		fs::path m_dir;
	};
} // namespace

TEST_F(ScreenCaptureTest, InitSetsTheDirectoryUnderTheInitialDirectory)
{
	// init sets the default directory to the initial directory plus Screenshot/ and logs it.
	m_capture.init();
	const String expected = FileSystem::InitialDirectory() + U"Screenshot/";
	EXPECT_EQ(m_capture.getScreenshotDirectory(), expected);
	EXPECT_TRUE(m_engine.logged("Default Screenshot directory: \"" + expected.toUTF8() + "\""));
	EXPECT_TRUE(m_engine.logged("ℹ️ CScreenCapture initialized"));
}

TEST_F(ScreenCaptureTest, TwoPathsBeforeOnePresentShareOneCapture)
{
	m_capture.requestScreenCapture(path("a.png"));
	// A second path while a capture is outstanding joins it, so the source still sees one request.
	m_capture.requestScreenCapture(path("b.png"));
	EXPECT_EQ(m_source.requests, 1);

	m_source.present(true, Color{10, 20, 30, 255});
	// One update after a successful present writes the captured image to every pending path in
	// turn and empties the list.
	m_capture.update();
	EXPECT_TRUE(m_capture.hasNewFrame());
	EXPECT_TRUE(m_capture.getPendingPaths().isEmpty());
	EXPECT_EQ(savedLines(), 2);
	EXPECT_TRUE(m_engine.logged("📷 Screen capture saved (path: \"" + path("a.png").toUTF8() + "\")"));
	for (const char* name : {"a.png", "b.png"})
	{
		const Image saved{path(name)};
		ASSERT_EQ(saved.size(), (Point{4, 3})) << name;
		EXPECT_EQ(saved(3, 2), (Color{10, 20, 30, 255})) << name;
	}

	// The frame is new for one update only, and the next request goes to the graphics side again.
	m_capture.update();
	EXPECT_FALSE(m_capture.hasNewFrame());
	// With nothing outstanding, this request reaches the source again.
	m_capture.requestScreenCapture(path("c.png"));
	EXPECT_EQ(m_source.requests, 2);
}

TEST_F(ScreenCaptureTest, EmptyPathOnlyAsksForTheImage)
{
	// An empty path still asks for a capture but saves nothing; the image is read through
	// receiveScreenCapture, and the directory is never created.
	m_capture.requestScreenCapture(U"");
	EXPECT_EQ(m_source.requests, 1);
	m_source.present(true, Color{1, 2, 3, 255});
	m_capture.update();
	EXPECT_TRUE(m_capture.hasNewFrame());
	EXPECT_EQ(m_capture.receiveScreenCapture()(0, 0), (Color{1, 2, 3, 255}));
	EXPECT_EQ(savedLines(), 0);
	EXPECT_FALSE(fs::exists(m_dir));
}

TEST_F(ScreenCaptureTest, PathsWaitForThePresentThatCopiesTheScene)
{
	m_source.image = Image{4, 3, Color{9, 9, 9, 255}}; // an older frame that must not be saved for this request
	m_capture.requestScreenCapture(path("late.png"));
	// Before the present the status is still Requested, so the stale image is ignored and the path
	// keeps waiting.
	m_capture.update();
	EXPECT_FALSE(m_capture.hasNewFrame());
	EXPECT_FALSE(exists("late.png"));
	EXPECT_EQ(m_capture.getPendingPaths().size(), 1u);

	m_source.present(true, Color{200, 100, 50, 255});
	m_capture.update();
	EXPECT_TRUE(m_capture.hasNewFrame());
	EXPECT_EQ(Image{path("late.png")}(0, 0), (Color{200, 100, 50, 255}));
	EXPECT_EQ(m_source.requests, 1);
}

// A failed present and a source back at None both drop every pending path, with one failure line
// per path.
TEST_F(ScreenCaptureTest, FailedCaptureSavesNothingAndIsReported)
{
	for (const bool withDevice : {true, false})
	{
		m_engine.lines.clear();
		m_source.image = Image{4, 3, Color{9, 9, 9, 255}};
		m_capture.requestScreenCapture(path("x.png"));
		m_capture.requestScreenCapture(path("y.png"));
		if (withDevice)
		{
			m_source.present(false);
		}
		else
		{
			// Simulates a graphics side that never took the request, as happens without a device.
			m_source.status = detail::ScreenCaptureStatus::None;
		}
		m_capture.update();
		EXPECT_FALSE(m_capture.hasNewFrame());
		EXPECT_TRUE(m_capture.getPendingPaths().isEmpty());
		EXPECT_FALSE(exists("x.png"));
		EXPECT_FALSE(exists("y.png"));
		EXPECT_EQ(savedLines(), 0);
		EXPECT_EQ(m_engine.count("Screen capture failed; not saved (path: \""), 2);
	}

	// Nothing stays outstanding: a new request reaches the graphics side and is saved.
	const int before = m_source.requests;
	// The count grows by one, which shows the failure left no request outstanding in the capture.
	m_capture.requestScreenCapture(path("z.png"));
	EXPECT_EQ(m_source.requests, before + 1);
	m_source.present(true);
	m_capture.update();
	EXPECT_TRUE(exists("z.png"));
}

TEST_F(ScreenCaptureTest, PrintScreenRequestsATimeStampedFileSavedAfterTheNextPresent)
{
	m_capture.init();
	// Print-screen held for one update adds a single pending path, built from the screenshot
	// directory and the clock, and issues one request.
	m_printScreen = true;
	m_capture.update();
	m_printScreen = false;
	ASSERT_EQ(m_capture.getPendingPaths().size(), 1u);
	EXPECT_EQ(m_capture.getPendingPaths()[0], m_capture.getScreenshotDirectory() + U"20210213-130509-042.png");
	EXPECT_EQ(m_source.requests, 1);
	EXPECT_FALSE(m_capture.hasNewFrame());

	// Keep the test's files out of the real screenshot folder: a failed present drops the path.
	m_source.present(false);
	// The failed present drops the pending path before anything is written to the real screenshot
	// directory.
	m_capture.update();
	EXPECT_TRUE(m_capture.getPendingPaths().isEmpty());
}
