// The engine as an IBus client on the X display: a private ibus-daemon with the tests' own input method
// (support/ibus_engine: letters compose, Space converts into twelve candidates on pages of five, Space/Down/Up move
// the selection, Enter commits), typed into with xdotool while a game program reports what the text input saw.
#include <gtest/gtest.h>
#include <csignal>
#include <functional>
#include <optional>
#include <sstream>
#include <unistd.h>
#include "support/OtherWindow.hpp"
#include "support/PrivateIBus.hpp"
#include "support/RunningProgram.hpp"

using namespace std::chrono_literals;

namespace
{
	const std::string IBusProgram = std::string{ORB_PROGRAM_DIR} + "/prog_ime_ibus";

	// What follows the tag on the output's lines that start with it, after the offset, in order.
	std::string Fields(const std::string& output, const std::string& tag, const std::size_t from)
	{
		std::string all;
		std::istringstream in{output.substr(from)};
		for (std::string line; std::getline(in, line);)
		{
			if (line.rfind(tag, 0) == 0)
			{
				all += (all.empty() ? "" : " ") + line.substr(tag.size());
			}
		}
		return all;
	}

	// The text without the prefix and any " 31" (a digit 1 typed again and again); "!" when the prefix is missing.
	std::string AfterWithoutOnes(const std::string& text, const std::string& prefix)
	{
		if (text.rfind(prefix, 0) != 0)
		{
			return "!";
		}
		std::string rest = text.substr(prefix.size());
		for (std::size_t at = rest.find(" 31"); at != std::string::npos; at = rest.find(" 31"))
		{
			rest.erase(at, 3);
		}
		return rest;
	}

