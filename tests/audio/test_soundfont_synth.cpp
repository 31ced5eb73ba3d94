/*
 * Exercises the SoundFont synthesizer on small banks built in memory by Sf2Bank::Simple. Each case
 * loads a bank through Bank or test::LoadBank, starts and stops notes with noteOn and noteOff, and
 * then checks either the rendered stereo floats or the voices' envelope state directly. Render
 * mixes every voice whose playingPreset is not -1 into one zeroed buffer, so a test only hears
 * voices that are still sounding. Sounding counts those voices and Peak gives the loudest absolute
 * sample. Cases that change the rate call setOutput before noteOn, so the envelope counters read
 * afterwards are in samples of that rate.
 */
#include <gtest/gtest.h>
#include <cmath>
#include "SoundFontTestSupport.hpp"

using namespace orb;
using detail::SoundFontEnvelope;
using detail::SoundFontSynth;
using orb::test::Sf2Bank;

namespace
{
	// Filter off (a cutoff above 13500 cents) unless a case asks for it.
	constexpr std::pair<uint16, uint16> NoFilter{8, 14000};

	// Builds a bank whose sample pool holds poolSize frames of 16384, half the int16 range, with a
	// loop from loopStart to loopEnd. The filter-off pair goes in front of the given generators.
	// gens is taken by value, so the insert leaves the caller's list untouched.
	std::unique_ptr<SoundFontSynth> Bank(std::vector<std::pair<uint16, uint16>> gens, const size_t poolSize = 2000,
	                                     const uint32 loopStart = 100, const uint32 loopEnd = 1000)
	{
		// Put at the front so every bank built here starts with the filter off; the filter test
		// builds its banks directly so that its own cutoff is the only one.
		gens.insert(gens.begin(), NoFilter);
		auto bank = test::LoadBank(Sf2Bank::Simple(std::vector<int16>(poolSize, 16384), gens, loopStart, loopEnd).bytes());
		// EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
		// that return void.
		EXPECT_NE(bank, nullptr);
		return bank;
	}

	// Every sounding voice rendered into `frames` new stereo frames.
	std::vector<float> Render(SoundFontSynth& synth, const int32 frames)
	{
		// Two floats per frame, left then right; every sounding voice renders into this same
		// buffer.
		std::vector<float> out(2 * static_cast<size_t>(frames), 0.0f);
		for (auto& v : synth.voices)
		{
			// -1 marks a free voice; a voice that ends during a render is set back to -1, which is
			// what the silence checks through Sounding rely on.
			if (v.playingPreset != -1)
			{
				synth.render(v, out.data(), frames);
			}
		}
		return out;
	}

	size_t Sounding(const SoundFontSynth& synth)
	{
		size_t n = 0;
		for (const auto& v : synth.voices)
		{
			n += v.playingPreset != -1;
		}
		return n;
	}

	float Peak(const std::vector<float>& out)
	{
		float peak = 0;
		for (const float s : out)
		{
			// The absolute value, so negative samples count as loudly as positive ones.
			peak = std::max(peak, std::fabs(s));
		}
		return peak;
	}
} // namespace

TEST(SoundFontSynth, VelocityScalesTheNoteOrSilencesIt)
{
	// Generator 54 set to 1 here and in the later cases: the loop-mode test shows that mode 1
	// keeps looping through the release, so the note sounds for the whole render.
	const auto reference = Bank({{54, 1}});
	reference->noteOn(0, 60, 1.0f);
	const float full = Peak(Render(*reference, 512));
	// 0.5 at full level, a constant-power pan at the centre.
	ASSERT_NEAR(full, 0.5f * std::sqrt(0.5f), 1e-3f);
	// Expected levels are relative to full velocity: 20·log10(0.5) = -6.0206 dB and 0.25 gives
	// twice that, so the peak scales linearly with velocity. Zero, negative, above 1 (1.008) and
	// NaN velocities must leave no voice at all.
	const struct
	{
		float velocity;
		double decibels; // NaN: silent
	} cases[] = {{1.0f, 0.0}, {0.5f, -6.0206}, {0.25f, -12.0412}, {0.0f, NAN}, {-1.0f, NAN}, {1.008f, NAN}, {NAN, NAN}};
	for (const auto& c : cases)
	{
		// A fresh bank for each case, so no voice from an earlier case adds to the peak.
		const auto bank = Bank({{54, 1}});
		bank->noteOn(0, 60, c.velocity);
		const float peak = Peak(Render(*bank, 512));
		if (std::isnan(c.decibels))
		{
			EXPECT_EQ(peak, 0.0f) << c.velocity;
			EXPECT_EQ(Sounding(*bank), 0u) << c.velocity;
		}
		else
		{
			// Example: velocity 0.5 with full ≈ 0.3536 expects a peak near 0.1768.
			EXPECT_NEAR(20.0 * std::log10(peak / full), c.decibels, 0.01) << c.velocity;
		}
	}
}

