// The sound-font synthesizer against a bare loop doing the same per-sample work on the same pool, the first note
// with a cold and a warm cache, and the FFT component against kissfft alone.
#include <benchmark/benchmark.h>
#include <kiss_fftr.h>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>
#include "audio/CFFT.hpp"
#include "audio/CSoundFont.hpp"
#include "audio/SoundFontSynth.hpp"
#include "audio/Wave.hpp"
#include "foundation/Resource.hpp"
#include "foundation/Unicode.hpp"

using namespace orb;

namespace
{
	constexpr int32 Flute = 73;
	// Sample rate, and also the frames rendered per round. Each round's stereo output holds 2 *
	// Second interleaved floats.
	constexpr int32 Second = 44100;

	const std::filesystem::path& Scratch()
	{
		// Runs once, on the first call. It creates the directory and points XDG_DATA_HOME at it,
		// overwriting any value already set.
		static const std::filesystem::path dir = [] {
			auto d = std::filesystem::temp_directory_path() / "orbak_bench_soundfont";
			std::filesystem::create_directories(d);
			::setenv("XDG_DATA_HOME", d.c_str(), 1);
			return d;
		}();
		return dir;
	}

	std::unique_ptr<detail::SoundFontSynth> LoadBank()
	{
		// The bank is decompressed only when the file is missing, so later calls reuse it.
		const auto file = Scratch() / "bank.sf2";
		if (!std::filesystem::exists(file))
		{
			DecompressFile(Resource(U"engine/soundfont/GMGSx.sf2.zstdcmp"), Unicode::FromUTF8(file.string()));
		}
		std::ifstream in{file, std::ios::binary};
		// The reader returns gcount, the bytes actually read, which is fewer at end of file. The
		// skipper seeks relative to the current position and reports the stream's state. Both
		// capture `in` by reference, so Load must finish with the stream before this function
		// returns.
		const detail::SoundFontStream stream{
		    [&](void* buffer, size_t bytes) { return static_cast<size_t>(in.read(static_cast<char*>(buffer), static_cast<std::streamsize>(bytes)).gcount()); },
		    [&](size_t bytes) { return static_cast<bool>(in.seekg(static_cast<std::streamoff>(bytes), std::ios::cur)); }};
		return detail::SoundFontSynth::Load(stream);
	}

	// Notes of the flute from key 24 up until `voices` voices sound (a key may start more than one).
	size_t HoldNotes(detail::SoundFontSynth& synth, const size_t voices)
	{
		size_t sounding = 0;
		for (int32 key = 24; key < 128 && sounding < voices; ++key)
		{
			synth.noteOn(Flute, key, 1.0f);
			// The count is redone from zero after every note, because one key may start several
			// voices. The loop stops once the count reaches `voices` or key 127 is passed. For
			// example, asking for 1 voice when key 24 starts 2 returns 2, which is why callers
			// report the returned count.
			sounding = 0;
			for (const auto& v : synth.voices)
			{
				sounding += v.playingPreset != -1;
			}
		}
		return sounding;
	}

	void BM_SynthHeldVoices(benchmark::State& state)
	{
		const auto synth = LoadBank();
		const size_t voices = HoldNotes(*synth, static_cast<size_t>(state.range(0)));
		std::vector<float> out(2 * Second);
		for (auto _ : state)
		{
			// Cleared every round so that each round renders into a zeroed buffer.
			std::fill(out.begin(), out.end(), 0.0f);
			for (auto& v : synth->voices)
			{
				if (v.playingPreset != -1)
				{
					// Only sounding voices are rendered. The notes stay held across rounds, so
					// each round goes on from where the last one stopped.
					synth->render(v, out.data(), Second);
				}
			}
			benchmark::DoNotOptimize(out.data());
		}
		state.counters["voices"] = static_cast<double>(voices);
		// Seconds of 44.1 kHz audio per second: how many times real time.
		state.counters["x_realtime"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
	}
	BENCHMARK(BM_SynthHeldVoices)->Arg(1)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond);

