// XInput controllers through the layer's "xinput1_4.dll", driven by SDL virtual game controllers.
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include "InputTestSupport.hpp"
#include "support/WaitFor.hpp"
#include "platform/winmm/VirtualPads.hpp"
#include "platform/xinput/XInput.hpp"
#include "window/CXInput.hpp"

using namespace orb;

namespace
{
	// SDL's standard controller layout of a virtual game controller.
	enum SdlButton
	{
		// SDL's button indices for SetVirtualPadButton; the cases below map them to the
		// component's XInput bits.
		A = 0, B = 1, X = 2, Y = 3, Back = 4, Start = 6, LeftStick = 7, RightStick = 8, LeftShoulder = 9,
		RightShoulder = 10, DpadUp = 11, DpadDown = 12, DpadLeft = 13, DpadRight = 14,
	};
	enum SdlAxis
	{
		LeftX = 0, LeftY = 1, RightX = 2, RightY = 3, TriggerLeft = 4, TriggerRight = 5,
	};

	class XInputControllers : public orbtest::EngineWithLogger
	{
	protected:
		// The pad is attached before init, so init finds user 0 already connected.
		void SetUp() override
		{
			orbtest::EngineWithLogger::SetUp();
			m_pad = platform::AttachVirtualPad({true, 0x045E, 0x028E, "Virtual controller", 6, 15, 0});
			ASSERT_GE(m_pad, 0) << "SDL refused the virtual controller";
			// A virtual trigger rests at the middle of the joystick axis: put both at their real rest.
			platform::SetVirtualPadAxis(m_pad, TriggerLeft, -32768);
			platform::SetVirtualPadAxis(m_pad, TriggerRight, -32768);
			xinput().init();
			ASSERT_TRUE(xinput().isConnected(0));
		}
		void TearDown() override
		{
			// A test that unplugs the pad sets m_pad to −1, so the pad is never detached twice.
			// The update lets the component see the removal before the engine shuts down.
			if (m_pad >= 0)
			{
				platform::DetachVirtualPad(m_pad);
				xinput().update(false);
			}
			orbtest::EngineWithLogger::TearDown();
		}

		[[nodiscard]] static IOrbakXInput& xinput() { return *detail::Engine<IOrbakXInput>(); }

		int m_pad = -1;
	};
} // namespace

TEST_F(XInputControllers, ConnectsAsUserZeroWithOneLine)
{
	EXPECT_EQ(log().count("ℹ️ CXInput initialized"), 1u);
	EXPECT_EQ(log().count("🎮 XInput(0) connected"), 1u);
	EXPECT_FALSE(xinput().isConnected(1));
}

TEST_F(XInputControllers, EachButtonSetsItsBit)
{
	// SDL button mapped to XInput bit. Bits 10 and 11 have no button, and a later test checks that
	// they never report a press.
	const struct
	{
		int sdl;
		uint32 bit;
	} cases[] = {
	    {DpadUp, 0},        {DpadDown, 1},       {DpadLeft, 2},       {DpadRight, 3},
	    {Start, 4},         {Back, 5},           {LeftStick, 6},      {RightStick, 7},
	    {LeftShoulder, 8},  {RightShoulder, 9},  {A, 12},             {B, 13},
	    {X, 14},            {Y, 15},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.bit);
		ASSERT_TRUE(platform::SetVirtualPadButton(m_pad, c.sdl, true));
		xinput().update(false);
		EXPECT_TRUE(xinput().down(0, c.bit));
		// While one button is held, every other bit from 0 to 15 reads as not pressed.
		for (uint32 other = 0; other < 16; ++other)
		{
			EXPECT_EQ(xinput().pressed(0, other), other == c.bit) << other;
		}
		ASSERT_TRUE(platform::SetVirtualPadButton(m_pad, c.sdl, false));
		xinput().update(false);
		EXPECT_TRUE(xinput().up(0, c.bit));
	}
	// buttonA is the Key for XInput code 12 of user 0.
	EXPECT_TRUE(Key(InputDeviceType::XInput, 12, 0) == xinput().getState(0).buttonA);
}

