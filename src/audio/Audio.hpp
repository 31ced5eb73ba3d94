#pragma once
// The program's handle of a playable sound; the sound itself lives in the audio back-end of engine slot 15.
// Copies share the handle, and the last one releases the sound.
#include <memory>
#include "IOrbakAudio.hpp"

namespace orb
{
	class Audio
	{
	public:
		struct Tag
		{
			static void ReleaseAsset(AssetID id);
		};
		using Handle = AssetHandle<Tag>;

		Audio();
		explicit Audio(Wave&& wave);
		explicit Audio(const Wave& wave);
		// The decoded file; an undecodable one gives the null sound.
		explicit Audio(const String& path);
		virtual ~Audio() = default;

		[[nodiscard]] AssetID id() const noexcept { return m_handle->id(); }
		[[nodiscard]] bool isEmpty() const noexcept { return id() == 0; }
		explicit operator bool() const noexcept { return !isEmpty(); }
		void release();

		[[nodiscard]] uint32 samplingRate() const;
		[[nodiscard]] uint64 samples() const;
		[[nodiscard]] double lengthSec() const;
		void setLoop(bool loop) const;
		bool play(const Duration& fadeTime = Duration{0.0}) const;
		void pause(const Duration& fadeTime = Duration{0.0}) const;
		void stop(const Duration& fadeTime = Duration{0.0}) const;
		void playOneShot(double volume = 1.0, double pitch = 1.0) const;
		void stopAllShots() const;
		[[nodiscard]] bool isPlaying() const;
		[[nodiscard]] bool isPaused() const;
		[[nodiscard]] int64 posSample() const;
		[[nodiscard]] int64 streamPosSample() const;
		[[nodiscard]] int64 samplesPlayed() const;
		[[nodiscard]] double posSec() const;
		[[nodiscard]] const Wave& getWave() const;
		void setPosSample(int64 sample) const;
		// NaN counts as 0; the position then clamps to the sound.
		void setPosSec(double seconds) const;
		void setVolume(double volume) const;
		// Each value clamped to [0, 1]; NaN counts as 0.
		void setVolumeLR(double left, double right) const;
		void setVolume_dB(double dB) const;
		void setVolumeLR_dB(double left_dB, double right_dB) const;
		void setSpeed(double speed) const;
		void setSpeedBySemitone(int32 semitones) const;
		[[nodiscard]] double getSpeed() const;
		[[nodiscard]] double getMinSpeed() const;
		[[nodiscard]] double getMaxSpeed() const;

		friend bool operator==(const Audio& a, const Audio& b) noexcept { return a.id() == b.id(); }

	private:
		std::shared_ptr<Handle> m_handle;
	};
}
