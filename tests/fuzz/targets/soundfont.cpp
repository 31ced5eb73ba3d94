// SoundFont banks: loaded from a byte stream, then the first presets played as CSoundFont plays a note (held,
// released, rendered in pieces) at a low, middle and high key.
#include <algorithm>
#include <cstring>
#include <vector>
#include "FuzzSupport.hpp"
#include "audio/SoundFontSynth.hpp"

namespace
{
	// Inputs over 1 MiB (1 << 20 = 1048576 bytes) return 0 before anything is loaded.
	constexpr size_t MaxInput = size_t{1} << 20;
	// At most four presets are played; a bank with fewer stops earlier, through the min taken in
	// the loop.
	constexpr orb::int32 Presets = 4;
	constexpr orb::int32 FramesPerPhase = 2048;

	void RenderVoices(orb::detail::SoundFontSynth& synth, std::vector<float>& frames)
	{
		// The buffer is zeroed before every phase, so nothing from an earlier phase remains in it.
		std::fill(frames.begin(), frames.end(), 0.0f);
		for (orb::detail::SoundFontVoice& voice : synth.voices)
		{
			// Voices whose playingPreset is -1 are skipped.
			if (voice.playingPreset != -1)
			{
				synth.render(voice, frames.data(), FramesPerPhase);
			}
		}
	}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	using namespace orb;
	if (size > MaxInput)
	{
		return 0;
	}
	size_t at = 0;
	const detail::SoundFontStream stream{[&](void* buffer, const size_t n)
	                                     {
		                                     // Read copies at most what is left: asked for 10
		                                     // bytes with 4 remaining, it copies 4 and returns 4.
		                                     const size_t got = std::min(n, size - at);
		                                     std::memcpy(buffer, data + at, got);
		                                     at += got;
		                                     return got;
	                                     },
	                                     [&](const size_t n)
	                                     {
		                                     // Comparing n with size - at, rather than at + n with
		                                     // size, cannot overflow; a skip past the end fails
		                                     // and leaves at where it was.
		                                     if (n > size - at)
		                                     {
			                                     return false;
		                                     }
		                                     at += n;
		                                     return true;
	                                     }};
	const std::unique_ptr<detail::SoundFontSynth> synth = detail::SoundFontSynth::Load(stream);
	if (!synth)
	{
		return 0;
	}
	std::vector<float> frames(2 * size_t(FramesPerPhase));
	synth->setOutput(22050.0f, 0.0f);
	for (int32 preset = 0; preset < std::min(Presets, synth->presetCount()); ++preset)
	{
		for (const int32 key : {0, 60, 127})
		{
			// Keys 0, 60 and 127 cover the low end, middle and top; each key is held, released,
			// then ended quickly on every voice, with rendering after each step.
			synth->noteOn(preset, key, 1.0f);
			RenderVoices(*synth, frames);
			synth->noteOff(preset, key);
			RenderVoices(*synth, frames);
			for (detail::SoundFontVoice& voice : synth->voices)
			{
				synth->endQuickly(voice);
			}
			RenderVoices(*synth, frames);
		}
	}
	return 0;
}
