/*
 * Forwards each Audio operation to the audio back-end found through the engine context, passing
 * the handle's id. When no back-end is found, a silent one answers instead. Creating a sound
 * checks the engine with the box text, has the back-end create the sound from a wave, and reports
 * the creation. Values are shaped here before the back-end gets them: volumes are clamped,
 * decibels and semitones become factors, and seconds saturate into samples.
 */
#include "Audio.hpp"
#include <algorithm>
#include <cmath>
#include "CAudio_Null.hpp"
#include "runtime/EngineContext.hpp"

namespace orb
{
	namespace
	{
		constexpr StringView BoxText = U"`Audio` must be initialized after engine setup.";

		// The back-end; the silent one's answers once the engine is gone.
		IOrbakAudio& Backend()
		{
			if (IOrbakAudio* audio = detail::Engine<IOrbakAudio>())
			{
				return *audio;
			}
			static auto* silent = new CAudio_Null(); // never destroyed: handles may outlive every static
			return *silent;
		}

		std::shared_ptr<Audio::Handle> Create(Wave&& wave)
		{
			detail::CheckEngineForHandle(BoxText);
			auto handle = std::make_shared<Audio::Handle>(Backend().create(std::move(wave)));
			Profiler::ReportAssetCreation();
			return handle;
		}

		// For example, 1.5 gives 1.0 and -0.2 gives 0.0.
		double Volume(const double v) noexcept { return std::isnan(v) ? 0.0 : std::clamp(v, 0.0, 1.0); }
	} // namespace

	void Audio::Tag::ReleaseAsset(const AssetID id)
	{
		// Without an engine there is no back-end to free the id, so nothing is done.
		if (IOrbakAudio* audio = detail::Engine<IOrbakAudio>())
		{
			audio->release(id);
		}
	}

	Audio::Audio()
	{
		detail::CheckEngineForHandle(BoxText);
		// A fresh handle holding NullAssetID, so isEmpty is true.
		m_handle = std::make_shared<Handle>(detail::NullAssetID);
	}

	Audio::Audio(Wave&& wave) : m_handle{Create(std::move(wave))} {}

	Audio::Audio(const Wave& wave)
	{
		detail::CheckEngineForHandle(BoxText);
		m_handle = Create(Wave{wave});
	}

	Audio::Audio(const String& path) : Audio(Wave{path}) {}

	void Audio::release()
	{
		detail::CheckEngineForHandle(BoxText);
		// Only this object drops its share; copies keep the old handle, and the sound lives until
		// the last of them goes.
		m_handle = std::make_shared<Handle>(detail::NullAssetID);
	}

	uint32 Audio::samplingRate() const { return Backend().samplingRate(id()); }

	uint64 Audio::samples() const { return Backend().samples(id()); }

	// For example, 88200 samples at 44100 Hz give 2.0 seconds.
	double Audio::lengthSec() const { return static_cast<double>(samples()) / static_cast<double>(samplingRate()); }

	void Audio::setLoop(const bool loop) const
	{
		if (loop)
		{
			// Loops over the whole sound: with 44100 samples, from 0 to 44099.
			Backend().setLoop(id(), true, 0, static_cast<int64>(samples()) - 1);
		}
		else
		{
			Backend().setLoop(id(), false, 0, 0);
		}
	}

	bool Audio::play(const Duration& fadeTime) const { return Backend().play(id(), fadeTime); }

	void Audio::pause(const Duration& fadeTime) const { Backend().pause(id(), fadeTime); }

	void Audio::stop(const Duration& fadeTime) const { Backend().stop(id(), fadeTime); }

	void Audio::playOneShot(const double volume, const double pitch) const { Backend().playOneShot(id(), volume, pitch); }

	void Audio::stopAllShots() const { Backend().stopAllShots(id()); }

	bool Audio::isPlaying() const { return Backend().isPlaying(id()); }

	bool Audio::isPaused() const { return Backend().isPaused(id()); }

	int64 Audio::posSample() const { return Backend().posSample(id()); }

	int64 Audio::streamPosSample() const { return Backend().streamPosSample(id()); }

	int64 Audio::samplesPlayed() const { return Backend().samplesPlayed(id()); }

	double Audio::posSec() const
	{
		return static_cast<double>(posSample()) / static_cast<double>(samplingRate());
	}

	const Wave& Audio::getWave() const { return Backend().getWave(id()); }

	void Audio::setPosSample(const int64 sample) const { Backend().setPosSample(id(), sample); }

	void Audio::setPosSec(const double seconds) const
	{
		// Saturating conversion: NaN is 0, values beyond int64 stop at its ends; the back-end clamps after.
		const double x = samplingRate() * seconds;
		int64 sample = 0;
		if (x >= 9.2e18)
		{
			sample = INT64_MAX;
		}
		else if (x <= -9.2e18)
		{
			sample = INT64_MIN;
		}
		else if (!std::isnan(x))
		{
			// For example, 2.5 s at 48000 Hz gives 120000; the cast truncates toward zero, so 0.9
			// samples becomes 0.
			sample = static_cast<int64>(x);
		}
		setPosSample(sample);
	}

	void Audio::setVolume(const double volume) const { setVolumeLR(volume, volume); }

	void Audio::setVolumeLR(const double left, const double right) const
	{
		Backend().setVolume(id(), {Volume(left), Volume(right)});
	}

	void Audio::setVolume_dB(const double dB) const
	{
		// -6 dB gives about 0.501; +6 dB gives about 1.995, which setVolumeLR clamps to 1.0.
		const double g = std::pow(10.0, dB / 20.0);
		setVolumeLR(g, g);
	}

	void Audio::setVolumeLR_dB(const double left_dB, const double right_dB) const
	{
		setVolumeLR(std::pow(10.0, left_dB / 20.0), std::pow(10.0, right_dB / 20.0));
	}

	void Audio::setSpeed(const double speed) const { Backend().setSpeed(id(), speed); }

	// 12 semitones double the speed, -12 halve it, and 7 give about 1.498.
	void Audio::setSpeedBySemitone(const int32 semitones) const { setSpeed(std::pow(2.0, semitones / 12.0)); }

	double Audio::getSpeed() const { return Backend().getSpeed(id()); }

	// Minimum and maximum come from one back-end call returning a pair.
	double Audio::getMinSpeed() const { return Backend().getMinMaxSpeed(id()).first; }

	double Audio::getMaxSpeed() const { return Backend().getMinMaxSpeed(id()).second; }
}