TEST(SoundFontSynth, EnvelopeSegmentsOfNoLengthFallThrough)
{
	// Each case sets one envelope time to zero. noteOn must skip every segment of no length and
	// land in the first one that lasts, with level at that segment's starting value. With no
	// generators the envelope goes straight to Sustain at level 1. 0.5011872 is 10^(-6/20).
	const struct
	{
		std::vector<std::pair<uint16, uint16>> gens;
		int32 segment;
		float level;
	} cases[] = {
	    {{}, SoundFontEnvelope::Sustain, 1.0f},
	    {{{37, 60}}, SoundFontEnvelope::Sustain, 0.5011872f}, // 6 dB down
	    {{{33, 0}}, SoundFontEnvelope::Delay, 0.0f},           // one second
	    {{{34, 0}}, SoundFontEnvelope::Attack, 0.0f},
	    {{{35, 0}}, SoundFontEnvelope::Hold, 1.0f},
	    {{{36, 0}, {37, 100}}, SoundFontEnvelope::Decay, 1.0f},
	};
	for (const auto& c : cases)
	{
		const auto bank = Bank(c.gens);
		bank->noteOn(0, 60, 1.0f);
		// The pool has four voices, and the note is expected on the first one, voices[0].
		ASSERT_EQ(bank->voices.size(), 4u);
		EXPECT_EQ(bank->voices[0].ampEnv.segment, c.segment) << c.gens.size();
		EXPECT_FLOAT_EQ(bank->voices[0].ampEnv.level, c.level);
	}
}

TEST(SoundFontSynth, ReleaseOfNoTimeLastsTenMilliseconds)
{
	// A release time of zero is stretched to 10 ms, counted in samples of the current rate and
	// truncated.
	for (const float rate : {44100.0f, 22050.0f, 8000.0f})
	{
		const auto bank = Bank({{54, 1}});
		bank->setOutput(rate, 0);
		bank->noteOn(0, 60, 1.0f);
		// Renders once so the voice is in its held state before the note off.
		Render(*bank, 256);
		bank->noteOff(0, 60);
		const auto& voice = bank->voices[0];
		EXPECT_EQ(voice.ampEnv.segment, SoundFontEnvelope::Release);
		// 441 at 44100, 220 at 22050 (220.5 cut down), 80 at 8000.
		const auto length = static_cast<int32>(0.01f * rate);
		EXPECT_EQ(voice.ampEnv.samplesUntilNextSegment, length);
		// The voice ends with the first block past the release, not before.
		int32 rendered = 0;
		// Capped at ten release lengths, so a voice that never ends fails the test instead of
		// looping forever.
		while (Sounding(*bank) > 0 && rendered < 10 * length)
		{
			Render(*bank, 64);
			rendered += 64;
		}
		EXPECT_GE(rendered, length) << rate;
		// One 64-frame block of slack, since the voice can only finish at the end of the block
		// that crosses the release end.
		EXPECT_LE(rendered, length + 64) << rate;
	}
}

TEST(SoundFontSynth, NoteOffReleasesTheOlderOfTwoNotesOnOneKey)
{
	// The two notes on key 60 take voices 0 and 1 in that order, and key 61 takes voice 2. Each
	// noteOff releases only the oldest still-held voice of its key and never touches another key.
	const auto bank = Bank({{54, 1}});
	bank->noteOn(0, 60, 1.0f);
	bank->noteOn(0, 60, 0.5f);
	bank->noteOn(0, 61, 1.0f);
	bank->noteOff(0, 60);
	EXPECT_EQ(bank->voices[0].ampEnv.segment, SoundFontEnvelope::Release);
	EXPECT_EQ(bank->voices[1].ampEnv.segment, SoundFontEnvelope::Sustain);
	EXPECT_EQ(bank->voices[2].ampEnv.segment, SoundFontEnvelope::Sustain);
	bank->noteOff(0, 60);
	EXPECT_EQ(bank->voices[1].ampEnv.segment, SoundFontEnvelope::Release);
	EXPECT_EQ(bank->voices[2].ampEnv.segment, SoundFontEnvelope::Sustain);
}

