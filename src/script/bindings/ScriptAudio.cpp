// Sample buffers, playable sounds and the names of piano keys and General MIDI programs for scripts.
#include <angelscript.h>
#include <new>
#include <string>
#include "ScriptHandle.hpp"
#include "ScriptMediaBindings.hpp"
#include "script/ScriptBinding.hpp"
#include "script/ScriptNumeric.hpp"
#include "audio/Audio.hpp"
#include "audio/Wave.hpp"
#include "foundation/Format.hpp"
#include "runtime/Logger.hpp"

using namespace AngelScript;

namespace orb::script
{
	namespace
	{
		// The General MIDI programs in program order; the value of each is its index.
		constexpr const char* GMInstruments[128] = {
		    "Piano1", "Piano2", "Piano3", "Piano4", "ElectricPiano1", "ElectricPiano2", "Harpsichord", "Clavinet",
		    "Celesta", "Glockenspiel", "MusicBox", "Vibraphone", "Marimba", "Xylophone", "TubularBells", "Dulcimer",
		    "DrawbarOrgan", "PercussiveOrgan", "RockOrgan", "ChurchOrgan", "ReedOrgan", "Accordion", "Harmonica",
		    "TangoAccordion", "NylonGuitar", "SteelGuitar", "JazzGuitar", "CleanGuitar", "PianMutedGuitaro1",
		    "OverdrivenGuitar", "DistortionGuitar", "GuitarHarmonics", "AcousticBass", "FingeredBass", "PickedBass",
		    "FretlessBass", "SlapBass1", "SlapBass2", "SynthBass1", "SynthBass2", "Violin", "Viola", "Cello",
		    "Contrabass", "TremoloStrings", "PizzicatoStrings", "OrchestralHarp", "Timpani", "StringEnsemble1",
		    "StringEnsemble2", "SynthStrings1", "SynthStrings2", "ChoirAahs", "VoiceOohs", "SynthChoir", "OrchestraHit",
		    "Trumpet", "Trombone", "Tuba", "MutedTrumpet", "FrenchHorn", "BrassSection", "SynthBrass1", "SynthBrass2",
		    "SopranoSax", "AltoSax", "TenorSax", "BaritoneSax", "Oboe", "EnglishHorn", "Bassoon", "Clarinet", "Piccolo",
		    "Flute", "Recorder", "PanFlute", "Blownbottle", "Shakuhachi", "Whistle", "PiaOcarinano1", "SquareWave",
		    "SawWave", "SynCalliope", "ChifferLead", "Charang", "SoloVox", "FifthSawWave", "BassAndLead", "Fantasia",
		    "WarmPad", "Polysynth", "SpaceVoice", "BowedGlass", "MetalPad", "HaloPad", "SweepPad", "IceRain",
		    "Soundtrack", "Crystal", "Atmosphere", "Brightness", "Goblin", "EchoDrops", "StarTheme", "Sitar", "Banjo",
		    "Shamisen", "Koto", "Kalimba", "Bagpipe", "Fiddle", "Shanai", "TinkleBell", "Agogo", "SteelDrums",
		    "Woodblock", "TaikoDrum", "MelodicTom", "SynthDrum", "ReverseCymbal", "GuitarFretNoise", "BreathNoise",
		    "Seashore", "BirdTweet", "TelephoneRing", "Helicopter", "Applause", "Gunshot",
		};

		// The names of one octave in order: a letter, then S (sharp, +1) or F (flat, -1). FF is E and ES is F;
		// there is no B sharp and no C flat.
		struct NoteName
		{
			// The name without its octave; the octave suffix is added at registration.
			const char* name;
			// Offset from C within the octave, from 0 to 11.
			int semitone;
		};
		// Enharmonic spellings share a semitone, so their enum values repeat: CS and DF are both 1
		// within the octave.
		constexpr NoteName OctaveNames[] = {
		    {"C", 0},  {"CS", 1}, {"DF", 1},  {"D", 2},  {"DS", 3},  {"EF", 3},  {"E", 4},
		    {"FF", 4}, {"F", 5},  {"ES", 5},  {"FS", 6}, {"GF", 6},  {"G", 7},   {"GS", 8},
		    {"AF", 8}, {"A", 9},  {"AS", 10}, {"BF", 10}, {"B", 11},
		};
		// Keys above this are not registered, which cuts octave 9 short after G.
		constexpr int HighestMidiKey = 127;

