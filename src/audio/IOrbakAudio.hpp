#pragma once
// The audio back-end of engine slot 15, in its slot order. Every operation taking an ID acts on that sound; an ID
// the back-end does not hold answers as the silent back-end does.
#include <utility>
#include "foundation/Duration.hpp"
#include "foundation/Optional.hpp"
#include "runtime/AssetHandle.hpp"
#include "Wave.hpp"

namespace orb
{
	using LoopRange = std::pair<int64, int64>;

	class IOrbakAudio
	{
	public:
		// Chooses the back-end: the device back-end when it has an output device, else the silent one.
		static IOrbakAudio* Create();

		virtual ~IOrbakAudio() = default;
		virtual bool init() = 0;
		[[nodiscard]] virtual bool hasAudioDevice() const = 0;
		virtual AssetID create(Wave&& wave) = 0;
		virtual void release(AssetID id) = 0;
		[[nodiscard]] virtual uint32 samplingRate(AssetID id) = 0;
		[[nodiscard]] virtual uint64 samples(AssetID id) = 0;
		virtual void setLoop(AssetID id, bool loop, int64 loopBegin, int64 loopEnd) = 0;
		[[nodiscard]] virtual Optional<LoopRange> getLoop(AssetID id) = 0;
		virtual bool play(AssetID id, const Duration& fadeTime) = 0;
		virtual void pause(AssetID id, const Duration& fadeTime) = 0;
		virtual void stop(AssetID id, const Duration& fadeTime) = 0;
		virtual void playOneShot(AssetID id, double volume, double pitch) = 0;
		virtual void stopAllShots(AssetID id) = 0;
		[[nodiscard]] virtual bool isPlaying(AssetID id) = 0;
		[[nodiscard]] virtual bool isPaused(AssetID id) = 0;
		[[nodiscard]] virtual int64 posSample(AssetID id) = 0;
		[[nodiscard]] virtual int64 streamPosSample(AssetID id) = 0;
		[[nodiscard]] virtual int64 samplesPlayed(AssetID id) = 0;
		// Valid while the sound exists.
		[[nodiscard]] virtual const Wave& getWave(AssetID id) = 0;
		virtual void setPosSample(AssetID id, int64 pos) = 0;
		virtual void setVolume(AssetID id, const std::pair<double, double>& volume) = 0;
		[[nodiscard]] virtual std::pair<double, double> getVolume(AssetID id) = 0;
		virtual void setSpeed(AssetID id, double speed) = 0;
		[[nodiscard]] virtual double getSpeed(AssetID id) = 0;
		[[nodiscard]] virtual std::pair<double, double> getMinMaxSpeed(AssetID id) = 0;
		// The worker's tick; false once the back-end is shutting down.
		virtual bool update() = 0;
		// Fades the whole output out; blocks for about 270 ms.
		virtual void fadeMasterVolume() = 0;
	};
}
