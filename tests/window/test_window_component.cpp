// The window component, its procedure, keyboard and mouse against SDL's dummy video driver: a display of
// 1024 x 768 with one mode and windows that exist only in memory. The test thread is the window thread.
#include <gtest/gtest.h>
#include <SDL.h>
#include <future>
#include <memory>
#include <thread>
#include <vector>
#include "foundation/Error.hpp"
#include "graphics/IOrbakGraphics.hpp"
#include "platform/user32/Messages.hpp"
#include "platform/user32/User32.hpp"
#include "platform/user32/WindowThread.hpp"
#include "runtime/EngineContext.hpp"
#include "runtime/IOrbakSystem.hpp"
#include "window/CMouse.hpp"
#include "window/IOrbakKeyboard.hpp"
#include "window/IOrbakWindow.hpp"
#include "window/Key.hpp"
#include "window/Monitor.hpp"
#include "window/Window.hpp"
#include "window/WindowProc.hpp"

using namespace orb;

namespace
{
	// Stands in for the graphics component and records every resize and display read, so tests can
	// count what the window asked of graphics without a real device.
	struct FakeGraphics final : IOrbakGraphics
	{
		// Both sizes start at 800 x 600, the window's initial client size, so an equal-size resize
		// can be told apart from a real one.
		Point backBuffer{800, 600};
		Point scene{800, 600};
		// Each resizeScene argument in call order. SetUp clears it, so a test sees only the
		// resizes its own steps caused.
		std::vector<Point> sceneResizes;
		// Each resizeBuffers call as a (back buffer, scene) pair, in call order.
		std::vector<std::pair<Point, Point>> bufferResizes;
		// Counts updateDisplayInfo calls; the fullscreen test compares it before and after three
		// frames.
		int displayInfoReads = 0;

		void init() override {}
		bool present() override { return true; }
		void clear() override {}
		void flush() override {}
		double getDPIScaling() const override { return 1.0; }
		const Point& getBackBufferSize() const override { return backBuffer; }
		const Point& getSceneSize() const override { return scene; }
		void resizeScene(const Point& size) override
		{
			scene = size;
			sceneResizes.push_back(size);
		}
		// Updates both sizes at once, so a later getSceneSize returns the scene given here and not
		// a stale one.
		void resizeBuffers(const Point& b, const Point& s) override
		{
			backBuffer = b;
			scene = s;
			bufferResizes.emplace_back(b, s);
		}
		Optional<Rect> getFullscreenRect() override { return none; }
		void updateDisplayInfo() override { ++displayInfoReads; }
		void setSceneResolveFiltered(bool) override {}
		bool getSceneResolveFiltered() const override { return true; }
		void setBackgroundColor(const ColorF&) override {}
		void setLetterboxColor(const ColorF&) override {}
		void setTargetFrameRateHz(const Optional<double>&) override {}
		Optional<double> getTargetFrameRateHz() const override { return none; }
		double getDisplayRefreshRateHz() const override { return 60.0; }
		void skipClearScreen() override {}
	};

	// The factory lambda in SetUp writes this pointer, so it always points at the fake built for
	// the current test's context; tests read the counters through it.
	FakeGraphics* g_graphics = nullptr;

	// Drains this thread's queue, translating and dispatching each message. It stops at the first
	// empty peek, or after 1000 messages so a handler that keeps posting cannot hang a test.
	void Pump()
	{
		for (int i = 0; i < 1000; ++i)
		{
			MSG msg{};
			if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
			{
				return;
			}
			// Translating before dispatch turns key-down messages into WM_CHAR, as
			// TranslateMessageMakesControlCharacters shows.
			TranslateMessage(&msg);
			DispatchMessageW(&msg);
		}
	}