TEST_F(XInputControllers, SticksPointUpAndTriggersSpanZeroToOne)
{
	const struct
	{
		std::int16_t sdlStick, sdlTrigger;
		double x, y, trigger;
	} cases[] = {
	    {-32768, -32768, -1.0, 1.0, 0.0},
	    {32767, 32767, 1.0, (-32767 + 0.5) * 2 / 65535, 1.0},
	};
	for (const auto& c : cases)
	{
		for (const int axis : {LeftX, LeftY, RightX, RightY})
		{
			ASSERT_TRUE(platform::SetVirtualPadAxis(m_pad, axis, c.sdlStick));
		}
		for (const int axis : {TriggerLeft, TriggerRight})
		{
			ASSERT_TRUE(platform::SetVirtualPadAxis(m_pad, axis, c.sdlTrigger));
		}
		xinput().update(false);
		const XInputState& s = xinput().getState(0);
		EXPECT_DOUBLE_EQ(s.leftThumbX, c.x);
		EXPECT_DOUBLE_EQ(s.rightThumbX, c.x);
		// SDL's down is XInput's up: -(-32768) is clamped to 32767.
		EXPECT_DOUBLE_EQ(s.leftThumbY, c.y);
		EXPECT_DOUBLE_EQ(s.rightThumbY, c.y);
		EXPECT_DOUBLE_EQ(s.leftTrigger, c.trigger);
		EXPECT_DOUBLE_EQ(s.rightTrigger, c.trigger);
	}
}

TEST_F(XInputControllers, VibrationIsClampedStoredPausedAndResumed)
{
	// 1.5 clamps to 1.0 and −0.3 to 0.0. The pad receives the result later, as 65535 and 0, so
	// WaitFor polls for it.
	xinput().setVibration(0, 1.5, -0.3);
	EXPECT_EQ(xinput().getVibration(0), (std::pair<double, double>{1.0, 0.0}));
	EXPECT_TRUE(orbtest::WaitFor([&] { return platform::VirtualPadRumble(m_pad) == std::pair<std::uint16_t, std::uint16_t>{65535, 0}; }));

	// A NaN strength is stored as 0.0.
	xinput().setVibration(0, std::numeric_limits<double>::quiet_NaN(), 0.5);
	EXPECT_EQ(xinput().getVibration(0), (std::pair<double, double>{0.0, 0.5}));

	// Pausing silences the pad but keeps the stored strengths. Resuming sends them again, and 0.5
	// reaches the pad as 32767.
	xinput().pauseVibration(0);
	EXPECT_TRUE(orbtest::WaitFor([&] { return platform::VirtualPadRumble(m_pad) == std::pair<std::uint16_t, std::uint16_t>{0, 0}; }));
	EXPECT_EQ(xinput().getVibration(0), (std::pair<double, double>{0.0, 0.5}));
	xinput().resumeVibration(0);
	EXPECT_TRUE(orbtest::WaitFor([&] { return platform::VirtualPadRumble(m_pad) == std::pair<std::uint16_t, std::uint16_t>{0, 32767}; }));

	// Without a pause there is nothing to resume: no request reaches the pad.
	const int requests = platform::VirtualPadRumbleCount(m_pad);
	xinput().resumeVibration(0);
	xinput().update(false);
	EXPECT_EQ(platform::VirtualPadRumbleCount(m_pad), requests);
}

TEST_F(XInputControllers, UnpluggedIsReportedOnceAndForgetsItsButtons)
{
	ASSERT_TRUE(platform::SetVirtualPadButton(m_pad, A, true));
	xinput().setVibration(0, 0.5, 0.5);
	xinput().update(false);
	ASSERT_TRUE(xinput().pressed(0, 12));
	ASSERT_TRUE(platform::DetachVirtualPad(m_pad));
	m_pad = -1;
	// Two updates after the unplug log the disconnect only once, clear held buttons and reset
	// vibration to zero.
	xinput().update(false);
	xinput().update(true);
	EXPECT_EQ(log().count("🎮 XInput(0) disconnected"), 1u);
	EXPECT_FALSE(xinput().isConnected(0));
	EXPECT_FALSE(xinput().pressed(0, 12));
	EXPECT_EQ(xinput().getVibration(0), (std::pair<double, double>{0.0, 0.0}));
}

