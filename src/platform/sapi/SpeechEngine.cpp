#include "SpeechEngine.hpp"
#include <espeak-ng/speak_lib.h>
#include <clocale>
#include <string>
#include "Sapi.hpp"

namespace orb::platform::sapi
{
	namespace
	{
		// The utterance being synthesised; only the synthesis thread touches it.
		const Utterance* g_current = nullptr;
		std::atomic<bool> g_stopping{false};

		int Callback(short* samples, const int count, espeak_EVENT*)
		{
			if (g_stopping || !g_current)
			{
				return 1;
			}
			// The last call has no samples; it still reports whether the utterance was abandoned.
			return g_current->sink->write(samples, samples ? count : 0, g_current->generation) ? 0 : 1;
		}
	} // namespace

	struct SpeechEngine::Api
	{
		decltype(&espeak_Initialize) initialize = nullptr;
		decltype(&espeak_SetSynthCallback) setSynthCallback = nullptr;
		decltype(&espeak_SetVoiceByName) setVoiceByName = nullptr;
		decltype(&espeak_SetParameter) setParameter = nullptr;
		decltype(&espeak_Synth) synth = nullptr;
		decltype(&espeak_Terminate) terminate = nullptr;
	};

	SpeechEngine* SpeechEngine::Get()
	{
		if (IsSharedLibraryAbsent(SpeechLibrary))
		{
			return nullptr;
		}
		static const std::unique_ptr<SpeechEngine> engine{[] {
			std::unique_ptr<SpeechEngine> e{new SpeechEngine{}};
			return e->m_sampleRate > 0 ? std::move(e) : nullptr;
		}()};
		return engine.get();
	}

	SpeechEngine::SpeechEngine() : m_library{SpeechLibrary}
	{
		m_api = std::make_unique<Api>();
		const SharedLibrary& l = m_library;
		Api& a = *m_api;
		if (!l.bind(a.initialize, "espeak_Initialize") || !l.bind(a.setSynthCallback, "espeak_SetSynthCallback") ||
		    !l.bind(a.setVoiceByName, "espeak_SetVoiceByName") || !l.bind(a.setParameter, "espeak_SetParameter") ||
		    !l.bind(a.synth, "espeak_Synth") || !l.bind(a.terminate, "espeak_Terminate"))
		{
			return;
		}
		std::promise<int> started;
		std::future<int> rate = started.get_future();
		m_thread = std::thread{[this, p = std::move(started)]() mutable { run(std::move(p)); }};
		m_sampleRate = rate.get();
	}

	SpeechEngine::~SpeechEngine()
	{
		g_stopping = true;
		{
			std::lock_guard lock{m_mutex};
			m_stopping = true;
		}
		m_wake.notify_all();
		if (m_thread.joinable())
		{
			m_thread.join();
		}
	}

	void SpeechEngine::run(std::promise<int> started)
	{
		// espeak-ng switches the process's character-type locale to a UTF-8 one while it starts; left so, Xlib
		// labels window titles in an encoding other X clients cannot read. The process keeps the locale it had.
		const char* current = std::setlocale(LC_CTYPE, nullptr);
		const std::string locale = current ? current : "C";
		// Synchronous output: samples come to the callback, which can stop an utterance by returning 1.
		const int rate = m_api->initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
		std::setlocale(LC_CTYPE, locale.c_str());
		if (rate > 0)
		{
			m_api->setSynthCallback(&Callback);
		}
		started.set_value(rate);
		if (rate <= 0)
		{
			return;
		}
		for (;;)
		{
			std::function<void()> job;
			{
				std::unique_lock lock{m_mutex};
				m_wake.wait(lock, [&] { return m_stopping || !m_jobs.empty(); });
				if (m_stopping)
				{
					break;
				}
				job = std::move(m_jobs.front());
				m_jobs.pop_front();
			}
			job();
		}
		// espeak-ng runs a thread of its own, waiting on a condition variable in the library's data; it has to be
		// joined before the library is closed, or it is left blocked on unmapped memory.
		m_api->terminate();
	}

	void SpeechEngine::post(std::function<void()> job)
	{
		{
			std::lock_guard lock{m_mutex};
			m_jobs.push_back(std::move(job));
		}
		m_wake.notify_one();
	}

	void SpeechEngine::speak(Utterance utterance)
	{
		post([this, u = std::move(utterance)] { synthesize(u); });
	}

	bool SpeechEngine::hasVoice(const std::string& name)
	{
		auto answer = std::make_shared<std::promise<bool>>();
		std::future<bool> result = answer->get_future();
		post([this, name, answer] {
			const auto known = m_voices.find(name);
			if (known != m_voices.end())
			{
				return answer->set_value(known->second);
			}
			const bool found = m_api->setVoiceByName(name.c_str()) == EE_OK;
			m_currentVoice.clear(); // the look-up may have changed the voice
			m_voices.emplace(name, found);
			answer->set_value(found);
		});
		return result.get();
	}

	void SpeechEngine::synthesize(const Utterance& u)
	{
		if (m_currentVoice != u.voiceName)
		{
			m_currentVoice = (m_api->setVoiceByName(u.voiceName.c_str()) == EE_OK) ? u.voiceName : std::string{};
		}
		m_api->setParameter(espeakRATE, u.wordsPerMinute, 0);
		g_current = &u;
		m_api->synth(u.text.c_str(), u.text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr);
		g_current = nullptr;
		u.sink->finished();
	}
} // namespace orb::platform::sapi
