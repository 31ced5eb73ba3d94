// Sample playback with linear interpolation and loops, two envelopes, two triangle LFOs, a resonant low-pass and
// constant-power panning. Modulation is evaluated once per block of 64 samples; only interpolation, filtering and
// mixing run per sample.
#include "SoundFontSynth.hpp"
#include <algorithm>
#include <cmath>
#include <numbers>

namespace orb::detail
{
	namespace
	{
		// Modulation (envelope levels, LFOs, cutoff, pitch, gain) is updated once per block of
		// this many output samples. Each sample in the block uses the values fixed at the block's
		// start.
		constexpr int32 BlockSize = 64;
		// The largest int32, used as the sustain segment's length and as the cap in SampleCount.
		// At 44100 Hz it lasts about 13.5 hours, so in practice sustain ends only when release or
		// endQuickly switches the segment.
		constexpr int32 SustainLength = 0x7FFFFFFF;
		// Only the Done segment gets this length. render frees the voice as soon as its amplitude
		// envelope is Done.
		constexpr int32 DoneLength = 0x7FFFFFF;

		// A length in samples held to what a segment counter holds: times and rates from a bank or a caller can ask
		// for more samples than fit (the product itself is a float, which cannot overflow to anything but infinity).
		int32 SampleCount(const double samples)
		{
			// The negated test sends NaN, zero and negative products to 0, which next() treats as
			// an empty segment to skip.
			if (!(samples > 0.0))
			{
				return 0;
			}
			// Anything at or above the cap, infinity included, becomes SustainLength; for example
			// 1e10 samples gives 2147483647.
			return samples < SustainLength ? static_cast<int32>(samples) : SustainLength;
		}

		// Absolute cents: 0 cents is 8.176 Hz, and 6900 cents gives 8.176 * 2^5.75, about 440 Hz.
		float Cents2Hertz(const float cents) { return 8.176f * std::pow(2.0f, cents / 1200.0f); }

		// Returns 10^(dB/20), so -6 dB gives about 0.501. Anything at or below -100 dB gives
		// exactly 0.
		float DecibelsToGain(const float db) { return (db > -100.0f) ? std::pow(10.0f, db * 0.05f) : 0.0f; }

		// The filter is left out where its cutoff reaches half the rate: there the biquad has no stable form.
		bool SetupLowpass(SoundFontVoice& v, const float cutoffCents, const float outputRate)
		{
			const double f = Cents2Hertz(cutoffCents);
			// Above 13500 cents (about 19.9 kHz) the filter is off, matching the loader's rule.
			// The negated comparison also rejects a NaN frequency.
			if (cutoffCents > 13500.0f || !(f < outputRate * 0.5))
			{
				return false;
			}
			// Prewarped bilinear coefficients of a second-order low-pass with qInv as 1/Q. They
			// are normalised so the per-sample recursion needs no division.
			const double k = std::tan(std::numbers::pi * f / outputRate), kk = k * k;
			const double norm = 1.0 / (1.0 + k * v.lowpass.qInv + kk);
			v.lowpass.a0 = kk * norm;
			// For a low-pass the third feed-forward coefficient equals a0, so render reuses a0 for
			// it.
			v.lowpass.a1 = 2.0 * v.lowpass.a0;
			v.lowpass.b1 = 2.0 * (kk - 1.0) * norm;
			v.lowpass.b2 = (1.0 - k * v.lowpass.qInv + kk) * norm;
			return true;
		}

		// Seconds from timecents scaled by key, for hold and decay; the shortest count as none.
		float KeyScaled(const float timecents, const float perKey, const int32 key)
		{
			// Key 60 is the pivot: key 72 with perKey 100 lowers the time by 1200 timecents, which
			// halves it.
			const float tc = static_cast<float>(60 - key) * perKey + timecents;
			// Below -10000 timecents (about 3 ms) the stage is skipped.
			return tc < -10000.0f ? 0.0f : std::pow(2.0f, tc / 1200.0f);
		}
	} // namespace