	class WindowComponent : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			// The override must be installed before the EngineContext is built, or the context
			// would create a real graphics component instead of the fake.
			EngineContext::SetFactoryOverride(11,
			                                  []() -> void*
			                                  {
				                                  g_graphics = new FakeGraphics();
				                                  return static_cast<IOrbakGraphics*>(g_graphics);
			                                  });
			m_context = std::make_unique<EngineContext>();
			window = detail::Engine<IOrbakWindow>();
			system = detail::Engine<IOrbakSystem>();
			window->init();
			detail::Engine<IOrbakKeyboard>()->init();
			detail::Engine<IOrbakMouse>()->init();
			// With no termination triggers, update() stays true even in the WM_CLOSE and Escape
			// cases, so Frame's EXPECT_TRUE holds for every test.
			system->setTerminationTriggers(0);
			hwnd = window->getHWND();
			// Window creation can post messages that resize the scene; pumping them and then
			// clearing the list leaves sceneResizes empty at the start of each test.
			Pump();
			g_graphics->sceneResizes.clear();
		}

		void TearDown() override
		{
			// The reverse of SetUp: the context is destroyed while the override is still
			// installed, and the override is removed only afterwards.
			m_context.reset();
			EngineContext::SetFactoryOverride(11, nullptr);
		}

		// One frame as the main thread sees it, after the window thread took its messages.
		uint32 Frame()
		{
			// Returns the user-action value of this one update, so each test case can check the
			// actions of a single frame.
			Pump();
			EXPECT_TRUE(system->update());
			return system->getUserActions();
		}

		// A failed read marks the test as failed but still returns a default snapshot, so the
		// caller goes on.
		platform::WindowSnapshot Snapshot()
		{
			platform::WindowSnapshot snap;
			EXPECT_TRUE(platform::GetWindowSnapshot(hwnd, snap));
			return snap;
		}

		std::unique_ptr<EngineContext> m_context;
		IOrbakWindow* window = nullptr;
		IOrbakSystem* system = nullptr;
		HWND hwnd = nullptr;
	};

	// Reads at most 63 UTF-16 units plus the terminator. The buffer starts zeroed, so a failed
	// read gives an empty string.
	std::u16string Title(const HWND hwnd)
	{
		WCHAR buffer[64]{};
		GetWindowTextW(hwnd, buffer, 64);
		return buffer;
	}
} // namespace

TEST_F(WindowComponent, CreatesAHiddenWindowCentredOnThePrimaryWorkArea)
{
	// A centred 800 x 600 window on the 1024 x 768 display: x = (1024 − 800) / 2 = 112 and y =
	// (768 − 600) / 2 = 84.
	const WindowState s = window->getWindowState();
	EXPECT_EQ(s.clientSize, Point(800, 600));
	EXPECT_EQ(s.minimumSize, Point(240, 180));
	EXPECT_EQ(s.bounds, Rect(112, 84, 800, 600));
	EXPECT_EQ(s.style, WindowStyle::Fixed);
	EXPECT_EQ(GetWindowLongPtrW(hwnd, GWL_STYLE), 0x00CA0000);
	// The window stays hidden until show(true) is called below.
	EXPECT_FALSE(Snapshot().visible);
	EXPECT_EQ(Title(hwnd), u"Orbak App");

	const auto monitors = System::EnumerateMonitors();
	ASSERT_EQ(monitors.size(), 1u);
	EXPECT_TRUE(monitors[0].isPrimary);
	EXPECT_EQ(monitors[0].displayRect, Rect(0, 0, 1024, 768));
	EXPECT_EQ(System::GetCurrentMonitorIndex(), 0u);

	window->show(true);
	EXPECT_TRUE(Snapshot().visible);
}

TEST_F(WindowComponent, TitleSetOnAnotherThreadReachesTheWindowThroughThePump)
{
	// SetTitle from another thread waits for this thread's pump. The loop pumps until the call
	// returns; without it the call could only end by giving up.
	auto other = std::async(std::launch::async, [] { Window::SetTitle(U"Pelmora ✓"); });
	while (other.wait_for(std::chrono::milliseconds{1}) != std::future_status::ready)
	{
		Pump();
	}
	EXPECT_EQ(Title(hwnd), u"Pelmora ✓");
	EXPECT_EQ(Window::GetTitle(), String{U"Pelmora ✓"});
}