	class IBusOnDisplay : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			if (!std::getenv("DISPLAY"))
			{
				GTEST_SKIP() << "no X display";
			}
			ibus = std::make_unique<orbtest::PrivateIBus>();
			ASSERT_EQ(ibus->failure(), "");
			const std::string title = "Orbak IBus test " + std::to_string(getpid()) + " " +
			                          ::testing::UnitTest::GetInstance()->current_test_info()->name();
			// Found as on a desktop, where SDL would find it too.
			auto env = ibus->env(true);
			env.push_back("ORB_TEST_TITLE=" + title);
			if (stopAtContextRequest > 0)
			{
				env.push_back("ORB_TEST_STOP_AT_CONTEXT_REQUEST=" + std::to_string(ibus->daemonId()) + " " +
				              std::to_string(stopAtContextRequest));
			}
			program = std::make_unique<orbtest::RunningProgram>(IBusProgram, env);
			ASSERT_TRUE(program->waitForOutput("READY")) << program->err();
			window = orbtest::FindWindow(title, true);
			ASSERT_FALSE(window.empty());
			if (stopAtContextRequest == 1)
			{
				return;
			}
			// The daemon focuses the engine on a context of its own as soon as it is the global one.
			ASSERT_TRUE(focus("orbtest-ja", 0)) << ibus->engine().out() << program->err();
			// The layer's context has been made and focused: the engine's language is the window's.
			ASSERT_TRUE(program->waitForOutput("LAYOUT 4110411")) << program->out() << program->err();
		}

		// Focuses the window until the engine reports a focus-in after the offset `from` of its output.
		::testing::AssertionResult focus(const std::string& engine, const std::size_t from)
		{
			return orbtest::RepeatUntil(
			    "the input method to get the focus",
			    [&] {
				    orbtest::Xdotool({"windowfocus", "--sync", window});
			    },
			    [&]
			    {
				    return ibus->engine().hasOutput("FOCUS_IN " + engine) &&
				           ibus->engine().out().find("FOCUS_IN " + engine, from) != std::string::npos;
			    },
			    5s);
		}

		void TearDown() override
		{
			if (program)
			{
				program->signal(SIGTERM);
				EXPECT_EQ(program->wait(), 0) << program->err();
			}
		}

		// Presses a key and waits for the program's report of what it did (after what the program said so far).
		::testing::AssertionResult press(const std::string& key, const std::string& expected)
		{
			const std::size_t from = program->out().size();
			orbtest::Xdotool({"key", "--window", window, key});
			return program->waitForOutput(expected, orbtest::WaitDeadline, from);
		}

		// For keys the game itself reads: a press and release between two of its frames is never seen, so the key
		// is pressed again until the program reports it.
		::testing::AssertionResult pressForTheGame(const std::string& key, const std::string& expected)
		{
			const std::size_t from = program->out().size();
			return orbtest::RepeatUntil(
			    key + " to reach the game",
			    [&] {
				    orbtest::Xdotool({"key", "--window", window, key});
			    },
			    [&]
			    { return program->hasOutput(expected) && program->out().find(expected, from) != std::string::npos; },
			    5s);
		}

		// Types a digit (which the engine does not take from an empty reading) until the engine reports it: keys
		// reach the engine again. With `refocus` the window is given the focus before each try.
		::testing::AssertionResult offeredAgain(const bool refocus = false)
		{
			const std::size_t from = ibus->engine().out().size();
			return orbtest::RepeatUntil(
			    "the engine to be offered keys",
			    [&]
			    {
				    if (refocus)
				    {
					    orbtest::Xdotool({"windowfocus", "--sync", window});
				    }
				    orbtest::Xdotool({"type", "--window", window, "1"});
			    },
			    [&] {
				    return ibus->engine().hasOutput("KEY 31") &&
				           ibus->engine().out().find("KEY 31", from) != std::string::npos;
			    },
			    5s);
		}

		::testing::AssertionResult type(const std::string& text, const std::string& expected)
		{
			const std::size_t from = program->out().size();
			orbtest::Xdotool({"type", "--window", window, text});
			return program->waitForOutput(expected, orbtest::WaitDeadline, from);
		}

		// Reading "ka" converted: the first candidate is the highlighted preedit, the first page the candidates, and
		// the reading (the input method's auxiliary text) stands before the preedit's cursor.
		void convertKa()
		{
			ASSERT_TRUE(type("ka", "EDIT ka 2 0")) << program->out();
			const std::size_t from = program->out().size();
			ASSERT_TRUE(press("space", "CANDS 5 0 5 一|二|三|四|五")) << program->out();
			ASSERT_TRUE(program->waitForOutput("EDIT ka一 0 1", orbtest::WaitDeadline, from)) << program->out();
		}

		// The code points of the CHARS lines after the offset, in order.
		std::string charsSince(const std::size_t from) { return Fields(program->out(), "CHARS ", from); }

		std::size_t count(const std::string& text)
		{
			std::size_t n = 0;
			for (std::size_t at = program->out().find(text); at != std::string::npos;
			     at = program->out().find(text, at + 1))
			{
				++n;
			}
			return n;
		}

		std::unique_ptr<orbtest::PrivateIBus> ibus;
		std::unique_ptr<orbtest::RunningProgram> program;
		std::string window;
		// The game stops the daemon just before it asks for its n-th input context (0: never). At the first, the
		// test goes on from there.
		int stopAtContextRequest = 0;
	};

	class IBusSickAtStart : public IBusOnDisplay
	{
	protected:
		IBusSickAtStart() { stopAtContextRequest = 1; }
	};

	class IBusSickAtTheNextConnection : public IBusOnDisplay
	{
	protected:
		IBusSickAtTheNextConnection() { stopAtContextRequest = 2; }
	};

	// Which part of the input method does not run while keys are typed: its engine, or the whole daemon.
	struct StoppedCase
	{
		const char* what;
		bool daemon;
	};

	void PrintTo(const StoppedCase& c, std::ostream* out)
	{
		*out << c.what;
	}

	class IBusStopped : public IBusOnDisplay, public ::testing::WithParamInterface<StoppedCase>
	{
	};

	// Stops a process for its life and continues it at the end, even after a failed assertion: later tests find
	// the input method running.
	class Stopped
	{
	public:
		explicit Stopped(std::function<void(int)> signal) : m_signal{std::move(signal)} { m_signal(SIGSTOP); }
		~Stopped() { m_signal(SIGCONT); }
		Stopped(const Stopped&) = delete;
		Stopped& operator=(const Stopped&) = delete;

	private:
		std::function<void(int)> m_signal;
	};
} // namespace

