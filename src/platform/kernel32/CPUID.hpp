#pragma once
// The processor identification intrinsics of the Windows compilers (__cpuidex, _xgetbv), issued with the
// CPUID and XGETBV instructions. They live in this namespace because <cpuid.h> and <immintrin.h> already
// give the global names other definitions.
#include <functional>

namespace orb::platform
{
	// EAX, EBX, ECX, EDX of a leaf and sub-leaf, as __cpuidex.
	void CpuIdEx(int cpuInfo[4], int function, int subfunction);
	// As _xgetbv. Only valid when CPUID leaf 1 reports OSXSAVE (ECX bit 27): the processor faults otherwise.
	unsigned long long XGetBV(unsigned int xcr);

	// The processor's time-stamp counter, as __rdtsc (the RDTSC instruction).
	unsigned long long ReadTimeStampCounter();

	// Test hook: answers CPUID and XGETBV in place of the processor; empty functions restore the instructions.
	using CPUIDFunction = std::function<void(int cpuInfo[4], int function, int subfunction)>;
	using XGETBVFunction = std::function<unsigned long long(unsigned int xcr)>;
	void SetCPUIDOverride(CPUIDFunction cpuid, XGETBVFunction xgetbv);
} // namespace orb::platform
