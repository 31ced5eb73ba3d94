// The audio layer's mix against a plain callback mixing the same buffers, the latency from play to the first
// device pass that carries the sound, and the worker's pass over many idle sounds.
#include <benchmark/benchmark.h>
#include <SDL.h>
#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>
#include "audio/Audio.hpp"
#include "audio/AudioVoice.hpp"
#include "audio/CAudio_X28.hpp"
#include "runtime/EngineContext.hpp"

using namespace orb;

namespace
{
	// Both mixing benchmarks mix Voices voices for Period frames per iteration: 64 × 512 = 32,768
	// voice-frames.
	constexpr int Voices = 64;
	constexpr UINT32 Period = 512;

	// Fills count stereo frames from a 32-bit linear congruential sequence that starts from the
	// same seed on every call, so two Noise waves of the same length are identical; the left
	// sample takes the top 24 bits, scaled into [-0.5, 0.5).
	Wave Noise(const uint64 count, const uint32 rate)
	{
		Wave wave{count, rate};
		uint32 x = 12345;
		for (auto& s : wave)
		{
			x = x * 1664525u + 1013904223u;
			s = {static_cast<float>(x >> 8) / 16777216.0f - 0.5f, static_cast<float>(x >> 9) / 8388608.0f - 1.0f};
		}
		return wave;
	}

	// The manual audio device is set before the engine is created and cleared only after the
	// mastering voice and the engine are released, so the engine spends its whole life in that
	// mode.
	struct ManualEngine
	{
		ManualEngine()
		{
			platform::SetManualAudioDevice(true);
			XAudio2Create(&engine, 0, XAUDIO2_DEFAULT_PROCESSOR);
			engine->CreateMasteringVoice(&master, 0, 0, 0, nullptr, nullptr, AudioCategory_GameEffects);
		}
		~ManualEngine()
		{
			master->DestroyVoice();
			engine->Release();
			platform::SetManualAudioDevice(false);
		}
		IXAudio2* engine = nullptr;
		IXAudio2MasteringVoice* master = nullptr;
	};

	// The per-voice gain shared by both mixing benchmarks runs from 0.25 for voice 0 up to 0.88
	// for voice 63.
	double Volume(const int i) { return 0.25 + 0.01 * i; }

	void BM_LayerMix64Streams(benchmark::State& state)
	{
		ManualEngine e;
		std::vector<std::unique_ptr<detail::AudioVoice_X28>> voices;
		for (int i = 0; i < Voices; ++i)
		{
			// One second of noise at 44100 Hz, looped over frames 0 to 44099, the same span the
			// plain callback wraps at.
			voices.push_back(std::make_unique<detail::AudioVoice_X28>(e.engine, Noise(44100, 44100)));
			voices.back()->setLoop(true, 0, 44099);
			voices.back()->setVolume(Volume(i), Volume(i));
			voices.back()->play(0.0);
		}
		for (auto _ : state)
		{
			benchmark::DoNotOptimize(platform::PumpAudioDevice(Period));
		}
		// kIsRate divides by the elapsed seconds, so iterations × 32,768 / 1000 per second reads
		// as voice-frames per millisecond.
		state.counters["voice_frames_per_ms"] =
		    benchmark::Counter(static_cast<double>(state.iterations()) * Voices * Period / 1000.0,
		                       benchmark::Counter::kIsRate);
	}
	BENCHMARK(BM_LayerMix64Streams)->MeasureProcessCPUTime()->UseRealTime();

	// What a program mixing on its own would do in an SDL callback: the same buffers, resampling and volumes.
	void BM_PlainCallback64Streams(benchmark::State& state)
	{
		std::vector<Wave> waves;
		for (int i = 0; i < Voices; ++i)
		{
			waves.push_back(Noise(44100, 44100));
		}
		std::vector<double> phases(Voices, 0.0);
		std::vector<float> out(Period * 2);
		// 0.91875 source frames per 48 kHz output frame, so the phase p walks the 44.1 kHz buffer
		// at that rate.
		const double step = 44100.0 / 48000.0;
		for (auto _ : state)
		{
			std::fill(out.begin(), out.end(), 0.0f);
			for (int v = 0; v < Voices; ++v)
			{
				const Wave& w = waves[v];
				const auto g = static_cast<float>(Volume(v));
				double p = phases[v];
				for (UINT32 f = 0; f < Period; ++f)
				{
					// Linear interpolation: p = 1.5 gives i = 1 and t = 0.5, halfway between
					// samples 1 and 2.
					const auto i = static_cast<uint64>(p);
					const auto t = static_cast<float>(p - static_cast<double>(i));
					const WaveSample& a = w[i];
					const WaveSample& b = w[(i + 1) % 44099];
					out[f * 2] += (a.left + (b.left - a.left) * t) * g;
					out[f * 2 + 1] += (a.right + (b.right - a.right) * t) * g;
					p += step;
					// Wrapping the phase back into [0, 44099) lets the next iteration continue the
					// loop where this one stopped.
					if (p >= 44099.0)
					{
						p -= 44099.0;
					}
				}
				phases[v] = p;
			}
			benchmark::DoNotOptimize(out.data());
		}
		state.counters["voice_frames_per_ms"] =
		    benchmark::Counter(static_cast<double>(state.iterations()) * Voices * Period / 1000.0,
		                       benchmark::Counter::kIsRate);
	}
	BENCHMARK(BM_PlainCallback64Streams)->MeasureProcessCPUTime()->UseRealTime();

