/*
 * Tests the layer that turns SDL events into Windows-style MSG records for one EventTarget, and
 * the scancode-to-virtual-key table behind key messages. Each test builds an SDL_Event by hand and
 * runs it through Translate, which collects the resulting messages. It then checks each message's
 * id, wParam and lParam. Target supplies the window handle, window rectangle, touch flag and
 * maximized flag that the translation reads. An event may produce no message, one message, or more
 * than one: a wheel turned on both axes gives two.
 */
#include <gtest/gtest.h>
#include <SDL.h>
#include <cstring>
#include <vector>
#include "platform/user32/Keys.hpp"
#include "platform/user32/Messages.hpp"
#include "platform/user32/User32.hpp"

using namespace orb;

namespace
{
	// A made-up handle that is only compared against the messages' hwnd.
	const HWND Window = reinterpret_cast<HWND>(0x1230);

	// The rectangle is 800 by 600 with its top-left at (100, 50). Those numbers come back as the
	// restored or maximized size and in the touch coordinates.
	platform::EventTarget Target(const bool touch = false, const bool maximized = false)
	{
		platform::EventTarget t;
		t.hwnd = Window;
		t.windowRect = RECT{100, 50, 900, 650};
		t.touch = touch;
		t.maximized = maximized;
		return t;
	}

	// TranslateSdlEvent appends to out, so a fresh vector holds exactly this event's messages.
	std::vector<MSG> Translate(const SDL_Event& e, const platform::EventTarget& t = Target())
	{
		std::vector<MSG> out;
		platform::TranslateSdlEvent(e, t, out);
		return out;
	}

	// Both the union's type and key.type are set, and the pressed state follows the event type.
	SDL_Event KeyEvent(const Uint32 type, const SDL_Scancode scancode, const Uint16 mod = KMOD_NONE,
	                   const Uint8 repeat = 0)
	{
		SDL_Event e{};
		e.type = type;
		e.key.type = type;
		e.key.state = (type == SDL_KEYDOWN) ? SDL_PRESSED : SDL_RELEASED;
		e.key.repeat = repeat;
		e.key.keysym.scancode = scancode;
		e.key.keysym.mod = mod;
		return e;
	}

	SDL_Event WindowEvent(const SDL_WindowEventID id, const Sint32 data1 = 0, const Sint32 data2 = 0)
	{
		SDL_Event e{};
		e.type = SDL_WINDOWEVENT;
		e.window.event = id;
		e.window.data1 = data1;
		e.window.data2 = data2;
		return e;
	}

	// Used for the Windows key lParam flags tested below: bit 24 extended, bit 29 Alt context, bit
	// 30 previous state, bit 31 transition.
	constexpr LPARAM Bit(const int n)
	{
		return LPARAM{1} << n;
	}
} // namespace

