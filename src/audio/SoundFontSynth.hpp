#pragma once
// A SoundFont 2 bank in memory (its presets, their playable regions and the float sample pool) and the voices
// that play it. The loader builds it from a byte stream; notes are rendered one voice at a time into interleaved
// stereo floats. Not thread-safe: one caller at a time.
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "foundation/Types.hpp"

namespace orb::detail
{
	// delay, attack, hold, decay, release in seconds (hold and decay stay in timecents while a key scales them);
	// sustain as a level.
	struct SoundFontEnvelopeParams
	{
		float delay = 0, attack = 0, hold = 0, decay = 0, sustain = 0, release = 0, keyToHold = 0, keyToDecay = 0;
	};

	struct SoundFontRegion
	{
		enum LoopMode : int32
		{
			NoLoop = 0,
			Continuous = 1,
			UntilRelease = 2,
		};

		int32 loopMode = NoLoop;
		uint32 sampleRate = 0;
		uint8 lokey = 0, hikey = 127, lovel = 0, hivel = 127;
		uint32 group = 0;
		// Pool indices: end is exclusive, loop end is the loop's last sample.
		int64 offset = 0, end = 0, loopStart = 0, loopEnd = 0;
		int32 transpose = 0, tune = 0, pitchKeyCenter = 0, pitchKeyTrack = 0;
		float attenuation = 0, pan = 0;
		SoundFontEnvelopeParams ampEnv, modEnv;
		int32 initialFilterQ = 0, initialFilterFc = 0;
		int32 modEnvToPitch = 0, modEnvToFilterFc = 0, modLfoToFilterFc = 0, modLfoToVolume = 0;
		float delayModLFO = 0;
		int32 freqModLFO = 0, modLfoToPitch = 0;
		float delayVibLFO = 0;
		int32 freqVibLFO = 0, vibLfoToPitch = 0;
	};

	struct SoundFontPreset
	{
		std::string name;
		uint16 preset = 0, bank = 0;
		std::vector<SoundFontRegion> regions;
	};

	struct SoundFontEnvelope
	{
		enum Segment : int32
		{
			None,
			Delay,
			Attack,
			Hold,
			Decay,
			Sustain,
			Release,
			Done,
		};

		float level = 0, slope = 0;
		int32 samplesUntilNextSegment = 0;
		int32 segment = None;
		int16 midiVelocity = 0;
		SoundFontEnvelopeParams parameters;
		bool exponential = false, isAmpEnv = false;

		void next(float outputRate);
		void advance(int32 samples, float outputRate);
	};

	struct SoundFontLFO
	{
		int32 samplesUntil = 0;
		float level = 0, delta = 0;

		void setup(float delay, int32 frequencyCents, float outputRate);
		void advance(int32 samples);
	};

	struct SoundFontVoice
	{
		int32 playingPreset = -1, playingKey = 0;
		const SoundFontRegion* region = nullptr;
		double pitchInputTimecents = 0, pitchOutputFactor = 0;
		double sourceSamplePosition = 0;
		float noteGainDB = 0, panFactorLeft = 0, panFactorRight = 0;
		uint32 playIndex = 0;
		int64 loopStart = 0, loopEnd = 0;
		SoundFontEnvelope ampEnv, modEnv;
		struct
		{
			double qInv = 0, a0 = 0, a1 = 0, b1 = 0, b2 = 0, z1 = 0, z2 = 0;
			bool active = false;
		} lowpass;
		SoundFontLFO modLfo, vibLfo;

		[[nodiscard]] bool loops() const noexcept { return loopStart < loopEnd; }
	};

	// The caller's byte source: read returns the bytes it read, skip moves forward and reports success.
	struct SoundFontStream
	{
		std::function<size_t(void* buffer, size_t bytes)> read;
		std::function<bool(size_t bytes)> skip;
	};

	class SoundFontSynth
	{
	public:
		// Null when the stream holds no complete bank.
		[[nodiscard]] static std::unique_ptr<SoundFontSynth> Load(const SoundFontStream& stream);

		// Presets sorted by (bank, preset number), ties in file order.
		std::vector<SoundFontPreset> presets;
		std::vector<float> pool;
		std::vector<SoundFontVoice> voices;

		float outputRate = 44100.0f;
		float globalGainDB = 0.0f;

		// A rate below 1 gives 44100 Hz.
		void setOutput(float sampleRate, float gainDB);
		// A velocity that is not above 0 is a note off.
		void noteOn(int32 presetIndex, int32 key, float velocity);
		void noteOff(int32 presetIndex, int32 key);
		// Adds the voice into `count` interleaved stereo frames.
		void render(SoundFontVoice& voice, float* output, int32 count);
		// Both envelopes move to a release of the shortest length.
		void endQuickly(SoundFontVoice& voice);
		void release(SoundFontVoice& voice);

		[[nodiscard]] int32 presetCount() const noexcept { return static_cast<int32>(presets.size()); }

	private:
		uint32 m_noteOnCounter = 0;
	};
} // namespace orb::detail
