// One key through the layer's IBus client with a running daemon: a private ibus-daemon and the tests' input
// method, the client on this thread as on the window thread. A letter (composed into the preedit) and Escape
// (which drops it) alternate; each is timed from being offered to its answer with the engine's signals run.
// Counters: the slowest key, keys left unanswered in time and the resident memory after the run.
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include "platform/imm32/IBusClient.hpp"
#include "support/PrivateIBus.hpp"

using namespace orb::platform::imm32;

namespace
{
	struct Key
	{
		unsigned keysym;
		unsigned inputCode;
	};
	constexpr Key Letter{0x61, 30};
	constexpr Key Escape{0xFF1B, 1};

	double ResidentMiB()
	{
		std::ifstream statm{"/proc/self/statm"};
		long pages = 0, resident = 0;
		statm >> pages >> resident;
		return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
	}

	// The daemon and the connection live for the whole run (connecting is not what is measured); the daemon and
	// its buses end with the bench.
	orbtest::PrivateIBus* Daemon()
	{
		static const std::unique_ptr<orbtest::PrivateIBus> ibus = []
		{
			auto d = std::make_unique<orbtest::PrivateIBus>();
			for (const std::string& entry : d->env())
			{
				const std::size_t eq = entry.find('=');
				::setenv(entry.substr(0, eq).c_str(), entry.substr(eq + 1).c_str(), 1);
			}
			return d;
		}();
		return ibus->failure().empty() ? ibus.get() : nullptr;
	}

	// As the window thread's pump does: the pass that offers the key waits a moment for the answer, later passes
	// (a millisecond apart) take it up.
	bool Offer(const Key key)
	{
		if (!ibus::OfferKey(key.keysym, key.inputCode, 0))
		{
			return false;
		}
		ibus::KeyAnswer answer;
		while ((answer = ibus::AwaitKey(std::chrono::milliseconds{2})) == ibus::KeyAnswer::Waiting)
		{
			std::this_thread::sleep_for(std::chrono::milliseconds{1});
		}
		return answer == ibus::KeyAnswer::Taken;
	}

	bool Connected()
	{
		static const bool connected = []
		{
			if (!Daemon() || !ibus::Connect(ibus::Listener{}))
			{
				return false;
			}
			ibus::Focus(true);
			// Keys reach the engine once the daemon has given the focused context its engine.
			const auto end = std::chrono::steady_clock::now() + std::chrono::seconds{30};
			while (std::chrono::steady_clock::now() < end)
			{
				ibus::Dispatch();
				if (Daemon()->engine().hasOutput("FOCUS_IN", std::chrono::milliseconds{10}) && Offer(Letter))
				{
					Offer(Escape);
					return true;
				}
			}
			return false;
		}();
		return connected;
	}

	void BM_KeyThroughInputMethod(benchmark::State& state)
	{
		if (!Connected())
		{
			state.SkipWithError("no private IBus daemon with the test input method");
			return;
		}
		double slowest = 0;
		std::int64_t keys = 0;
		std::int64_t unanswered = 0;
		for (auto _ : state)
		{
			for (const Key key : {Letter, Escape})
			{
				const auto start = std::chrono::steady_clock::now();
				const bool taken = Offer(key);
				const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
				slowest = std::max(slowest, took.count());
				// Both keys are the engine's: one it did not take went unanswered in time.
				unanswered += taken ? 0 : 1;
				++keys;
			}
			// The input method program reports each key: its pipe is emptied, untimed, so that it never blocks.
			state.PauseTiming();
			Daemon()->engine().readOutput(std::chrono::milliseconds{0});
			state.ResumeTiming();
		}
		state.SetItemsProcessed(keys);
		state.counters["slowest_us"] = slowest;
		state.counters["unanswered"] = static_cast<double>(unanswered);
		state.counters["rss_MiB"] = ResidentMiB();
	}
	BENCHMARK(BM_KeyThroughInputMethod)->Unit(benchmark::kMicrosecond)->UseRealTime();
} // namespace

BENCHMARK_MAIN();