	// Moves from `segment` to the following one and sets that segment's level, slope and sample
	// count. It is called from None at note on, by advance when a count runs out, and from Sustain
	// by release and endQuickly.
	void SoundFontEnvelope::next(const float outputRate)
	{
		const SoundFontEnvelopeParams& p = parameters;
		// Each segment whose length is not positive falls through to the one after it.
		switch (segment)
		{
		case None:
			samplesUntilNextSegment = SampleCount(p.delay * outputRate);
			if (samplesUntilNextSegment > 0)
			{
				segment = Delay;
				level = slope = 0;
				exponential = false;
				return;
			}
			[[fallthrough]];
		case Delay:
			samplesUntilNextSegment = SampleCount(p.attack * outputRate);
			if (!isAmpEnv)
			{
				// Only the modulation envelope has its attack shortened by velocity: velocity 127
				// keeps 18/144 of the time, velocity 1 keeps all of it.
				samplesUntilNextSegment = SampleCount((145 - midiVelocity) / 144.0f * p.attack * outputRate);
			}
			if (samplesUntilNextSegment > 0)
			{
				segment = Attack;
				level = 0;
				// A linear ramp from 0 that reaches 1 just as the segment ends.
				slope = 1.0f / static_cast<float>(samplesUntilNextSegment);
				exponential = false;
				return;
			}
			[[fallthrough]];
		case Attack:
			samplesUntilNextSegment = SampleCount(p.hold * outputRate);
			if (samplesUntilNextSegment > 0)
			{
				segment = Hold;
				level = 1;
				slope = 0;
				exponential = false;
				return;
			}
			[[fallthrough]];
		case Hold:
			samplesUntilNextSegment = SampleCount(p.decay * outputRate);
			if (samplesUntilNextSegment > 0)
			{
				segment = Decay;
				level = 1;
				if (isAmpEnv)
				{
					// A 9.226 natural-log fall over the decay time: -80 dB; cut where it meets the sustain level.
					const float perSample = -9.226f / static_cast<float>(samplesUntilNextSegment);
					// The multiplier for one sample, so advance can raise it to the block length.
					slope = std::exp(perSample);
					exponential = true;
					if (p.sustain > 0)
					{
						// Decay is cut where the level meets sustain, after ln(sustain)/perSample
						// samples. For example, sustain 0.1 over a 10000-sample decay ends after
						// about 2495 samples.
						samplesUntilNextSegment = SampleCount(std::log(p.sustain) / perSample);
					}
				}
				else
				{
					slope = -1.0f / static_cast<float>(samplesUntilNextSegment);
					// A linear fall of 1 over the whole decay time, stopped after the fraction (1
					// - sustain) of it so the level lands on sustain. Sustain 0.25 stops at 75% of
					// the decay.
					samplesUntilNextSegment = SampleCount((1.0f - p.sustain) * p.decay * outputRate);
					exponential = false;
				}
				return;
			}
			[[fallthrough]];
		case Decay:
			// Also reached directly when every earlier stage is empty; the level then jumps
			// straight to sustain.
			segment = Sustain;
			level = p.sustain;
			slope = 0;
			samplesUntilNextSegment = SustainLength;
			exponential = false;
			return;
		case Sustain:
			segment = Release;
			// A release of zero or less becomes 0.01 s, which is 441 samples at 44.1 kHz.
			samplesUntilNextSegment = SampleCount((p.release <= 0 ? 0.01f : p.release) * outputRate);
			if (isAmpEnv)
			{
				// The same -80 dB exponential fall as decay, starting from whatever level the
				// envelope had reached.
				slope = std::exp(-9.226f / static_cast<float>(samplesUntilNextSegment));
				exponential = true;
			}
			else
			{
				// A linear fall from the current level that reaches 0 at the end of the release.
				slope = -level / static_cast<float>(samplesUntilNextSegment);
				exponential = false;
			}
			return;
		default:
			segment = Done;
			samplesUntilNextSegment = DoneLength;
			level = slope = 0;
			exponential = false;
			return;
		}
	}

	// Moves the level across a whole block at once: exponential segments multiply by
	// slope^samples, linear ones add slope*samples. A segment that ends inside the block only
	// switches at the block's end.
	void SoundFontEnvelope::advance(const int32 samples, const float outputRate)
	{
		if (exponential)
		{
			level *= std::pow(slope, static_cast<float>(samples));
		}
		else
		{
			level += slope * static_cast<float>(samples);
		}
		samplesUntilNextSegment -= samples;
		if (samplesUntilNextSegment <= 0)
		{
			// At most one segment change per call; any leftover negative count is dropped by
			// next().
			next(outputRate);
		}
	}

	void SoundFontLFO::setup(const float delay, const int32 frequencyCents, const float outputRate)
	{
		samplesUntil = SampleCount(outputRate * delay);
		level = 0;
		// A triangle from -1 to 1 and back covers 4 units per period, so delta is 4f/rate per
		// sample; 5 Hz at 44100 Hz gives about 0.000454.
		delta = 4.0f * Cents2Hertz(static_cast<float>(frequencyCents)) / outputRate;
	}