// Out-of-range scancodes (-1 and SDL_NUM_SCANCODES) give 0, just as SDL_SCANCODE_UNKNOWN does.
// GenericVirtualKey folds each sided modifier into its side-less code and returns any other code
// unchanged.
TEST(VirtualKeys, ScancodesMapToWindowsCodes)
{
	struct Case
	{
		SDL_Scancode scancode;
		BYTE vk;
	};
	const Case cases[] = {
	    {SDL_SCANCODE_A, 'A'},
	    {SDL_SCANCODE_Z, 'Z'},
	    {SDL_SCANCODE_1, '1'},
	    {SDL_SCANCODE_9, '9'},
	    {SDL_SCANCODE_0, '0'},
	    {SDL_SCANCODE_ESCAPE, VK_ESCAPE},
	    {SDL_SCANCODE_RETURN, VK_RETURN},
	    {SDL_SCANCODE_KP_ENTER, VK_RETURN},
	    {SDL_SCANCODE_BACKSPACE, VK_BACK},
	    {SDL_SCANCODE_TAB, VK_TAB},
	    {SDL_SCANCODE_SPACE, VK_SPACE},
	    {SDL_SCANCODE_F1, VK_F1},
	    {SDL_SCANCODE_F12, 0x7B},
	    {SDL_SCANCODE_F13, VK_F13},
	    {SDL_SCANCODE_F24, VK_F24},
	    {SDL_SCANCODE_LEFT, VK_LEFT},
	    {SDL_SCANCODE_DOWN, VK_DOWN},
	    {SDL_SCANCODE_PRINTSCREEN, VK_SNAPSHOT},
	    {SDL_SCANCODE_KP_0, VK_NUMPAD0},
	    {SDL_SCANCODE_KP_9, 0x69},
	    {SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY},
	    {SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE},
	    {SDL_SCANCODE_SEMICOLON, VK_OEM_1},
	    {SDL_SCANCODE_GRAVE, VK_OEM_3},
	    {SDL_SCANCODE_BACKSLASH, VK_OEM_5},
	    {SDL_SCANCODE_INTERNATIONAL1, VK_OEM_102},
	    {SDL_SCANCODE_LSHIFT, VK_LSHIFT},
	    {SDL_SCANCODE_RSHIFT, VK_RSHIFT},
	    {SDL_SCANCODE_LCTRL, VK_LCONTROL},
	    {SDL_SCANCODE_RALT, VK_RMENU},
	    {SDL_SCANCODE_AUDIOPLAY, VK_MEDIA_PLAY_PAUSE},
	    {SDL_SCANCODE_UNKNOWN, 0},
	};
	for (const auto& c : cases)
	{
		// Each failure is labelled with SDL's name for the scancode.
		EXPECT_EQ(platform::ScancodeToVirtualKey(c.scancode), c.vk) << SDL_GetScancodeName(c.scancode);
	}
	EXPECT_EQ(platform::ScancodeToVirtualKey(-1), 0);
	EXPECT_EQ(platform::ScancodeToVirtualKey(SDL_NUM_SCANCODES), 0);
	EXPECT_EQ(platform::GenericVirtualKey(VK_RSHIFT), VK_SHIFT);
	EXPECT_EQ(platform::GenericVirtualKey(VK_LCONTROL), VK_CONTROL);
	EXPECT_EQ(platform::GenericVirtualKey(VK_RMENU), VK_MENU);
	EXPECT_EQ(platform::GenericVirtualKey('Q'), 'Q');
}

TEST(SdlTranslation, KeysBecomeKeyMessagesWithWindowsBits)
{
	const auto escape = Translate(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE));
	ASSERT_EQ(escape.size(), 1u);
	EXPECT_EQ(escape[0].hwnd, Window);
	EXPECT_EQ(escape[0].message, WM_KEYDOWN);
	EXPECT_EQ(escape[0].wParam, VK_ESCAPE);
	// A fresh press has a repeat count of 1 in the low 16 bits and none of the context,
	// previous-state or transition bits.
	EXPECT_EQ(escape[0].lParam & 0xFFFF, 1);
	EXPECT_EQ(escape[0].lParam & (Bit(29) | Bit(30) | Bit(31)), 0);

	const auto repeated = Translate(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_A, KMOD_NONE, 1));
	// A repeat means the key was already down, so bit 30 is set.
	EXPECT_EQ(repeated[0].lParam & Bit(30), Bit(30));

	const auto released = Translate(KeyEvent(SDL_KEYUP, SDL_SCANCODE_A));
	EXPECT_EQ(released[0].message, WM_KEYUP);
	// A release sets both the previous-state bit and the transition bit.
	EXPECT_EQ(released[0].lParam & (Bit(30) | Bit(31)), Bit(30) | Bit(31));

	// Modifiers arrive side-less; the sided key travels in the scan-code bits.
	const auto shift = Translate(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_RSHIFT));
	EXPECT_EQ(shift[0].wParam, VK_SHIFT);
	// Bits 16 to 23 carry a code that the same table maps back to the sided key, so the right-hand
	// shift can still be told apart.
	EXPECT_EQ(platform::ScancodeToVirtualKey(static_cast<int>((shift[0].lParam >> 16) & 0xFF)), VK_RSHIFT);

	const auto altEnter = Translate(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_LALT));
	// With Alt held, Enter becomes a system key and bit 29 marks the Alt context.
	EXPECT_EQ(altEnter[0].message, WM_SYSKEYDOWN);
	EXPECT_EQ(altEnter[0].wParam, VK_RETURN);
	EXPECT_EQ(altEnter[0].lParam & Bit(29), Bit(29));

	const auto alt = Translate(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_LALT));
	EXPECT_EQ(alt[0].message, WM_SYSKEYDOWN);
	EXPECT_EQ(alt[0].wParam, VK_MENU);
	// F10 is a system key even with no Alt held, so its release is WM_SYSKEYUP with bit 29 clear.
	const auto f10 = Translate(KeyEvent(SDL_KEYUP, SDL_SCANCODE_F10));
	EXPECT_EQ(f10[0].message, WM_SYSKEYUP);
	EXPECT_EQ(f10[0].lParam & Bit(29), 0);

	const auto keypadEnter = Translate(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_KP_ENTER));
	EXPECT_EQ(keypadEnter[0].wParam, VK_RETURN);
	// Keypad Enter shares VK_RETURN with the main Enter and is told apart only by the extended
	// bit.
	EXPECT_EQ(keypadEnter[0].lParam & Bit(24), Bit(24));

	// A key with no virtual key produces no message at all.
	EXPECT_TRUE(Translate(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_UNKNOWN)).empty());
}