TEST_F(XInputControllers, IndicesOutsideTheUsersAndZonesAreIgnored)
{
	// Users 4 and 99 are out of range: setters do nothing, queries report nothing, and getState
	// returns a state whose userIndex is 0.
	for (const std::size_t user : {std::size_t{4}, std::size_t{99}})
	{
		xinput().setVibration(user, 1.0, 1.0);
		xinput().pauseVibration(user);
		xinput().resumeVibration(user);
		xinput().setDeadZone(user, 0, DeadZone{0.5, 1.0, DeadZoneType::Independent});
		EXPECT_FALSE(xinput().isConnected(user));
		EXPECT_EQ(xinput().getVibration(user), (std::pair<double, double>{0.0, 0.0}));
		EXPECT_FALSE(xinput().down(user, 0) || xinput().pressed(user, 0) || xinput().up(user, 0));
		EXPECT_EQ(xinput().getState(user).userIndex, 0);
	}
	// Zone 4 is out of range and ignored; a full left trigger still reads 1.0.
	xinput().setDeadZone(0, 4, DeadZone{0.9, 1.0, DeadZoneType::Independent});
	ASSERT_TRUE(platform::SetVirtualPadAxis(m_pad, TriggerLeft, 32767));
	xinput().update(false);
	EXPECT_DOUBLE_EQ(xinput().getState(0).leftTrigger, 1.0);
	// Codes 10, 11 and anything from 16 up never report a press.
	for (const uint32 code : {10u, 11u, 16u, 255u, 100000u})
	{
		EXPECT_FALSE(xinput().pressed(0, code)) << code;
	}
}

TEST(XInputDeadZone, OneAxisAndCircularZones)
{
	// Inner 0.2 and outer 1.0 rescale |v|: 0.6 → (0.6 − 0.2) / 0.8 = 0.5. Values at or below 0.2
	// give 0, and the sign is kept.
	const DeadZone independent{0.2, 1.0, DeadZoneType::Independent};
	const struct
	{
		double in, out;
	} oneAxis[] = {{0.1, 0.0}, {0.6, 0.5}, {1.0, 1.0}, {-0.6, -0.5}, {0.2, 0.0}};
	for (const auto& c : oneAxis)
	{
		EXPECT_NEAR(CXInput::DeadZone1D(independent, c.in), c.out, 1e-12) << c.in;
	}
	// A default DeadZone leaves the value unchanged.
	EXPECT_EQ(CXInput::DeadZone1D(DeadZone{}, 0.05), 0.05);

	double x = 0.1, y = 0.1;
	CXInput::DeadZone2D(DeadZone{0.04, 1.0, DeadZoneType::Circular}, x, y);
	EXPECT_EQ(x, 0.0);
	EXPECT_EQ(y, 0.0);
	x = 0.8, y = 0.0;
	CXInput::DeadZone2D(DeadZone{0.04, 1.0, DeadZoneType::Circular}, x, y);
	// (0.1, 0.1) falls inside the zone and becomes zero. For (0.8, 0) the test expects 0.8 × (0.64
	// − 0.04) / 0.96 / 0.64 × 1.001 ≈ 0.78203.
	EXPECT_NEAR(x, 0.8 * (0.64 - 0.04) / 0.96 / 0.64 * 1.001, 1e-12);
	EXPECT_EQ(y, 0.0);
}

TEST(XInputLayer, RefusesUsersBeyondFourAndAnswersNoneConnected)
{
	XINPUT_STATE state{};
	XINPUT_VIBRATION vibration{};
	// User 4 is refused with ERROR_BAD_ARGUMENTS. User 3 is in range but has no pad attached in
	// this test, so it reports not connected.
	EXPECT_EQ(XInputGetState(4, &state), ERROR_BAD_ARGUMENTS);
	EXPECT_EQ(XInputSetState(4, &vibration), ERROR_BAD_ARGUMENTS);
	EXPECT_EQ(XInputGetState(3, &state), ERROR_DEVICE_NOT_CONNECTED);
	EXPECT_EQ(XInputSetState(3, &vibration), ERROR_DEVICE_NOT_CONNECTED);
}