TEST_F(IBusOnDisplay, TheGameDrawsCompositionAndCandidatesAndGetsTheCommitOnce)
{
	// Typed letters are the reading, not characters.
	ASSERT_TRUE(type("ka", "EDIT ka 2 0")) << program->out();
	EXPECT_EQ(count("CANDS "), count("CANDS 0 -1 0 ")) << program->out();

	// Converted: pages of five, the selection moving across them with Space, Down and Up. The daemon hands a lookup
	// table either to the client that draws it or to a panel of its own, so a table here is one IBus does not show.
	std::size_t from = program->out().size();
	ASSERT_TRUE(press("space", "CANDS 5 0 5 一|二|三|四|五")) << program->out();
	ASSERT_TRUE(program->waitForOutput("EDIT ka一 0 1", orbtest::WaitDeadline, from)) << program->out();
	const struct
	{
		const char* key;
		const char* candidates;
		const char* editing;
	} moves[] = {
	    {"Down", "CANDS 5 1 5 一|二|三|四|五", "EDIT ka二 0 1"},
	    {"space", "CANDS 5 2 5 一|二|三|四|五", "EDIT ka三 0 1"},
	    {"Down", "CANDS 5 3 5 一|二|三|四|五", "EDIT ka四 0 1"},
	    {"Down", "CANDS 5 4 5 一|二|三|四|五", "EDIT ka五 0 1"},
	    {"space", "CANDS 5 5 5 六|七|八|九|十", "EDIT ka六 0 1"},
	    {"Up", "CANDS 5 4 5 一|二|三|四|五", "EDIT ka五 0 1"},
	    {"Down", "CANDS 5 5 5 六|七|八|九|十", "EDIT ka六 0 1"},
	    {"Down", "CANDS 5 6 5 六|七|八|九|十", "EDIT ka七 0 1"},
	};
	for (const auto& move : moves)
	{
		from = program->out().size();
		ASSERT_TRUE(press(move.key, move.candidates)) << move.key << "\n" << program->out();
		ASSERT_TRUE(program->waitForOutput(move.editing, orbtest::WaitDeadline, from)) << program->out();
	}

	// Enter commits the selected candidate: once, and the composition and the candidates are gone.
	from = program->out().size();
	ASSERT_TRUE(press("Return", "CHARS 4E03")) << program->out();
	ASSERT_TRUE(program->waitForOutput("EDIT  0 0", orbtest::WaitDeadline, from)) << program->out();
	ASSERT_TRUE(program->waitForOutput("CANDS 0 -1 0 ", orbtest::WaitDeadline, from)) << program->out();
	// A key the input method does not take is typed as before.
	ASSERT_TRUE(type("1", "CHARS 31")) << program->out();
	EXPECT_EQ(count("4E03"), 1u) << program->out();
	for (const char* letter : {"CHARS 6B", "CHARS 61", "CHARS D", "CHARS 20"})
	{
		EXPECT_EQ(count(letter), 0u) << letter << "\n" << program->out();
	}

	// A key the input method takes and hands back follows what it committed.
	const std::size_t beforeDigit = program->out().size();
	ASSERT_TRUE(type("ka2", "CHARS")) << program->out();
	ASSERT_TRUE(orbtest::WaitUntil("the handed-back digit",
	                               [&] { return program->hasOutput("32") && charsSince(beforeDigit) == "6B 61 32"; }))
	    << program->out();
}

TEST_F(IBusOnDisplay, SwitchingTheInputMethodOffCancelsTheComposition)
{
	convertKa();
	// F2 is not the input method's: the game sees it and switches the input method off.
	const std::size_t from = program->out().size();
	const std::size_t engineFrom = ibus->engine().out().size();
	ASSERT_TRUE(pressForTheGame("F2", "IME_OFF")) << program->out();
	ASSERT_TRUE(program->waitForOutput("EDIT  0 0", orbtest::WaitDeadline, from)) << program->out();
	ASSERT_TRUE(program->waitForOutput("CANDS 0 -1 0 ", orbtest::WaitDeadline, from)) << program->out();
	EXPECT_TRUE(ibus->engine().waitForOutput("FOCUS_OUT orbtest-ja", orbtest::WaitDeadline, engineFrom))
	    << ibus->engine().out();
	// Off, letters are characters; nothing was committed.
	ASSERT_TRUE(type("k", "CHARS 6B")) << program->out();
	EXPECT_EQ(count("CHARS 4E00"), 0u) << program->out();
	// On again, letters compose again.
	ASSERT_TRUE(pressForTheGame("F3", "IME_ON")) << program->out();
	ASSERT_TRUE(type("a", "EDIT a 1 0")) << program->out();
}