TEST(SdlTranslation, TypedTextBecomesWholeCodePoints)
{
	SDL_Event e{};
	e.type = SDL_TEXTINPUT;
	// An ASCII letter, a two-byte and a four-byte UTF-8 sequence, and a stray byte that is not
	// valid UTF-8. The stray byte becomes U+FFFD, and each code point becomes one WM_UNICHAR.
	std::strcpy(e.text.text, "a\xC3\xA9\xF0\x9F\x98\x80\xFF");
	const auto messages = Translate(e);
	ASSERT_EQ(messages.size(), 4u);
	const WPARAM expected[] = {U'a', U'é', U'😀', 0xFFFD};
	for (std::size_t i = 0; i < 4; ++i)
	{
		EXPECT_EQ(messages[i].message, WM_UNICHAR);
		EXPECT_EQ(messages[i].wParam, expected[i]);
	}
}

// The target's maximized flag decides between SIZE_MAXIMIZED and SIZE_RESTORED. Maximize and
// restore events carry no size, so they report the target rectangle's 800 by 600. Minimize reports
// a zero lParam.
TEST(SdlTranslation, WindowEvents)
{
	struct Case
	{
		SDL_Event event;
		bool maximized;
		UINT message;
		WPARAM wParam;
		LPARAM lParam;
	};
	SDL_Event quit{};
	quit.type = SDL_QUIT;
	SDL_Event display{};
	display.type = SDL_DISPLAYEVENT;
	SDL_Event joystick{};
	joystick.type = SDL_JOYDEVICEADDED;
	const Case cases[] = {
	    {quit, false, WM_CLOSE, 0, 0},
	    {WindowEvent(SDL_WINDOWEVENT_CLOSE), false, WM_CLOSE, 0, 0},
	    {WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), false, WM_KILLFOCUS, 0, 0},
	    {WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 640, 480), false, WM_SIZE, SIZE_RESTORED, MAKELPARAM(640, 480)},
	    {WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 1280, 1000), true, WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(1280, 1000)},
	    {WindowEvent(SDL_WINDOWEVENT_MINIMIZED), false, WM_SIZE, SIZE_MINIMIZED, 0},
	    {WindowEvent(SDL_WINDOWEVENT_MAXIMIZED), true, WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(800, 600)},
	    {WindowEvent(SDL_WINDOWEVENT_RESTORED), false, WM_SIZE, SIZE_RESTORED, MAKELPARAM(800, 600)},
	    {WindowEvent(SDL_WINDOWEVENT_MOVED, 30, 40), false, WM_MOVE, 0, MAKELPARAM(30, 40)},
	    {display, false, WM_DISPLAYCHANGE, 32, 0},
	    {joystick, false, WM_DEVICECHANGE, DBT_DEVNODES_CHANGED, 0},
	};
	for (const auto& c : cases)
	{
		const auto messages = Translate(c.event, Target(false, c.maximized));
		// The message id is streamed so the failing row can be found.
		ASSERT_EQ(messages.size(), 1u) << c.message;
		EXPECT_EQ(messages[0].message, c.message);
		EXPECT_EQ(messages[0].wParam, c.wParam) << c.message;
		EXPECT_EQ(messages[0].lParam, c.lParam) << c.message;
	}
	// The pointer entering the window has no counterpart, so no message is produced.
	EXPECT_TRUE(Translate(WindowEvent(SDL_WINDOWEVENT_ENTER)).empty());
}