TEST_F(WindowComponent, ResizeChecksItsRangeAndKeepsTheMinimumClientSize)
{
	// A width of 0 or 8193 and a height of −1 are all rejected by throwing, before anything
	// reaches graphics.
	EXPECT_THROW(Window::Resize(0, 100), Error);
	EXPECT_THROW(Window::Resize(8193, 100), Error);
	EXPECT_THROW(Window::Resize(100, -1), Error);
	EXPECT_TRUE(g_graphics->sceneResizes.empty());

	// The scene takes the requested 100 x 100 at once. The client area is held at the 240 x 180
	// minimum only after the next frame.
	EXPECT_TRUE(Window::Resize(100, 100));
	ASSERT_EQ(g_graphics->sceneResizes.size(), 1u);
	EXPECT_EQ(g_graphics->sceneResizes[0], Point(100, 100));
	Frame();
	EXPECT_EQ(window->getClientSize(), Point(240, 180));
	// The back buffer follows at the next frame; the scene keeps its size under AspectFit.
	ASSERT_EQ(g_graphics->bufferResizes.size(), 1u);
	// The pair is (back buffer, scene): the buffer takes the clamped client size and the scene
	// stays at 100 x 100.
	EXPECT_EQ(g_graphics->bufferResizes[0], std::make_pair(Point(240, 180), Point(100, 100)));
	// Centred again on the work area.
	EXPECT_EQ(window->getWindowBounds(), Rect((1024 - 240) / 2, (768 - 180) / 2, 240, 180));
}

TEST_F(WindowComponent, CenteringPlacesTheWindowOnItsMonitorsWorkArea)
{
	// The move takes effect only once a frame pumps the window's messages.
	Window::SetPos(3, 4);
	Frame();
	EXPECT_EQ(window->getWindowBounds().pos, Point(3, 4));
	Window::Centering();
	Frame();
	// Centring restores the bounds from creation, (112, 84) at 800 x 600.
	EXPECT_EQ(window->getWindowBounds(), Rect(112, 84, 800, 600));
}

TEST_F(WindowComponent, ResizingToTheBackBufferSizeOnlyResizesTheScene)
{
	const Rect before = window->getWindowBounds();
	// Both requests match the 800 x 600 back buffer. ResizeSceneSize records one scene resize,
	// KeepSceneSize records none, and neither resizes the buffers or moves the window.
	EXPECT_TRUE(Window::Resize(800, 600, WindowResizeOption::ResizeSceneSize));
	EXPECT_TRUE(Window::Resize(800, 600, WindowResizeOption::KeepSceneSize));
	Frame();
	ASSERT_EQ(g_graphics->sceneResizes.size(), 1u);
	EXPECT_TRUE(g_graphics->bufferResizes.empty());
	EXPECT_EQ(window->getWindowBounds(), before);
}

TEST_F(WindowComponent, FullscreenWithAnUnsupportedModeChangesNothing)
{
	// 1234 x 567 is not the display's one mode, so the request returns false, and fullscreen, the
	// display mode and the scene all stay unchanged.
	EXPECT_FALSE(Window::SetFullscreen(true, Point{1234, 567}));
	Frame();
	EXPECT_FALSE(window->getWindowState().fullscreen);
	EXPECT_FALSE(Snapshot().fullscreen);
	DEVMODEW mode{};
	ASSERT_TRUE(EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &mode));
	EXPECT_EQ(mode.dmPelsWidth, 1024u);
	EXPECT_TRUE(g_graphics->sceneResizes.empty());
}

TEST_F(WindowComponent, DesktopFullscreenAndBackRestoresTheWindow)
{
	const Rect before = window->getWindowBounds();
	// Desktop fullscreen takes effect within the call: state, snapshot and a scene resize to the
	// 1024 x 768 display all appear before any Frame.
	EXPECT_TRUE(Window::SetFullscreen(true));
	EXPECT_TRUE(window->getWindowState().fullscreen);
	EXPECT_TRUE(Snapshot().fullscreen);
	EXPECT_FALSE(Snapshot().exclusiveFullscreen);
	ASSERT_EQ(g_graphics->sceneResizes.size(), 1u);
	EXPECT_EQ(g_graphics->sceneResizes[0], Point(1024, 768));
	Frame();
	EXPECT_EQ(window->getClientSize(), Point(1024, 768));

	// In fullscreen the position stays.
	Window::SetPos(5, 5);
	Frame();
	// The requested (5, 5) is ignored and the window stays at the display origin.
	EXPECT_EQ(window->getWindowBounds().pos, Point(0, 0));

	// The count is taken here, so the check below sees exactly the reads from the three frames
	// after leaving fullscreen.
	const int readsBefore = g_graphics->displayInfoReads;
	EXPECT_TRUE(Window::SetFullscreen(false));
	Frame();
	EXPECT_FALSE(window->getWindowState().fullscreen);
	EXPECT_FALSE(Snapshot().fullscreen);
	EXPECT_EQ(window->getWindowBounds(), before);
	EXPECT_EQ(window->getClientSize(), Point(800, 600));
	EXPECT_EQ(g_graphics->sceneResizes.back(), Point(800, 600));
	// The style value from creation (the Fixed style) comes back.
	EXPECT_EQ(GetWindowLongPtrW(hwnd, GWL_STYLE), 0x00CA0000);
	// The graphics component re-reads the display in the three frames after each change.
	for (int i = 0; i < 3; ++i)
	{
		Frame();
	}
	EXPECT_EQ(g_graphics->displayInfoReads, readsBefore + 3);
}