TEST_F(IBusOnDisplay, AnEngineOfAnotherLanguageCancelsTheCompositionAndChangesTheLayout)
{
	ASSERT_TRUE(program->waitForOutput("LAYOUT 4110411")) << program->out();
	convertKa();
	const std::size_t from = program->out().size();
	const std::size_t engineFrom = ibus->engine().out().size();
	ASSERT_TRUE(ibus->setGlobalEngine("orbtest-zh"));
	ASSERT_TRUE(program->waitForOutput("LAYOUT 8040804", orbtest::WaitDeadline, from)) << program->out();
	// The daemon clears the old engine's composition by itself; the bridge's own cancel resets the new engine.
	EXPECT_TRUE(ibus->engine().waitForOutput("RESET orbtest-zh", orbtest::WaitDeadline, engineFrom))
	    << ibus->engine().out();
	ASSERT_TRUE(program->waitForOutput("EDIT  0 0", orbtest::WaitDeadline, from)) << program->out();
	ASSERT_TRUE(program->waitForOutput("CANDS 0 -1 0 ", orbtest::WaitDeadline, from)) << program->out();
	EXPECT_EQ(count("CHARS 4E00"), 0u) << program->out();
	// The new engine composes in its turn.
	ASSERT_TRUE(ibus->engine().waitForOutput("FOCUS_IN orbtest-zh")) << ibus->engine().out();
	ASSERT_TRUE(type("ka", "EDIT ka 2 0")) << program->out();
}

TEST_P(IBusStopped, KeysTypedMeanwhileArriveOnceInOrder)
{
	const auto stop = [&]
	{
		return GetParam().daemon ? std::function<void(int)>{[&](int s) { ibus->signalDaemon(s); }}
		                         : std::function<void(int)>{[&](int s) { ibus->engine().signal(s); }};
	};
	const std::size_t from = program->out().size();
	const std::size_t engineFrom = ibus->engine().out().size();
	// The full stop goes unanswered and the rest wait behind it. The engine would commit the full stop at once
	// (output that no reset undoes, so a late one would stay in the game's text) and compose the letters.
	const std::string typed = "2E 6B 61 31 32";
	{
		Stopped stopped{stop()};
		orbtest::Xdotool({"type", "--window", window, ".ka12"});
		// Unanswered, the keys are the game's as they are, each once and in order.
		ASSERT_TRUE(orbtest::WaitUntil("the keys as characters",
		                               [&] { return program->hasOutput("CHARS") && charsSince(from) == typed; }))
		    << program->out();
	}
	// Running again, the engine commits what it made of the full stop and then takes the reset; neither the commit
	// nor anything else it says before its answer reaches the game. No focus change is queued behind the key, so
	// the engine stays on the layer's context and its late commit always arrives there.
	ASSERT_TRUE(ibus->engine().waitForOutput("RESET orbtest-ja", orbtest::WaitDeadline, engineFrom))
	    << ibus->engine().out();
	// A digit the engine does not take is offered to it once it answers again.
	ASSERT_TRUE(offeredAgain()) << ibus->engine().out();
	// One more is offered after all that: once the game has it, it has everything the engine said before.
	ASSERT_TRUE(type("1", "CHARS 31")) << program->out();
	// The keys once, then only the digits typed until the engine took keys again.
	EXPECT_EQ(AfterWithoutOnes(charsSince(from), typed), "") << program->out();
	// Only the key that went unanswered reached the engine: the others were never offered, so nothing the engine
	// made of them could reach the game.
	EXPECT_EQ(AfterWithoutOnes(Fields(ibus->engine().out(), "KEY ", engineFrom), "2E"), "") << ibus->engine().out();

	// The window thread still serves the game while the input method does not run: switching the input method off
	// and on waits for it, and tells the input method that does not run (F2 is the key that goes unanswered now).
	{
		Stopped stopped{stop()};
		ASSERT_TRUE(pressForTheGame("F2", "IME_OFF")) << program->out();
		ASSERT_TRUE(pressForTheGame("F3", "IME_ON")) << program->out();
	}
	ASSERT_TRUE(offeredAgain()) << ibus->engine().out();
	// Nothing was composed meanwhile.
	std::istringstream lines{program->out().substr(from)};
	for (std::string line; std::getline(lines, line);)
	{
		EXPECT_TRUE(line.rfind("EDIT ", 0) != 0 || line == "EDIT  0 0") << line << "\n" << program->out();
	}
	// And composes again.
	ASSERT_TRUE(type("ka", "EDIT ka 2 0")) << program->out();
}

INSTANTIATE_TEST_SUITE_P(EngineOrDaemon, IBusStopped,
                         ::testing::Values(StoppedCase{"Engine", false}, StoppedCase{"Daemon", true}),
                         [](const ::testing::TestParamInfo<StoppedCase>& info)
                         { return std::string{info.param.what}; });

