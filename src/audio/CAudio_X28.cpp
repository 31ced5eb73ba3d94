#include "CAudio_X28.hpp"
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
		using XAudio2CreateFunction = HRESULT (*)(IXAudio2**, UINT32, UINT32);

		// A tone sweeping up from 220 Hz under a half-sine swell: what ID 0 plays.
		Wave NullSound()
		{
			return Wave{Duration{0.5},
			            [](const double t) {
				            constexpr double TwoPi = 2.0 * std::numbers::pi;
				            return std::sin((4.0 * t + 1.0) * TwoPi * 220.0 * t) * std::sin(TwoPi * t) * 0.5;
			            },
			            44100};
		}
	} // namespace

	CAudio_X28::CAudio_X28() : m_texts{U"CAudio_X28::init()", U"ℹ️ CAudio_X28 initialized", U"CAudio_X28::~CAudio_X28()"}
	{
		m_module = ::LoadLibraryExW(u"xaudio2_8.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
		if (!m_module)
		{
			return;
		}
		const auto create = reinterpret_cast<XAudio2CreateFunction>(::GetProcAddress(m_module, "XAudio2Create"));
		if (!create || create(&m_engine, 0, XAUDIO2_DEFAULT_PROCESSOR) < 0)
		{
			m_engine = nullptr;
			return;
		}
		makeMasteringVoice();
	}

	CAudio_X28::CAudio_X28(IXAudio2* engine, const Texts texts) : m_texts{texts}, m_engine{engine}
	{
		if (m_engine)
		{
			makeMasteringVoice();
		}
	}

	void CAudio_X28::makeMasteringVoice()
	{
		if (m_engine->CreateMasteringVoice(&m_masteringVoice, XAUDIO2_DEFAULT_CHANNELS, XAUDIO2_DEFAULT_SAMPLERATE, 0,
		                                   nullptr, nullptr, AudioCategory_GameEffects) < 0)
		{
			m_masteringVoice = nullptr;
		}
	}

	CAudio_X28::~CAudio_X28()
	{
		// One the factory discarded for want of a device never served, and leaves no trace.
		if (m_masteringVoice)
		{
			LOG_TRACE(String{m_texts.destructorTrace});
		}
		{
			std::lock_guard lock{m_wakeMutex};
			m_running = false;
		}
		m_wake.notify_all();
		if (m_worker.joinable())
		{
			m_worker.join();
		}
		// Every sound's platform voices go before the mastering voice and the engine.
		m_voices.destroy();
		if (m_masteringVoice)
		{
			m_masteringVoice->DestroyVoice();
		}
		if (m_engine)
		{
			m_engine->Release();
		}
		if (m_module)
		{
			::FreeLibrary(m_module);
		}
	}

	bool CAudio_X28::init()
	{
		LOG_TRACE(String{m_texts.initTrace});
		if (!m_masteringVoice || m_masteringVoice->GetChannelMask(&m_channelMask) < 0)
		{
			return false;
		}
		auto null = std::make_unique<detail::AudioVoice_X28>(m_engine, NullSound());
		if (!null->isValid())
		{
			return false;
		}
		m_voices.setNullData(std::move(null));
		m_worker = std::thread{[this] { work(); }};
		LOG_INFO(String{m_texts.initialized});
		return true;
	}

	void CAudio_X28::work()
	{
		// Ticks this object, not whatever sits in the engine's slot.
		while (update())
		{
			std::unique_lock lock{m_wakeMutex};
			m_wake.wait_for(lock, std::chrono::milliseconds{20}, [this] { return !m_running; });
		}
	}

	AssetID CAudio_X28::create(Wave&& wave)
	{
		if (wave.isEmpty())
		{
			return 0;
		}
		auto voice = std::make_unique<detail::AudioVoice_X28>(m_engine, std::move(wave));
		if (!voice->isValid())
		{
			return 0;
		}
		std::lock_guard lock{m_voiceMutex};
		return m_voices.add(std::move(voice), U"");
	}

	void CAudio_X28::release(const AssetID id)
	{
		if (id == 0)
		{
			return;
		}
		std::lock_guard lock{m_voiceMutex};
		LOG_DEBUG(Format(U"♻️ Released Audio[", id, U"]"));
		m_voices.take(id).reset();
		Profiler::ReportAssetRelease();
	}

	template <class R, class F> R CAudio_X28::withVoice(const AssetID id, R absent, F&& f)
	{
		std::lock_guard lock{m_voiceMutex};
		detail::AudioVoice_X28* voice = m_voices.find(id);
		return voice ? f(*voice) : absent;
	}

	uint32 CAudio_X28::samplingRate(const AssetID id)
	{
		const detail::AudioVoice_X28* voice = m_voices.find(id);
		return voice ? voice->wave().samplingRate() : 0;
	}

	uint64 CAudio_X28::samples(const AssetID id)
	{
		const detail::AudioVoice_X28* voice = m_voices.find(id);
		return voice ? voice->wave().samples() : 0;
	}

	const Wave& CAudio_X28::getWave(const AssetID id)
	{
		const detail::AudioVoice_X28* voice = m_voices.find(id);
		return voice ? voice->wave() : CAudio_Null::EmptyWave();
	}

	void CAudio_X28::setLoop(const AssetID id, const bool loop, const int64 loopBegin, const int64 loopEnd)
	{
		withVoice(id, 0, [&](auto& v) { return v.setLoop(loop, loopBegin, loopEnd), 0; });
	}

	Optional<LoopRange> CAudio_X28::getLoop(const AssetID id)
	{
		return withVoice(id, Optional<LoopRange>{}, [](auto& v) { return v.getLoop(); });
	}

	bool CAudio_X28::play(const AssetID id, const Duration& fadeTime)
	{
		return withVoice(id, true, [&](auto& v) { return v.play(fadeTime.count()); });
	}

	void CAudio_X28::pause(const AssetID id, const Duration& fadeTime)
	{
		withVoice(id, 0, [&](auto& v) { return v.pause(fadeTime.count()), 0; });
	}

	void CAudio_X28::stop(const AssetID id, const Duration& fadeTime)
	{
		withVoice(id, 0, [&](auto& v) { return v.stop(fadeTime.count()), 0; });
	}

	void CAudio_X28::playOneShot(const AssetID id, const double volume, const double pitch)
	{
		withVoice(id, 0, [&](auto& v) { return v.playOneShot(volume, pitch), 0; });
	}

	void CAudio_X28::stopAllShots(const AssetID id)
	{
		withVoice(id, 0, [](auto& v) { return v.stopAllShots(), 0; });
	}

	bool CAudio_X28::isPlaying(const AssetID id)
	{
		return withVoice(id, false, [](auto& v) { return v.isPlaying(); });
	}

	bool CAudio_X28::isPaused(const AssetID id)
	{
		return withVoice(id, false, [](auto& v) { return v.isPaused(); });
	}

	int64 CAudio_X28::posSample(const AssetID id)
	{
		return withVoice(id, int64{0}, [](auto& v) { return v.posSample(); });
	}

	int64 CAudio_X28::streamPosSample(const AssetID id)
	{
		return withVoice(id, int64{0}, [](auto& v) { return v.streamPosSample(); });
	}

	int64 CAudio_X28::samplesPlayed(const AssetID id)
	{
		return withVoice(id, int64{0}, [](auto& v) { return v.samplesPlayed(); });
	}

	void CAudio_X28::setPosSample(const AssetID id, const int64 pos)
	{
		withVoice(id, 0, [&](auto& v) { return v.setPosSample(pos), 0; });
	}

	void CAudio_X28::setVolume(const AssetID id, const std::pair<double, double>& volume)
	{
		withVoice(id, 0, [&](auto& v) { return v.setVolume(volume.first, volume.second), 0; });
	}

	std::pair<double, double> CAudio_X28::getVolume(const AssetID id)
	{
		return withVoice(id, std::pair{1.0, 1.0}, [](auto& v) { return v.getVolume(); });
	}

	void CAudio_X28::setSpeed(const AssetID id, const double speed)
	{
		withVoice(id, 0, [&](auto& v) { return v.setSpeed(speed), 0; });
	}

	double CAudio_X28::getSpeed(const AssetID id)
	{
		return withVoice(id, 1.0, [](auto& v) { return v.getSpeed(); });
	}

	std::pair<double, double> CAudio_X28::getMinMaxSpeed(const AssetID id)
	{
		return withVoice(id, std::pair{1.0, 1.0}, [](auto& v) { return v.getMinMaxSpeed(); });
	}

	size_t CAudio_X28::oneShotCountForTest(const AssetID id)
	{
		return withVoice(id, size_t{0}, [](auto& v) { return v.oneShotCount(); });
	}

	bool CAudio_X28::update()
	{
		std::lock_guard lock{m_voiceMutex};
		m_voices.forEach([](AssetID, detail::AudioVoice_X28& v) { v.update(); });
		return m_running;
	}

	void CAudio_X28::fadeMasterVolume()
	{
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
}
