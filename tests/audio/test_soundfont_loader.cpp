/*
 * Tests the SoundFont 2 loader by building banks byte by byte with Sf2Bank and loading them
 * through test::LoadBank, which gives a synth or null. Malformed, truncated and oversized inputs
 * must give null without large allocations. Well-formed banks must sort presets by bank and number
 * and merge global, instrument and preset generator values into one region. They must also hold
 * each value and each sum to the format's ranges and clip sample and loop positions to the pool.
 * Damaged indices drop regions instead of failing the load, and notes rendered from what remains
 * must stay inside the pool.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include "AllocationMeter.hpp"
#include "SoundFontTestSupport.hpp"

using namespace orb;
using orb::test::Sf2Bank;
using orb::test::Sf2Zone;

namespace
{
	// A sample pool of n copies of one value.
	std::vector<int16> Pool(const size_t n, const int16 value = 1000) { return std::vector<int16>(n, value); }

	// Checks that the preset has exactly one region and returns it; with none, at() throws, so the
	// test fails instead of reading past the list.
	const detail::SoundFontRegion& OnlyRegion(const detail::SoundFontSynth& synth, const size_t preset = 0)
	{
		EXPECT_EQ(synth.presets.at(preset).regions.size(), 1u);
		return synth.presets.at(preset).regions.at(0);
	}

	// Packs a key range into one generator amount, low key in the low byte and high key in the
	// high byte: Range(40, 80) is 40 | 80 << 8 = 20520.
	uint16 Range(const uint8 low, const uint8 high) { return static_cast<uint16>(low | (high << 8)); }
} // namespace

TEST(SoundFontLoader, IncompleteOrForeignFilesGiveNoBank)
{
	// The intact bank must load, so each failure below comes from the one change its case makes.
	const std::string good = Sf2Bank::Simple(Pool(100)).bytes();
	ASSERT_NE(test::LoadBank(good), nullptr);

	// Overwrites bytes in place without changing the length, so only the replaced id differs from
	// the intact bank.
	const auto replaced = [&](const size_t at, const std::string& with) {
		std::string b = good;
		b.replace(at, with.size(), with);
		return b;
	};
	const auto omitting = [](const char* chunk) {
		Sf2Bank b = Sf2Bank::Simple(Pool(100));
		b.omit.insert(chunk);
		return b.bytes();
	};
	const struct
	{
		const char* what;
		std::string bytes;
	} cases[] = {
	    {"empty", ""},
	    {"not RIFF", replaced(0, "RIFX")},
	    {"not sfbk", replaced(8, "WAVE")},
	    {"a bare sfbk chunk", "sfbk" + Sf2Bank::U32(4) + "sfbk"},
	    {"no pmod", omitting("pmod")},
	    {"no imod", omitting("imod")},
	    {"no phdr", omitting("phdr")},
	    {"no shdr", omitting("shdr")},
	    {"no samples", omitting("smpl")},
	    {"a first chunk id below '!'", replaced(0, " IFF")},
	};
	for (const auto& c : cases)
	{
		EXPECT_EQ(test::LoadBank(c.bytes), nullptr) << c.what;
	}
	// Cut anywhere: something the bank needs is missing or short.
	for (size_t length = 0; length < good.size(); ++length)
	{
		// Every strict prefix of the intact bank must fail, including cuts inside a chunk header
		// and inside sample data.
		ASSERT_EQ(test::LoadBank(good.substr(0, length)), nullptr) << "cut at " << length;
	}
}

TEST(SoundFontLoader, SizesClaimedBeyondTheFileAreNeverAllocated)
{
	// A form and a hydra chunk claiming almost 4 GB, followed by a few bytes only.
	const std::string phdr = "phdr" + Sf2Bank::U32(38u * 100'000'000u) + std::string(380, 'x');
	// The form claims 0xFFFFFFF0 bytes and the phdr chunk claims 38 × 100,000,000 = 3.8 billion
	// bytes of 38-byte preset records, yet only 380 bytes, ten records, follow.
	const std::string bytes = "RIFF" + Sf2Bank::U32(0xFFFFFFF0u) + "sfbk" + "LIST" + Sf2Bank::U32(0xFFFFFF00u) +
	                          "pdta" + phdr;
	// The largest single allocation while the bank loads: a size claimed by a damaged file is never allocated.
	std::unique_ptr<detail::SoundFontSynth> bank;
	size_t largest = 0;
	{
		// The meter is scoped to the load alone; the bank is kept outside, so its destruction is
		// not measured.
		const test::AllocationMeter meter;
		bank = test::LoadBank(bytes);
		largest = meter.largest();
	}
	EXPECT_EQ(bank, nullptr);
	// No single allocation may pass 1 MiB, so claimed sizes must be checked against the bytes
	// actually present before any buffer is made.
	EXPECT_LE(largest, size_t{1} << 20);
}

TEST(SoundFontLoader, PresetsAreSortedByBankAndNumberInFileOrder)
{
	Sf2Bank b = Sf2Bank::Simple(Pool(10));
	const Sf2Zone zone{{{41, 0}}};
	b.presets = {{"B", 5, 0, {zone}}, {"D", 0, 1, {zone}}, {"A", 1, 0, {zone}}, {"C", 5, 0, {zone}},
	             {"a name longer than nineteen", 0, 128, {zone}}};
	const auto bank = test::LoadBank(b.bytes());
	ASSERT_NE(bank, nullptr);
	std::vector<std::string> names;
	for (const auto& p : bank->presets)
	{
		names.push_back(p.name);
		EXPECT_EQ(p.regions.size(), 1u) << p.name;
	}
	// B and C share bank 0 and number 5 and keep their file order, so the sort is stable; bank 128
	// sorts last, and its 27-character name is cut to 19 characters, leaving the 20-byte name
	// field room for a terminator.
	EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "C", "D", "a name longer than "}));
	// D lands at index 3 with bank 1 and B at index 1 with number 5, so each record's second
	// number is the preset and its third is the bank.
	EXPECT_EQ(bank->presets[3].bank, 1u);
	EXPECT_EQ(bank->presets[1].preset, 5u);
}

TEST(SoundFontLoader, ZonesCombineGlobalInstrumentAndPresetValues)
{
	using Gens = std::vector<std::pair<uint16, uint16>>;
	const struct
	{
		const char* what;
		Gens presetGlobal, preset, instrumentGlobal, instrument;
		std::function<void(const detail::SoundFontRegion&)> check;
	} cases[] = {
	    {"attenuation", {}, {}, {}, {{48, 60}}, [](const auto& r) { EXPECT_FLOAT_EQ(r.attenuation, 6.0f); }},
	    {"instrument global and local attenuation add", {}, {}, {{48, 50}}, {{48, 60}},
	     [](const auto& r) { EXPECT_FLOAT_EQ(r.attenuation, 11.0f); }},
	    {"preset global and local attenuation add", {{48, 50}}, {{48, 60}}, {}, {},
	     [](const auto& r) { EXPECT_FLOAT_EQ(r.attenuation, 11.0f); }},
	    {"preset adds to instrument", {}, {{48, 50}, {51, 2}}, {}, {{48, 60}, {51, 3}},
	     [](const auto& r) {
		     // Preset values add to the instrument's: attenuation amounts 50 and 60 load as 5 + 6
		     // = 11 dB, and transposes 2 + 3 give 5 semitones.
		     EXPECT_FLOAT_EQ(r.attenuation, 11.0f);
		     EXPECT_EQ(r.transpose, 5);
	     }},
	    {"a set generator replaces the global value", {}, {}, {{17, 100}, {58, 50}}, {{17, 200}, {58, 70}},
	     [](const auto& r) {
		     // A local value replaces the global one: pan 200 loads as 0.2 rather than 0.1, and
		     // the key center as 70 rather than 50.
		     EXPECT_FLOAT_EQ(r.pan, 0.2f);
		     EXPECT_EQ(r.pitchKeyCenter, 70);
	     }},
	    {"additive offsets", {}, {{0, 3}}, {{0, 2}}, {{0, 1}}, [](const auto& r) { EXPECT_EQ(r.offset, 6); }},
	    {"pan is clamped", {}, {{17, 400}}, {}, {{17, 300}}, [](const auto& r) { EXPECT_FLOAT_EQ(r.pan, 0.5f); }},
	    {"key ranges intersect", {}, {{43, Range(40, 80)}}, {}, {{43, Range(60, 100)}},
	     [](const auto& r) {
		     // The preset's keys 40 to 80 and the instrument's 60 to 100 leave only keys 60 to 80.
		     EXPECT_EQ(r.lokey, 60);
		     EXPECT_EQ(r.hikey, 80);
	     }},
	    {"defaults", {}, {}, {}, {},
	     [](const auto& r) {
		     EXPECT_EQ(r.pitchKeyCenter, 60); // from the sample header
		     EXPECT_EQ(r.pitchKeyTrack, 100);
		     EXPECT_EQ(r.initialFilterFc, 13500);
		     EXPECT_EQ(r.ampEnv.attack, 0.0f); // -12000 timecents
		     EXPECT_EQ(r.ampEnv.sustain, 1.0f);
		     EXPECT_EQ(r.modEnv.sustain, 1.0f);
		     EXPECT_EQ(r.loopMode, detail::SoundFontRegion::NoLoop);
	     }},
	    {"envelope units", {}, {}, {}, {{34, 1200}, {37, 200}, {29, 250}, {36, 0}, {40, 100}},
	     [](const auto& r) {
		     // An attack of 1200 timecents is 2^(1200/1200) = 2 seconds; a sustain of 200
		     // centibels is 10^(-200/200) = 0.1; a modulation sustain of 250 tenths of a percent
		     // leaves 1 - 0.25 = 0.75.
		     EXPECT_FLOAT_EQ(r.ampEnv.attack, 2.0f);
		     EXPECT_NEAR(r.ampEnv.sustain, 0.1f, 1e-6f); // 20 dB below full
		     EXPECT_FLOAT_EQ(r.modEnv.sustain, 0.75f);
		     EXPECT_FLOAT_EQ(r.ampEnv.decay, 0.0f); // kept in timecents for the key to scale
	     }},
	    {"negative sustain", {}, {}, {}, {{37, static_cast<uint16>(-100)}, {29, static_cast<uint16>(-100)}},
	     [](const auto& r) {
		     EXPECT_EQ(r.ampEnv.sustain, 0.0f);
		     EXPECT_EQ(r.modEnv.sustain, 0.0f);
	     }},
	    {"filter Q outside 1500 to 13500", {}, {}, {}, {{9, 960}},
	     [](const auto& r) { EXPECT_EQ(r.initialFilterQ, 0); }},
	    {"filter Q inside", {}, {}, {}, {{9, 2000}}, [](const auto& r) { EXPECT_EQ(r.initialFilterQ, 2000); }},
	    {"sample modes", {}, {}, {}, {{54, 3}},
	     [](const auto& r) { EXPECT_EQ(r.loopMode, detail::SoundFontRegion::UntilRelease); }},
	};
	for (const auto& c : cases)
	{
		Sf2Bank b = Sf2Bank::Simple(Pool(100));
		// The first zone holds the global values and the second the local ones; appending the
		// sample reference only to the second zone leaves the first as the global zone.
		b.instruments[0].zones = {Sf2Zone{c.instrumentGlobal}, Sf2Zone{c.instrument}};
		b.instruments[0].zones[1].gens.emplace_back(53, 0);
		b.presets[0].zones = {Sf2Zone{c.presetGlobal}, Sf2Zone{c.preset}};
		// The instrument reference likewise makes the preset's second zone the local one.
		b.presets[0].zones[1].gens.emplace_back(41, 0);
		const auto bank = test::LoadBank(b.bytes());
		ASSERT_NE(bank, nullptr) << c.what;
		SCOPED_TRACE(c.what);
		c.check(OnlyRegion(*bank));
	}
}

TEST(SoundFontLoader, GeneratorsAndTheirSumsAreHeldToTheFormatsRanges)
{
	using Gens = std::vector<std::pair<uint16, uint16>>;
	constexpr auto Max = static_cast<uint16>(32767), Min = static_cast<uint16>(-32768);
	// Envelope times stop at 8000 timecents, 2^(8000/1200) ≈ 101.6 s, while delays and holds stop
	// at 5000, 2^(5000/1200) ≈ 17.96 s.
	const float longest = std::exp2(8000.0f / 1200.0f), longestDelay = std::exp2(5000.0f / 1200.0f);
	const struct
	{
		const char* what;
		Gens preset, instrument;
		std::function<void(const detail::SoundFontRegion&)> check;
	} cases[] = {
	    {"amplitude decay at its largest (a damaged bank)", {}, {{36, Max}},
	     [&](const auto& r) { EXPECT_FLOAT_EQ(r.ampEnv.decay, longest); }},
	    {"amplitude release at its largest (a damaged bank)", {}, {{38, Max}},
	     [&](const auto& r) { EXPECT_FLOAT_EQ(r.ampEnv.release, longest); }},
	    {"every time of both envelopes at its largest", {},
	     {{25, Max}, {26, Max}, {27, Max}, {28, Max}, {30, Max}, {33, Max}, {34, Max}, {35, Max}, {36, Max}, {38, Max}},
	     [&](const auto& r) {
		     for (const auto* e : {&r.modEnv, &r.ampEnv})
		     {
			     EXPECT_FLOAT_EQ(e->delay, longestDelay);
			     EXPECT_FLOAT_EQ(e->attack, longest);
			     EXPECT_FLOAT_EQ(e->hold, longestDelay);
			     EXPECT_FLOAT_EQ(e->decay, longest);
			     EXPECT_FLOAT_EQ(e->release, longest);
		     }
	     }},
	    {"times at their smallest are none", {}, {{33, Min}, {34, Min}, {38, Min}},
	     [](const auto& r) {
		     EXPECT_EQ(r.ampEnv.delay, 0.0f);
		     EXPECT_EQ(r.ampEnv.attack, 0.0f);
		     EXPECT_EQ(r.ampEnv.release, 0.0f);
	     }},
	    {"a preset time added to an instrument time", {{36, 8000}}, {{36, 8000}},
	     [&](const auto& r) { EXPECT_FLOAT_EQ(r.ampEnv.decay, longest); }},
	    {"key scaling kept in timecents", {}, {{35, Max}, {39, Max}, {28, Min}, {32, Min}},
	     [](const auto& r) {
		     // Key-scaled hold and decay stay in timecents for the note to scale: 32767 clamps to
		     // 5000 and 1200, and -32768 clamps to -12000 and -1200.
		     EXPECT_EQ(r.ampEnv.hold, 5000.0f);
		     EXPECT_EQ(r.ampEnv.keyToHold, 1200.0f);
		     EXPECT_EQ(r.modEnv.decay, -12000.0f);
		     EXPECT_EQ(r.modEnv.keyToDecay, -1200.0f);
	     }},
	    {"sustains", {}, {{29, Max}, {37, Max}},
	     [](const auto& r) {
		     EXPECT_EQ(r.modEnv.sustain, 0.0f);
		     EXPECT_EQ(r.ampEnv.sustain, 0.0f);
	     }},
	    {"LFOs", {}, {{21, Max}, {22, Max}, {23, Min}, {24, Min}, {5, Max}, {6, Min}, {13, Max}},
	     [&](const auto& r) {
		     // Each LFO value stops at its range end: frequencies at 4500 or -16000 cents, pitch
		     // depth at ±12000 cents, volume depth at 960 centibels.
		     EXPECT_FLOAT_EQ(r.delayModLFO, longestDelay);
		     EXPECT_EQ(r.freqModLFO, 4500);
		     EXPECT_EQ(r.delayVibLFO, 0.0f);
		     EXPECT_EQ(r.freqVibLFO, -16000);
		     EXPECT_EQ(r.modLfoToPitch, 12000);
		     EXPECT_EQ(r.vibLfoToPitch, -12000);
		     EXPECT_EQ(r.modLfoToVolume, 960);
	     }},
	    {"pitch and gain", {{51, 100}, {52, 90}, {48, 1000}}, {{51, Max}, {52, Min}, {56, Max}, {58, Max}, {48, Max}},
	     [](const auto& r) {
		     // 32767 semitones clamp to 120, and adding the preset's 100 keeps 120; the key center
		     // stops at 127; attenuation stops at 1440 centibels, read as 144 dB.
		     EXPECT_EQ(r.transpose, 120);
		     EXPECT_EQ(r.tune, -9); // -99 and 90
		     EXPECT_EQ(r.pitchKeyTrack, 1200);
		     EXPECT_EQ(r.pitchKeyCenter, 127);
		     EXPECT_FLOAT_EQ(r.attenuation, 144.0f);
	     }},
	    {"one generator many times in a zone", {}, Gens(20000, {51, Max}),
	     [](const auto& r) { EXPECT_EQ(r.transpose, 120); }},
	};
	// The case with 20000 copies of one generator still transposes by only 120, so repeats within
	// a zone do not pile up past the range.
	for (const auto& c : cases)
	{
		Sf2Bank b = Sf2Bank::Simple(Pool(100), c.instrument);
		// Preset values go in ahead of the preset zone's existing generators, so the generators
		// Simple placed keep their order at the end.
		b.presets[0].zones[0].gens.insert(b.presets[0].zones[0].gens.begin(), c.preset.begin(), c.preset.end());
		const auto bank = test::LoadBank(b.bytes());
		ASSERT_NE(bank, nullptr) << c.what;
		SCOPED_TRACE(c.what);
		c.check(OnlyRegion(*bank));
	}
}

TEST(SoundFontLoader, SampleHeadersPlaceTheRegionInThePool)
{
	const struct
	{
		test::Sf2Sample sample;
		std::vector<std::pair<uint16, uint16>> gens;
		int64 offset, end, loopStart, loopEnd;
	} cases[] = {
	    {{10, 50, 20, 30}, {}, 10, 51, 20, 29},
	    {{0, 99, 0, 0}, {}, 0, 100, 0, 0},     // ends at the last pool sample; loop end 0 taken as is
	    {{0, 200, 0, 0}, {}, 0, 100, 0, 0},    // past the pool
	    {{0, 50, 10, 20}, {{1, 100}}, 0, 100, 10, 19}, // an end offset past the pool
	    {{0, 50, 10, 20}, {{2, 5}, {3, 5}}, 0, 51, 15, 24},
	    {{0, 50, 10, 60}, {}, 0, 51, 0, 0},    // a loop past the end does not loop
	    {{30, 50, 10, 20}, {}, 30, 51, 0, 0},  // nor one before the start
	    {{60, 50, 0, 0}, {}, 60, 51, 0, 0},    // a start past the end: plays nothing
	    {{0, 50, 0, 0}, {{4, 1}}, 100, 51, 0, 0}, // a coarse offset far past the pool is kept at its end
	    {{0, 50, 0, 0}, {{4, static_cast<uint16>(-1)}}, 0, 51, 0, 0}, // and before its start at 0
	};
	for (const auto& c : cases)
	{
		Sf2Bank b = Sf2Bank::Simple(Pool(100), c.gens);
		b.samples[0] = c.sample;
		const auto bank = test::LoadBank(b.bytes());
		ASSERT_NE(bank, nullptr);
		const auto& r = OnlyRegion(*bank);
		SCOPED_TRACE(std::to_string(c.sample.start) + ".." + std::to_string(c.sample.end));
		// For {10, 50, 20, 30} the region plays from 10 up to 51, one past the header's end, and
		// loops 20 to 29; fine loop offsets of 5 shift this to 15 and 24; a coarse start offset of
		// 1 adds 32768 and is held at the pool's end, 100.
		EXPECT_EQ(r.offset, c.offset);
		EXPECT_EQ(r.end, c.end);
		EXPECT_EQ(r.loopStart, c.loopStart);
		EXPECT_EQ(r.loopEnd, c.loopEnd);
	}
}

TEST(SoundFontLoader, DamagedIndicesAreSkippedAndNotesStayInThePool)
{
	Sf2Bank base = Sf2Bank::Simple(Pool(64, 20000), {}, 8, 40);
	// A second sample header at 70 to 99 lies past the first 64 values, in pool space that the
	// next line fills with -32768.
	base.samples.push_back({70, 99, 0, 0});
	base.pool.resize(100, -32768);
	const struct
	{
		const char* what;
		std::function<void(Sf2Bank&)> damage;
		size_t regions;
	} cases[] = {
	    {"intact", [](Sf2Bank&) {}, 1},
	    {"instrument past the records", [](Sf2Bank& b) { b.presets[0].zones[0].gens = {{41, 1}}; }, 0},
	    {"instrument far past the records", [](Sf2Bank& b) { b.presets[0].zones[0].gens = {{41, 0xFFFF}}; }, 0},
	    {"sample past the headers", [](Sf2Bank& b) { b.instruments[0].zones[0].gens = {{53, 7}}; }, 0},
	    {"second sample", [](Sf2Bank& b) { b.instruments[0].zones[0].gens = {{53, 1}}; }, 1},
	    {"the terminal sample header", [](Sf2Bank& b) { b.instruments[0].zones[0].gens = {{53, 2}}; }, 1},
	    {"offset far past the pool", [](Sf2Bank& b) { b.instruments[0].zones[0].gens.insert(b.instruments[0].zones[0].gens.begin(), {12, 0x7FFF}); }, 1},
	    {"loop points far outside", [](Sf2Bank& b) {
		     auto& g = b.instruments[0].zones[0].gens;
		     // Coarse loop offsets of 32767 put the loop far past the pool, and sample mode 1
		     // turns looping on, so those points are actually used.
		     g.insert(g.begin(), {{45, 0x7FFF}, {50, 0x7FFF}, {54, 1}});
	     }, 1},
	    {"negative loop points", [](Sf2Bank& b) {
		     auto& g = b.instruments[0].zones[0].gens;
		     // Fine loop offsets of -100 put the loop before the sample start, again with looping
		     // turned on.
		     g.insert(g.begin(), {{2, static_cast<uint16>(-100)}, {3, static_cast<uint16>(-100)}, {54, 1}});
	     }, 1},
	};
	for (const auto& c : cases)
	{
		Sf2Bank b = base;
		c.damage(b);
		const auto bank = test::LoadBank(b.bytes());
		ASSERT_NE(bank, nullptr) << c.what;
		// Damage to an instrument or sample index drops the region, but the bank still loads.
		ASSERT_EQ(bank->presets[0].regions.size(), c.regions) << c.what;
		// Every region that exists plays within the pool: ASan checks the reads, the output stays finite.
		bank->setOutput(22050, 0);
		bank->noteOn(0, 60, 1.0f);
		std::vector<float> out(2 * 4000, 0.0f);
		for (auto& v : bank->voices)
		{
			if (v.playingPreset != -1)
			{
				bank->render(v, out.data(), 4000);
			}
		}
		for (const float s : out)
		{
			ASSERT_TRUE(std::isfinite(s)) << c.what;
		}
	}

	// Bag and generator indices that run past their lists, or backwards.
	std::string bytes = base.bytes();
	// Start of a chunk's data: the id's position plus 4 bytes of id and 4 of size.
	const auto at = [&](const char* id) { return bytes.find(id) + 8; };
	// Each pair names a chunk and the byte offset of its first record's bag or generator index: 24
	// in a preset header after the 20-byte name and two 16-bit numbers, 20 in an instrument header
	// after its name, and 0 in a bag record.
	for (const auto& [chunk, field] : {std::pair{"phdr", 24}, {"pbag", 0}, {"inst", 20}, {"ibag", 0}})
	{
		for (const uint16 index : {uint16{5}, uint16{0xFFFF}})
		{
			std::string damaged = bytes;
			damaged.replace(at(chunk) + static_cast<size_t>(field), 2, Sf2Bank::U16(index));
			const auto bank = test::LoadBank(damaged);
			ASSERT_NE(bank, nullptr) << chunk;
			// Whether the index is 5 or 0xFFFF, the bank must still load, with the preset left
			// without regions.
			EXPECT_TRUE(bank->presets[0].regions.empty()) << chunk << " " << index;
		}
	}
}

TEST(SoundFontLoader, BuiltInBankStartsWithBankZeroProgramZero)
{
	const auto bank = test::LoadBank(test::BuiltInBankBytes());
	ASSERT_NE(bank, nullptr);
	ASSERT_GE(bank->presets.size(), 128u);
	// After sorting, the first 128 presets must be bank 0 programs 0 to 127 in order, each with at
	// least one region.
	for (uint16 program = 0; program < 128; ++program)
	{
		EXPECT_EQ(bank->presets[program].bank, 0u);
		EXPECT_EQ(bank->presets[program].preset, program);
		EXPECT_FALSE(bank->presets[program].regions.empty()) << program;
	}
	// Every region of every preset, not only the first 128, must lie inside the pool.
	for (const auto& preset : bank->presets)
	{
		for (const auto& r : preset.regions)
		{
			ASSERT_LE(r.offset, r.end);
			ASSERT_LE(r.end, static_cast<int64>(bank->pool.size()));
		}
	}
}