TEST(SdlTranslation, MouseButtonsMotionAndWheel)
{
	SDL_Event button{};
	button.type = SDL_MOUSEBUTTONDOWN;
	button.button.type = SDL_MOUSEBUTTONDOWN;
	button.button.button = SDL_BUTTON_LEFT;
	button.button.x = 12;
	button.button.y = 34;
	auto m = Translate(button);
	ASSERT_EQ(m.size(), 1u);
	EXPECT_EQ(m[0].message, WM_LBUTTONDOWN);
	// The click position is packed as x in the low word and y in the high word.
	EXPECT_EQ(m[0].lParam, MAKELPARAM(12, 34));

	button.type = button.button.type = SDL_MOUSEBUTTONUP;
	button.button.button = SDL_BUTTON_X2;
	m = Translate(button);
	EXPECT_EQ(m[0].message, WM_XBUTTONUP);
	// X buttons share one message pair, and the high word of wParam names which button it was.
	EXPECT_EQ(HIWORD(m[0].wParam), XBUTTON2);

	// Touch is never turned into mouse input.
	button.button.which = SDL_TOUCH_MOUSEID;
	// Events SDL synthesizes from touch carry SDL_TOUCH_MOUSEID and are dropped.
	EXPECT_TRUE(Translate(button).empty());

	SDL_Event motion{};
	motion.type = SDL_MOUSEMOTION;
	motion.motion.x = 5;
	motion.motion.y = 6;
	motion.motion.state = SDL_BUTTON_LMASK | SDL_BUTTON_RMASK;
	m = Translate(motion);
	EXPECT_EQ(m[0].message, WM_MOUSEMOVE);
	// The held-button mask becomes the MK_ flags in wParam.
	EXPECT_EQ(m[0].wParam, MK_LBUTTON | MK_RBUTTON);
	EXPECT_EQ(m[0].lParam, MAKELPARAM(5, 6));

	SDL_Event wheel{};
	wheel.type = SDL_MOUSEWHEEL;
	wheel.wheel.y = -1;
	wheel.wheel.preciseY = -1.0f;
	wheel.wheel.preciseX = 2.0f;
	wheel.wheel.x = 2;
	m = Translate(wheel);
	// Traced: y of -1 gives -120 on the vertical message, and preciseX of 2 gives 240 on the
	// horizontal message. Each step is worth 120, and the vertical message comes first.
	ASSERT_EQ(m.size(), 2u);
	EXPECT_EQ(m[0].message, WM_MOUSEWHEEL);
	EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(m[0].wParam), -120);
	EXPECT_EQ(m[1].message, WM_MOUSEHWHEEL);
	EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(m[1].wParam), 240);

	wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
	wheel.wheel.preciseX = 0.0f;
	m = Translate(wheel);
	ASSERT_EQ(m.size(), 1u);
	// The flipped direction negates the step, so -1 becomes +120. With preciseX at 0 there is no
	// horizontal message, even though wheel.x is still 2, so the precise fields decide.
	EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(m[0].wParam), 120);
}

TEST(SdlTranslation, FingersBecomeTouchInputOnlyForTouchWindows)
{
	SDL_Event finger{};
	finger.type = SDL_FINGERDOWN;
	finger.tfinger.type = SDL_FINGERDOWN;
	finger.tfinger.fingerId = 7;
	finger.tfinger.x = 0.5f;
	finger.tfinger.y = 0.25f;
	// The default target is not a touch window, so the finger is ignored.
	EXPECT_TRUE(Translate(finger).empty());

	const auto m = Translate(finger, Target(true));
	ASSERT_EQ(m.size(), 1u);
	EXPECT_EQ(m[0].message, WM_TOUCH);
	// The low word holds the number of touch points, and lParam holds a touch-input handle.
	EXPECT_EQ(LOWORD(m[0].wParam), 1);
	const auto handle = reinterpret_cast<HTOUCHINPUT>(m[0].lParam);
	TOUCHINPUT input{};
	ASSERT_TRUE(GetTouchInputInfo(handle, 1, &input, sizeof(TOUCHINPUT)));
	EXPECT_EQ(input.dwID, 7u);
	EXPECT_EQ(input.dwFlags, TOUCHEVENTF_DOWN);
	// Hundredths of a screen pixel: window left 100 + half of 800, top 50 + a quarter of 600.
	EXPECT_EQ(input.x, 50000);
	EXPECT_EQ(input.y, 20000);
	// Once the handle is closed it no longer resolves, so the next read fails.
	EXPECT_TRUE(CloseTouchInputHandle(handle));
	EXPECT_FALSE(GetTouchInputInfo(handle, 1, &input, sizeof(TOUCHINPUT)));
}
