// The scene manager driven frame by frame over fake scenes that log every call they get, with the frame it came
// in. Fades follow the real clock, so waits on them are bounded below only.
#include <gtest/gtest.h>
#include <chrono>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>
#include "foundation/Stopwatch.hpp"
#include "scene/SceneManager.hpp"
#include "support/WaitFor.hpp"

using namespace orb;

namespace
{
	enum class State : uint8
	{
		A,
		B,
		C,
	};

	// One logged scene call; t keeps its default of -1 for calls that carry no fade fraction, and
	// the fraction check in FadesRunTheirLengthAndFreezeTheScene skips those.
	struct Call
	{
		int frame;
		State state;
		std::string what;
		double t = -1.0;

		// Equality compares every field, t exactly, so an expected fade call must carry the t that
		// was actually logged.
		bool operator==(const Call&) const = default;
	};

	std::ostream& operator<<(std::ostream& os, const Call& c)
	{
		// The index picks one letter of "ABC", so the printout covers the three states in their
		// declared order.
		return os << "{frame " << c.frame << ", " << "ABC"[static_cast<int>(c.state)] << ", " << c.what << ", t "
		          << c.t << "}";
	}

	struct Request
	{
		State to;
		int32 fadeTimeMillisec;
	};

	// The data every scene shares: the call log, and a change the next update of any scene asks for.
	struct Shared
	{
		int frame = 0;
		std::vector<Call> calls;
		// Taken by whichever scene update runs next and then reset, so one request causes at most
		// one switchScene call.
		std::optional<Request> request;
	};

	using Manager = SceneManager<State, Shared>;

	class FakeScene : public IScene<State, Shared>
	{
	public:
		// made is the word logged on construction, which lets a test tell OtherScene's factory
		// from FakeScene's.
		FakeScene(State state, std::shared_ptr<Shared> data, Manager* manager, const char* made = "ctor")
		    : IScene{state, std::move(data), manager}
		{
			log(made);
		}
		~FakeScene() override { log("dtor"); }

		// The comma sequences the log before the request, so the entries a switch produces come
		// after the update's own entry.
		void updateFadingIn(double t) override { log("updateFadingIn", t), honourRequest(); }
		void update() override { log("update"), honourRequest(); }
		void updateFadingOut(double t) override { log("updateFadingOut", t), honourRequest(); }
		void draw() const override { log("draw"); }
		void drawFadingIn(double t) const override { log("drawFadingIn", t); }
		void drawFadingOut(double t) const override { log("drawFadingOut", t); }

	private:
		void log(const char* what, double t = -1.0) const
		{
			// The const draw calls can log because getData gives writable shared data; each entry
			// is stamped with the current frame number.
			getData().calls.push_back({getData().frame, getState(), what, t});
		}

		void honourRequest()
		{
			// Bound by reference, so the reset clears the shared request itself, not a copy.
			if (auto& request = getData().request)
			{
				getManager().switchScene(request->to, request->fadeTimeMillisec);
				request.reset();
			}
		}
	};

	// The same scene from another factory, to tell which factory made it.
	class OtherScene : public FakeScene
	{
	public:
		OtherScene(State state, std::shared_ptr<Shared> data, Manager* manager)
		    : FakeScene{state, std::move(data), manager, "other ctor"}
		{
		}
	};

	static_assert(!std::is_copy_constructible_v<Manager> && !std::is_copy_assignable_v<Manager>);
	static_assert(!std::is_move_constructible_v<Manager> && !std::is_move_assignable_v<Manager>,
	              "factories and scenes hold the manager's address");

	class SceneManagerTest : public ::testing::Test
	{
	protected:
		Shared& shared() { return manager.getData(); }

		// One frame of a program's loop.
		bool frame()
		{
			// Bumped before update, so the update's and draw's calls carry the new number; the
			// first frame is 1. draw is skipped when update returns false.
			++shared().frame;
			if (!manager.update())
			{
				return false;
			}
			manager.draw();
			return true;
		}

		std::vector<Call> callsOfFrame(int n)
		{
			std::vector<Call> calls;
			for (const Call& c : shared().calls)
			{
				if (c.frame == n)
				{
					calls.push_back(c);
				}
			}
			return calls;
		}

		// Runs frames until the condition holds; false when the deadline passed first.
		template <class Condition> bool runUntil(Condition condition)
		{
			// Each poll runs one frame. EXPECT_TRUE is used because an ASSERT cannot return from
			// this bool lambda. The deadline is generous because fades follow the real clock.
			return orbtest::WaitFor(
			    [&] {
				    EXPECT_TRUE(frame());
				    return condition();
			    },
			    std::chrono::seconds{120});
		}

