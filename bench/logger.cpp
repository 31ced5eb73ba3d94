// Cost of a log entry: accepted (echo and HTML row) and dropped by the output level.
#include <benchmark/benchmark.h>
#include "platform/kernel32/Kernel.hpp"
#include "runtime/CLogger.hpp"

using namespace orb;

namespace
{
	void BM_LoggerAcceptedEntry(benchmark::State& state)
	{
		// Keep the echo off the terminal; the row still goes to the buffer.
		platform::SetDebugOutputHook([](std::string_view) {});
		CLogger logger;
		const String text = U"ℹ️ CTexture_D3D11::createTexture() <1024x1024> & friends";
		for (auto _ : state)
		{
			logger.write(LogLevel::Info, text);
		}
		platform::SetDebugOutputHook(nullptr);
	}
	BENCHMARK(BM_LoggerAcceptedEntry);

	void BM_LoggerFilteredEntry(benchmark::State& state)
	{
		CLogger logger;
		const String text = U"CTexture_D3D11::createTexture()";
		for (auto _ : state)
		{
			logger.write(LogLevel::Trace, text);
		}
	}
	BENCHMARK(BM_LoggerFilteredEntry);
}

BENCHMARK_MAIN();
