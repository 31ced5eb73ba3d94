// Speech through espeak-ng onto the manual output device: what is heard, when, and what the component asks of the
// voice.
#include <gtest/gtest.h>
#include <clocale>
#include <cmath>
#include <limits>
#include <string>
#include "AudioTestSupport.hpp"
#include "audio/IOrbakTextToSpeech.hpp"
#include "audio/TextToSpeech.hpp"
#include "graphics/GraphicsTestSupport.hpp"
#include "platform/sharedlib/SharedLibrary.hpp"
#include "platform/sapi/Sapi.hpp"
#include "support/WaitFor.hpp"

using namespace orb;

namespace
{
	constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

	// Each test reaches the engine's text-to-speech component through this and calls init on it
	// first.
	IOrbakTextToSpeech* Speech() { return detail::Engine<IOrbakTextToSpeech>(); }

	class SpeechTest : public ::testing::Test, protected test::ManualDevice
	{
	protected:
		void SetUp() override
		{
			// Records every utterance handed to the voice, so a test can read the volume, rate,
			// voice and text that speak produced.
			platform::SetUtteranceHook([this](const platform::QueuedUtterance& u) { queued.push_back(u); });
		}
		void TearDown() override
		{
			// Restored after each test, so the next one starts with no hook and with the library
			// and device present.
			platform::SetUtteranceHook(nullptr);
			platform::SetSharedLibraryAbsent(platform::SpeechLibrary, false);
			platform::SetAudioDeviceAbsent(false);
		}

		// Pumps the device until the voice falls silent; the frames that carried sound.
		static size_t PlayOut()
		{
			size_t sounding = 0;
			EXPECT_TRUE(orbtest::WaitFor([&] {
				for (const float s : platform::PumpAudioDevice(platform::AudioDevicePeriod))
				{
					// Counts every nonzero float of both channels; halving below gives frames.
					sounding += (s != 0.0f);
				}
				// WaitFor repeats this until it returns true, so pumping stops with the first
				// period after speech ends.
				return !Speech()->isSpeaking();
			}));
			return sounding / 2;
		}

		// Pumps until sound is heard.
		static bool HearSomething()
		{
			// True at the first nonzero sample of a period; false if WaitFor gives up.
			return orbtest::WaitFor([] {
				for (const float s : platform::PumpAudioDevice(platform::AudioDevicePeriod))
				{
					if (s != 0.0f)
					{
						return true;
					}
				}
				return false;
			});
		}

		std::vector<platform::QueuedUtterance> queued;
	};
} // namespace

TEST(SpeechRate, VoiceRatesSpanEspeaksWordsPerMinute)
{
	// Rate 0 maps to 175 words per minute, -8 to 80 and 8 to 450. Rates above 8 are clamped, and
	// the loop checks that the mapping rises strictly from -8 to 8.
	EXPECT_EQ(platform::SpeechWordsPerMinute(0), 175);
	EXPECT_EQ(platform::SpeechWordsPerMinute(-8), 80);
	EXPECT_EQ(platform::SpeechWordsPerMinute(8), 450);
	EXPECT_EQ(platform::SpeechWordsPerMinute(10), 450);
	for (LONG r = -8; r < 8; ++r)
	{
		EXPECT_LT(platform::SpeechWordsPerMinute(r), platform::SpeechWordsPerMinute(r + 1)) << r;
	}
}

TEST_F(SpeechTest, VolumeAndSpeedAreClampedAndReachTheVoice)
{
	test::LoggedEngine engine;
	Speech()->init();
	EXPECT_TRUE(engine.logged("ℹ️ TextToSpeech available"));
	EXPECT_TRUE(engine.logged("ℹ️ CTextToSpeech initialized"));
	// Volume clamps to [0, 1] and reaches the voice in percent, with 0.505 giving 50. Speed clamps
	// to [0, 2] and becomes a rate: 3.0 stores 2.0 with rate 8, 0.5 gives -4, 1.06 gives 0, and a
	// negative speed stores 0 with rate -8.
	const struct
	{
		double volume, storedVolume;
		USHORT voiceVolume;
		double speed, storedSpeed;
		LONG voiceRate;
	} cases[] = {
	    {1.5, 1.0, 100, 3.0, 2.0, 8},
	    {-1.0, 0.0, 0, 0.5, 0.5, -4},
	    {0.505, 0.505, 50, 1.06, 1.06, 0},
	    {NaN, 0.505, 50, NaN, 1.06, 0}, // no value: the stored one stays
	    {0.25, 0.25, 25, -3.0, 0.0, -8},
	};
	for (const auto& c : cases)
	{
		Speech()->setVolume(c.volume);
		Speech()->setSpeed(c.speed);
		EXPECT_EQ(Speech()->getVolume(), c.storedVolume) << c.volume;
		EXPECT_EQ(Speech()->getSpeed(), c.storedSpeed) << c.speed;
		// Cleared so queued holds only this case's utterance.
		queued.clear();
		ASSERT_TRUE(Speech()->speak(U"Hi.", 0));
		ASSERT_EQ(queued.size(), 1u);
		EXPECT_EQ(queued[0].volume, c.voiceVolume) << c.volume;
		EXPECT_EQ(queued[0].wordsPerMinute, platform::SpeechWordsPerMinute(c.voiceRate)) << c.speed;
	}
	// Plays out the last utterance so the voice is idle when the test ends.
	PlayOut();
}

