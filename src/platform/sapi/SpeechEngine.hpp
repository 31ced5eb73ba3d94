#pragma once
// espeak-ng keeps global state: every call to it runs on one synthesis thread, in the order posted. Each
// utterance renders synchronously there and hands its 16-bit mono blocks to the output that asked for it, which
// may abort it between blocks.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include "platform/sharedlib/SharedLibrary.hpp"

namespace orb::platform::sapi
{
	// Where an utterance's samples go. Called on the synthesis thread; false aborts the utterance.
	class ISpeechSink
	{
	public:
		virtual ~ISpeechSink() = default;
		virtual bool write(const short* samples, int count, std::uint64_t generation) = 0;
		virtual void finished() = 0;
	};

	struct Utterance
	{
		std::shared_ptr<ISpeechSink> sink;
		std::uint64_t generation = 0;
		std::string voiceName;
		int wordsPerMinute = 175;
		std::string text;
	};

	class SpeechEngine
	{
	public:
		// The process's engine, started on first use; null while espeak-ng is absent or when it failed to start.
		[[nodiscard]] static SpeechEngine* Get();

		~SpeechEngine();
		SpeechEngine(const SpeechEngine&) = delete;
		SpeechEngine& operator=(const SpeechEngine&) = delete;

		[[nodiscard]] int sampleRate() const noexcept { return m_sampleRate; }
		void speak(Utterance utterance);
		// Whether espeak-ng has a voice of that name (asked once per name).
		[[nodiscard]] bool hasVoice(const std::string& name);

	private:
		SpeechEngine();
		void run(std::promise<int> started);
		void post(std::function<void()> job);
		void synthesize(const Utterance& u);

		struct Api;

		SharedLibrary m_library;
		std::unique_ptr<Api> m_api;
		int m_sampleRate = 0;
		std::mutex m_mutex;
		std::condition_variable m_wake;
		std::deque<std::function<void()>> m_jobs;
		bool m_stopping = false;
		std::map<std::string, bool> m_voices;
		std::string m_currentVoice;
		std::thread m_thread;
	};
} // namespace orb::platform::sapi
