/*
 * Declares the silent back-end, whose members answer with fixed values and keep no state. create
 * always returns ID 0, queries give zero, false, none, an empty Wave or unit volume and speed, and
 * play, update and init report success.
 */
#pragma once
#include "IOrbakAudio.hpp"

namespace orb
{
	// Accepts every call and plays nothing. Its answers are also what the device back-ends give for an ID they do
	// not hold.
	class CAudio_Null final : public IOrbakAudio
	{
	public:
		CAudio_Null();
		~CAudio_Null() override;
		bool init() override;
		[[nodiscard]] bool hasAudioDevice() const override { return false; }
		// The wave is taken by rvalue and dropped; 0 is also the ID the XAudio2 back-end returns
		// when it cannot build a voice.
		AssetID create(Wave&&) override { return 0; }
		void release(AssetID) override {}
		[[nodiscard]] uint32 samplingRate(AssetID) override { return 0; }
		[[nodiscard]] uint64 samples(AssetID) override { return 0; }
		void setLoop(AssetID, bool, int64, int64) override {}
		[[nodiscard]] Optional<LoopRange> getLoop(AssetID) override { return none; }
		// Answers true, as the XAudio2 back-end does for an ID it does not hold.
		bool play(AssetID, const Duration&) override { return true; }
		void pause(AssetID, const Duration&) override {}
		void stop(AssetID, const Duration&) override {}
		void playOneShot(AssetID, double, double) override {}
		void stopAllShots(AssetID) override {}
		[[nodiscard]] bool isPlaying(AssetID) override { return false; }
		[[nodiscard]] bool isPaused(AssetID) override { return false; }
		[[nodiscard]] int64 posSample(AssetID) override { return 0; }
		[[nodiscard]] int64 streamPosSample(AssetID) override { return 0; }
		[[nodiscard]] int64 samplesPlayed(AssetID) override { return 0; }
		[[nodiscard]] const Wave& getWave(AssetID) override { return EmptyWave(); }
		void setPosSample(AssetID, int64) override {}
		void setVolume(AssetID, const std::pair<double, double>&) override {}
		// Full volume on both channels, the same answer the XAudio2 back-end gives for an unknown
		// ID.
		[[nodiscard]] std::pair<double, double> getVolume(AssetID) override { return {1.0, 1.0}; }
		void setSpeed(AssetID, double) override {}
		[[nodiscard]] double getSpeed(AssetID) override { return 1.0; }
		[[nodiscard]] std::pair<double, double> getMinMaxSpeed(AssetID) override { return {1.0, 1.0}; }
		bool update() override { return true; }
		void fadeMasterVolume() override {}

		// Made on first use.
		static const Wave& EmptyWave();
	};
}
