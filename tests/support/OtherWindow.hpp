#pragma once
// A window of another program that takes the keyboard focus from the program under test, as switching programs
// does: a 64 x 64 window at the screen's top left, on an X connection of its own, gone with the object.
#include <gtest/gtest.h>

namespace orbtest
{
	class OtherWindow
	{
	public:
		OtherWindow();
		~OtherWindow();
		OtherWindow(const OtherWindow&) = delete;
		OtherWindow& operator=(const OtherWindow&) = delete;

		// Waits for the window to be mapped and gives it the focus.
		::testing::AssertionResult focus();

	private:
		void* m_display = nullptr;
		unsigned long m_window = 0;
	};
} // namespace orbtest
