// Speech from scripts: Say statements and the TextToSpeech functions reach the engine's voice (espeak-ng on the
// manual output device; the test reads each utterance as the voice queues it and never plays sound out loud).
#include <string>
#include <vector>
#include "ScriptTestSupport.hpp"
#include "audio/AudioTestSupport.hpp"
#include "audio/IOrbakTextToSpeech.hpp"
#include "graphics/GraphicsTestSupport.hpp"
#include "platform/sapi/Sapi.hpp"
#include "platform/xaudio2/XAudio2.hpp"
#include "support/WaitFor.hpp"

namespace orb::test
{
	namespace
	{
		// The engine's text-to-speech component, which the tests and the fixture's TearDown both
		// query.
		IOrbakTextToSpeech* Speech() { return detail::Engine<IOrbakTextToSpeech>(); }

		// Each test runs scripts in the host with the voice started. A hook records every
		// utterance into queued as the voice queues it.
		class ScriptSpeechTest : public ScriptHostTest
		{
		protected:
			void SetUp() override
			{
				ScriptHostTest::SetUp();
				Speech()->init();
				// The hook captures this fixture, so it is installed only between SetUp and
				// TearDown.
				platform::SetUtteranceHook([this](const platform::QueuedUtterance& u) { queued.push_back(u); });
			}

			void TearDown() override
			{
				// The hook goes first, so the drain below cannot add to queued while the fixture
				// is being taken down.
				platform::SetUtteranceHook(nullptr);
				// The voice plays out onto the manual device before the engine goes.
				EXPECT_TRUE(orbtest::WaitFor([] {
					(void)platform::PumpAudioDevice(platform::AudioDevicePeriod);
					// The manual device advances only when pumped, so each wait step plays one
					// device period before asking again.
					return !Speech()->isSpeaking();
				}));
				ScriptHostTest::TearDown();
			}

			// The texts queued while the script ran.
			std::vector<std::string> spoken(const std::string& code)
			{
				// Cleared first, so the texts returned are only those this script queued. An empty
				// result string means Main ran to its end.
				queued.clear();
				const std::string result = evaluate(code);
				EXPECT_EQ(result, "") << code;
				std::vector<std::string> texts;
				for (const platform::QueuedUtterance& u : queued)
				{
					texts.push_back(u.text);
				}
				return texts;
			}

			// Fixture members, made before SetUp runs and destroyed after TearDown.
			ManualDevice device;
			LoggedEngine engine;
			std::vector<platform::QueuedUtterance> queued;
		};
	} // namespace

	// The SayBuffer case, traced: the buffer of 'x' gets 1 through b and stays alive through c
	// after b is nulled. So the temporary buffer of 'y' speaks first, then 'x1' when c is nulled,
	// then 'z'.
	TEST_F(ScriptSpeechTest, EachSayStatementIsOneUtterance)
	{
		const struct
		{
			const char* code;
			std::vector<std::string> utterances;
		} cases[] = {
		    {"Say << 'a' << 1 << 'b';", {"a1b"}},
		    {"Say << 2.5 << ' ' << Point(1, 2) << true;", {"2.5 (1, 2)true"}},
		    {"Say << Timer(61.5) << ' ' << CustomStopwatch();", {"0:01:01.50 0:00:00.00"}},
		    {"Say << 'one'; Say << 'two';", {"one", "two"}},
		    {"SayBuffer@ b = Say << 'x'; b << 1; SayBuffer@ c = b; @b = null; Say << 'y'; @c = null; Say << 'z';",
		     {"y", "x1", "z"}},
		    {"SayBuffer b; b << 'made' << ' by the factory';", {"made by the factory"}},
		};
		for (const auto& c : cases)
		{
			EXPECT_EQ(spoken(std::string{"void Main() { "} + c.code + " }"), c.utterances) << c.code;
		}
	}