TEST_F(IBusOnDisplay, LosingTheFocusWhileComposingEndsTheComposition)
{
	// The second loss finds the state the first one and its focus-in left. A running daemon clears the composition
	// after the focus-out by itself; a stopped one says nothing, so there the game ends it on its own, at once.
	const struct
	{
		const char* what;
		bool daemonStopped;
	} losses[] = {
	    {"first loss", false},
	    {"second loss", false},
	    {"loss with the daemon stopped", true},
	};
	for (const auto& loss : losses)
	{
		SCOPED_TRACE(loss.what);
		// From nothing: after a loss, the engine was reset.
		convertKa();
		const std::size_t from = program->out().size();
		const std::size_t engineFrom = ibus->engine().out().size();
		{
			orbtest::OtherWindow other;
			{
				std::optional<Stopped> stopped;
				if (loss.daemonStopped)
				{
					stopped.emplace([&](int s) { ibus->signalDaemon(s); });
				}
				ASSERT_TRUE(other.focus());
				ASSERT_TRUE(program->waitForOutput("EDIT  0 0", orbtest::WaitDeadline, from)) << program->out();
				ASSERT_TRUE(program->waitForOutput("CANDS 0 -1 0 ", orbtest::WaitDeadline, from)) << program->out();
			}
			ASSERT_TRUE(ibus->engine().waitForOutput("FOCUS_OUT orbtest-ja", orbtest::WaitDeadline, engineFrom))
			    << ibus->engine().out();
		}
		// Back in focus, keys reach the engine again.
		ASSERT_TRUE(offeredAgain(true)) << ibus->engine().out() << program->out();
	}
	// The game composes again, and nothing was committed.
	ASSERT_TRUE(type("a", "EDIT a 1 0")) << program->out();
	EXPECT_EQ(count("CHARS 4E00"), 0u) << program->out();
	EXPECT_EQ(count("CHARS 6B"), 0u) << program->out();
}

TEST_F(IBusOnDisplay, AnEngineThatCommitsOnFocusOutKeepsItsText)
{
	std::size_t engineFrom = ibus->engine().out().size();
	ASSERT_TRUE(ibus->setGlobalEngine("orbtest-commit"));
	ASSERT_TRUE(focus("orbtest-commit", engineFrom)) << ibus->engine().out();
	ASSERT_TRUE(type("ka", "EDIT ka 2 0")) << program->out();
	const std::size_t from = program->out().size();
	engineFrom = ibus->engine().out().size();
	orbtest::OtherWindow other;
	ASSERT_TRUE(other.focus());
	ASSERT_TRUE(program->waitForOutput("EDIT  0 0", orbtest::WaitDeadline, from)) << program->out();
	ASSERT_TRUE(ibus->engine().waitForOutput("FOCUS_OUT orbtest-commit", orbtest::WaitDeadline, engineFrom))
	    << ibus->engine().out();
	// The composition the game no longer shows arrives as typed text, once.
	ASSERT_TRUE(orbtest::WaitUntil("the committed text",
	                               [&] { return program->hasOutput("CHARS") && charsSince(from) == "6B 61"; }))
	    << program->out();
}

TEST_F(IBusOnDisplay, ADaemonThatRestartsIsTakenUpAgain)
{
	convertKa();
	std::size_t from = program->out().size();
	ASSERT_TRUE(ibus->restart()) << ibus->daemonLog();
	// The composition went with the daemon.
	ASSERT_TRUE(program->waitForOutput("EDIT  0 0", orbtest::WaitDeadline, from)) << program->out();
	ASSERT_TRUE(program->waitForOutput("CANDS 0 -1 0 ", orbtest::WaitDeadline, from)) << program->out();
	// Keys reach the new daemon's context, focused as the window is, and it composes.
	ASSERT_TRUE(offeredAgain()) << ibus->engine().out() << ibus->daemonLog();
	from = program->out().size();
	ASSERT_TRUE(type("ka", "EDIT ka 2 0")) << program->out();
	ASSERT_TRUE(press("Return", "CHARS 6B 61")) << program->out();
	EXPECT_EQ(count("CHARS 4E00"), 0u) << program->out();
}

