// A whole-engine program that plays, one after another with silence between them: a 1 s ramp, the ramp at volume
// (0.5, 0.25), the ramp an octave up, a tone fading in over 1 s, a looped ramp, three one-shots and the null sound.
// Its test finds each of them in the device's output. Ramp sample i holds (i + 1) / 2^20 left and its negative
// right. With ORBTEST_WITHOUT_XAUDIO2_8=1 it runs as on a system without "xaudio2_8.dll".
#include <Orbak.hpp>
#include <chrono>
#include "audio/CAudio_X27.hpp"
#include "audio/CAudio_X28.hpp"
#include "platform/kernel32/Modules.hpp"
#include "runtime/EngineContext.hpp"
#include "support/ProgramIO.hpp"
#include "support/ProgramLoop.hpp"

using namespace orb;
using orbtest::Hold;
using orbtest::Say;
using orbtest::UpdateUntil;

namespace
{
	// Before the engine's audio factory looks for the module.
	[[maybe_unused]] const bool g_moduleTaken = [] {
		const bool absent = orbtest::Env("ORBTEST_WITHOUT_XAUDIO2_8") == "1";
		platform::SetModuleAbsent("xaudio2_8.dll", absent);
		return absent;
	}();

	std::string Version(IOrbakAudio* audio)
	{
		return dynamic_cast<CAudio_X28*>(audio) ? "2.8" : dynamic_cast<CAudio_X27*>(audio) ? "2.7" : "none";
	}

	Wave Ramp(const uint64 count)
	{
		Wave wave{count, 48000};
		for (uint64 i = 0; i < count; ++i)
		{
			const float v = static_cast<float>(i + 1) / 1048576.0f;
			wave[i] = {v, -v};
		}
		return wave;
	}

	bool PlayToTheEnd(const Audio& audio, const Duration& fade = Duration{0})
	{
		audio.play(fade);
		return UpdateUntil([&] { return !audio.isPlaying(); }) && Hold(0.2);
	}
} // namespace

void Main()
{
	IOrbakAudio* backend = detail::Engine<IOrbakAudio>();
	Say("backend " + std::string{backend->hasAudioDevice() ? "device" : "silent"} + " on XAudio2 " + Version(backend));
	bool ok = Hold(0.2);

	const Audio plain{Ramp(48000)};
	ok = ok && PlayToTheEnd(plain);

	const Audio quieter{Ramp(9600)};
	quieter.setVolumeLR(0.5, 0.25);
	ok = ok && PlayToTheEnd(quieter);

	const Audio octave{Ramp(9600)};
	octave.setSpeedBySemitone(12);
	ok = ok && PlayToTheEnd(octave);

	const Audio tone{Wave{Duration{1.5}, WaveSample{0.5f, 0.5f}, 48000}};
	ok = ok && PlayToTheEnd(tone, Duration{1.0});

	const Audio loop{Ramp(480)};
	loop.setLoop(true);
	loop.play();
	ok = ok && Hold(0.3);
	loop.stop();
	ok = ok && Hold(0.2);

	const Audio shot{Ramp(2400)};
	for (int i = 0; i < 3; ++i)
	{
		shot.playOneShot();
		ok = ok && Hold(0.2);
	}

	const Audio null;
	ok = ok && PlayToTheEnd(null);
	Say(ok ? "played" : "cut short");
}
