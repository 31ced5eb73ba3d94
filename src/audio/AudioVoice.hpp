#pragma once
// One sound of an XAudio2 back-end (AudioVoice_X28, AudioVoice_X27: one template over the version): its Wave, the
// streaming source voice fed in place from the Wave by the stream's callbacks, the fade state machine the worker
// advances, and up to 31 one-shot voices.
// Every operation but the two callbacks runs under the back-end's voice lock; the callbacks run on the platform's
// audio thread without it, so the fields they share are atomics.
#include <atomic>
#include <memory>
#include "Wave.hpp"
#include "foundation/Optional.hpp"
#include "XAudio2Versions.hpp"

namespace orb::detail
{
	// Microsecond clock of a fade: reading it starts it when it is not running.
	class FadeClock
	{
	public:
		void reset() noexcept { m_running = false; }
		[[nodiscard]] bool isRunning() const noexcept { return m_running; }
		[[nodiscard]] int64 us();

		// Tests step fades with their own time source (null: the system clock).
		static void SetTimeSourceForTest(int64 (*source)());

	private:
		int64 m_start = 0;
		bool m_running = false;
	};

	enum class VoiceMode : uint8
	{
		Play,
		PlayFade,
		Pause,
		PauseFade,
		Stop,
		StopFade,
	};

	enum class VoicePhase : uint8
	{
		Begin,
		Fading,
		Done,
		Ended,
	};

	template <class X> class VoiceStream final : public IXAudio2VoiceCallback
	{
	public:
		using Engine = typename X::Engine;
		using SourceVoice = typename X::SourceVoice;

		VoiceStream(Engine* engine, const Wave* wave) : engine{engine}, wave{wave}, chunkLimit{wave->samplingRate()} {}

		void OnVoiceProcessingPassStart(UINT32 bytesRequired) override;
		void OnVoiceProcessingPassEnd() override {}
		void OnStreamEnd() override;
		void OnBufferStart(void*) override {}
		void OnBufferEnd(void*) override {}
		void OnLoopEnd(void*) override {}
		void OnVoiceError(void*, HRESULT) override {}

		// Source voice made anew: counters 0, volume and speed 1, not started.
		void resetState();
		void applyVolumes();
		[[nodiscard]] int64 playedSamples() const;

		Engine* engine;
		const Wave* wave;
		const int64 chunkLimit;
		std::atomic<bool> loop{false};
		std::atomic<int64> loopBegin{0};
		std::atomic<int64> loopEnd{0};
		std::atomic<SourceVoice*> voice{nullptr};
		std::atomic<int64> totalQueued{0};
		std::atomic<int64> positionBase{0};
		std::atomic<int64> totalAtLoop{0};
		std::atomic<int64> loopCount{0};
		std::atomic<int64> readPos{0};
		// Where the source voice's first queued sample sits in the Wave (wraps do not move it).
		std::atomic<int64> streamStart{0};
		std::atomic<double> volumeLeft{1.0};
		std::atomic<double> volumeRight{1.0};
		std::atomic<double> fadeFactor{1.0};
		std::atomic<double> speed{1.0};
		std::atomic<double> maxSpeed{2.0};
		std::atomic<bool> started{false};
		std::atomic<bool> paused{false};
		std::atomic<bool> ended{false};

	private:
		void submit(SourceVoice* v, int64 begin, int64 count, bool endOfStream);
		void wrap(int64 begin);
	};

	template <class X> class SimpleVoice
	{
	public:
		explicit SimpleVoice(typename X::SourceVoice* voice) noexcept : m_voice{voice} {}
		SimpleVoice(const SimpleVoice&) = delete;
		SimpleVoice& operator=(const SimpleVoice&) = delete;
		~SimpleVoice();

	private:
		typename X::SourceVoice* m_voice;
	};

	template <class X> class AudioVoice
	{
	public:
		using Engine = typename X::Engine;
		using SourceVoice = typename X::SourceVoice;
		static constexpr double MinSpeed = 1.0 / 1024.0;
		static constexpr size_t MaxOneShots = 31;

		AudioVoice(Engine* engine, Wave&& wave, const Optional<std::pair<int64, int64>>& loop = none,
		           double maxSpeed = 2.0);
		AudioVoice(const AudioVoice&) = delete;
		AudioVoice& operator=(const AudioVoice&) = delete;
		~AudioVoice();

		[[nodiscard]] bool isValid() const noexcept { return m_valid; }
		[[nodiscard]] const Wave& wave() const noexcept { return m_wave; }

		bool play(double fadeSeconds);
		void pause(double fadeSeconds);
		void stop(double fadeSeconds);
		void setLoop(bool loop, int64 loopBegin, int64 loopEnd);
		[[nodiscard]] Optional<std::pair<int64, int64>> getLoop() const;
		void setVolume(double left, double right);
		[[nodiscard]] std::pair<double, double> getVolume() const;
		void setSpeed(double speed);
		[[nodiscard]] double getSpeed() const { return m_stream.speed; }
		[[nodiscard]] std::pair<double, double> getMinMaxSpeed() const { return {MinSpeed, m_stream.maxSpeed}; }
		[[nodiscard]] bool isPlaying() const { return m_stream.started && !m_stream.paused; }
		[[nodiscard]] bool isPaused() const { return m_stream.paused; }
		[[nodiscard]] int64 posSample() const;
		[[nodiscard]] int64 streamPosSample() const { return m_stream.readPos; }
		[[nodiscard]] int64 samplesPlayed() const { return m_stream.playedSamples(); }
		void setPosSample(int64 pos);
		void playOneShot(double volume, double pitch);
		void stopAllShots() { m_shots.clear(); }
		[[nodiscard]] size_t oneShotCount() const noexcept { return m_shots.size(); }

		// One step of the fade state machine (per request and per worker tick).
		void update();

	private:
		bool makeSourceVoice();
		void destroySourceVoice();
		void start();
		void pauseSourceVoice();
		void resetSourceVoice();
		void setGain(double gain);
		void moveTo(int64 pos);
		bool request(VoiceMode mode, double fadeSeconds);

		Engine* m_engine;
		Wave m_wave;
		VoiceStream<X> m_stream;
		FadeClock m_fadeClock;
		double m_fadeSeconds = 0.0;
		double m_fadeGain = 0.0;
		VoicePhase m_phase = VoicePhase::Begin;
		VoiceMode m_mode = VoiceMode::Stop;
		bool m_rewindPending = false;
		Array<std::shared_ptr<SimpleVoice<X>>> m_shots;
		bool m_valid = false;
	};

	extern template class VoiceStream<XAudio28>;
	extern template class VoiceStream<XAudio27>;
	extern template class SimpleVoice<XAudio28>;
	extern template class SimpleVoice<XAudio27>;
	extern template class AudioVoice<XAudio28>;
	extern template class AudioVoice<XAudio27>;

	using VoiceStream_X28 = VoiceStream<XAudio28>;
	using SimpleVoice_X28 = SimpleVoice<XAudio28>;
	using AudioVoice_X28 = AudioVoice<XAudio28>;
	using VoiceStream_X27 = VoiceStream<XAudio27>;
	using SimpleVoice_X27 = SimpleVoice<XAudio27>;
	using AudioVoice_X27 = AudioVoice<XAudio27>;
} // namespace orb::detail
