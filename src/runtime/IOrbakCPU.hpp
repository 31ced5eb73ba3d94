/*
 * Declares the CPU component, which stores one CPUInfo record: vendor text, processor name, vendor
 * kind and one flag per instruction-set extension. Callers fill it through setCPUInfo and read it
 * back by const reference.
 */
#pragma once
#include "foundation/String.hpp"

namespace orb
{
	// Explicit int32 values, so the numbers stay fixed if enumerators are reordered.
	enum class CPUVendor : int32
	{
		Intel = 0,
		AMD = 1,
		Other = 2,
	};

	// What the processor offers, as found at set-up; image loops pick their variant from it.
	struct CPUInfo
	{
		String vendor;
		String name;
		// A default-constructed record reports vendor Other and no extensions at all.
		CPUVendor vendorKind = CPUVendor::Other;
		bool SSE = false;
		bool SSE2 = false;
		bool SSE3 = false;
		bool SSSE3 = false;
		bool SSE41 = false;
		bool SSE42 = false;
		bool SSE4a = false;
		bool AESNI = false;
		bool SHA = false;
		bool AVX = false;
		bool XOP = false;
		bool FMA4 = false;
		bool FMA3 = false;
		bool AVX2 = false;
		bool AVX512F = false;

		// Compares every member, the strings included.
		friend bool operator==(const CPUInfo&, const CPUInfo&) = default;
	};

	class IOrbakCPU
	{
	public:
		static IOrbakCPU* Create();

		virtual ~IOrbakCPU() = default;
		virtual void init() = 0;
		virtual void setCPUInfo(const CPUInfo& info) = 0;
		[[nodiscard]] virtual const CPUInfo& getCPUInfo() const noexcept = 0;
	};
} // namespace orb