	void SoundFontLFO::advance(const int32 samples)
	{
		// The level stays 0 while the delay lasts. The block that ends the delay still moves the
		// level by the whole block.
		if (samplesUntil > samples)
		{
			samplesUntil -= samples;
			return;
		}
		level += delta * static_cast<float>(samples);
		// An overshoot is reflected back into range and the direction reversed: 1.02 becomes 0.98.
		if (level > 1.0f)
		{
			delta = -delta;
			level = 2.0f - level;
		}
		else if (level < -1.0f)
		{
			delta = -delta;
			level = -2.0f - level;
		}
	}

	void SoundFontSynth::setOutput(const float sampleRate, const float gainDB)
	{
		// Any rate below 1, including zero, negative and NaN, falls back to 44100.
		outputRate = (sampleRate >= 1.0f) ? sampleRate : 44100.0f;
		globalGainDB = gainDB;
	}

	void SoundFontSynth::noteOn(const int32 presetIndex, const int32 key, const float velocity)
	{
		if (presetIndex < 0 || presetIndex >= presetCount())
		{
			return;
		}
		// A velocity of zero, a negative velocity or NaN acts as a note-off.
		if (!(velocity > 0.0f))
		{
			return noteOff(presetIndex, key);
		}
		// Every voice started by this call shares this index, so one noteOff releases all of them
		// together.
		const uint32 playIndex = m_noteOnCounter++;
		// Velocity 1.0 maps to 127; the result is capped to fit int16.
		const auto midiVelocity = static_cast<int16>(std::min(velocity * 127.0f, 32767.0f));
		for (const SoundFontRegion& region : presets[static_cast<size_t>(presetIndex)].regions)
		{
			// Each region whose key and velocity ranges hold the note gets its own voice, so
			// several matching regions layer one note.
			if (key < region.lokey || key > region.hikey || midiVelocity < region.lovel || midiVelocity > region.hivel)
			{
				continue;
			}
			SoundFontVoice* voice = nullptr;
			for (SoundFontVoice& v : voices)
			{
				if (v.playingPreset == -1)
				{
					// The first free voice is taken. The loop still visits every voice so that it
					// can end those of this preset that share the region's nonzero group.
					voice = voice ? voice : &v;
				}
				else if (region.group != 0 && v.playingPreset == presetIndex && v.region->group == region.group)
				{
					endQuickly(v);
				}
			}
			if (!voice)
			{
				// The voice list grows four voices at a time; the first new one is used.
				voices.resize(voices.size() + 4);
				voice = &voices[voices.size() - 4];
			}
			SoundFontVoice& v = *voice;
			// The reset clears filter memory, LFOs, loop points and positions left by an earlier
			// note.
			v = SoundFontVoice{};
			v.region = &region;
			v.playingPreset = presetIndex;
			v.playingKey = key;
			v.playIndex = playIndex;
			// Velocity adds 20*log10(velocity) dB, so 0.5 gives about -6.02 dB. Velocities at or
			// below 0.00001 subtract 100 dB instead.
			v.noteGainDB = globalGainDB - region.attenuation - (velocity > 0.00001f ? -20.0f * std::log10(velocity) : 100.0f);

			const double keyCenter = region.pitchKeyCenter;
			// Pitch in semitones, key-tracked around the key centre. Key 72 with centre 60 gives
			// 72 at track 100, and 66 at track 50.
			const double k = (region.transpose + key + region.tune / 100.0 - keyCenter) * region.pitchKeyTrack / 100.0 + keyCenter;
			v.pitchInputTimecents = k * 100.0;
			// render multiplies 2^(timecents/1200) by this factor to get the step through the
			// sample. At the key centre, with equal rates, the step is 1.
			v.pitchOutputFactor = region.sampleRate / (std::exp2(keyCenter / 12.0) * outputRate);

			// Constant-power pan over -0.5 to 0.5: left² + right² = 1, and the centre gives about
			// 0.707 on each side.
			v.panFactorLeft = std::sqrt(0.5f - region.pan);
			v.panFactorRight = std::sqrt(0.5f + region.pan);

			v.sourceSamplePosition = static_cast<double>(region.offset);
			if (region.loopMode != SoundFontRegion::NoLoop && region.loopStart < region.loopEnd)
			{
				v.loopStart = region.loopStart;
				v.loopEnd = region.loopEnd;
			}

			for (auto [env, params, amplitude] : {std::tuple{&v.ampEnv, &region.ampEnv, true},
			                                      std::tuple{&v.modEnv, &region.modEnv, false}})
			{
				env->parameters = *params;
				// The loader leaves key-scaled hold and decay in timecents; they become seconds
				// here for this key.
				if (params->keyToHold != 0)
				{
					env->parameters.hold = KeyScaled(params->hold, params->keyToHold, key);
				}
				if (params->keyToDecay != 0)
				{
					env->parameters.decay = KeyScaled(params->decay, params->keyToDecay, key);
				}
				env->midiVelocity = midiVelocity;
				env->isAmpEnv = amplitude;
				env->segment = SoundFontEnvelope::None;
				// Starting from None, next() skips the empty stages and sets up the first one that
				// has length.
				env->next(outputRate);
			}

			// Centibels to 1/Q as 10^(-cB/200), so 60 cB gives Q of about 2 and qInv of about 0.5.
			// SetupLowpass reads qInv, so qInv is set first.
			v.lowpass.qInv = 1.0 / std::pow(10.0, region.initialFilterQ / 10.0 / 20.0);
			v.lowpass.active = SetupLowpass(v, static_cast<float>(region.initialFilterFc), outputRate);

			v.modLfo.setup(region.delayModLFO, region.freqModLFO, outputRate);
			v.vibLfo.setup(region.delayVibLFO, region.freqVibLFO, outputRate);
		}
	}

