// The one X error handler at any time: an error on the layer's own connection (a reader of the clipboard that quit
// before it was answered, at start or while the program shuts down) is dropped whether SDL's video runs or not,
// and an error of SDL's own connection still ends the program the way SDL's handler does.
#include <gtest/gtest.h>
#include <X11/Xlib.h>
#include <cstdio>
#include <cstdlib>
#include "platform/user32/User32.hpp"
#include "platform/x11/Connections.hpp"

namespace
{
	// A request the server refuses: freeing a pixmap it never made. BadPixmap is dropped only as the layer's own
	// connection's, unlike a window that is gone or an atom made up.
	void RefusedRequest(Display* display)
	{
		XFreePixmap(display, 0x7FFFFFu);
		XSync(display, False);
	}

	LRESULT IdleProcedure(HWND, UINT, WPARAM, LPARAM)
	{
		return 0;
	}

	constexpr LPCWSTR ErrorTestClass = u"OrbakXErrorTest";

	// Starts SDL's video with a window, as the engine's window does; ends the child off X.
	HWND StartVideo()
	{
		WNDCLASSEXW wc{};
		wc.cbSize = sizeof(wc);
		wc.lpfnWndProc = IdleProcedure;
		wc.lpszClassName = ErrorTestClass;
		const HWND hwnd = RegisterClassExW(&wc)
		                      ? CreateWindowExW(0, ErrorTestClass, u"X error test", WS_OVERLAPPEDWINDOW, 0, 0, 64, 64,
		                                        nullptr, nullptr, nullptr, nullptr)
		                      : nullptr;
		if (!hwnd || !orb::platform::x11::SdlOnX11())
		{
			std::fputs("SDL's video did not start on X\n", stderr);
			std::_Exit(3);
		}
		return hwnd;
	}

	// Ends the child of a death test: the text shows that it got past the error.
	[[noreturn]] void Survived()
	{
		std::fputs("still running\n", stderr);
		std::fflush(stderr);
		std::_Exit(0);
	}
} // namespace

TEST(XErrorHandlerDeathTest, TheLayersConnectionIsCoveredOutsideSdlsVideoAndSdlsErrorsStillEndTheProgram)
{
	if (!std::getenv("DISPLAY"))
	{
		GTEST_SKIP() << "no X display";
	}
	// Each case in a process of its own from the start: the handler and the connections are the process's.
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	using orb::platform::x11::LayerDisplay;
	const struct
	{
		const char* when;
		void (*run)();
		int exitCode;
		const char* says;
	} cases[] = {
	    {"before SDL's video starts", [] { RefusedRequest(LayerDisplay()); }, 0, "still running"},
	    {"after SDL's video stopped",
	     []
	     {
		     const HWND window = StartVideo();
		     // Opened while SDL's video runs, as the clipboard's is.
		     Display* layer = LayerDisplay();
		     DestroyWindow(window);
		     UnregisterClassW(ErrorTestClass, nullptr);
		     RefusedRequest(layer);
	     },
	     0, "still running"},
	    // SDL's handler hands the error to the one it found at its start, the layer's, which passes it on to Xlib's
	    // own.
	    {"on SDL's connection",
	     []
	     {
		     (void)StartVideo();
		     RefusedRequest(orb::platform::x11::SdlDisplay());
	     },
	     1, "BadPixmap"},
	};
	for (const auto& c : cases)
	{
		EXPECT_EXIT(
		    {
			    c.run();
			    Survived();
		    },
		    ::testing::ExitedWithCode(c.exitCode), c.says)
		    << c.when;
	}
}