	// The per-sample work alone: interpolation in a loop, the biquad, the pan and the mix, with each voice's own
	// position, ratio, loop, filter and gains taken from the synthesizer after note on.
	void BM_BareLoopHeldVoices(benchmark::State& state)
	{
		const auto synth = LoadBank();
		const size_t voices = HoldNotes(*synth, static_cast<size_t>(state.range(0)));
		// A copy of one voice's playback state, taken once after note on.
		struct Bare
		{
			double position, ratio;
			int64 loopStart, loopEnd;
			double a0, a1, b1, b2, z1 = 0, z2 = 0;
			bool filtered;
			float left, right;
		};
		std::vector<Bare> bare;
		for (const auto& v : synth->voices)
		{
			if (v.playingPreset == -1)
			{
				continue;
			}
			// Decibels to linear, then scaled by the envelope level read once. For example, -6 dB
			// gives 10^(-0.3), about 0.501.
			const float gain = std::pow(10.0f, v.noteGainDB / 20.0f) * v.ampEnv.level;
			// The ratio is 2^(timecents / 1200) times the output factor. For example, 1200
			// timecents doubles the step, one octave up.
			bare.push_back({v.sourceSamplePosition, std::exp2(v.pitchInputTimecents / 1200.0) * v.pitchOutputFactor,
			                v.loopStart, v.loopEnd, v.lowpass.a0, v.lowpass.a1, v.lowpass.b1, v.lowpass.b2, 0, 0,
			                v.lowpass.active, gain * v.panFactorLeft, gain * v.panFactorRight});
		}
		const float* pool = synth->pool.data();
		std::vector<float> out(2 * Second);
		for (auto _ : state)
		{
			std::fill(out.begin(), out.end(), 0.0f);
			for (Bare& b : bare)
			{
				// Everything a sample needs in locals, as a hand-written mixer would keep it.
				float* o = out.data();
				// A voice loops only when loopStart < loopEnd. Otherwise position just advances.
				const bool loops = b.loopStart < b.loopEnd, filtered = b.filtered;
				const int64 loopStart = b.loopStart, loopEnd = b.loopEnd;
				const double loopEndPlusOne = static_cast<double>(loopEnd) + 1.0;
				// With loopStart 100 and loopEnd 199, the length is 100, so a position of 200.3
				// wraps to 100.3.
				const double loopLength = static_cast<double>(loopEnd - loopStart) + 1.0;
				const double a0 = b.a0, a1 = b.a1, b1 = b.b1, b2 = b.b2, ratio = b.ratio;
				const float left = b.left, right = b.right;
				double position = b.position, z1 = b.z1, z2 = b.z2;
				for (int32 s = 0; s < Second; ++s)
				{
					const auto i = static_cast<int64>(position);
					const auto f = static_cast<float>(position - static_cast<double>(i));
					// At the loop's end, the second point of the interpolation is the loop's
					// start, so the wrap stays seamless.
					const int64 next = (loops && i >= loopEnd) ? loopStart : i + 1;
					float value = pool[i] * (1.0f - f) + pool[next] * f;
					if (filtered)
					{
						// Transposed direct form II with numerator a0, a1, a0 and denominator 1,
						// b1, b2. z1 and z2 carry the filter's memory from one sample to the next.
						const double in = value, y = in * a0 + z1;
						z1 = in * a1 + z2 - b1 * y;
						z2 = in * a0 - b2 * y;
						value = static_cast<float>(y);
					}
					o[0] += value * left;
					o[1] += value * right;
					o += 2;
					position += ratio;
					if (loops && position >= loopEndPlusOne)
					{
						position -= loopLength;
					}
				}
				// The state is written back so that the next round continues the same note.
				b.position = position;
				b.z1 = z1;
				b.z2 = z2;
			}
			benchmark::DoNotOptimize(out.data());
		}
		state.counters["voices"] = static_cast<double>(voices);
		state.counters["x_realtime"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
	}
	BENCHMARK(BM_BareLoopHeldVoices)->Arg(1)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond);