TEST(SoundFontSynth, LoopModesDecideWhetherTheSamplePlaysOutAtRelease)
{
	// A sample of 2000 with a loop over [100, 1000] and a release of one second: held 3000 frames, then 2500 more.
	const struct
	{
		uint16 mode;
		bool soundingAfterRelease;
		bool soundingWhileHeld;
	} cases[] = {
	    {0, false, false}, // played out before the note off
	    {1, true, true},   // loops through the release
	    {3, false, true},  // loops until the release, then plays to the end of the sample
	};
	for (const auto& c : cases)
	{
		// The release of one second named above outlasts the 2500 frames for mode 1. Mode 0 ran
		// past the 2000-frame sample during the 3000 held frames. Mode 3 leaves the loop at note
		// off and reaches the sample end before the release render is done.
		const auto bank = Bank({{54, c.mode}, {38, 0}});
		bank->noteOn(0, 60, 1.0f);
		Render(*bank, 3000);
		EXPECT_EQ(Sounding(*bank) == 1, c.soundingWhileHeld) << c.mode;
		bank->noteOff(0, 60);
		Render(*bank, 2500);
		EXPECT_EQ(Sounding(*bank) == 1, c.soundingAfterRelease) << c.mode;
	}
}

TEST(SoundFontSynth, InterpolationTreatsTheSamplePastThePoolAsSilence)
{
	// Key 48 on a sample recorded at 60: half speed, so the last frame falls half way past the last sample.
	const auto bank = Bank({}, 10, 0, 0);
	// Ten samples and no loop (start and end both 0); key 48 is an octave below the root of 60, so
	// each frame advances half a sample.
	bank->noteOn(0, 48, 1.0f);
	const auto out = Render(*bank, 64);
	// The voice has ended within the 64 frames, because the sample runs out after about 20 of
	// them.
	EXPECT_EQ(Sounding(*bank), 0u);
	// Indices are doubled because out interleaves left and right. Frame 18 sits on sample 9, the
	// last one, at full 0.5·√0.5. Frame 19 sits at 9.5, halfway to the silence past the pool,
	// giving 0.25·√0.5. Frame 20 is at 10 and outputs nothing.
	const size_t last = 2 * 19;
	EXPECT_NEAR(out[last - 2], 0.5f * std::sqrt(0.5f), 1e-4f);
	EXPECT_NEAR(out[last], 0.25f * std::sqrt(0.5f), 1e-4f);
	EXPECT_EQ(out[last + 2], 0.0f);
}

TEST(SoundFontSynth, TheFilterStaysStableAtEveryRate)
{
	// The default cutoff (13500 cents, 19.9 kHz) lies above half of most of these rates; a swept cutoff too.
	for (const auto& gens : {std::vector<std::pair<uint16, uint16>>{{8, 13500}, {54, 1}},
	                         std::vector<std::pair<uint16, uint16>>{{8, 9000}, {11, 4500}, {26, 2400}, {54, 1}},
	                         std::vector<std::pair<uint16, uint16>>{{8, 12000}, {10, 2000}, {22, 0}, {54, 1}}})
	{
		// Rates run from 4 kHz to 192 kHz. Each case renders one second, and every sample must
		// stay finite and under 4 in magnitude. A peak above 0.1 shows the note was not silenced.
		for (const float rate : {4000.0f, 8000.0f, 11025.0f, 22050.0f, 32000.0f, 44100.0f, 96000.0f, 192000.0f})
		{
			// Built directly rather than through Bank, so the cutoff in gens is the only one the
			// bank has.
			auto bank = test::LoadBank(Sf2Bank::Simple(std::vector<int16>(2000, 16384), gens, 100, 1000).bytes());
			ASSERT_NE(bank, nullptr);
			bank->setOutput(rate, 0);
			bank->noteOn(0, 72, 1.0f);
			const auto out = Render(*bank, static_cast<int32>(rate));
			for (const float s : out)
			{
				ASSERT_TRUE(std::isfinite(s)) << rate;
				ASSERT_LT(std::fabs(s), 4.0f) << rate;
			}
			EXPECT_GT(Peak(out), 0.1f) << rate;
		}
	}
}