	void SoundFontSynth::noteOff(const int32 presetIndex, const int32 key)
	{
		const SoundFontVoice* oldest = nullptr;
		for (const SoundFontVoice& v : voices)
		{
			// The held voice of this preset and key with the smallest playIndex marks the earliest
			// note-on still sounding. Each note-on of a key therefore needs its own note-off.
			if (v.playingPreset == presetIndex && v.playingKey == key && v.ampEnv.segment < SoundFontEnvelope::Release &&
			    (!oldest || v.playIndex < oldest->playIndex))
			{
				oldest = &v;
			}
		}
		if (!oldest)
		{
			return;
		}
		const uint32 playIndex = oldest->playIndex;
		for (SoundFontVoice& v : voices)
		{
			// Releases every voice of that one note-on, covering layered regions.
			if (v.playingPreset == presetIndex && v.playingKey == key && v.playIndex == playIndex &&
			    v.ampEnv.segment < SoundFontEnvelope::Release)
			{
				release(v);
			}
		}
	}

	void SoundFontSynth::release(SoundFontVoice& voice)
	{
		// Setting Sustain and calling next() enters Release from any segment, starting at the
		// current level.
		voice.ampEnv.segment = SoundFontEnvelope::Sustain;
		voice.ampEnv.next(outputRate);
		voice.modEnv.segment = SoundFontEnvelope::Sustain;
		voice.modEnv.next(outputRate);
		if (voice.region->loopMode == SoundFontRegion::UntilRelease)
		{
			// The sample plays out from where it stands.
			voice.loopEnd = voice.loopStart;
		}
	}

	void SoundFontSynth::endQuickly(SoundFontVoice& voice)
	{
		// Zero becomes next()'s 0.01 s minimum, the shortest fade available.
		voice.ampEnv.parameters.release = 0;
		voice.modEnv.parameters.release = 0;
		voice.ampEnv.segment = SoundFontEnvelope::Sustain;
		voice.ampEnv.next(outputRate);
		voice.modEnv.segment = SoundFontEnvelope::Sustain;
		voice.modEnv.next(outputRate);
	}