	// The first note of a fresh component: the bank decompressed into the cache and loaded (cold), or loaded from
	// the cache already there (warm).
	void BM_FirstNote(benchmark::State& state)
	{
		const bool cold = state.range(0) == 0;
		// Sets XDG_DATA_HOME before the cache path is read.
		Scratch();
		const auto cache = Unicode::Narrow(EngineCacheDirectory()) + "soundfont/GMGSx.sf2";
		for (auto _ : state)
		{
			// Removing the cache, building the component and allocating the wave are left out of
			// the time. Only the render is measured.
			state.PauseTiming();
			if (cold)
			{
				std::filesystem::remove(cache);
			}
			auto component = std::make_unique<CSoundFont>();
			Wave wave{Second, Second};
			state.ResumeTiming();
			component->render(wave, Second / 2, Second, 0, 60, 1.0);
			benchmark::DoNotOptimize(wave.data());
		}
	}
	// Kept to 5 rounds, since each cold round decompresses the bank again.
	BENCHMARK(BM_FirstNote)->Arg(0)->Arg(1)->ArgName("warm")->Unit(benchmark::kMillisecond)->Iterations(5);

	std::vector<float> Signal(const size_t n)
	{
		std::vector<float> s(n);
		// A fixed seed, so every benchmark analyzes the same input.
		uint32 x = 12345;
		for (float& v : s)
		{
			x = x * 1664525u + 1013904223u;
			// x >> 8 keeps the top 24 bits. Dividing by 2^24 gives [0, 1), and subtracting 0.5
			// gives [-0.5, 0.5).
			v = static_cast<float>(x >> 8) / 16777216.0f - 0.5f;
		}
		return s;
	}

	void BM_FFTAnalyzeFloats(benchmark::State& state)
	{
		const auto k = static_cast<FFTSizeIndex>(state.range(0));
		// Arguments 0 to 6 give sizes 256 to 16384, the same sizes BM_KissFFTAlone uses.
		const size_t n = size_t{256} << state.range(0);
		CFFT fft;
		fft.init();
		const std::vector<float> samples = Signal(n);
		SpectrumResult result;
		for (auto _ : state)
		{
			fft.analyze(result, samples.data(), samples.size(), 44100, k);
			benchmark::DoNotOptimize(result.buffer.data());
		}
	}
	BENCHMARK(BM_FFTAnalyzeFloats)->DenseRange(0, 6)->Unit(benchmark::kMicrosecond);

	void BM_FFTAnalyzeWave(benchmark::State& state)
	{
		CFFT fft;
		fft.init();
		const std::vector<float> samples = Signal(16384);
		Wave wave{16384};
		for (size_t i = 0; i < samples.size(); ++i)
		{
			wave[i] = {samples[i], samples[i]};
		}
		SpectrumResult result;
		for (auto _ : state)
		{
			fft.analyze(result, wave, 16384 + 1, FFTSizeIndex::_16384);
			benchmark::DoNotOptimize(result.buffer.data());
		}
	}
	BENCHMARK(BM_FFTAnalyzeWave)->Unit(benchmark::kMicrosecond);

	void BM_KissFFTAlone(benchmark::State& state)
	{
		const int n = 256 << state.range(0);
		// The forward real-FFT plan is built and freed outside the timed loop. Its output has n /
		// 2 + 1 complex bins.
		kiss_fftr_cfg setup = kiss_fftr_alloc(n, 0, nullptr, nullptr);
		const std::vector<float> samples = Signal(static_cast<size_t>(n));
		std::vector<kiss_fft_cpx> out(static_cast<size_t>(n / 2 + 1));
		for (auto _ : state)
		{
			kiss_fftr(setup, samples.data(), out.data());
			benchmark::DoNotOptimize(out.data());
		}
		kiss_fftr_free(setup);
	}
	BENCHMARK(BM_KissFFTAlone)->DenseRange(0, 6)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
