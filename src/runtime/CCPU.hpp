#pragma once
#include <array>
#include "IOrbakCPU.hpp"

namespace orb
{
	// The CPUID and XGETBV answers that decide the record, before the operating system's share is applied.
	struct CPUFeatureDetection
	{
		bool isIntel = false;
		bool isAMD = false;
		bool osSavesAVX = false;
		bool osSavesAVX512 = false;
		bool SSE = false;
		bool SSE2 = false;
		bool SSE3 = false;
		bool SSSE3 = false;
		bool SSE41 = false;
		bool SSE42 = false;
		bool AESNI = false;
		bool hwAVX = false;
		bool FMA3 = false;
		bool SHA = false;
		bool hwAVX2 = false;
		bool hwAVX512F = false;
		bool SSE4a = false;
		bool XOP = false;
		bool FMA4 = false;
		// The 12 vendor bytes and the 48 brand bytes (all zero without the brand leaves).
		std::array<char, 12> vendor{};
		std::array<char, 48> brand{};
	};

	namespace detail
	{
		[[nodiscard]] CPUFeatureDetection DetectCPUFeatures();

		[[nodiscard]] CPUInfo MakeCPUInfo(const CPUFeatureDetection& detection);

		// The names of the set flags in record order, joined by ", ".
		[[nodiscard]] String ExtensionNames(const CPUInfo& info);
	} // namespace detail

	class CCPU final : public IOrbakCPU
	{
	public:
		CCPU();
		~CCPU() override;
		void init() override;
		void setCPUInfo(const CPUInfo& info) override;
		[[nodiscard]] const CPUInfo& getCPUInfo() const noexcept override { return m_info; }

	private:
		CPUInfo m_info;
	};
} // namespace orb
