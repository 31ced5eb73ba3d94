// Joysticks through the WinMM layer, driven by SDL virtual pads (no hardware, no display).
#include <gtest/gtest.h>
#include "InputTestSupport.hpp"
#include "platform/winmm/Joystick.hpp"
#include "platform/winmm/VirtualPads.hpp"
#include "window/CGamepad.hpp"

using namespace orb;

namespace
{
	// Bits of an SDL hat value; combinations are ORed, so up and right together are 3.
	constexpr std::uint8_t HatUp = 1, HatRight = 2, HatDown = 4, HatLeft = 8;

	// Attaches SDL virtual pads and detaches each in TearDown; a test that detaches a pad itself
	// clears m_pads so it is not detached twice.
	class Gamepads : public orbtest::EngineWithLogger
	{
	protected:
		void TearDown() override
		{
			for (const int pad : m_pads)
			{
				platform::DetachVirtualPad(pad);
			}
			// The slots of the pads just detached are free again for the next test.
			pad().update(false);
			orbtest::EngineWithLogger::TearDown();
		}

		int attach(const std::uint16_t vendor, const std::uint16_t product, const std::string& name)
		{
			// Every pad has the same shape, read back below as 6 axes and 16 buttons, with hat 0
			// driven by the hat tests.
			const int p = platform::AttachVirtualPad({false, vendor, product, name, 6, 16, 1});
			EXPECT_GE(p, 0) << "SDL refused the virtual pad";
			m_pads.push_back(p);
			return p;
		}

		[[nodiscard]] static IOrbakGamepad& pad() { return *detail::Engine<IOrbakGamepad>(); }

		std::vector<int> m_pads;
	};
} // namespace

TEST_F(Gamepads, APadIsNamedFromTheProductTableElseFromItsDriverName)
{
	// The pair 0x057E/0x2009 is in the product table and takes its name from there whatever SDL
	// calls it; an unknown pair falls back to the name the pad was made with.
	const struct
	{
		std::uint16_t vendor, product;
		const char* sdlName;
		const char* line;
	} cases[] = {
	    {0x057E, 0x2009, "Some pad", "🎮 Gamepad(0) `Pro Controller` connected"},
	    {0x1234, 0x5678, "Test Stick", "🎮 Gamepad(0) `Test Stick` connected"},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.line);
		const int p = attach(c.vendor, c.product, c.sdlName);
		// update(true) looks for newly attached devices; update(false) only reads the ones already
		// known.
		pad().update(true);
		EXPECT_EQ(log().count(c.line), 1u);
		EXPECT_TRUE(pad().isConnected(0));
		EXPECT_EQ(pad().getInfo(0).vendorId, c.vendor);
		EXPECT_EQ(pad().getInfo(0).productId, c.product);
		EXPECT_EQ(pad().getInput(0).buttons.size(), 16u);
		ASSERT_TRUE(platform::DetachVirtualPad(p));
		m_pads.clear();
		// This frame notices the removal and frees slot 0 for the next case.
		pad().update(false);
		EXPECT_FALSE(pad().isConnected(0));
	}
}

TEST_F(Gamepads, AxesSpanMinusOneToOne)
{
	const int p = attach(0x057E, 0x2009, "Pad");
	pad().update(true);
	ASSERT_TRUE(pad().isConnected(0));
	ASSERT_EQ(pad().getInput(0).axes.size(), 6u);
	// The raw extremes map to exactly -1 and 1 and the centre to 0; axes 0 and 5 are the first and
	// last of the six.
	const struct
	{
		std::int16_t raw;
		double expected;
	} cases[] = {{-32768, -1.0}, {0, 0.0}, {32767, 1.0}};
	for (const auto& c : cases)
	{
		ASSERT_TRUE(platform::SetVirtualPadAxis(p, 0, c.raw));
		ASSERT_TRUE(platform::SetVirtualPadAxis(p, 5, c.raw));
		pad().update(false);
		EXPECT_DOUBLE_EQ(pad().getInput(0).axes[0], c.expected) << c.raw;
		EXPECT_DOUBLE_EQ(pad().getInput(0).axes[5], c.expected) << c.raw;
	}
}

TEST_F(Gamepads, AButtonGoesDownIsHeldAndComesUp)
{
	const int p = attach(0x057E, 0x2009, "Pad");
	pad().update(true);
	ASSERT_TRUE(platform::SetVirtualPadButton(p, 3, true));
	pad().update(false);
	EXPECT_TRUE(pad().down(0, 3));
	EXPECT_TRUE(pad().pressed(0, 3));
	EXPECT_FALSE(pad().pressed(0, 2));
	EXPECT_TRUE(Key(InputDeviceType::Gamepad, 3, 0).down());
	// A frame without change clears down while pressed stays true.
	pad().update(false);
	EXPECT_FALSE(pad().down(0, 3));
	EXPECT_TRUE(pad().pressed(0, 3));
	ASSERT_TRUE(platform::SetVirtualPadButton(p, 3, false));
	pad().update(false);
	EXPECT_TRUE(pad().up(0, 3));
	EXPECT_FALSE(pad().pressed(0, 3));
}