TEST_F(WindowComponent, FullscreenWithADisplayModeIsExclusiveUntilLeft)
{
	// Passing a size asks for an exclusive display-mode change. 1024 x 768 is the only mode, so it
	// is accepted.
	EXPECT_TRUE(Window::SetFullscreen(true, Point{1024, 768}));
	EXPECT_TRUE(Snapshot().exclusiveFullscreen);
	EXPECT_TRUE(Window::SetFullscreen(false));
	EXPECT_FALSE(Snapshot().fullscreen);
	// The display mode change ended with fullscreen: a new fullscreen is a desktop one.
	EXPECT_TRUE(Window::SetFullscreen(true));
	EXPECT_FALSE(Snapshot().exclusiveFullscreen);
}

TEST_F(WindowComponent, SetStyleInFullscreenLeavesFullscreenWithTheNewStyle)
{
	// Changing the style while in fullscreen also leaves fullscreen once the next frame runs.
	ASSERT_TRUE(Window::SetFullscreen(true));
	Window::SetStyle(WindowStyle::Sizable);
	Frame();
	EXPECT_FALSE(window->getWindowState().fullscreen);
	EXPECT_EQ(Window::GetStyle(), WindowStyle::Sizable);
	// This differs from the Fixed value checked elsewhere, so the new style really reached the
	// window.
	EXPECT_EQ(GetWindowLongPtrW(hwnd, GWL_STYLE), 0x00CF0000);
	EXPECT_FALSE(Snapshot().fullscreen);
}

TEST_F(WindowComponent, AltEnterTogglesFullscreenAtTheNextFrameKeepingTheScene)
{
	// Bit 29 of a key message's lParam is the context code, set while Alt is held.
	constexpr LPARAM AltContext = LPARAM{1} << 29;
	// Enter without Alt and Alt with another key both leave fullscreen unchanged.
	EXPECT_EQ(detail::WindowProc(hwnd, WM_KEYDOWN, VK_RETURN, 0), 0);
	EXPECT_EQ(detail::WindowProc(hwnd, WM_SYSKEYDOWN, 'X', AltContext), 0);
	Frame();
	EXPECT_FALSE(window->getWindowState().fullscreen);

	// The toggle is deferred: state is unchanged after the procedure returns and switches only at
	// the next Frame. Unlike SetFullscreen, it never resizes the scene.
	EXPECT_EQ(detail::WindowProc(hwnd, WM_SYSKEYDOWN, VK_RETURN, AltContext), 0);
	EXPECT_FALSE(window->getWindowState().fullscreen);
	Frame();
	EXPECT_TRUE(window->getWindowState().fullscreen);
	EXPECT_TRUE(g_graphics->sceneResizes.empty());

	detail::WindowProc(hwnd, WM_SYSKEYDOWN, VK_RETURN, AltContext);
	Frame();
	EXPECT_FALSE(window->getWindowState().fullscreen);
	EXPECT_TRUE(g_graphics->sceneResizes.empty());
}

TEST_F(WindowComponent, SizeWhileMinimizedKeepsTheClientSize)
{
	// A zero size reported as minimized marks the state minimized but keeps the client size at 800
	// x 600, and the next update asks graphics for no buffer resize.
	window->requestBackBufferResizing({0, 0}, true, false);
	WindowState s = window->getWindowState();
	EXPECT_TRUE(s.minimized);
	EXPECT_EQ(s.clientSize, Point(800, 600));
	window->update();
	EXPECT_TRUE(g_graphics->bufferResizes.empty());

	// A real size with the maximized flag clears minimized and takes the new client size.
	window->requestBackBufferResizing({640, 480}, false, true);
	s = window->getWindowState();
	EXPECT_FALSE(s.minimized);
	EXPECT_TRUE(s.maximized);
	EXPECT_EQ(s.clientSize, Point(640, 480));
}