	std::atomic<bool> g_armed{false};
	std::atomic<int64> g_seen{0};

	int64 Now()
	{
		return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
		    .count();
	}

	void MarkPass()
	{
		// exchange lets only the first pass after arming record a time, and it disarms so later
		// passes leave g_seen alone.
		if (g_armed.exchange(false))
		{
			g_seen = Now();
		}
	}

	// Play (under the back-end's locks) to the start of the next device pass, which mixes the started voice.
	void BM_LatencyPlayToDevicePass(benchmark::State& state)
	{
		EngineContext::SetFactoryOverride(15, nullptr);
		CAudio_X28 audio;
		if (!audio.init())
		{
			state.SkipWithError("no audio device (run with SDL_AUDIODRIVER=dummy)");
			return;
		}
		const AssetID id = audio.create(Noise(48000, 48000));
		audio.setLoop(id, true, 0, 47999);
		platform::SetAudioPassHook(MarkPass);
		double total = 0.0;
		for (auto _ : state)
		{
			// Stopping first makes each iteration time a fresh start; g_seen is cleared before
			// arming so the wait below cannot pick up a time from an earlier iteration.
			audio.stop(id, Duration{0});
			g_seen = 0;
			const int64 start = Now();
			g_armed = true;
			audio.play(id, Duration{0});
			while (g_seen == 0)
			{
				std::this_thread::yield();
			}
			const double ms = static_cast<double>(g_seen - start) / 1e6;
			total += ms;
			// Manual time is given in seconds, hence ms / 1000; mean_ms reports the same average
			// in milliseconds.
			state.SetIterationTime(ms / 1000.0);
		}
		platform::SetAudioPassHook(nullptr);
		state.counters["mean_ms"] = total / static_cast<double>(state.iterations());
	}
	BENCHMARK(BM_LatencyPlayToDevicePass)->UseManualTime()->Iterations(200);

	std::atomic<bool> g_flag{false};
	std::atomic<int64> g_flagSeen{0};

	void PlainCallback(void*, Uint8* stream, const int length)
	{
		// Writes silence; the callback only notes the first buffer request after the flag is set,
		// as MarkPass does for the layer.
		std::fill(stream, stream + length, Uint8{0});
		if (g_flag.exchange(false))
		{
			g_flagSeen = Now();
		}
	}

	void BM_LatencyPlainCallbackToFlag(benchmark::State& state)
	{
		if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
		{
			state.SkipWithError("no audio driver");
			return;
		}
		// Asks for 48 kHz stereo float in 512-frame buffers.
		SDL_AudioSpec want{};
		want.freq = 48000;
		want.format = AUDIO_F32SYS;
		want.channels = 2;
		want.samples = 512;
		want.callback = PlainCallback;
		const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
		if (device == 0)
		{
			SDL_QuitSubSystem(SDL_INIT_AUDIO);
			state.SkipWithError("no audio device");
			return;
		}
		// Unpausing starts the callbacks; until then nothing would clear the flag and the wait
		// would never end.
		SDL_PauseAudioDevice(device, 0);
		double total = 0.0;
		for (auto _ : state)
		{
			g_flagSeen = 0;
			const int64 start = Now();
			g_flag = true;
			while (g_flagSeen == 0)
			{
				std::this_thread::yield();
			}
			const double ms = static_cast<double>(g_flagSeen - start) / 1e6;
			total += ms;
			state.SetIterationTime(ms / 1000.0);
		}
		SDL_CloseAudioDevice(device);
		SDL_QuitSubSystem(SDL_INIT_AUDIO);
		state.counters["mean_ms"] = total / static_cast<double>(state.iterations());
	}
	BENCHMARK(BM_LatencyPlainCallbackToFlag)->UseManualTime()->Iterations(200);

	// The worker's tick over 1000 sounds that are not playing, under the voice lock.
	void BM_WorkerPassOver1000IdleSounds(benchmark::State& state)
	{
		// Manual mode is set before the audio object exists and cleared only after the inner scope
		// has destroyed it.
		platform::SetManualAudioDevice(true);
		{
			CAudio_X28 audio;
			audio.init();
			for (int i = 0; i < 1000; ++i)
			{
				// Each sound is 64 frames and none is played, so each update walks entries that
				// are all idle.
				audio.create(Noise(64, 48000));
			}
			for (auto _ : state)
			{
				benchmark::DoNotOptimize(audio.update());
			}
		}
		platform::SetManualAudioDevice(false);
	}
	BENCHMARK(BM_WorkerPassOver1000IdleSounds)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