// Hat directions appear as codes 128 to 131 (up, right, down, left) and as a POV angle in degrees
// clockwise from up: up and right give 45, down 180, centred no angle at all.
TEST_F(Gamepads, TheHatPressesItsDirectionsAndCentredHasNoAngle)
{
	const int p = attach(0x057E, 0x2009, "Pad");
	pad().update(true);
	const struct
	{
		std::uint8_t hat;
		Optional<int32> pov;
		bool up, right, down, left;
	} cases[] = {
	    {HatUp | HatRight, 45, true, true, false, false},
	    {HatDown, 180, false, false, true, false},
	    {HatDown | HatLeft, 225, false, false, true, true},
	    {HatLeft | HatUp, 315, true, false, false, true},
	    {0, none, false, false, false, false},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(int(c.hat));
		ASSERT_TRUE(platform::SetVirtualPadHat(p, 0, c.hat));
		pad().update(false);
		EXPECT_EQ(pad().getPOV(0), c.pov);
		EXPECT_EQ(pad().pressed(0, 128), c.up);
		EXPECT_EQ(pad().pressed(0, 129), c.right);
		EXPECT_EQ(pad().pressed(0, 130), c.down);
		EXPECT_EQ(pad().pressed(0, 131), c.left);
	}
}

TEST_F(Gamepads, UnpluggingLogsOnceAndReleasesEveryCode)
{
	const int p = attach(0x057E, 0x2009, "Pad");
	pad().update(true);
	ASSERT_TRUE(platform::SetVirtualPadButton(p, 0, true));
	ASSERT_TRUE(platform::SetVirtualPadHat(p, 0, HatUp));
	pad().update(false);
	ASSERT_TRUE(pad().pressed(0, 0));
	ASSERT_TRUE(platform::DetachVirtualPad(p));
	m_pads.clear();
	// The update(false) notices the removal; the update(true) after it must not log it a second
	// time.
	pad().update(false);
	pad().update(true);
	EXPECT_EQ(log().count("🎮 Gamepad(0) `Pro Controller` disconnected"), 1u);
	EXPECT_FALSE(pad().isConnected(0));
	// Button 0, held when unplugged, and the hat codes all read as released.
	for (const uint32 code : {0u, 1u, 128u, 131u})
	{
		EXPECT_FALSE(pad().pressed(0, code) || pad().down(0, code) || pad().up(0, code)) << code;
	}
	EXPECT_EQ(pad().getPOV(0), none);
	EXPECT_TRUE(pad().getInput(0).axes.empty());
}

// With no device known, update(false) makes no joystick call at all; only update(true) probes.
TEST_F(Gamepads, AFrameWithoutDevicesMakesNoJoystickCall)
{
	pad().update(true);
	const std::size_t before = platform::JoystickCallCount();
	pad().update(false);
	EXPECT_EQ(platform::JoystickCallCount(), before);
	pad().update(true);
	EXPECT_GT(platform::JoystickCallCount(), before);
}

TEST_F(Gamepads, IndicesAndCodesOutsideTheRecordsReadAsNothing)
{
	attach(0x057E, 0x2009, "Pad");
	pad().update(true);
	// Users 16 and 1000 lie beyond the records and read as empty.
	for (const std::size_t user : {std::size_t{16}, std::size_t{1000}})
	{
		EXPECT_FALSE(pad().isConnected(user));
		EXPECT_FALSE(pad().down(user, 0) || pad().pressed(user, 0) || pad().up(user, 0));
		EXPECT_EQ(pad().pressedDuration(user, 0).count(), 0.0);
		EXPECT_EQ(pad().getPOV(user), none);
		EXPECT_TRUE(pad().getInfo(user).name.isEmpty());
		EXPECT_TRUE(pad().getInput(user).buttons.empty());
	}
	// Codes 16 to 127 lie between the 16 buttons and the hat codes, 132 and up beyond them; none
	// reads as pressed.
	for (const uint32 code : {16u, 127u, 132u, 100000u})
	{
		EXPECT_FALSE(pad().pressed(0, code)) << code;
	}
}

TEST(JoystickAxis, NormalizesAroundTheMiddleOfItsRange)
{
	const struct
	{
		int32 p, lo, hi;
		double expected;
	} cases[] = {
	    {0, 0, 65535, -1.0},         {32767, 0, 65535, 0.0}, {65535, 0, 65535, 1.0}, {5, 5, 5, 0.0},
	    {70000, 0, 65535, 1.0},      {-5, 0, 10, -1.0},      {INT32_MAX, INT32_MIN, INT32_MAX, 1.0},
	};
	// Values outside the range clamp (70000 gives 1, -5 gives -1), an empty range such as 5..5
	// gives 0, and the full int32 span still gives exactly 1.
	for (const auto& c : cases)
	{
		EXPECT_DOUBLE_EQ(CGamepad::Normalize(c.p, c.lo, c.hi), c.expected) << c.p << " in " << c.lo << ".." << c.hi;
	}
}

TEST(GamepadProductName, KnowsTheTableAndNothingElse)
{
	EXPECT_EQ(GetGamepadProductName(0x057E, 0x2006), U"Joy-Con (L)");
	EXPECT_EQ(GetGamepadProductName(0x057E, 0x2007), U"Joy-Con (R)");
	EXPECT_EQ(GetGamepadProductName(0x057E, 0x2009), U"Pro Controller");
	// A product id between the table's entries has no name.
	EXPECT_TRUE(GetGamepadProductName(0x057E, 0x2008).isEmpty());
	EXPECT_TRUE(GetJoystickOEMName(15, U"DINPUT.DLL").isEmpty());
}