		bool runUntilActive()
		{
			return runUntil([&] { return manager.getTransition() == SceneTransition::Active; });
		}

		int countOf(const char* what, State state)
		{
			int n = 0;
			for (const Call& c : shared().calls)
			{
				n += (c.what == what && c.state == state);
			}
			return n;
		}

		Manager manager;
	};

	TEST_F(SceneManagerTest, WithoutStatesEveryFrameGoesOnAndNothingStarts)
	{
		for (int i = 0; i < 3; ++i)
		{
			EXPECT_TRUE(frame());
		}
		EXPECT_EQ(manager.getTransition(), SceneTransition::None);
		EXPECT_TRUE(shared().calls.empty());
	}

	TEST_F(SceneManagerTest, FirstStateAddedStartsEvenWhenItsFactoryIsReplaced)
	{
		// B is added first and its factory is then replaced, so the first scene has B's state but
		// is built by the latest factory, logging "other ctor".
		manager.add<FakeScene>(State::B).add<FakeScene>(State::A).add<OtherScene>(State::B);
		ASSERT_TRUE(frame());
		const std::vector<Call> first = callsOfFrame(1);
		ASSERT_FALSE(first.empty());
		EXPECT_EQ(first[0], (Call{1, State::B, "other ctor"}));
		for (const Call& c : first)
		{
			EXPECT_EQ(c.state, State::B) << c;
		}

		// startScene refuses while a scene runs, and no A is built as a result.
		EXPECT_FALSE(manager.startScene(State::A)) << "a scene already runs";
		EXPECT_EQ(countOf("ctor", State::A), 0);
	}

	TEST_F(SceneManagerTest, StartSceneNeedsAFactory)
	{
		manager.add<FakeScene>(State::A);
		EXPECT_FALSE(manager.startScene(State::C));
		EXPECT_TRUE(manager.startScene(State::A));
		EXPECT_EQ(countOf("ctor", State::A), 1);
	}

	TEST_F(SceneManagerTest, ChangeToAStateWithoutFactoryIsIgnored)
	{
		manager.add<FakeScene>(State::A).add<FakeScene>(State::B);
		ASSERT_TRUE(frame());
		// One change to C is asked from a scene's update, the other from the loop; neither may
		// start a fade-out or destroy A.
		shared().request = Request{State::C, Manager::DefaultFadeTimeMillisec};
		ASSERT_TRUE(frame());
		manager.switchScene(State::C);
		ASSERT_TRUE(frame());
		EXPECT_NE(manager.getTransition(), SceneTransition::FadeOut);
		EXPECT_EQ(countOf("dtor", State::A), 0);
		EXPECT_EQ(countOf("drawFadingOut", State::A), 0);
	}

	// The game's timeline: the first scene fades in over a second, a change fades out and in over half a second
	// each, and no scene's update runs while it fades.
	TEST_F(SceneManagerTest, FadesRunTheirLengthAndFreezeTheScene)
	{
		manager.add<FakeScene>(State::A).add<FakeScene>(State::B);
		const Stopwatch clock{true};
		ASSERT_TRUE(runUntilActive());
		EXPECT_GE(clock.ms(), Manager::FirstFadeTimeMillisec);
		const int activeFrame = shared().frame;
		// During the fade-in A only gets updateFadingIn; plain update runs once, in the frame the
		// fade-in ended.
		EXPECT_EQ(countOf("update", State::A), 1) << "only in the frame the fade-in ended";
		EXPECT_EQ(callsOfFrame(activeFrame),
		          (std::vector<Call>{{activeFrame, State::A, "update"}, {activeFrame, State::A, "draw"}}));

		shared().request = Request{State::B, Manager::DefaultFadeTimeMillisec};
		// Started before the manager's own clock, so that it bounds each fade from below.
		const Stopwatch change{true};
		ASSERT_TRUE(frame());
		EXPECT_EQ(manager.getTransition(), SceneTransition::FadeOut);

		// B is built in the frame the fade-out ended.
		ASSERT_TRUE(runUntil([&] { return countOf("ctor", State::B) == 1; }));
		EXPECT_GE(change.ms(), Manager::DefaultFadeTimeMillisec);
		const int changeFrame = shared().frame;
		// The last t is copied from the log because it depends on the clock; only the order and
		// the fade-in's starting t of 0 are fixed.
		EXPECT_EQ(callsOfFrame(changeFrame),
		          (std::vector<Call>{{changeFrame, State::A, "dtor"},
		                             {changeFrame, State::B, "ctor"},
		                             {changeFrame, State::B, "updateFadingIn", 0.0},
		                             {changeFrame, State::B, "drawFadingIn", callsOfFrame(changeFrame).back().t}}));
		// A's two updates are the frame that ended its fade-in and the frame that asked for the
		// change; none ran while it faded out.
		EXPECT_EQ(countOf("update", State::A), 2) << "A froze while it faded out";

		ASSERT_TRUE(runUntilActive());
		EXPECT_GE(change.ms(), 2 * Manager::DefaultFadeTimeMillisec);
		EXPECT_EQ(countOf("update", State::B), 1);
		EXPECT_EQ(callsOfFrame(shared().frame).back(), (Call{shared().frame, State::B, "draw"}));

		// t climbs from 0 to below 1 through each fade.
		const Call* previous = nullptr;
		for (const Call& c : shared().calls)
		{
			if (c.t < 0.0)
			{
				continue;
			}
			EXPECT_GE(c.t, 0.0) << c;
			EXPECT_LT(c.t, 1.0) << c;
			// previous only moves on update calls, so only successive update calls of one kind and
			// state are checked for rising t; draw calls are only range-checked.
			const bool sameFade = previous && previous->what == c.what && previous->state == c.state;
			if (sameFade)
			{
				EXPECT_GE(c.t, previous->t) << c;
			}
			previous = c.what.starts_with("update") ? &c : previous;
		}
	}