	TEST_F(ScriptSpeechTest, AKeptBufferSpeaksWhenItsLastHandleGoes)
	{
		const AssetID id = compile(R"(
			SayBuffer@ kept;
			void Keep() { @kept = Say << 'later'; kept << '!'; }
			void More() { kept << 2; }
			void Drop() { @kept = null; }
		)");
		ASSERT_NE(id, 0u) << compileErrors;
		queued.clear();
		EXPECT_EQ(call(id, "Keep"), "");
		EXPECT_EQ(call(id, "More"), "");
		// Keep and More only add to the buffer held by the global handle, and nothing is queued
		// while that handle lives.
		EXPECT_TRUE(queued.empty());
		EXPECT_EQ(call(id, "Drop"), "");
		// Dropping the last handle queues the whole buffer once: 'later', '!' and 2 as one text.
		ASSERT_EQ(queued.size(), 1u);
		EXPECT_EQ(queued[0].text, "later!2");
		host.release(id);
	}

	TEST_F(ScriptSpeechTest, AnEmptySayStillCutsOffSpeech)
	{
		const AssetID id = compile(R"(
			bool Start() { return TextToSpeech::Speak('This sentence is long enough to be cut off well before its end.'); }
			void Empty() { Say << ''; }
			bool Speaking() { return TextToSpeech::IsSpeaking(); }
		)");
		ASSERT_NE(id, 0u) << compileErrors;
		ASSERT_EQ(call(id, "Start"), "true");
		EXPECT_EQ(call(id, "Speaking"), "true");
		// The empty Say must still end the long sentence. The wait pumps the device until the
		// script sees the voice has stopped.
		EXPECT_EQ(call(id, "Empty"), "");
		EXPECT_TRUE(orbtest::WaitFor([&] {
			(void)platform::PumpAudioDevice(platform::AudioDevicePeriod);
			return call(id, "Speaking") == "false";
		}));
		host.release(id);
	}

	TEST_F(ScriptSpeechTest, TextToSpeechFunctionsReachTheVoice)
	{
		// A volume of 2.0 reads back as 1 and a speed of -1.0 as 0, while 0.25 and 1.0 read back
		// as set.
		expectScripts({
		    {"double Main() { TextToSpeech::SetVolume(2.0); return TextToSpeech::GetVolume(); }", "1"},
		    {"double Main() { TextToSpeech::SetVolume(0.25); return TextToSpeech::GetVolume(); }", "0.25"},
		    // GetSpeed's argument is not used.
		    {"double Main() { TextToSpeech::SetSpeed(-1.0); return TextToSpeech::GetSpeed(LanguageCode::Korean); }", "0"},
		    {"double Main() { TextToSpeech::SetSpeed(1.0); return TextToSpeech::GetSpeed(0); }", "1"},
		    {"bool Main() { return TextToSpeech::HasLanguage(LanguageCode::GermanDE); }", "true"},
		    {"int Main() { TextToSpeech::SetDefaultLanguage(LanguageCode::FrenchFR); return TextToSpeech::GetDefaultLanguage(); }",
		     "1036"},
		    {"bool Main() { TextToSpeech::Pause(); TextToSpeech::Resume(); return TextToSpeech::Speak('x') && TextToSpeech::IsSpeaking(); }",
		     "true"},
		});
		const struct
		{
			const char* code;
			const char* voice;
		} voices[] = {
		    // The default language set above answers for Unspecified, in Speak and in Say.
		    {"TextToSpeech::Speak('un');", "fr"},
		    {"Say << 'deux';", "fr"},
		    {"TextToSpeech::Speak('eins', LanguageCode::GermanDE);", "de"},
		    {"TextToSpeech::Speak('one', LanguageCode::EnglishUS);", "en-us"},
		};
		for (const auto& v : voices)
		{
			// Each statement must queue exactly one utterance before queued[0] is read for the
			// voice it was given.
			ASSERT_EQ(spoken(std::string{"void Main() { "} + v.code + " }").size(), 1u) << v.code;
			EXPECT_EQ(queued[0].voice, v.voice) << v.code;
		}
	}
} // namespace orb::test
