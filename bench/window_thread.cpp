// The window thread's idle loop on a real X display (Xvfb in CI), as the engine runs it: pump, then sleep 1 ms,
// with the main thread reading the pointer once a 60 Hz frame. One window is shown; nothing else happens.
//   Idle  passes_per_s  pump passes a second
//         cpu_ms_per_s  the window thread's CPU time a wall second (thread CPU clock)
//         pass_us       the mean pass without its sleep; slowest_pass_us the slowest (a hitch)
//         rss_mib       the process's resident memory at the end
//
// And one key's characters on that display:
//   KeyToUnicode  ToUnicode of the A key (the key's symbol from the server's key map, as the input method's key
//                 lookup also reads it), time per call
//
// Run from the build directory with a display, e.g.:
//   xvfb-run -a bench/bench_window_thread
#include <benchmark/benchmark.h>
#include <time.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include "platform/kernel32/Kernel.hpp"
#include "platform/user32/Cursor.hpp"
#include "platform/user32/Messages.hpp"
#include "platform/user32/User32.hpp"

namespace
{
	LRESULT Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
	{
		return DefWindowProcW(hwnd, message, wParam, lParam);
	}

	double ThreadCpuMs()
	{
		timespec t{};
		clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
		return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
	}

	double ResidentMiB()
	{
		std::ifstream status{"/proc/self/status"};
		for (std::string line; std::getline(status, line);)
		{
			if (line.rfind("VmRSS:", 0) == 0)
			{
				return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
			}
		}
		return 0;
	}

	void Idle(benchmark::State& state)
	{
		if (!std::getenv("DISPLAY"))
		{
			state.SkipWithError("no X display");
			return;
		}
		WNDCLASSEXW wc{};
		wc.cbSize = sizeof(wc);
		wc.lpfnWndProc = Procedure;
		wc.lpszClassName = u"WindowThreadBench";
		if (!RegisterClassExW(&wc))
		{
			state.SkipWithError("no window class");
			return;
		}
		const HWND hwnd = CreateWindowExW(0, wc.lpszClassName, u"bench", WS_OVERLAPPEDWINDOW, 0, 0, 320, 240, nullptr,
		                                  nullptr, nullptr, nullptr);
		ShowWindow(hwnd, SW_SHOW);
		std::atomic<bool> stop{false};
		// The main thread's frames: one pointer read each.
		std::thread frames{[&]
		                   {
			                   while (!stop)
			                   {
				                   POINT p{};
				                   GetCursorPos(&p);
				                   benchmark::DoNotOptimize(p);
				                   std::this_thread::sleep_for(std::chrono::microseconds{16667});
			                   }
		                   }};
		const auto pass = [&]
		{
			MSG msg{};
			for (int i = 0; i < 100 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++i)
			{
				DispatchMessageW(&msg);
			}
		};
		// Settle: the window maps and its first events are taken.
		for (const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds{500};
		     std::chrono::steady_clock::now() < until;)
		{
			pass();
			Sleep(1);
		}
		double passes = 0, seconds = 0, cpu = 0, work = 0, slowest = 0;
		for (auto _ : state)
		{
			const auto start = std::chrono::steady_clock::now();
			const double cpu0 = ThreadCpuMs();
			const auto until = start + std::chrono::seconds{5};
			while (std::chrono::steady_clock::now() < until)
			{
				const auto t0 = std::chrono::steady_clock::now();
				pass();
				const double us =
				    std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
				work += us;
				slowest = std::max(slowest, us);
				++passes;
				Sleep(1);
			}
			cpu += ThreadCpuMs() - cpu0;
			seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
		}
		stop = true;
		frames.join();
		state.counters["passes_per_s"] = passes / seconds;
		state.counters["cpu_ms_per_s"] = cpu / seconds;
		state.counters["pass_us"] = work / passes;
		state.counters["slowest_pass_us"] = slowest;
		state.counters["rss_mib"] = ResidentMiB();
		DestroyWindow(hwnd);
		UnregisterClassW(wc.lpszClassName, nullptr);
	}
	BENCHMARK(Idle)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

	void KeyToUnicode(benchmark::State& state)
	{
		if (!std::getenv("DISPLAY"))
		{
			state.SkipWithError("no X display");
			return;
		}
		const BYTE keys[256] = {};
		WCHAR text[4] = {};
		for (auto _ : state)
		{
			benchmark::DoNotOptimize(ToUnicode('A', 0x1E, keys, text, 4, 0));
		}
		if (text[0] != u'a')
		{
			state.SkipWithError("the A key typed no a");
		}
	}
	BENCHMARK(KeyToUnicode)->Unit(benchmark::kMicrosecond)->UseRealTime();
} // namespace

BENCHMARK_MAIN();
