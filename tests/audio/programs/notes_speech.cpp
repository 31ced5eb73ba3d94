// A whole-engine program: four flute notes of the built-in General MIDI bank (keys 60, 64, 67, 72), each checked
// for its fundamental with the FFT, played one after another with silence between them, then a spoken sentence.
// Its test finds the notes and the speech in the device's output.
#include <Orbak.hpp>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>
#include "audio/IOrbakFFT.hpp"
#include "runtime/EngineContext.hpp"
#include "support/ProgramIO.hpp"
#include "support/ProgramLoop.hpp"

using namespace orb;
using orbtest::Hold;
using orbtest::Say;
using orbtest::UpdateUntil;

namespace
{
	constexpr uint8 Flute = 73;
	constexpr uint8 Keys[] = {60, 64, 67, 72};

	// The strongest bin within 3 % of the key's fundamental, in decibels over the median bin.
	bool HasFundamental(const Wave& wave, const uint8 key)
	{
		SpectrumResult spectrum;
		detail::Engine<IOrbakFFT>()->analyze(spectrum, wave, 16384 + 1, FFTSizeIndex::_16384);
		if (spectrum.buffer.isEmpty())
		{
			return false;
		}
		const double f0 = 440.0 * std::pow(2.0, (key - 69) / 12.0);
		const auto first = static_cast<size_t>(std::ceil(f0 * 0.97 / spectrum.resolution));
		const auto last = static_cast<size_t>(std::floor(f0 * 1.03 / spectrum.resolution));
		size_t peak = first;
		for (size_t i = first; i <= last; ++i)
		{
			peak = (spectrum.buffer[i] > spectrum.buffer[peak]) ? i : peak;
		}
		std::vector<float> sorted(spectrum.buffer.begin(), spectrum.buffer.end());
		std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2), sorted.end());
		const double overMedian = 20.0 * std::log10(spectrum.buffer[peak] / sorted[sorted.size() / 2]);
		Say("key " + std::to_string(key) + " peak " + std::to_string(peak * spectrum.resolution) + " Hz, " +
		    std::to_string(overMedian) + " dB over the median, " + std::to_string(wave.samples()) + " samples");
		return overMedian >= 20.0;
	}
} // namespace

void Main()
{
	Say("backend " + std::string{detail::Engine<IOrbakAudio>()->hasAudioDevice() ? "device" : "silent"});
	std::vector<Wave> notes;
	bool found = true;
	for (const uint8 key : Keys)
	{
		notes.emplace_back(Flute, key, Duration{0.6});
		found = HasFundamental(notes.back(), key) && found;
	}
	Say(found ? "fundamentals found" : "fundamental missing");

	bool ok = Hold(0.3);
	for (const Wave& note : notes)
	{
		const Audio audio{note};
		audio.play();
		ok = ok && UpdateUntil([&] { return !audio.isPlaying(); }) && Hold(0.5);
	}
	const bool spoke = TextToSpeech::Speak(U"The flute has played four notes.", LanguageCode::EnglishUS);
	ok = ok && spoke && UpdateUntil([] { return !TextToSpeech::IsSpeaking(); }) && Hold(0.5);
	Say(ok ? "played and spoke" : "cut short");
}