	TEST_F(SceneManagerTest, ChangeAskedFromUpdateIsDrawnFadingOutThatFrame)
	{
		manager.add<FakeScene>(State::A).add<FakeScene>(State::B);
		ASSERT_TRUE(runUntilActive());
		// A fade long enough that "near 0" holds on any machine.
		shared().request = Request{State::B, 600000};
		ASSERT_TRUE(frame());
		const std::vector<Call> calls = callsOfFrame(shared().frame);
		// The change asked during this frame's update already shows in its draw, as a fade-out.
		ASSERT_EQ(calls.size(), 2u);
		EXPECT_EQ(calls[0].what, "update");
		EXPECT_EQ(calls[1].what, "drawFadingOut");
		EXPECT_GE(calls[1].t, 0.0);
		EXPECT_LT(calls[1].t, 0.01);
		EXPECT_EQ(manager.getTransition(), SceneTransition::FadeOut);
	}

	// Without a fade time the scene changes at once: drawn once, with no overlay and no fraction of nothing.
	TEST_F(SceneManagerTest, ChangeWithoutFadeTimeHappensAtOnce)
	{
		// Zero and negative fade times are all expected to switch at once.
		for (const int32 fade : {0, -1, -1000})
		{
			for (const bool fromScene : {true, false})
			{
				SCOPED_TRACE(testing::Message() << "fade " << fade << (fromScene ? ", from the scene" : ", from the loop"));
				Manager m;
				m.add<FakeScene>(State::A).add<FakeScene>(State::B);
				Shared& s = m.getData();
				const auto run = [&] {
					++s.frame;
					ASSERT_TRUE(m.update());
					m.draw();
				};
				run();
				if (fromScene)
				{
					s.request = Request{State::B, fade};
				}
				else
				{
					m.switchScene(State::B, fade);
				}
				run();
				run();
				// Frame 1 logged three calls (A's ctor, updateFadingIn and drawFadingIn), hence
				// the offset 3. Asked from the scene, frame 2 began with A still fading in, whose
				// t comes from the log, and B is only drawn. Asked from the loop, B is built
				// before that frame's update runs, so B is updated too.
				const std::vector<Call> scene = {
				    {2, State::A, "updateFadingIn", s.calls[3].t}, {2, State::A, "dtor"}, {2, State::B, "ctor"},
				    {2, State::B, "draw"},                         {3, State::B, "update"}, {3, State::B, "draw"}};
				const std::vector<Call> loop = {{2, State::A, "dtor"}, {2, State::B, "ctor"}, {2, State::B, "update"},
				                                {2, State::B, "draw"}, {3, State::B, "update"}, {3, State::B, "draw"}};
				ASSERT_GE(s.calls.size(), 4u);
				EXPECT_EQ(std::vector<Call>(s.calls.begin() + 3, s.calls.end()), fromScene ? scene : loop);
				EXPECT_EQ(m.getTransition(), SceneTransition::Active);
			}
		}
	}
} // namespace