TEST_F(WindowComponent, WindowProcedureRaisesUserActions)
{
	struct Case
	{
		UINT message;
		WPARAM wParam;
		uint32 actions;
	};
	// Each case pairs a message and wParam with the action value expected for that single frame.
	// Key codes 0 and 7 and the button-up and move cases must give 0, which shows that actions do
	// not carry over between frames.
	const Case cases[] = {
	    {WM_CLOSE, 0, 1},        {WM_KEYDOWN, VK_ESCAPE, 10},
	    {WM_KEYDOWN, 'A', 8},    {WM_KEYDOWN, VK_CANCEL, 8},
	    {WM_KEYDOWN, 0, 0},      {WM_KEYDOWN, 7, 0},
	    {WM_KILLFOCUS, 0, 4},    {WM_LBUTTONDOWN, 0, 16},
	    {WM_RBUTTONDOWN, 0, 16}, {WM_XBUTTONDOWN, WPARAM{XBUTTON2} << 16, 16},
	    {WM_LBUTTONUP, 0, 0},    {WM_MOUSEMOVE, 0, 0},
	};
	for (const auto& c : cases)
	{
		// The message is posted, not sent, so it reaches the procedure only through the pump
		// inside Frame.
		PostMessageW(hwnd, c.message, c.wParam, 0);
		EXPECT_EQ(Frame(), c.actions) << std::hex << c.message << " " << c.wParam;
	}
	// Closing is only reported: the window stays.
	EXPECT_TRUE(IsWindow(hwnd));
}