TEST_F(SpeechTest, LanguagesAreSearchedUntilFoundAndChooseTheVoice)
{
	test::LoggedEngine engine;
	Speech()->init();
	EXPECT_TRUE(Speech()->hasLanguage(0));

	// Found once, kept: one search of the first category.
	size_t before = platform::VoiceTokenSearchCount();
	// The change in VoiceTokenSearchCount shows how many searches this one call made.
	EXPECT_TRUE(Speech()->hasLanguage(0x409));
	EXPECT_EQ(platform::VoiceTokenSearchCount() - before, 1u);
	EXPECT_TRUE(Speech()->hasLanguage(0x409));
	EXPECT_EQ(platform::VoiceTokenSearchCount() - before, 1u);
	// Missing: every call searches all three categories again.
	for (int call = 1; call <= 2; ++call)
	{
		before = platform::VoiceTokenSearchCount();
		EXPECT_FALSE(Speech()->hasLanguage(0x478));
		EXPECT_EQ(platform::VoiceTokenSearchCount() - before, 3u);
	}

	// A requested language of 0 uses the default, and 0 for both gives "en". An explicit language
	// wins over the default, and an unknown code such as 0x478 falls back to "en".
	const struct
	{
		int32 defaultLanguage, language;
		const char* voice;
	} cases[] = {
	    {0, 0x409, "en-us"},     {0, 0x809, "en"},  {0, 0xC09, "en"},   {0, 0x404, "cmn"}, {0, 0x411, "ja"},
	    {0, 0x416, "pt-br"},     {0, 0x1009, "en"},    {0, 0x80C, "fr"},   {0, 0x478, "en"},  {0x407, 0, "de"},
	    {0x40A, 0x419, "ru"},    {0, 0, "en"},
	};
	for (const auto& c : cases)
	{
		Speech()->setDefaultLanguage(c.defaultLanguage);
		EXPECT_EQ(Speech()->getDefaultLanguage(), c.defaultLanguage);
		queued.clear();
		ASSERT_TRUE(Speech()->speak(U"1", c.language));
		ASSERT_EQ(queued.size(), 1u);
		EXPECT_EQ(queued[0].voice, c.voice) << std::hex << c.language;
	}
	// Every named language has a voice.
	for (const LanguageCode code :
	     {LanguageCode::ArabicSA, LanguageCode::ChineseCN, LanguageCode::ChineseHK, LanguageCode::ChineseTW,
	      LanguageCode::EnglishAU, LanguageCode::EnglishGB, LanguageCode::EnglishUS, LanguageCode::FrenchFR,
	      LanguageCode::GermanDE, LanguageCode::HindiIN, LanguageCode::ItalianIT, LanguageCode::Japanese,
	      LanguageCode::Korean, LanguageCode::PortugueseBR, LanguageCode::RussianRU, LanguageCode::SpanishES})
	{
		EXPECT_TRUE(TextToSpeech::HasLanguage(code)) << std::hex << static_cast<int32>(code);
	}
	PlayOut();
}

TEST_F(SpeechTest, SpeechIsHeardUntilItEnds)
{
	// espeak-ng changes the character-type locale as it starts; the process must keep its own (Xlib encodes
	// window titles by it).
	const std::string locale = std::setlocale(LC_CTYPE, nullptr);
	test::LoggedEngine engine;
	Speech()->init();
	EXPECT_FALSE(Speech()->isSpeaking());
	ASSERT_TRUE(Speech()->speak(U"Hello there.", 0));
	EXPECT_TRUE(Speech()->isSpeaking());
	const size_t frames = PlayOut();
	// A short sentence: some tenths of a second at the device's 48000 Hz.
	EXPECT_GT(frames, 4800u);
	EXPECT_LT(frames, 5u * 48000u);
	EXPECT_FALSE(Speech()->isSpeaking());
	EXPECT_EQ(std::setlocale(LC_CTYPE, nullptr), locale);
	// After the voice is idle, a whole period must be silent, so nothing is left queued.
	for (const float s : platform::PumpAudioDevice(platform::AudioDevicePeriod))
	{
		ASSERT_EQ(s, 0.0f);
	}
}

