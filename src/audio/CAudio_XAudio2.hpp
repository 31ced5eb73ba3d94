#pragma once
// The XAudio2 back-ends (CAudio_X28, CAudio_X27: one template over the version): one engine and mastering voice,
// the sounds in a handle table, and a worker thread that advances every sound's fades each 20 ms. The voice lock is
// always taken before the table lock.
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include "AudioVoice.hpp"
#include "IOrbakAudio.hpp"
#include "platform/Windows.hpp"

namespace orb
{
	template <class X> class CAudio_XAudio2 : public IOrbakAudio
	{
	public:
		using Engine = typename X::Engine;

		~CAudio_XAudio2() override;

		bool init() override;
		[[nodiscard]] bool hasAudioDevice() const override { return m_masteringVoice != nullptr; }
		AssetID create(Wave&& wave) override;
		void release(AssetID id) override;
		[[nodiscard]] uint32 samplingRate(AssetID id) override;
		[[nodiscard]] uint64 samples(AssetID id) override;
		void setLoop(AssetID id, bool loop, int64 loopBegin, int64 loopEnd) override;
		[[nodiscard]] Optional<LoopRange> getLoop(AssetID id) override;
		bool play(AssetID id, const Duration& fadeTime) override;
		void pause(AssetID id, const Duration& fadeTime) override;
		void stop(AssetID id, const Duration& fadeTime) override;
		void playOneShot(AssetID id, double volume, double pitch) override;
		void stopAllShots(AssetID id) override;
		[[nodiscard]] bool isPlaying(AssetID id) override;
		[[nodiscard]] bool isPaused(AssetID id) override;
		[[nodiscard]] int64 posSample(AssetID id) override;
		[[nodiscard]] int64 streamPosSample(AssetID id) override;
		[[nodiscard]] int64 samplesPlayed(AssetID id) override;
		[[nodiscard]] const Wave& getWave(AssetID id) override;
		void setPosSample(AssetID id, int64 pos) override;
		void setVolume(AssetID id, const std::pair<double, double>& volume) override;
		[[nodiscard]] std::pair<double, double> getVolume(AssetID id) override;
		void setSpeed(AssetID id, double speed) override;
		[[nodiscard]] double getSpeed(AssetID id) override;
		[[nodiscard]] std::pair<double, double> getMinMaxSpeed(AssetID id) override;
		bool update() override;
		void fadeMasterVolume() override;

		// Tests: the number of one-shots a sound holds (0 for an unknown ID).
		[[nodiscard]] size_t oneShotCountForTest(AssetID id);
		[[nodiscard]] double masterVolumeForTest() const noexcept { return m_masterVolume; }

	protected:
		// The names in the back-end's log lines.
		struct Texts
		{
			StringView initTrace;
			StringView initialized;
			StringView destructorTrace;
		};
		// A back-end over an engine made by the version's class (null: none, so no mastering voice) and the module it
		// came from (null: none), both owned from here on.
		CAudio_XAudio2(HMODULE module, Engine* engine, Texts texts);

	private:
		using Voice = detail::AudioVoice<X>;

		// Calls f on the sound under the voice lock; an unknown ID answers `absent`.
		template <class R, class F> R withVoice(AssetID id, R absent, F&& f);
		void work();

		Texts m_texts;
		HMODULE m_module = nullptr;
		Engine* m_engine = nullptr;
		typename X::DeviceCheck m_device{};
		typename X::MasteringVoice* m_masteringVoice = nullptr;
		std::atomic<double> m_masterVolume{1.0};
		AssetHandleManager<Voice> m_voices{U"Audio"};
		std::thread m_worker;
		std::mutex m_voiceMutex;
		// Each back-end object has its own: a process-wide flag would stop the worker of every later back-end.
		std::atomic<bool> m_running{true};
		std::mutex m_wakeMutex;
		std::condition_variable m_wake;
	};

	extern template class CAudio_XAudio2<detail::XAudio28>;
	extern template class CAudio_XAudio2<detail::XAudio27>;
}
