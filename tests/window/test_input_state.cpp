/*
 * Tests how per-key input state is tracked and how keys are named. InputState turns one raw
 * reading per frame into three flags: down on the frame the key goes down, pressed on every held
 * frame, and up on the release frame. It also times the press with its stopwatch. InputRecords
 * keeps one such state per code in a fixed-size array. Key::name maps a device type and code to a
 * readable name. The frame tests sleep between updates so that the measured press length grows
 * visibly from frame to frame.
 */
#include <gtest/gtest.h>
#include <chrono>
#include <thread>
#include "window/InputRecords.hpp"
#include "window/InputState.hpp"
#include "window/Key.hpp"

using namespace orb;

namespace
{
	// The three flags one update is expected to leave behind.
	struct Frame
	{
		bool down, pressed, up;
	};

	// SCOPED_TRACE adds the frame index to every failure, so a wrong flag points at the frame
	// where it went wrong.
	void ExpectFrame(const InputState& s, const Frame& f, const int frame)
	{
		SCOPED_TRACE(frame);
		EXPECT_EQ(s.down, f.down);
		EXPECT_EQ(s.pressed, f.pressed);
		EXPECT_EQ(s.up, f.up);
	}

	// Three milliseconds between updates makes each duration strictly larger than the last; with
	// no pause, EXPECT_GT could compare two equal readings.
	void Wait()
	{
		std::this_thread::sleep_for(std::chrono::milliseconds{3});
	}
} // namespace

TEST(InputState, FreshRecordIsUpWithARunningStopwatch)
{
	const InputState s;
	EXPECT_FALSE(s.down || s.pressed || s.up);
	// A fresh record has no press yet, but its stopwatch is already running, as the next line
	// checks.
	EXPECT_EQ(s.pressedDuration.count(), 0.0);
	EXPECT_TRUE(s.stopwatch.isRunning());
}

TEST(InputState, HoldingForThreeFramesThenReleasing)
{
	InputState s;
	// Traced: frame 0 reads true and gives down and pressed; frames 1 and 2 give pressed only;
	// frame 3 reads false and gives up; frame 4 gives nothing.
	const bool raw[] = {true, true, true, false, false};
	const Frame expected[] = {
	    {true, true, false}, {false, true, false}, {false, true, false}, {false, false, true}, {false, false, false}};
	// Frame 0 takes the EXPECT_EQ branch, so this -1 is replaced before any comparison uses it.
	double previous = -1.0;
	double heldLongest = 0.0;
	for (int i = 0; i < 5; ++i)
	{
		s.update(raw[i]);
		ExpectFrame(s, expected[i], i);
		const double d = s.pressedDuration.count();
		if (i == 0)
		{
			EXPECT_EQ(d, 0.0) << "the frame of down keeps the duration of the frame before";
		}
		else if (i < 3)
		{
			EXPECT_GT(d, previous) << "the duration grows while held";
			heldLongest = d;
		}
		else if (i == 3)
		{
			// GE rather than EQ, because the release frame adds the time since the last held frame
			// to the whole press.
			EXPECT_GE(d, heldLongest) << "the release frame holds the whole press";
		}
		else
		{
			EXPECT_EQ(d, 0.0);
		}
		previous = d;
		Wait();
	}
	// After the release the stopwatch is left not started; a later press starts it again.
	EXPECT_FALSE(s.stopwatch.isStarted());
}

// Only what update is given counts, so a press and release that both fall between two reads leave
// no trace at all.
TEST(InputState, TapBetweenFramesIsNeverSeen)
{
	InputState s;
	// The key went down and up between two reads: both reads say "up".
	s.update(false);
	s.update(false);
	ExpectFrame(s, {false, false, false}, 0);
}

// Traced: press, wait, then release gives a length above 0. An immediate new press reports down
// but still carries that length, as frame 0 did in the hold test.
TEST(InputState, PressRightAfterReleaseKeepsTheLastPressLengthInTheDownFrame)
{
	InputState s;
	s.update(true);
	Wait();
	s.update(false);
	const double press = s.pressedDuration.count();
	EXPECT_GT(press, 0.0);
	s.update(true);
	EXPECT_TRUE(s.down);
	EXPECT_EQ(s.pressedDuration.count(), press);
}

