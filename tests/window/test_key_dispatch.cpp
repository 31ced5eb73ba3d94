/*
 * Tests that Key queries reach the mouse, gamepad and XInput devices the engine context holds, and
 * that keys outside a device's record arrays read as up without the device being asked. The fake
 * devices report every button as held and append each (user, code) pair they are asked about to
 * g_asked. A test can therefore check both the answer and whether the device was consulted at all.
 * SetUp puts the fakes into factory slots 23 to 25 before the context is made, and TearDown clears
 * them after the context is gone.
 */
#include <gtest/gtest.h>
#include <vector>
#include "runtime/EngineContext.hpp"
#include "window/IOrbakMouse.hpp"
#include "window/IOrbakXInput.hpp"
#include "window/IOrbakGamepad.hpp"
#include "window/Key.hpp"

using namespace orb;

namespace
{
	// Devices whose every button is held; they note which (user, code) pairs reached them.
	std::vector<std::pair<std::size_t, uint32>> g_asked;

	// The mouse has no user index, so its queries are noted under user 0.
	struct HeldMouse final : IOrbakMouse
	{
		void init() override {}
		void update() override {}
		// The comma expression notes the query in the global list and then answers true. Because
		// the list is global, a const method can still append to it.
		bool down(uint8 code) const override { return g_asked.emplace_back(0, code), true; }
		bool pressed(uint8 code) const override { return g_asked.emplace_back(0, code), true; }
		bool up(uint8 code) const override { return g_asked.emplace_back(0, code), true; }
		Duration pressedDuration(uint8 code) const override { return g_asked.emplace_back(0, code), Duration{1.0}; }
		Vec2 wheel() const override { return {0, 0}; }
		void onScroll(double, double) override {}
	};

	// Shared by both pad interfaces: every user reads as connected, and every button as held.
	template <class Interface> struct HeldPadBase : Interface
	{
		void init() override {}
		void update(bool) override {}
		bool isConnected(std::size_t) const override { return true; }
		bool down(std::size_t u, uint32 code) const override { return g_asked.emplace_back(u, code), true; }
		bool pressed(std::size_t u, uint32 code) const override { return g_asked.emplace_back(u, code), true; }
		bool up(std::size_t u, uint32 code) const override { return g_asked.emplace_back(u, code), true; }
		Duration pressedDuration(std::size_t u, uint32 code) const override
		{
			return g_asked.emplace_back(u, code), Duration{1.0};
		}
	};

	// Only declared; each specialization adds the members its own interface needs beyond the
	// shared ones.
	template <class Interface> struct HeldPad;

	template <> struct HeldPad<IOrbakGamepad> final : HeldPadBase<IOrbakGamepad>
	{
		// These return references to the fake's own members, so the referenced objects live as
		// long as the device does.
		const GamepadInfo& getInfo(std::size_t) const override { return info; }
		Optional<int32> getPOV(std::size_t) const override { return none; }
		const GamepadInput& getInput(std::size_t) const override { return input; }
		GamepadInfo info;
		GamepadInput input;
	};

	template <> struct HeldPad<IOrbakXInput> final : HeldPadBase<IOrbakXInput>
	{
		void setDeadZone(std::size_t, uint32, const DeadZone&) override {}
		void setVibration(std::size_t, double, double) override {}
		std::pair<double, double> getVibration(std::size_t) const override { return {}; }
		void pauseVibration(std::size_t) override {}
		void resumeVibration(std::size_t) override {}
		const XInputState& getState(std::size_t) const override { return state; }
		XInputState state;
	};

	class KeyDispatch : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			// Overrides are set before the context is constructed, so the context is built with
			// the fakes in place.
			EngineContext::SetFactoryOverride(25, []() -> void* { return static_cast<IOrbakMouse*>(new HeldMouse()); });
			EngineContext::SetFactoryOverride(
			    24, []() -> void* { return static_cast<IOrbakGamepad*>(new HeldPad<IOrbakGamepad>()); });
			EngineContext::SetFactoryOverride(
			    23, []() -> void* { return static_cast<IOrbakXInput*>(new HeldPad<IOrbakXInput>()); });
			m_context = std::make_unique<EngineContext>();
			// Cleared after construction, so queries made while the context was being built are
			// not counted.
			g_asked.clear();
		}
		void TearDown() override
		{
			// The context is destroyed first, while the overrides that made its devices are still
			// in place.
			m_context.reset();
			for (const std::size_t slot : {23, 24, 25})
			{
				EngineContext::SetFactoryOverride(slot, nullptr);
			}
		}
		std::unique_ptr<EngineContext> m_context;
	};

	// A key that is up everywhere makes all four queries return false, so all four run and each
	// would be noted if it reached the device.
	bool AnyQuery(const Key& key)
	{
		return key.down() || key.pressed() || key.up() || key.pressedDuration().count() != 0.0;
	}
} // namespace

TEST_F(KeyDispatch, KeysWithinTheRecordArraysReachTheirDevice)
{
	using D = InputDeviceType;
	// Each key sits at the top of its valid range: mouse code 7, XInput code 15 with user 3, and
	// gamepad code 131 with user 15.
	for (const Key key : {Key{D::Mouse, 0}, Key{D::Mouse, 7}, Key{D::XInput, 15, 3}, Key{D::Gamepad, 131, 15}})
	{
		g_asked.clear();
		EXPECT_TRUE(key.down());
		EXPECT_TRUE(key.pressed());
		EXPECT_TRUE(key.up());
		EXPECT_EQ(key.pressedDuration().count(), 1.0);
		// Each of the four queries asks the device exactly once, and the first note must carry the
		// key's own user index and code.
		ASSERT_EQ(g_asked.size(), 4u);
		EXPECT_EQ(g_asked[0], (std::pair<std::size_t, uint32>{key.userIndex, key.code}));
	}
}

TEST_F(KeyDispatch, KeysOutsideTheRecordArraysAreUpWithoutReadingThem)
{
	using D = InputDeviceType;
	// Each key is just past an edge (mouse code 8, XInput code 16 or user 4, gamepad user 16), has
	// a far larger value, or has an invalid device type.
	for (const Key key :
	     {Key{D::Mouse, 8}, Key{D::Mouse, 255}, Key{D::XInput, 16}, Key{D::XInput, 0, 4}, Key{D::XInput, 0, 255},
	      Key{D::Gamepad, 0, 16}, Key{D::Undefined, 1}, Key{static_cast<D>(7), 1}})
	{
		EXPECT_FALSE(AnyQuery(key)) << int(key.deviceType) << "/" << int(key.code) << "/" << int(key.userIndex);
	}
	// The list must stay empty: none of these keys reached a device.
	EXPECT_TRUE(g_asked.empty());
}

TEST(KeyWithoutEngine, EveryQueryIsUp)
{
	// A plain TEST with no fixture, so no engine context exists, and every query must fall back to
	// up.
	ASSERT_EQ(detail::g_engineContext, nullptr);
	EXPECT_FALSE(AnyQuery(Key{InputDeviceType::Keyboard, 0x41}));
	EXPECT_FALSE(AnyQuery(MouseL));
}
