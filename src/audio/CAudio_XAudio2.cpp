/*
 * The XAudio2 back-end's shared body for both versions. The constructor makes the mastering voice,
 * and init checks the device, stores the null sound and starts the worker. After that, every
 * public call locks m_voiceMutex while it looks up and drives one voice, and the worker ticks all
 * voices under the same lock. The destructor stops the worker before any voice, the mastering
 * voice, the engine or the module is destroyed.
 */
#include "CAudio_XAudio2.hpp"
#include <chrono>
#include <cmath>
#include <numbers>
#include "CAudio_Null.hpp"
#include "platform/kernel32/Kernel.hpp"
#include "platform/kernel32/Modules.hpp"
#include "runtime/Profiler.hpp"

namespace orb
{
	namespace
	{
		// A tone sweeping up from 220 Hz under a half-sine swell: what ID 0 plays.
		Wave NullSound()
		{
			// The phase (4t+1)·2π·220·t gives an instantaneous frequency of 220·(8t+1): 220 Hz at
			// t=0, rising to 1100 Hz at t=0.5. The sin(2πt) envelope is 0 at both ends and peaks
			// at t=0.25, scaled to 0.5. At 44100 Hz the result is 22050 samples.
			return Wave{Duration{0.5},
			            [](const double t) {
				            constexpr double TwoPi = 2.0 * std::numbers::pi;
				            return std::sin((4.0 * t + 1.0) * TwoPi * 220.0 * t) * std::sin(TwoPi * t) * 0.5;
			            },
			            44100};
		}
	} // namespace

	template <class X>
	CAudio_XAudio2<X>::CAudio_XAudio2(const HMODULE module, Engine* engine, const Texts texts)
	    : m_texts{texts}, m_module{module}, m_engine{engine}
	{
		// With no engine, or when creation fails, the mastering voice stays null, so
		// hasAudioDevice answers false and init fails.
		if (m_engine && X::CreateMasteringVoice(m_engine, &m_masteringVoice) < 0)
		{
			m_masteringVoice = nullptr;
		}
	}

	template <class X> CAudio_XAudio2<X>::~CAudio_XAudio2()
	{
		// One the factory discarded for want of a device never served, and leaves no trace.
		if (m_masteringVoice)
		{
			LOG_TRACE(String{m_texts.destructorTrace});
		}
		{
			// The flag is set under the wake mutex so that the worker's wait predicate cannot miss
			// the change between checking it and sleeping.
			std::lock_guard lock{m_wakeMutex};
			m_running = false;
		}
		m_wake.notify_all();
		if (m_worker.joinable())
		{
			// The worker must be gone before the voice table is destroyed, since update walks that
			// table.
			m_worker.join();
		}
		// Every sound's platform voices go before the mastering voice and the engine.
		m_voices.destroy();
		if (m_masteringVoice)
		{
			m_masteringVoice->DestroyVoice();
		}
		// Released before FreeLibrary, because the engine's code lives in the module.
		if (m_engine)
		{
			m_engine->Release();
		}
		if (m_module)
		{
			::FreeLibrary(m_module);
		}
	}

	template <class X> bool CAudio_XAudio2<X>::init()
	{
		LOG_TRACE(String{m_texts.initTrace});
		// On any failure here no null sound is stored and no worker thread starts.
		if (!m_masteringVoice || X::CheckDevice(m_engine, m_masteringVoice, m_device) < 0)
		{
			return false;
		}
		// Failing to build the null sound fails init as a whole.
		auto null = std::make_unique<Voice>(m_engine, NullSound());
		if (!null->isValid())
		{
			return false;
		}
		m_voices.setNullData(std::move(null));
		// Started last, once everything the worker ticks exists.
		m_worker = std::thread{[this] { work(); }};
		LOG_INFO(String{m_texts.initialized});
		return true;
	}