// With eight slots only codes 0 to 7 are stored. Codes 8, 255 and 100000 read as up, with a zero
// duration, instead of indexing past the array.
TEST(InputRecords, CodesOutsideTheArrayReadAsUp)
{
	detail::InputRecords<8> records;
	for (std::size_t code = 0; code < 8; ++code)
	{
		records.update(code, true);
	}
	EXPECT_TRUE(records.down(7));
	EXPECT_TRUE(records.pressed(0));
	for (const std::size_t code : {std::size_t{8}, std::size_t{255}, std::size_t{100000}})
	{
		EXPECT_FALSE(records.down(code));
		EXPECT_FALSE(records.pressed(code));
		EXPECT_FALSE(records.up(code));
		EXPECT_EQ(records.pressedDuration(code).count(), 0.0);
	}
}

// From the table: keyboard codes with no name give "Key-Unknown", while code 0 gives an empty
// name. Mouse codes above 7 and XInput codes with no button give "<device>-Unknown". Gamepad codes
// 128 to 131 are POV directions, and other gamepad codes, 132 included, become "Gamepad-Button"
// plus the number. Undefined and out-of-enum device types give "(Unmapped)".
TEST(KeyName, TableOfReadableNames)
{
	struct Case
	{
		Key key;
		const char32* name;
	};
	using D = InputDeviceType;
	const Case cases[] = {
	    {{D::Keyboard, 0x41}, U"A"},
	    {{D::Keyboard, 0x5A}, U"Z"},
	    {{D::Keyboard, 0x30}, U"0"},
	    {{D::Keyboard, 0x39}, U"9"},
	    {{D::Keyboard, 0x6A}, U"Numpad*"},
	    {{D::Keyboard, 0x60}, U"Numpad0"},
	    {{D::Keyboard, 0x6C}, U"NumpadEnter"},
	    {{D::Keyboard, 0x70}, U"F1"},
	    {{D::Keyboard, 0x87}, U"F24"},
	    {{D::Keyboard, 0x25}, U"←"},
	    {{D::Keyboard, 0x28}, U"↓"},
	    {{D::Keyboard, 0x0D}, U"Enter"},
	    {{D::Keyboard, 0x1B}, U"Escape"},
	    {{D::Keyboard, 0xA5}, U"RightAlt"},
	    {{D::Keyboard, 0xDC}, U"\\(US)"},
	    {{D::Keyboard, 0xE2}, U"\\(JP)"},
	    {{D::Keyboard, 0xDA}, U"RightCommand"},
	    {{D::Keyboard, 0x07}, U"Key-Unknown"},
	    {{D::Keyboard, 0xFF}, U"Key-Unknown"},
	    {{D::Keyboard, 0x00}, U""},
	    {{D::Mouse, 0}, U"MouseLeft"},
	    {{D::Mouse, 7}, U"MouseX5"},
	    {{D::Mouse, 8}, U"Mouse-Unknown"},
	    {{D::Gamepad, 128}, U"Gamepad-POV_Up"},
	    {{D::Gamepad, 131}, U"Gamepad-POV_Left"},
	    {{D::Gamepad, 3}, U"Gamepad-Button3"},
	    {{D::Gamepad, 132}, U"Gamepad-Button132"},
	    {{D::XInput, 0}, U"XInput-Dpad_Up"},
	    {{D::XInput, 10}, U"XInput-Unknown"},
	    {{D::XInput, 15}, U"XInput-Y"},
	    {{D::XInput, 16}, U"XInput-Unknown"},
	    {{D::XInput, 255}, U"XInput-Unknown"},
	    {{D::Undefined, 0x41}, U"(Unmapped)"},
	    {{static_cast<D>(9), 1}, U"(Unmapped)"},
	};
	for (const auto& c : cases)
	{
		// The failure message prints the device type and code as integers, so a failing row can be
		// found.
		EXPECT_EQ(c.key.name(), String{c.name}) << static_cast<int>(c.key.deviceType) << "/" << int(c.key.code);
	}
}

// Eight threads ask for names at the same time, and every thread must see the complete tables,
// whichever thread's call comes first.
TEST(KeyName, NameTablesAreBuiltOnceAcrossThreads)
{
	std::vector<std::thread> threads;
	std::vector<String> names(8);
	for (std::size_t i = 0; i < names.size(); ++i)
	{
		threads.emplace_back(
		    [&names, i] {
			    // Each thread writes only its own slot, and names is sized before any thread
			    // starts, so the vector is shared without a lock or a reallocation.
			    names[i] = Key{InputDeviceType::XInput, 12}.name() + Key{InputDeviceType::Gamepad, 130}.name();
		    });
	}
	for (auto& t : threads)
	{
		t.join();
	}
	for (const auto& n : names)
	{
		EXPECT_EQ(n, String{U"XInput-AGamepad-POV_Down"});
	}
}