		// The destructor runs on engine-owned memory and does not free it.
		void DestructWave(Wave* self) { self->~Wave(); }
		// The wave's sample count is narrowed to uint32 for scripts.
		uint32 WaveSamples(const Wave* self) { return static_cast<uint32>(self->samples()); }
		// A non-empty wave converts to true, so a script can test a wave directly as a condition.
		bool WaveNotEmpty(const Wave* self) { return !self->isEmpty(); }

		// Audio is constructed in place in engine memory, from a Wave or from a file path.
		void AudioFromWave(const Wave& wave, Audio* self) { new (self) Audio(wave); }
		void AudioFromFile(const String& path, Audio* self) { new (self) Audio(path); }
		uint32 AudioSamples(const Audio* self) { return static_cast<uint32>(self->samples()); }

		// Trailing samples of a rendered note below this are cut.
		constexpr float NoteSilenceThreshold = 0.01f;

		// 2 GiB of samples, the most one voice buffer plays. A script asking for more (a count or a rate near 2^32)
		// gets the empty wave at its rate and one Fail line, before anything is allocated.
		constexpr uint64 MaxScriptWaveSamples = uint64{1} << 28;

		// Only the count is checked. At exactly MaxScriptWaveSamples it passes; one more sample
		// logs a Fail line and returns true.
		bool TooManySamples(const uint64 count)
		{
			if (count <= MaxScriptWaveSamples)
			{
				return false;
			}
			LOG_FAIL(Fmt(U"Wave: {} samples are more than a script wave holds ({})", count, MaxScriptWaveSamples));
			return true;
		}

		// On failure the rate is kept, so the empty wave still reports the sampling rate that was
		// asked for.
		Wave Silent(const uint64 count, const uint32 rate) { return TooManySamples(count) ? Wave{0, rate} : Wave{count, rate}; }

		Wave Repeated(const uint64 count, const WaveSample& sample, const uint32 rate)
		{
			return TooManySamples(count) ? Wave{0, rate} : Wave{count, sample, rate};
		}

		// The note is rendered into a buffer one second longer than the duration.
		Wave Note(const int32 instrument, const int32 key, const Duration& d, const double velocity, const uint32 rate)
		{
			// The count checked is for d plus one second at rate, the size of the buffer the note
			// renders into. For a d of 1.5 s, the check uses the count for 2.5 s.
			if (TooManySamples(orb::detail::SampleCount(d + Duration{1.0}, rate)))
			{
				return Wave{0, rate};
			}
			// instrument and key are narrowed to uint8, as Wave takes them; the threshold cuts the
			// quiet tail.
			return Wave{static_cast<uint8>(instrument), static_cast<uint8>(key), d, velocity, rate, NoteSilenceThreshold};
		}
	} // namespace

	void RegisterPianoKeyAndGMInstrument(asIScriptEngine* engine)
	{
		// Octaves -1 to 9 span keys 0 to 127.
		for (int octave = -1; octave <= 9; ++octave)
		{
			// Octave -1 is spelt _1 because a minus sign cannot appear in an enum name, so C_1 is
			// key 0.
			const std::string suffix = (octave < 0) ? "_1" : std::to_string(octave);
			for (const NoteName& note : OctaveNames)
			{
				// Keys count from octave -1: A in octave 4 is 12 * 5 + 9 = 69, named A4.
				const int key = 12 * (octave + 1) + note.semitone;
				// In octave 9, G9 is 12 * 10 + 7 = 127. GS9, AF9 and every name above them would
				// pass 127 and are skipped.
				if (key <= HighestMidiKey)
				{
					engine->RegisterEnumValue("PianoKey", (note.name + suffix).c_str(), key);
				}
			}
		}
		// Each program's value is its index in GMInstruments, from 0 to 127.
		for (int program = 0; program < 128; ++program)
		{
			engine->RegisterEnumValue("GMInstrument", GMInstruments[program], program);
		}
	}