TEST_F(IBusSickAtTheNextConnection, ADaemonAtANewAddressEndsTheCompositionOfTheOldOne)
{
	convertKa();
	const std::size_t from = program->out().size();
	ASSERT_TRUE(ibus->moveAddress()) << ibus->daemonLog();
	// The game stopped the daemon as it asked for the new context, so nothing the daemon says can end the old
	// context's composition: the layer ends it.
	ASSERT_TRUE(program->waitForOutput("CONTEXT_REQUEST 1", orbtest::WaitDeadline, from)) << program->out();
	ASSERT_TRUE(program->waitForOutput("EDIT  0 0", orbtest::WaitDeadline, from)) << program->out();
	ASSERT_TRUE(program->waitForOutput("CANDS 0 -1 0 ", orbtest::WaitDeadline, from)) << program->out();
	ibus->signalDaemon(SIGCONT);
	// Keys reach the new context, and it composes: the engine, which the old context left converting, was reset.
	ASSERT_TRUE(offeredAgain()) << ibus->engine().out() << ibus->daemonLog();
	ASSERT_TRUE(type("ka", "EDIT ka 2 0")) << program->out();
	EXPECT_EQ(count("CHARS 4E00"), 0u) << program->out();
}

TEST_F(IBusSickAtStart, AContextTheDaemonFailedToMakeIsAskedForAgain)
{
	// The game stopped the daemon just before it asked for its context: the request runs out unanswered, and the
	// context is asked for again while the daemon still does not run.
	ASSERT_TRUE(program->waitForOutput("CONTEXT_REQUEST 1")) << program->out();
	ASSERT_TRUE(program->waitForOutput("CONTEXT_REQUEST 2")) << program->out();
	ibus->signalDaemon(SIGCONT);
	// Running again, the daemon makes the context, focused as the window is, and the game composes.
	ASSERT_TRUE(focus("orbtest-ja", 0)) << ibus->engine().out() << program->err();
	ASSERT_TRUE(program->waitForOutput("LAYOUT 4110411")) << program->out() << program->err();
	ASSERT_TRUE(type("ka", "EDIT ka 2 0")) << program->out();
}

TEST(IBusBesideFcitx, WithFcitxOnTheSessionBusOrWithoutLibibusSdlKeepsItsInputMethod)
{
	if (!std::getenv("DISPLAY"))
	{
		GTEST_SKIP() << "no X display";
	}
	// The layer could only keep SDL from IBus by sending it to Fcitx, which is there: it stays out, and SDL
	// composes through IBus alone (one composer), with the input method's own candidate window. Without libibus the
	// layer has no client, and the program runs as it does without a daemon.
	const struct
	{
		const char* what;
		bool fcitx;
		const char* env;
	} cases[] = {
	    {"Fcitx on the session bus", true, "ORB_TEST_NO_IBUS_LIBRARY=0"},
	    {"libibus absent", false, "ORB_TEST_NO_IBUS_LIBRARY=1"},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		orbtest::PrivateIBus ibus;
		ASSERT_EQ(ibus.failure(), "");
		if (c.fcitx)
		{
			ASSERT_TRUE(ibus.occupyFcitxName());
		}
		const std::string title = "Orbak IBus beside " + std::string{c.what} + " " + std::to_string(getpid());
		auto env = ibus.env(true);
		env.push_back("ORB_TEST_TITLE=" + title);
		env.push_back(c.env);
		env.push_back("LANG=C");
		env.push_back("LC_ALL=");
		env.push_back("LC_CTYPE=");
		orbtest::RunningProgram program{IBusProgram, env};
		ASSERT_TRUE(program.waitForOutput("READY")) << program.err();
		const std::string window = orbtest::FindWindow(title, true);
		ASSERT_FALSE(window.empty());
		ASSERT_TRUE(orbtest::RepeatUntil(
		    "SDL's input context to get the engine",
		    [&] {
			    orbtest::Xdotool({"windowfocus", "--sync", window});
		    },
		    [&] { return ibus.engine().hasOutput("FOCUS_IN orbtest-ja"); }, 5s))
		    << ibus.engine().out();
		orbtest::Xdotool({"type", "--window", window, "ka"});
		EXPECT_TRUE(program.waitForOutput("EDIT ka ")) << program.out();
		// The layout is the locale's, not the engine's: the layer's client never ran.
		EXPECT_TRUE(program.hasOutput("LAYOUT 4090409")) << program.out();
		EXPECT_FALSE(program.hasOutput("LAYOUT 4110411")) << program.out();
		program.signal(SIGTERM);
		EXPECT_EQ(program.wait(), 0) << program.err();
	}
}
