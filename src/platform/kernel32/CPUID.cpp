/*
 * Answers CpuIdEx and XGetBV from a test override when one is installed, and otherwise from the
 * CPUID and XGETBV instructions; it also reads the time-stamp counter. One process-wide Override,
 * guarded by its mutex, holds both replacement functions. SetCPUIDOverride swaps them under that
 * lock, and each query checks it first. On builds for other architectures, the instructions give
 * zeros and the counter gives steady-clock ticks.
 */
#include <cstdint>
#include <mutex>
#include <utility>
#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <x86intrin.h>
#else
#include <chrono>
#endif
#include "CPUID.hpp"

namespace
{
	struct Override
	{
		std::mutex mutex;
		orb::platform::CPUIDFunction cpuid;
		orb::platform::XGETBVFunction xgetbv;
	};

	// A function-local static, so the override already exists when a static initializer in another
	// file queries the processor.
	Override& GetOverride()
	{
		static Override o;
		return o;
	}

	void IssueCPUID(int cpuInfo[4], const int function, const int subfunction)
	{
#if defined(__x86_64__) || defined(__i386__)
		unsigned int a = 0, b = 0, c = 0, d = 0;
		__cpuid_count(static_cast<unsigned int>(function), static_cast<unsigned int>(subfunction), a, b, c, d);
		cpuInfo[0] = static_cast<int>(a);
		cpuInfo[1] = static_cast<int>(b);
		cpuInfo[2] = static_cast<int>(c);
		cpuInfo[3] = static_cast<int>(d);
#else
		// Other architectures have no CPUID: every leaf reads as zero, so nothing is reported.
		(void)function;
		(void)subfunction;
		cpuInfo[0] = cpuInfo[1] = cpuInfo[2] = cpuInfo[3] = 0;
#endif
	}

	unsigned long long IssueXGETBV(const unsigned int xcr)
	{
#if defined(__x86_64__) || defined(__i386__)
		// Inline assembly: the compiler's intrinsic would need the xsave target for the whole file.
		std::uint32_t eax = 0, edx = 0;
		// The XCR number goes in ECX. The 64-bit register comes back split, EDX high and EAX low,
		// and the next line joins the two halves.
		__asm__ volatile("xgetbv" : "=a"(eax), "=d"(edx) : "c"(xcr));
		return (static_cast<unsigned long long>(edx) << 32) | eax;
#else
		(void)xcr;
		return 0;
#endif
	}
} // namespace

namespace orb::platform
{
	void CpuIdEx(int cpuInfo[4], const int function, const int subfunction)
	{
		{
			// The override function runs while this mutex is held, so it must not call CpuIdEx,
			// XGetBV or SetCPUIDOverride itself. The lock is released before the real instruction
			// is issued.
			std::lock_guard lock{GetOverride().mutex};
			if (GetOverride().cpuid)
			{
				GetOverride().cpuid(cpuInfo, function, subfunction);
				return;
			}
		}
		IssueCPUID(cpuInfo, function, subfunction);
	}

	unsigned long long XGetBV(const unsigned int xcr)
	{
		{
			std::lock_guard lock{GetOverride().mutex};
			if (GetOverride().xgetbv)
			{
				return GetOverride().xgetbv(xcr);
			}
		}
		return IssueXGETBV(xcr);
	}

	void SetCPUIDOverride(CPUIDFunction cpuid, XGETBVFunction xgetbv)
	{
		std::lock_guard lock{GetOverride().mutex};
		GetOverride().cpuid = std::move(cpuid);
		GetOverride().xgetbv = std::move(xgetbv);
	}

	unsigned long long ReadTimeStampCounter()
	{
#if defined(__x86_64__) || defined(__i386__)
		return __rdtsc();
#else
		// No time-stamp counter here: the steady clock's ticks stand in for cycles.
		return static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
#endif
	}
} // namespace orb::platform
