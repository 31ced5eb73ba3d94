/*
 * Tests CEffect, which keeps lists of IEffect objects under AssetIDs and calls each effect's
 * update with that effect's own accumulated time. Time comes from FakeClock, which reads g_now in
 * microseconds. update() measures the gap since its last call, scaled by the list's speed, and
 * updateEffects adds the latest gap once per frame to every effect in the list before calling it.
 * Probe records every time it receives in a caller-owned vector and registers itself in g_alive
 * for its lifetime, so tests can see when CEffect destroys an effect. An update returning false,
 * or a time beyond ten seconds, removes and destroys the effect.
 */
#include <gtest/gtest.h>
#include <functional>
#include <set>
#include <vector>
#include "runtime/CEffect.hpp"

using namespace orb;

namespace
{
	uint64 g_now = 0;
	uint64 FakeClock() { return g_now; }

	// Addresses of Probe objects not yet destroyed; SetUp clears it before each test.
	std::set<const IEffect*> g_alive;

	// Records every call; the action decides what the effect does inside its update.
	class Probe final : public IEffect
	{
	public:
		using Action = std::function<bool(Probe&, double)>;

		explicit Probe(std::vector<double>* calls, Action action = {}) : m_calls{calls}, m_action{std::move(action)}
		{
			g_alive.insert(this);
		}
		~Probe() override { g_alive.erase(this); }

		// Records t before the action runs. With no action the probe returns true and stays in its
		// list.
		bool update(const double t) override
		{
			m_calls->push_back(t);
			return m_action ? m_action(*this, t) : true;
		}

		[[nodiscard]] bool alive() const { return g_alive.contains(this); }

	private:
		std::vector<double>* m_calls;
		Action m_action;
	};

	class EffectTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			g_now = 1'000'000; // 0 would read as "no update yet"
			g_alive.clear();
			// init must run before create. create is expected to hand out a non-zero ID, because 0
			// is the null list, which UnknownIDsDoNothing shows to be a list of its own.
			effects.init();
			list = effects.create();
			ASSERT_NE(list, 0u);
		}

		// One engine frame: the clock moves on by `ms` and the component measures it.
		void frame(const double ms)
		{
			// Milliseconds become clock microseconds, so frame(0.001) moves the clock by exactly
			// one microsecond.
			g_now += static_cast<uint64>(ms * 1000);
			effects.update();
		}

		std::unique_ptr<IEffect> probe(std::vector<double>& calls, Probe::Action action = {})
		{
			return std::make_unique<Probe>(&calls, std::move(action));
		}

		CEffect effects{FakeClock};
		AssetID list = 0;
	};
} // namespace

TEST_F(EffectTest, FirstFrameHandsOutNoTimeSecondTheGap)
{
	g_now = 5'000'000;
	std::vector<double> calls;
	effects.add(list, probe(calls));
	// The first update has no earlier reading, so the first visit passes 0.0.
	effects.update();
	effects.updateEffects(list);
	frame(250);
	effects.updateEffects(list);
	effects.updateEffects(list); // a second call in the same frame adds nothing
	frame(100);
	frame(100); // a frame without updateEffects is not carried over
	effects.updateEffects(list);
	// Traced: 0, then +0.25, then nothing new within the same frame, then only the last 100 ms
	// frame, giving 0.25 + 0.1 = 0.35 rather than 0.45.
	EXPECT_EQ(calls, (std::vector<double>{0.0, 0.25, 0.25, 0.35}));
}

TEST_F(EffectTest, SpeedScalesTime)
{
	const struct
	{
		double speed;
		std::vector<double> expected;
	} cases[] = {
	    {2.0, {1.0, 2.0}},
	    {0.0, {0.0, 0.0}},
	    {0.5, {0.25, 0.5}},
	    {1e-7, {0.0, 0.0}}, // 0.05 microseconds a frame truncates to nothing
	};
	// Each case gets its own CEffect, so speeds do not mix. The clock starts at 1 and each of two
	// frames adds 500,000 microseconds, so speed 2 gives 1.0 then 2.0 and speed 0.5 gives 0.25
	// then 0.5.
	for (const auto& c : cases)
	{
		CEffect local{FakeClock};
		local.init();
		const AssetID id = local.create();
		local.setSpeed(id, c.speed);
		EXPECT_EQ(local.getSpeed(id), c.speed);
		std::vector<double> calls;
		local.add(id, probe(calls));
		g_now = 1;
		local.update();
		for (int i = 0; i < 2; ++i)
		{
			g_now += 500'000;
			local.update();
			local.updateEffects(id);
		}
		EXPECT_EQ(calls, c.expected) << c.speed;
	}
}