	template <class X> void CAudio_XAudio2<X>::work()
	{
		// Ticks this object, not whatever sits in the engine's slot, and without a virtual call: the destructor
		// stops this thread only once the derived part is gone and the object's vtable pointer rewritten.
		while (CAudio_XAudio2::update())
		{
			std::unique_lock lock{m_wakeMutex};
			// Wakes at once when the destructor clears m_running; otherwise this gives a tick
			// every 20 ms.
			m_wake.wait_for(lock, std::chrono::milliseconds{20}, [this] { return !m_running; });
		}
	}

	template <class X> AssetID CAudio_XAudio2<X>::create(Wave&& wave)
	{
		// An empty wave gets no voice; the caller receives ID 0.
		if (wave.isEmpty())
		{
			return 0;
		}
		// The voice is built before the lock is taken, so building a large wave does not hold up
		// the worker or other calls.
		auto voice = std::make_unique<Voice>(m_engine, std::move(wave));
		if (!voice->isValid())
		{
			return 0;
		}
		std::lock_guard lock{m_voiceMutex};
		return m_voices.add(std::move(voice), U"");
	}

	template <class X> void CAudio_XAudio2<X>::release(const AssetID id)
	{
		// ID 0 is never in the table as an asset, so there is nothing to take.
		if (id == 0)
		{
			return;
		}
		std::lock_guard lock{m_voiceMutex};
		LOG_DEBUG(Format(U"♻️ Released Audio[", id, U"]"));
		// The voice is destroyed while the lock is still held, so the worker can never tick it
		// halfway through destruction.
		m_voices.take(id).reset();
		Profiler::ReportAssetRelease();
	}

	template <class X> template <class R, class F> R CAudio_XAudio2<X>::withVoice(const AssetID id, R absent, F&& f)
	{
		std::lock_guard lock{m_voiceMutex};
		Voice* voice = m_voices.find(id);
		// R comes from the `absent` argument; the void operations below return 0 through a comma
		// expression so that R is int.
		return voice ? f(*voice) : absent;
	}

	template <class X> uint32 CAudio_XAudio2<X>::samplingRate(const AssetID id)
	{
		const Voice* voice = m_voices.find(id);
		return voice ? voice->wave().samplingRate() : 0;
	}

	template <class X> uint64 CAudio_XAudio2<X>::samples(const AssetID id)
	{
		const Voice* voice = m_voices.find(id);
		return voice ? voice->wave().samples() : 0;
	}

	template <class X> const Wave& CAudio_XAudio2<X>::getWave(const AssetID id)
	{
		const Voice* voice = m_voices.find(id);
		return voice ? voice->wave() : CAudio_Null::EmptyWave();
	}

	template <class X>
	void CAudio_XAudio2<X>::setLoop(const AssetID id, const bool loop, const int64 loopBegin, const int64 loopEnd)
	{
		withVoice(id, 0, [&](auto& v) { return v.setLoop(loop, loopBegin, loopEnd), 0; });
	}

	template <class X> Optional<LoopRange> CAudio_XAudio2<X>::getLoop(const AssetID id)
	{
		return withVoice(id, Optional<LoopRange>{}, [](auto& v) { return v.getLoop(); });
	}

	template <class X> bool CAudio_XAudio2<X>::play(const AssetID id, const Duration& fadeTime)
	{
		// An unknown ID answers true here, matching the silent back-end.
		return withVoice(id, true, [&](auto& v) { return v.play(fadeTime.count()); });
	}

	template <class X> void CAudio_XAudio2<X>::pause(const AssetID id, const Duration& fadeTime)
	{
		withVoice(id, 0, [&](auto& v) { return v.pause(fadeTime.count()), 0; });
	}

	template <class X> void CAudio_XAudio2<X>::stop(const AssetID id, const Duration& fadeTime)
	{
		withVoice(id, 0, [&](auto& v) { return v.stop(fadeTime.count()), 0; });
	}

	template <class X> void CAudio_XAudio2<X>::playOneShot(const AssetID id, const double volume, const double pitch)
	{
		withVoice(id, 0, [&](auto& v) { return v.playOneShot(volume, pitch), 0; });
	}