	void RegisterWave(asIScriptEngine* engine)
	{
		// The rate constants live in the Wave namespace, for example Wave::DefaultSamplingRate.
		engine->SetDefaultNamespace("Wave");
		// The engine takes a non-const pointer, but the declaration is const, so scripts can only
		// read the value.
		engine->RegisterGlobalProperty("const uint32 MinSamplingRate", const_cast<uint32*>(&Wave::MinSamplingRate));
		engine->RegisterGlobalProperty("const uint32 DefaultSamplingRate", const_cast<uint32*>(&Wave::DefaultSamplingRate));
		engine->RegisterGlobalProperty("const uint32 MaxSamplingRate", const_cast<uint32*>(&Wave::MaxSamplingRate));
		// Reset so that the Wave type and everything registered after it land in the global
		// namespace.
		engine->SetDefaultNamespace("");

		// The sampling-rate argument is a struct passed by value: the generic convention carries it intact.
		using Rate = ScriptSamplingRate;
		// Each constructor wraps a lambda that returns the Wave, passed through GenericConstruct.
		const TypeRegistration wave{engine, "Wave"};
		wave.constructor("void f()", GenericConstruct<[] { return Wave{}; }>());
		wave.constructor("void f(const Wave& in)", GenericConstruct<[](const Wave& other) { return Wave{other}; }>());
		// The uint32 count is widened to uint64 for Silent, so any count above 2^28 gives the
		// empty wave.
		wave.constructor("void f(uint32, Arg::samplingRate_v = (Arg::samplingRate = 44100))",
		                 GenericConstruct<[](uint32 count, Rate rate) { return Silent(count, rate.hz); }>());
		// The duration is turned into a sample count at the chosen rate before the size check.
		wave.constructor("void f(const Duration& in, Arg::samplingRate_v = (Arg::samplingRate = 44100))",
		                 GenericConstruct<[](const Duration& d, Rate rate) {
			                 return Silent(orb::detail::SampleCount(d, rate.hz), rate.hz);
		                 }>());
		// Fills count samples with the same WaveSample; the size check is the same as for the
		// silent forms.
		wave.constructor("void f(uint32, const WaveSample& in, Arg::samplingRate_v = (Arg::samplingRate = 44100))",
		                 GenericConstruct<[](uint32 count, const WaveSample& s, Rate rate) {
			                 return Repeated(count, s, rate.hz);
		                 }>());
		wave.constructor("void f(const Duration& in, const WaveSample& in, Arg::samplingRate_v = (Arg::samplingRate = 44100))",
		                 GenericConstruct<[](const Duration& d, const WaveSample& s, Rate rate) {
			                 return Repeated(orb::detail::SampleCount(d, rate.hz), s, rate.hz);
		                 }>());
		// Loads from a file path; no sample-count check applies to this form.
		wave.constructor("void f(const String& in)", GenericConstruct<[](const String& path) { return Wave{path}; }>());
		// velocity defaults to 1.0, and the size check covers the duration plus one second.
		wave.constructor("void f(int32 instrumrnt, int32 key, const Duration& in, double velocity = 1.0, "
		                 "Arg::samplingRate_v = (Arg::samplingRate = 44100))",
		                 GenericConstruct<[](int32 instrument, int32 key, const Duration& d, double velocity, Rate rate) {
			                 return Note(instrument, key, d, velocity, rate.hz);
		                 }>());
		// The destructor is a plain function that takes the object last.
		engine->RegisterObjectBehaviour("Wave", asBEHAVE_DESTRUCT, "void f()", asFUNCTION(DestructWave), asCALL_CDECL_OBJLAST);

		// Wave members bound directly, with the object as this.
		const Binding members[] = {
		    {"Wave& opAssign(const Wave& in)", asMETHODPR(Wave, operator=, (const Wave&), Wave&)},
		    {"void assign(const Wave& in)", asMETHOD(Wave, assign)},
		    {"uint32 samplingRate() const", asMETHOD(Wave, samplingRate)},
		    {"void setSamplingRate(uint32)", asMETHOD(Wave, setSamplingRate)},
		    {"double lengthSec() const", asMETHOD(Wave, lengthSec)},
		};
		for (const Binding& row : members)
		{
			engine->RegisterObjectMethod("Wave", row.declaration, row.function, asCALL_THISCALL);
		}
		// Adapters that take the object last. samples and lengthSample both return the same
		// narrowed count.
		const Binding adapters[] = {
		    {"bool opImplConv() const", asFUNCTION(WaveNotEmpty)},
		    {"uint32 samples() const", asFUNCTION(WaveSamples)},
		    {"uint32 lengthSample() const", asFUNCTION(WaveSamples)},
		};
		for (const Binding& row : adapters)
		{
			engine->RegisterObjectMethod("Wave", row.declaration, row.function, asCALL_CDECL_OBJLAST);
		}
	}