TEST_F(EffectTest, NegativeTimeIsKeptButNotCalled)
{
	std::vector<double> calls;
	effects.add(list, probe(calls));
	frame(0);
	frame(300);
	effects.updateEffects(list);
	// Speed -1 makes the next gap -0.5, taking the effect's time from 0.3 to -0.2. An effect with
	// negative time is skipped but kept.
	effects.setSpeed(list, -1.0);
	frame(500);
	effects.updateEffects(list);
	EXPECT_EQ(calls, (std::vector<double>{0.3}));
	EXPECT_EQ(effects.num_effects(list), 1u);
	effects.setSpeed(list, 1.0);
	// Back at speed 1, the 400 ms frame brings -0.2 up to 0.2. The value is compared with a
	// tolerance because of rounding.
	frame(400);
	effects.updateEffects(list);
	ASSERT_EQ(calls.size(), 2u);
	EXPECT_NEAR(calls[1], 0.2, 1e-12);
}

TEST_F(EffectTest, TenSecondsIsTheLastCalledTime)
{
	std::vector<double> calls;
	effects.add(list, probe(calls));
	frame(0);
	// Exactly ten seconds is still passed to update. One microsecond more removes and destroys the
	// effect without calling it.
	frame(10'000);
	effects.updateEffects(list);
	EXPECT_EQ(calls, (std::vector<double>{10.0}));
	EXPECT_EQ(effects.num_effects(list), 1u);
	frame(0.001);
	effects.updateEffects(list);
	EXPECT_EQ(calls.size(), 1u);
	EXPECT_EQ(effects.num_effects(list), 0u);
	EXPECT_TRUE(g_alive.empty());
}

TEST_F(EffectTest, FinishedEffectIsDestroyedAndTheNextStillRuns)
{
	std::vector<double> a, b, c;
	bool aliveAfterFalse = true;
	effects.add(list, probe(a));
	// b finishes on its first call. c checks, while it runs, whether b has already left g_alive.
	effects.add(list, probe(b, [](Probe&, double) { return false; }));
	effects.add(list, probe(c, [&](Probe&, double) {
		aliveAfterFalse = g_alive.size() == 3;
		return true;
	}));
	effects.updateEffects(list);
	EXPECT_EQ(a.size(), 1u);
	EXPECT_EQ(b.size(), 1u);
	EXPECT_EQ(c.size(), 1u);
	EXPECT_FALSE(aliveAfterFalse) << "the finished effect is destroyed before the next is called";
	EXPECT_EQ(effects.num_effects(list), 2u);
	effects.updateEffects(list);
	EXPECT_EQ(b.size(), 1u);
	EXPECT_EQ(c.size(), 2u);
}

TEST_F(EffectTest, PausedListRefusesNewEffectsAndFreezesTime)
{
	std::vector<double> calls;
	effects.add(list, probe(calls));
	frame(0);
	frame(200);
	effects.updateEffects(list);
	// While paused, the list's time does not advance but its effects are still called, and add
	// refuses new effects.
	effects.pause(list);
	EXPECT_TRUE(effects.isPaused(list));

	std::vector<double> refusedCalls;
	std::unique_ptr<IEffect> refused = probe(refusedCalls);
	effects.add(list, std::move(refused));
	EXPECT_NE(refused, nullptr) << "the caller keeps a refused effect";
	EXPECT_EQ(effects.num_effects(list), 1u);

	frame(300);
	effects.updateEffects(list);
	effects.resume(list);
	EXPECT_FALSE(effects.isPaused(list));
	frame(100);
	effects.updateEffects(list);
	// The values are 0.2 before the pause, 0.2 again while paused, then 0.2 + 0.1 after resume,
	// which in double arithmetic is 0.30000000000000004.
	EXPECT_EQ(calls, (std::vector<double>{0.2, 0.2, 0.30000000000000004}));
}

TEST_F(EffectTest, ClearKeepsSpeedPauseAndPending)
{
	std::vector<double> calls;
	effects.add(list, probe(calls));
	effects.add(list, probe(calls));
	effects.setSpeed(list, 3.0);
	frame(0);
	frame(100);
	// clear destroys both effects but keeps the speed and the pending gap. 100 ms at speed 3 gives
	// the newly added effect 0.3 on its first visit.
	effects.clear(list);
	EXPECT_EQ(effects.num_effects(list), 0u);
	EXPECT_TRUE(g_alive.empty());
	EXPECT_EQ(effects.getSpeed(list), 3.0);
	effects.add(list, probe(calls));
	effects.updateEffects(list);
	EXPECT_EQ(calls, (std::vector<double>{0.3}));
}

TEST_F(EffectTest, UnknownIDsDoNothing)
{
	constexpr AssetID unknown = 4242;
	std::vector<double> nullCalls;
	effects.add(0, probe(nullCalls)); // the null list is a list like the others

	std::vector<double> calls;
	std::unique_ptr<IEffect> effect = probe(calls);
	// Adding to an unknown ID leaves ownership with the caller. Every other call on that ID is
	// ignored, and the getters report 0, false and a speed of 0.0, where a real list defaults to
	// 1.0.
	effects.add(unknown, std::move(effect));
	EXPECT_NE(effect, nullptr);
	effects.pause(unknown);
	effects.setSpeed(unknown, 5.0);
	effects.updateEffects(unknown);
	effects.clear(unknown);
	effects.release(unknown);
	EXPECT_EQ(effects.num_effects(unknown), 0u);
	EXPECT_FALSE(effects.isPaused(unknown));
	EXPECT_EQ(effects.getSpeed(unknown), 0.0);
	EXPECT_EQ(effects.num_effects(0), 1u);
	EXPECT_EQ(effects.getSpeed(0), 1.0);
	EXPECT_FALSE(effects.isPaused(0));

	effects.release(list);
	effects.add(list, std::move(effect));
	EXPECT_NE(effect, nullptr) << "a released ID is unknown";
	effects.add(list, nullptr);

	frame(0);
	frame(50);
	// Only the effect on list 0 runs, and the 50 ms frame gives it 0.05.
	effects.updateEffects(0);
	EXPECT_EQ(nullCalls, (std::vector<double>{0.05}));
	EXPECT_TRUE(calls.empty());
}

TEST_F(EffectTest, EffectsChangingTheirOwnListDuringUpdate)
{
	const struct
	{
		const char* name;
		std::function<void(CEffect&, AssetID, std::vector<double>&)> inside;
		uint64 effectsAfter;
		uint64 secondEffectCalls;
		std::vector<double> addedCalls;
	} cases[] = {
	    {"add", [this](CEffect& e, AssetID id, std::vector<double>& c) { e.add(id, probe(c)); }, 3, 1, {0.0}},
	    {"clear", [](CEffect& e, AssetID id, std::vector<double>&) { e.clear(id); }, 0, 0, {}},
	    {"release", [](CEffect& e, AssetID id, std::vector<double>&) { e.release(id); }, 0, 0, {}},
	    {"run again", [](CEffect& e, AssetID id, std::vector<double>&) { e.updateEffects(id); }, 2, 1, {}},
	    {"add then clear", [this](CEffect& e, AssetID id, std::vector<double>& c) {
		     e.add(id, probe(c));
		     e.clear(id);
	     }, 0, 0, {}},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		const AssetID id = effects.create();
		std::vector<double> first, second, added;
		bool aliveAfterCall = false;
		bool done = false;
		// done makes the case action run only on the first call, because the same effect may be
		// visited again.
		effects.add(id, probe(first, [&](Probe& self, double) {
			if (!done)
			{
				done = true;
				c.inside(effects, id, added);
			}
			aliveAfterCall = self.alive();
			return true;
		}));
		effects.add(id, probe(second));
		effects.updateEffects(id);

		EXPECT_TRUE(aliveAfterCall) << "the running effect outlives the call it made";
		EXPECT_EQ(first.size(), 1u);
		EXPECT_EQ(second.size(), c.secondEffectCalls);
		EXPECT_EQ(added, c.addedCalls) << "an effect added during a visit is called in it";
		EXPECT_EQ(effects.num_effects(id), c.effectsAfter);
		// release destroys whatever is left, so every Probe is gone before the next case.
		effects.release(id);
		EXPECT_TRUE(g_alive.empty());
	}
}

TEST_F(EffectTest, EffectAddedDuringTheVisitRunsInItFromTimeZero)
{
	// The first effect adds one and leaves; the added one adds another on its first call.
	std::vector<double> spawner, child, grandchild, last;
	effects.add(list, probe(spawner, [&](Probe&, double) {
		effects.add(list, probe(child, [&](Probe&, double) {
			if (child.size() == 1)
			{
				effects.add(list, probe(grandchild));
			}
			return true;
		}));
		return false; // leaves during the same visit: the others move down a place
	}));
	effects.add(list, probe(last));
	frame(0);
	frame(250);
	// The spawner and last get the 250 ms gap. child and grandchild, added during this visit, are
	// called in it with 0.0, leaving three effects.
	effects.updateEffects(list);
	EXPECT_EQ(spawner, (std::vector<double>{0.25}));
	EXPECT_EQ(last, (std::vector<double>{0.25}));
	EXPECT_EQ(child, (std::vector<double>{0.0}));
	EXPECT_EQ(grandchild, (std::vector<double>{0.0}));
	EXPECT_EQ(effects.num_effects(list), 3u);

	// On the next frame each remaining effect adds 100 ms to its own time.
	frame(100);
	effects.updateEffects(list);
	EXPECT_EQ(child, (std::vector<double>{0.0, 0.1}));
	EXPECT_EQ(grandchild, (std::vector<double>{0.0, 0.1}));
	EXPECT_EQ(last, (std::vector<double>{0.25, 0.35}));
}

TEST_F(EffectTest, ReleaseAndShutdownDestroyEffects)
{
	std::vector<double> calls;
	effects.add(list, probe(calls));
	const AssetID other = effects.create();
	effects.add(other, probe(calls));
	// release destroys only the effects of that list, so the other list's probe survives.
	effects.release(list);
	EXPECT_EQ(g_alive.size(), 1u);
	{
		CEffect local{FakeClock};
		local.init();
		local.add(local.create(), probe(calls));
		EXPECT_EQ(g_alive.size(), 2u);
	}
	// Destroying a CEffect destroys the effects in its lists.
	EXPECT_EQ(g_alive.size(), 1u);
}