TEST(SoundFontSynth, EveryTenthProgramOfTheBuiltInBankStaysFinite)
{
	const auto bank = test::LoadBank(test::BuiltInBankBytes());
	ASSERT_NE(bank, nullptr);
	// One bank is reused across every rate and program, so each step must leave no voice behind.
	for (const float rate : {8000.0f, 11025.0f, 22050.0f, 32000.0f, 44100.0f, 48000.0f, 96000.0f})
	{
		bank->setOutput(rate, 0);
		for (int32 program = 0; program < 128; program += 10)
		{
			bank->noteOn(program, 60, 1.0f);
			// A fifth of a second held and a fifth released, joined so the finiteness and loudness
			// checks cover both parts.
			auto out = Render(*bank, static_cast<int32>(rate / 5));
			bank->noteOff(program, 60);
			const auto tail = Render(*bank, static_cast<int32>(rate / 5));
			out.insert(out.end(), tail.begin(), tail.end());
			for (auto& v : bank->voices)
			{
				// Frees every voice by hand; after noteOff the voices would otherwise still be
				// releasing into the next program's render.
				v.playingPreset = -1;
			}
			for (const float s : out)
			{
				ASSERT_TRUE(std::isfinite(s)) << "program " << program << " at " << rate;
			}
			// A peak above 0.001 shows that each tested program makes some sound at each rate.
			EXPECT_GT(Peak(out), 0.001f) << "program " << program << " at " << rate;
		}
	}
}

TEST(SoundFontSynth, EnvelopesOfTheLongestTimesFitTheirCountersAtAnyRate)
{
	// Every time of both envelopes at the most a damaged bank can store, with the key scaling that lengthens hold
	// and decay the most; rendered at the usual rate and at the highest a caller can ask for.
	constexpr auto Max = static_cast<uint16>(32767);
	std::vector<std::pair<uint16, uint16>> gens{{54, 1}, {37, 100}, {29, 100}};
	for (const uint16 g : {25, 26, 27, 28, 30, 33, 34, 35, 36, 38})
	{
		gens.emplace_back(g, Max);
	}
	// 2^(8000/1200) ≈ 101.6 seconds is the release length expected from the largest stored time;
	// at 44100 that is about 4.48 million samples.
	const double longest = std::exp2(8000.0 / 1200.0);
	for (const bool keyScaled : {false, true})
	{
		for (const float rate : {44100.0f, 4294967295.0f})
		{
			SCOPED_TRACE(std::to_string(rate) + (keyScaled ? " key scaled" : ""));
			auto withKeys = gens;
			if (keyScaled)
			{
				withKeys.insert(withKeys.end(), {{31, Max}, {32, Max}, {39, Max}, {40, Max}});
			}
			const auto bank = Bank(withKeys);
			bank->setOutput(rate, 0);
			bank->noteOn(0, 0, 1.0f);
			const auto& voice = bank->voices[0];
			for (const SoundFontEnvelope* e : {&voice.ampEnv, &voice.modEnv})
			{
				EXPECT_EQ(e->segment, SoundFontEnvelope::Delay);
				// A positive count shows the delay length, though huge, still fits the counter.
				EXPECT_GT(e->samplesUntilNextSegment, 0);
			}
			Render(*bank, 256);
			bank->noteOff(0, 0);
			// At 4294967295 Hz the length would pass the int32 range, so the expected counter is
			// capped at 2147483647.
			const double release = std::min(longest * rate, 2147483647.0);
			for (const SoundFontEnvelope* e : {&voice.ampEnv, &voice.modEnv})
			{
				EXPECT_EQ(e->segment, SoundFontEnvelope::Release);
				EXPECT_NEAR(e->samplesUntilNextSegment, release, release * 1e-6);
			}
			for (const float s : Render(*bank, 4096))
			{
				ASSERT_TRUE(std::isfinite(s));
			}
			// Still sounding after 4096 frames, because the release runs far longer than that.
			EXPECT_EQ(Sounding(*bank), 1u);
		}
	}
}