	void RegisterAudio(asIScriptEngine* engine)
	{
		// The two constructors specific to Audio, from a Wave and from a file path, are registered
		// between the handle helpers' constructors and destructor.
		RegisterHandleConstructors<Audio>(engine, "Audio");
		engine->RegisterObjectBehaviour("Audio", asBEHAVE_CONSTRUCT, "void f(const Wave& in)", asFUNCTION(AudioFromWave),
		                                asCALL_CDECL_OBJLAST);
		engine->RegisterObjectBehaviour("Audio", asBEHAVE_CONSTRUCT, "void f(const String& in)", asFUNCTION(AudioFromFile),
		                                asCALL_CDECL_OBJLAST);
		RegisterHandleDestructor<Audio>(engine, "Audio");
		RegisterHandleAssign<Audio>(engine, "Audio");
		RegisterHandleQueries<Audio>(engine, "Audio");

		// samples is an adapter that narrows the count to uint32; every entry below binds an Audio
		// member directly.
		engine->RegisterObjectMethod("Audio", "uint32 samples() const", asFUNCTION(AudioSamples), asCALL_CDECL_OBJLAST);
		// Every entry is declared const for scripts, including playback and volume setters, so
		// each can be called on a const Audio.
		const Binding members[] = {
		    {"uint32 samplingRate() const", asMETHOD(Audio, samplingRate)},
		    {"double lengthSec() const", asMETHOD(Audio, lengthSec)},
		    {"const Wave& getWave() const", asMETHOD(Audio, getWave)},
		    {"void setLoop(bool) const", asMETHOD(Audio, setLoop)},
		    {"bool play(const Duration& in = Duration(0.0)) const", asMETHOD(Audio, play)},
		    {"void pause(const Duration& in = Duration(0.0)) const", asMETHOD(Audio, pause)},
		    {"void stop(const Duration& in = Duration(0.0)) const", asMETHOD(Audio, stop)},
		    {"void playOneShot(double volume = 1.0, double pitch = 1.0) const", asMETHOD(Audio, playOneShot)},
		    {"void stopAllShots() const", asMETHOD(Audio, stopAllShots)},
		    {"bool isPlaying() const", asMETHOD(Audio, isPlaying)},
		    {"bool isPaused() const", asMETHOD(Audio, isPaused)},
		    {"int64 posSample() const", asMETHOD(Audio, posSample)},
		    {"double posSec() const", asMETHOD(Audio, posSec)},
		    {"int64 streamPosSample() const", asMETHOD(Audio, streamPosSample)},
		    {"int64 samplesPlayed() const", asMETHOD(Audio, samplesPlayed)},
		    {"void setPosSec(double) const", asMETHOD(Audio, setPosSec)},
		    {"void setPosSample(int64) const", asMETHOD(Audio, setPosSample)},
		    {"void setVolume(double) const", asMETHOD(Audio, setVolume)},
		    {"void setVolumeLR(double, double) const", asMETHOD(Audio, setVolumeLR)},
		    {"void setVolume_dB(double) const", asMETHOD(Audio, setVolume_dB)},
		    {"void setVolumeLR_dB(double, double) const", asMETHOD(Audio, setVolumeLR_dB)},
		    {"void setSpeed(double) const", asMETHOD(Audio, setSpeed)},
		    {"void setSpeedBySemitone(int32) const", asMETHOD(Audio, setSpeedBySemitone)},
		    {"double getSpeed() const", asMETHOD(Audio, getSpeed)},
		    {"double getMinSpeed() const", asMETHOD(Audio, getMinSpeed)},
		    {"double getMaxSpeed() const", asMETHOD(Audio, getMaxSpeed)},
		};
		for (const Binding& row : members)
		{
			engine->RegisterObjectMethod("Audio", row.declaration, row.function, asCALL_THISCALL);
		}
	}
} // namespace orb::script