TEST_F(WindowComponent, WindowProcedureAnswers)
{
	// Answering 1 to UNICODE_NOCHAR reports that the window handles WM_UNICHAR; a real character
	// is consumed and answered 0.
	EXPECT_EQ(detail::WindowProc(hwnd, WM_UNICHAR, UNICODE_NOCHAR, 0), 1);
	EXPECT_EQ(detail::WindowProc(hwnd, WM_UNICHAR, U'x', 0), 0);
	EXPECT_EQ(detail::WindowProc(hwnd, WM_PAINT, 0, 0), 1);
	EXPECT_EQ(detail::WindowProc(hwnd, WM_DISPLAYCHANGE, 32, 0), 1);

	MINMAXINFO info{};
	// The minimum track size comes from the window's 240 x 180 minimum size.
	detail::WindowProc(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
	EXPECT_EQ(info.ptMinTrackSize.x, 240);
	EXPECT_EQ(info.ptMinTrackSize.y, 180);
}

TEST_F(WindowComponent, ScreenSaverIsRefusedWhileTheWindowIsActive)
{
	// Asking on this window turns SDL's screen saver off while the window is active.
	platform::AskScreenSaver(hwnd);
	EXPECT_FALSE(SDL_IsScreenSaverEnabled());

	// A procedure that leaves the command to the default handling lets the screen saver run.
	WNDCLASSEXW plain{};
	plain.cbSize = sizeof(WNDCLASSEXW);
	// A lambda with no captures converts to the WNDPROC pointer type.
	plain.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcW(h, m, w, l); };
	plain.lpszClassName = u"plain";
	ASSERT_NE(RegisterClassExW(&plain), 0);
	const HWND other = CreateWindowExW(0, u"plain", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
	ASSERT_NE(other, nullptr);
	platform::AskScreenSaver(other);
	EXPECT_TRUE(SDL_IsScreenSaverEnabled());
	EXPECT_TRUE(DestroyWindow(other));
	EXPECT_TRUE(UnregisterClassW(u"plain", nullptr));
	// Asking again on the component's window turns the screen saver off once more, so the state
	// follows the window that was asked.
	platform::AskScreenSaver(hwnd);
	EXPECT_FALSE(SDL_IsScreenSaverEnabled());
}

TEST_F(WindowComponent, WheelNotchesCountForExactlyOneFrame)
{
	// −120 in the high word is one notch toward the user. Two of them add up to y = 2.0, and one
	// horizontal +120 gives x = 1.0. The values are counted for one frame and read 0 at the next.
	const WPARAM towardUser = static_cast<WPARAM>(static_cast<WORD>(-120)) << 16;
	PostMessageW(hwnd, WM_MOUSEWHEEL, towardUser, 0);
	PostMessageW(hwnd, WM_MOUSEWHEEL, towardUser, 0);
	PostMessageW(hwnd, WM_MOUSEHWHEEL, WPARAM{120} << 16, 0);
	Frame();
	auto* mouse = detail::Engine<IOrbakMouse>();
	EXPECT_EQ(mouse->wheel().y, 2.0);
	EXPECT_EQ(mouse->wheel().x, 1.0);
	Frame();
	EXPECT_EQ(mouse->wheel().y, 0.0);
	EXPECT_EQ(mouse->wheel().x, 0.0);
}

TEST_F(WindowComponent, KeyboardAndMouseFollowTheMessagesTheWindowThreadTook)
{
	// A key message carries its scan code in bits 16 to 23 of lParam.
	const LPARAM aScan = LPARAM{SDL_SCANCODE_A} << 16;
	const Key keyA{InputDeviceType::Keyboard, 'A'};
	// Mouse code 4 is the button that the XBUTTON2 message presses in this test.
	const Key mouseX2{InputDeviceType::Mouse, 4};
	PostMessageW(hwnd, WM_KEYDOWN, 'A', aScan);
	PostMessageW(hwnd, WM_LBUTTONDOWN, 0, 0);
	PostMessageW(hwnd, WM_XBUTTONDOWN, WPARAM{XBUTTON2} << 16, 0);
	Frame();
	// down() is true only in the frame of the press; at the next frame pressed() stays true while
	// down() turns false.
	EXPECT_TRUE(keyA.down());
	EXPECT_TRUE(MouseL.down());
	EXPECT_TRUE(mouseX2.down());
	EXPECT_FALSE(MouseR.pressed());

	// A thread that is not attached to the window thread has a key table of its own (empty).
	std::thread(
	    []
	    {
		    BYTE keys[256];
		    ASSERT_TRUE(GetKeyboardState(keys));
		    EXPECT_EQ(keys['A'], 0);
	    })
	    .join();

	Frame();
	EXPECT_FALSE(keyA.down());
	EXPECT_TRUE(keyA.pressed());
	EXPECT_TRUE(MouseL.pressed());

	// Bits 30 and 31 set mark the key as previously down and now released, as a real key-up does.
	PostMessageW(hwnd, WM_KEYUP, 'A', aScan | (LPARAM{3} << 30));
	PostMessageW(hwnd, WM_LBUTTONUP, 0, 0);
	Frame();
	EXPECT_TRUE(keyA.up());
	EXPECT_TRUE(MouseL.up());
	// The press lasted at least one frame, so the held duration is positive at release.
	EXPECT_GT(keyA.pressedDuration().count(), 0.0);
	// Mouse codes 5 to 7 never report a press.
	for (const uint8 code : {5, 6, 7})
	{
		EXPECT_FALSE((Key{InputDeviceType::Mouse, code}.down()));
	}
}

TEST_F(WindowComponent, SidedModifiersKeepTheSideLessKeyHeldUntilBothAreUp)
{
	const auto scan = [](const SDL_Scancode s) { return LPARAM{s} << 16; };
	PostMessageW(hwnd, WM_KEYDOWN, VK_SHIFT, scan(SDL_SCANCODE_LSHIFT));
	PostMessageW(hwnd, WM_KEYDOWN, VK_SHIFT, scan(SDL_SCANCODE_RSHIFT));
	PostMessageW(hwnd, WM_KEYUP, VK_SHIFT, scan(SDL_SCANCODE_LSHIFT));
	Frame();
	// Releasing left Shift leaves the side-less VK_SHIFT held because right Shift is still down;
	// it goes up only after both sides are released.
	EXPECT_TRUE((Key{InputDeviceType::Keyboard, VK_SHIFT}.pressed()));
	EXPECT_TRUE((Key{InputDeviceType::Keyboard, VK_RSHIFT}.pressed()));
	EXPECT_FALSE((Key{InputDeviceType::Keyboard, VK_LSHIFT}.pressed()));
	PostMessageW(hwnd, WM_KEYUP, VK_SHIFT, scan(SDL_SCANCODE_RSHIFT));
	Frame();
	EXPECT_TRUE((Key{InputDeviceType::Keyboard, VK_SHIFT}.up()));
}

TEST_F(WindowComponent, TranslateMessageMakesControlCharacters)
{
	std::vector<WPARAM> chars;
	// Records each WM_CHAR before translating. The characters that TranslateMessage posts are
	// picked up by the same loop. Nothing is dispatched, so the component sees none of this.
	const auto collect = [&]
	{
		MSG msg{};
		while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
		{
			if (msg.message == WM_CHAR)
			{
				chars.push_back(msg.wParam);
			}
			TranslateMessage(&msg);
		}
	};
	for (const WPARAM vk : {WPARAM{VK_BACK}, WPARAM{VK_TAB}, WPARAM{VK_RETURN}, WPARAM{VK_ESCAPE}, WPARAM{'A'}})
	{
		PostMessageW(hwnd, WM_KEYDOWN, vk, 0);
	}
	collect();
	// Only the four control keys yield a character: 8, 9, 13 and 27. 'A', posted with a zero
	// lParam, yields none.
	EXPECT_EQ(chars, (std::vector<WPARAM>{8, 9, 13, 27}));

	chars.clear();
	// With left Ctrl in the key state, 'C' translates to control character 3.
	PostMessageW(hwnd, WM_KEYDOWN, VK_CONTROL, LPARAM{SDL_SCANCODE_LCTRL} << 16);
	PostMessageW(hwnd, WM_KEYDOWN, 'C', 0);
	collect();
	EXPECT_EQ(chars, (std::vector<WPARAM>{3}));
}

namespace
{
	// Memory stays readable after destruction, so a call on a destroyed mouse is seen, not undefined.
	struct WatchedMouse final : IOrbakMouse
	{
		// These counters are static because they must stay readable after the object is destroyed
		// and the test's scope has ended.
		static inline bool destroyed = false;
		static inline int callsAfterDestruction = 0;
		static inline int calls = 0;

		~WatchedMouse() override { destroyed = true; }
		// The mouse lives in static storage, so deleting it only runs the destructor and never
		// frees the memory.
		static void operator delete(void*) {}

		// Counts a call into one of two counters, depending on whether the destructor has already
		// run.
		void note() const { (destroyed ? callsAfterDestruction : calls) += 1; }
		void init() override {}
		void update() override {}
		bool down(uint8) const override { return note(), false; }
		bool pressed(uint8) const override { return note(), false; }
		bool up(uint8) const override { return note(), false; }
		Duration pressedDuration(uint8) const override { return note(), Duration{}; }
		// wheel() is left out of the count. Only the input handlers and key queries note a call.
		Vec2 wheel() const override { return {}; }
		void onScroll(double, double) override { note(); }
	};

	// Backing storage for the one WatchedMouse that the factory override builds by placement new.
	alignas(WatchedMouse) unsigned char g_mouseStorage[sizeof(WatchedMouse)];
} // namespace

TEST(WindowShutdown, RemainingMessagesSkipComponentsAlreadyDestroyed)
{
	// The override builds the mouse in g_mouseStorage, so its memory stays valid after
	// destruction.
	EngineContext::SetFactoryOverride(
	    25, []() -> void* { return static_cast<IOrbakMouse*>(new (g_mouseStorage) WatchedMouse()); });
	{
		EngineContext context;
		auto* window = detail::Engine<IOrbakWindow>();
		window->init();
		const HWND hwnd = window->getHWND();
		// One pumped wheel message reaches the live mouse exactly once, through onScroll.
		PostMessageW(hwnd, WM_MOUSEWHEEL, WPARAM{120} << 16, 0);
		Pump();
		EXPECT_EQ(WatchedMouse::calls, 1);
		// Left for the window's destructor, which runs after the mouse (a lower slot) is gone.
		PostMessageW(hwnd, WM_MOUSEWHEEL, WPARAM{120} << 16, 0);
		// Nothing pumps these before the scope ends, so they are still queued when the context is
		// destroyed.
		PostMessageW(hwnd, WM_SIZE, SIZE_RESTORED, 0);
		PostMessageW(hwnd, WM_KEYDOWN, VK_ESCAPE, 0);
	}
	EngineContext::SetFactoryOverride(25, nullptr);
	EXPECT_TRUE(WatchedMouse::destroyed);
	EXPECT_EQ(WatchedMouse::callsAfterDestruction, 0);
}