	void SoundFontSynth::render(SoundFontVoice& v, float* output, int32 count)
	{
		const SoundFontRegion& region = *v.region;
		const float* input = pool.data();
		const int64 poolSize = static_cast<int64>(pool.size());
		const double end = static_cast<double>(region.end);

		// The flags are fixed for the whole call. Envelopes and LFOs that reach nothing, or that
		// have zero delta, are not advanced.
		const bool updateCutoff = region.modLfoToFilterFc != 0 || region.modEnvToFilterFc != 0;
		const bool updatePitch = region.modLfoToPitch != 0 || region.vibLfoToPitch != 0 || region.modEnvToPitch != 0;
		const bool updateGain = region.modLfoToVolume != 0;
		const bool updateModEnv = region.modEnvToPitch != 0 || region.modEnvToFilterFc != 0;
		const bool updateModLfo = v.modLfo.delta != 0 && (region.modLfoToPitch != 0 || region.modLfoToFilterFc != 0 || region.modLfoToVolume != 0);
		const bool updateVibLfo = v.vibLfo.delta != 0 && region.vibLfoToPitch != 0;

		double ratio = std::exp2(v.pitchInputTimecents / 1200.0) * v.pitchOutputFactor;
		float noteGain = DecibelsToGain(v.noteGainDB);
		// Records whether the filter ran at any point in this call, so its state is stored back at
		// the end.
		bool filtered = v.lowpass.active;
		double z1 = v.lowpass.z1, z2 = v.lowpass.z2;
		double position = v.sourceSamplePosition;

		while (count > 0)
		{
			const int32 block = std::min(count, BlockSize);
			count -= block;

			if (updateCutoff)
			{
				// Cutoff cents modulated by the LFO level (-1 to 1) and the modulation envelope
				// level, each times its depth.
				const float cutoff = static_cast<float>(region.initialFilterFc) +
				                     v.modLfo.level * static_cast<float>(region.modLfoToFilterFc) +
				                     v.modEnv.level * static_cast<float>(region.modEnvToFilterFc);
				v.lowpass.active = SetupLowpass(v, cutoff, outputRate);
				filtered = filtered || v.lowpass.active;
			}
			if (updatePitch)
			{
				const double pitch = v.pitchInputTimecents + v.modLfo.level * region.modLfoToPitch +
				                     v.vibLfo.level * region.vibLfoToPitch + v.modEnv.level * region.modEnvToPitch;
				ratio = std::exp2(pitch / 1200.0) * v.pitchOutputFactor;
			}
			if (updateGain)
			{
				noteGain = DecibelsToGain(v.noteGainDB + v.modLfo.level * static_cast<float>(region.modLfoToVolume) * 0.1f);
			}
			// The gain is taken from the envelope level at the block's start, before advance moves
			// it on.
			const float amplitude = noteGain * v.ampEnv.level;

			v.ampEnv.advance(block, outputRate);
			if (updateModEnv)
			{
				v.modEnv.advance(block, outputRate);
			}
			if (updateModLfo)
			{
				v.modLfo.advance(block);
			}
			if (updateVibLfo)
			{
				v.vibLfo.advance(block);
			}

			const float gainLeft = amplitude * v.panFactorLeft, gainRight = amplitude * v.panFactorRight;
			const bool active = v.lowpass.active;
			const double a0 = v.lowpass.a0, a1 = v.lowpass.a1, b1 = v.lowpass.b1, b2 = v.lowpass.b2;
			const bool loops = v.loops();
			const double loopEndPlusOne = static_cast<double>(v.loopEnd) + 1.0;
			// The loop end is inclusive: past loopEnd + 1 the position moves back by the loop
			// length. A loop from 100 to 199 wraps 200.3 to 100.3.
			const double loopLength = static_cast<double>(v.loopEnd - v.loopStart) + 1.0;
			for (int32 s = 0; s < block && position < end; ++s)
			{
				const auto i = static_cast<int64>(position);
				const auto f = static_cast<float>(position - static_cast<double>(i));
				// At the loop's last sample, interpolation continues into loopStart instead of the
				// sample after the loop.
				const int64 next = (loops && i >= v.loopEnd) ? v.loopStart : i + 1;
				// Past the pool the next sample counts as silence.
				const float nextValue = next < poolSize ? input[next] : 0.0f;
				float value = input[i] * (1.0f - f) + nextValue * f;
				if (active)
				{
					// A transposed direct-form II biquad, with z1 and z2 held in double.
					const double in = value, out = in * a0 + z1;
					z1 = in * a1 + z2 - b1 * out;
					z2 = in * a0 - b2 * out;
					value = static_cast<float>(out);
				}
				output[0] += value * gainLeft;
				output[1] += value * gainRight;
				output += 2;
				position += ratio;
				if (loops && position >= loopEndPlusOne)
				{
					position -= loopLength;
				}
			}
			// A voice ends when it passes the region end or its amplitude envelope is Done.
			// playingPreset -1 frees it for noteOn.
			if (!(position < end) || v.ampEnv.segment == SoundFontEnvelope::Done)
			{
				v.playingPreset = -1;
				return;
			}
		}
		// Position and filter memory carry over to the next render call.
		v.sourceSamplePosition = position;
		if (filtered)
		{
			v.lowpass.z1 = z1;
			v.lowpass.z2 = z2;
		}
	}
} // namespace orb::detail