	template <class X> void CAudio_XAudio2<X>::stopAllShots(const AssetID id)
	{
		withVoice(id, 0, [](auto& v) { return v.stopAllShots(), 0; });
	}

	template <class X> bool CAudio_XAudio2<X>::isPlaying(const AssetID id)
	{
		return withVoice(id, false, [](auto& v) { return v.isPlaying(); });
	}

	template <class X> bool CAudio_XAudio2<X>::isPaused(const AssetID id)
	{
		return withVoice(id, false, [](auto& v) { return v.isPaused(); });
	}

	template <class X> int64 CAudio_XAudio2<X>::posSample(const AssetID id)
	{
		return withVoice(id, int64{0}, [](auto& v) { return v.posSample(); });
	}

	template <class X> int64 CAudio_XAudio2<X>::streamPosSample(const AssetID id)
	{
		return withVoice(id, int64{0}, [](auto& v) { return v.streamPosSample(); });
	}

	template <class X> int64 CAudio_XAudio2<X>::samplesPlayed(const AssetID id)
	{
		return withVoice(id, int64{0}, [](auto& v) { return v.samplesPlayed(); });
	}

	template <class X> void CAudio_XAudio2<X>::setPosSample(const AssetID id, const int64 pos)
	{
		withVoice(id, 0, [&](auto& v) { return v.setPosSample(pos), 0; });
	}

	template <class X> void CAudio_XAudio2<X>::setVolume(const AssetID id, const std::pair<double, double>& volume)
	{
		withVoice(id, 0, [&](auto& v) { return v.setVolume(volume.first, volume.second), 0; });
	}

	template <class X> std::pair<double, double> CAudio_XAudio2<X>::getVolume(const AssetID id)
	{
		return withVoice(id, std::pair{1.0, 1.0}, [](auto& v) { return v.getVolume(); });
	}

	template <class X> void CAudio_XAudio2<X>::setSpeed(const AssetID id, const double speed)
	{
		withVoice(id, 0, [&](auto& v) { return v.setSpeed(speed), 0; });
	}

	template <class X> double CAudio_XAudio2<X>::getSpeed(const AssetID id)
	{
		return withVoice(id, 1.0, [](auto& v) { return v.getSpeed(); });
	}

	template <class X> std::pair<double, double> CAudio_XAudio2<X>::getMinMaxSpeed(const AssetID id)
	{
		return withVoice(id, std::pair{1.0, 1.0}, [](auto& v) { return v.getMinMaxSpeed(); });
	}

	template <class X> size_t CAudio_XAudio2<X>::oneShotCountForTest(const AssetID id)
	{
		return withVoice(id, size_t{0}, [](auto& v) { return v.oneShotCount(); });
	}

	template <class X> bool CAudio_XAudio2<X>::update()
	{
		std::lock_guard lock{m_voiceMutex};
		// Every voice's fades advance under the voice lock. The return value is the worker's loop
		// condition, so the loop ends once the destructor has cleared m_running.
		m_voices.forEach([](AssetID, Voice& v) { v.update(); });
		return m_running;
	}

	template <class X> void CAudio_XAudio2<X>::fadeMasterVolume()
	{
		// The volume drops by a quarter every 10 ms. From 1.0 it takes 27 steps to reach 0.75^27 ≈
		// 0.0004, so the caller is blocked for about 270 ms.
		while (m_masterVolume > 0.0005)
		{
			m_masterVolume = m_masterVolume * 0.75;
			if (m_masteringVoice)
			{
				m_masteringVoice->SetVolume(static_cast<float>(m_masterVolume.load()), XAUDIO2_COMMIT_NOW);
			}
			::Sleep(10);
		}
	}

	// These explicit instantiations match the extern declarations in the header, so other units
	// link against these two.
	template class CAudio_XAudio2<detail::XAudio28>;
	template class CAudio_XAudio2<detail::XAudio27>;
}