TEST_F(SpeechTest, SpeakingAgainCutsTheFirstUtteranceOff)
{
	test::LoggedEngine engine;
	Speech()->init();
	const String longText = U"This sentence goes on for a good while, long enough to be cut off in its middle "
	                                U"by the one that follows it, which is very short.";
	ASSERT_TRUE(Speech()->speak(longText, 0));
	// The two lengths are first measured alone; the long sentence must be more than twice the
	// short one for the cut to show.
	const size_t whole = PlayOut();
	ASSERT_TRUE(Speech()->speak(U"Yes.", 0));
	const size_t alone = PlayOut();
	ASSERT_LT(2 * alone, whole);

	ASSERT_TRUE(Speech()->speak(longText, 0));
	ASSERT_TRUE(HearSomething());
	ASSERT_TRUE(Speech()->speak(U"Yes.", 0));
	const size_t cut = PlayOut();
	// The first utterance is cut at once: at most one device period more than the short sentence
	// alone.
	EXPECT_LE(cut, alone + platform::AudioDevicePeriod);
}

TEST_F(SpeechTest, PauseHoldsTheSpeechAndResumeGoesOn)
{
	test::LoggedEngine engine;
	Speech()->init();
	ASSERT_TRUE(Speech()->speak(U"Hold on, I am still talking.", 0));
	ASSERT_TRUE(HearSomething());
	Speech()->pause();
	// 100 periods of silence while paused, yet isSpeaking must stay true.
	for (int pass = 0; pass < 100; ++pass)
	{
		for (const float s : platform::PumpAudioDevice(platform::AudioDevicePeriod))
		{
			ASSERT_EQ(s, 0.0f);
		}
	}
	EXPECT_TRUE(Speech()->isSpeaking());
	Speech()->resume();
	EXPECT_GT(PlayOut(), 0u);
}

TEST_F(SpeechTest, MarkupIsReadAsText)
{
	test::LoggedEngine engine;
	Speech()->init();
	ASSERT_TRUE(Speech()->speak(U"yes", 0));
	const size_t plain = PlayOut();
	ASSERT_TRUE(Speech()->speak(U"<speak><emphasis>yes</emphasis></speak>", 0));
	const size_t marked = PlayOut();
	// The markup reaches the voice unchanged, character for character.
	ASSERT_EQ(queued.back().text, "<speak><emphasis>yes</emphasis></speak>");
	EXPECT_GT(marked, 2 * plain); // the tags are spoken too
}

TEST_F(SpeechTest, WithoutEspeakTheComponentOnlyKeepsItsSettings)
{
	// The speech library is reported missing, so init logs the warning once and the component runs
	// without a voice.
	platform::SetSharedLibraryAbsent(platform::SpeechLibrary, true);
	test::LoggedEngine engine;
	Speech()->init();
	EXPECT_EQ(engine.count("⚠️ TextToSpeech unavailable"), 1);
	EXPECT_FALSE(engine.logged("ℹ️ TextToSpeech available"));
	EXPECT_TRUE(engine.logged("ℹ️ CTextToSpeech initialized"));
	EXPECT_FALSE(Speech()->hasLanguage(0));
	EXPECT_FALSE(Speech()->hasLanguage(0x409));
	EXPECT_FALSE(Speech()->speak(U"Hello.", 0));
	EXPECT_FALSE(Speech()->isSpeaking());
	Speech()->pause();
	Speech()->resume();
	Speech()->setVolume(0.3);
	Speech()->setSpeed(5.0);
	Speech()->setDefaultLanguage(0x411);
	EXPECT_EQ(Speech()->getVolume(), 0.3);
	// Settings still clamp without a voice: 5.0 is stored as 2.0.
	EXPECT_EQ(Speech()->getSpeed(), 2.0);
	EXPECT_EQ(Speech()->getDefaultLanguage(), 0x411);
	EXPECT_TRUE(queued.empty());
}

TEST_F(SpeechTest, WithoutAnAudioDeviceTheVoiceExistsButDoesNotSpeak)
{
	// With no audio device, the voice still loads and knows its languages, but speak fails and
	// nothing plays.
	platform::SetAudioDeviceAbsent(true);
	test::LoggedEngine engine;
	Speech()->init();
	EXPECT_TRUE(engine.logged("ℹ️ TextToSpeech available"));
	EXPECT_TRUE(Speech()->hasLanguage(0));
	EXPECT_TRUE(Speech()->hasLanguage(0x409));
	EXPECT_FALSE(Speech()->speak(U"Hello.", 0));
	EXPECT_FALSE(Speech()->isSpeaking());
}
