#pragma once
// Turns the apostrophe key (VK_OEM_7) of the X display into a dead acute key (with Shift a dead diaeresis) that
// does not repeat while held, for the life of the object, and puts the key back as it was afterwards.
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <vector>

namespace orbtest
{
	class DeadAcuteKey
	{
	public:
		// The X keycode of the apostrophe key: its Linux input code 40 plus 8.
		static constexpr int Keycode = 48;

		DeadAcuteKey() : m_display{XOpenDisplay(nullptr)}
		{
			if (!m_display)
			{
				return;
			}
			int perCode = 0;
			KeySym* old = XGetKeyboardMapping(m_display, Keycode, 1, &perCode);
			if (old)
			{
				m_old.assign(old, old + perCode);
				XFree(old);
			}
			KeySym dead[2] = {XK_dead_acute, XK_dead_diaeresis};
			XChangeKeyboardMapping(m_display, Keycode, 2, dead, 1);
			// A repeat would be a second accent, which composes with the first.
			Repeat(AutoRepeatModeOff);
			XSync(m_display, False);
		}
		~DeadAcuteKey()
		{
			if (!m_display)
			{
				return;
			}
			if (!m_old.empty())
			{
				XChangeKeyboardMapping(m_display, Keycode, static_cast<int>(m_old.size()), m_old.data(), 1);
			}
			Repeat(AutoRepeatModeDefault);
			XSync(m_display, False);
			XCloseDisplay(m_display);
		}
		DeadAcuteKey(const DeadAcuteKey&) = delete;
		DeadAcuteKey& operator=(const DeadAcuteKey&) = delete;

		[[nodiscard]] bool ready() const { return m_display != nullptr; }

	private:
		void Repeat(const int mode)
		{
			XKeyboardControl control{};
			control.key = Keycode;
			control.auto_repeat_mode = mode;
			XChangeKeyboardControl(m_display, KBKey | KBAutoRepeatMode, &control);
		}

		Display* m_display;
		std::vector<KeySym> m_old;
	};
} // namespace orbtest
