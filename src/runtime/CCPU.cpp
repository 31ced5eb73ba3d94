/*
 * Detects the processor's vendor, brand text and instruction set extensions through CPUID and
 * XGETBV. DetectCPUFeatures fills a CPUFeatureDetection from the raw registers. MakeCPUInfo turns
 * that into CPUInfo, keeping the AVX-family flags only where the operating system also saves the
 * registers. ExtensionNames lists the set flags for the log. CCPU::init runs the three in that
 * order and logs the result; setCPUInfo replaces the stored info directly.
 */
#include "CCPU.hpp"
#include <algorithm>
#include <cstring>
#include <string_view>
#include "foundation/Unicode.hpp"
#include "platform/kernel32/CPUID.hpp"
#include "runtime/Logger.hpp"

namespace orb
{
	namespace
	{
		struct Registers
		{
			uint32 eax = 0, ebx = 0, ecx = 0, edx = 0;
		};

		// r receives eax, ebx, ecx and edx in that order, as the mapping into Registers assumes.
		Registers CPUID(const int32 leaf, const int32 subleaf = 0)
		{
			int r[4] = {};
			platform::CpuIdEx(r, leaf, subleaf);
			return {static_cast<uint32>(r[0]), static_cast<uint32>(r[1]), static_cast<uint32>(r[2]),
			        static_cast<uint32>(r[3])};
		}

		constexpr bool Bit(const uint32 value, const int32 bit)
		{
			return ((value >> bit) & 1u) != 0;
		}

		// Up to the first zero byte, as the processor's text is zero-padded.
		template <size_t N> String TextOf(const std::array<char, N>& bytes)
		{
			// With no zero byte the whole array is used, for example the 12-byte vendor
			// "GenuineIntel" fills it completely.
			const auto end = std::find(bytes.begin(), bytes.end(), '\0');
			return Unicode::FromUTF8(std::string_view{bytes.data(), static_cast<size_t>(end - bytes.begin())});
		}

		// The order here sets the order of names in the log, and each entry points at the CPUInfo
		// flag it reports.
		constexpr std::pair<bool CPUInfo::*, const char32*> ExtensionTable[] = {
		    {&CPUInfo::SSE, U"SSE"},     {&CPUInfo::SSE2, U"SSE2"},    {&CPUInfo::SSE3, U"SSE3"},
		    {&CPUInfo::SSSE3, U"SSSE3"}, {&CPUInfo::SSE41, U"SSE4.1"}, {&CPUInfo::SSE42, U"SSE4.2"},
		    {&CPUInfo::SSE4a, U"SSE4a"}, {&CPUInfo::AESNI, U"AES-NI"}, {&CPUInfo::SHA, U"SHA"},
		    {&CPUInfo::AVX, U"AVX"},     {&CPUInfo::XOP, U"XOP"},      {&CPUInfo::FMA4, U"FMA4"},
		    {&CPUInfo::FMA3, U"FMA3"},   {&CPUInfo::AVX2, U"AVX2"},    {&CPUInfo::AVX512F, U"AVX-512 F"},
		};
	} // namespace

	namespace detail
	{
		CPUFeatureDetection DetectCPUFeatures()
		{
			CPUFeatureDetection d;
			const Registers leaf0 = CPUID(0);
			// The vendor text comes in ebx, edx, ecx order: "Genu", "ineI", "ntel".
			std::memcpy(d.vendor.data(), &leaf0.ebx, 4);
			std::memcpy(d.vendor.data() + 4, &leaf0.edx, 4);
			std::memcpy(d.vendor.data() + 8, &leaf0.ecx, 4);
			const std::string_view vendor{d.vendor.data(), d.vendor.size()};
			d.isIntel = (vendor == "GenuineIntel");
			d.isAMD = (vendor == "AuthenticAMD");

			const uint32 highest = leaf0.eax;
			// Leaves above the highest one reported are not queried, so their flags keep the
			// values a new CPUFeatureDetection starts with.
			if (highest >= 1)
			{
				const Registers r = CPUID(1);
				d.SSE = Bit(r.edx, 25);
				d.SSE2 = Bit(r.edx, 26);
				d.SSE3 = Bit(r.ecx, 0);
				d.SSSE3 = Bit(r.ecx, 9);
				d.SSE41 = Bit(r.ecx, 19);
				d.SSE42 = Bit(r.ecx, 20);
				d.AESNI = Bit(r.ecx, 25);
				d.hwAVX = Bit(r.ecx, 28);
				d.FMA3 = Bit(r.ecx, 12);
				// XGETBV faults unless the operating system has enabled it (OSXSAVE).
				if (Bit(r.ecx, 27) && Bit(r.ecx, 28))
				{
					const unsigned long long xcr0 = platform::XGetBV(0);
					// 6 sets bits 1 and 2 of XCR0; 0xE6 adds bits 5, 6 and 7, and AVX-512 also
					// needs the AVX bits.
					d.osSavesAVX = ((xcr0 & 6) == 6);
					d.osSavesAVX512 = d.osSavesAVX && ((xcr0 & 0xE6) == 0xE6);
				}
			}
			if (highest >= 7)
			{
				const Registers r = CPUID(7, 0);
				d.SHA = Bit(r.ebx, 29);
				d.hwAVX2 = Bit(r.ebx, 5);
				d.hwAVX512F = Bit(r.ebx, 16);
			}

			// The extended leaves have their own highest value, read from leaf 0x80000000.
			const uint32 highestExtended = CPUID(static_cast<int32>(0x80000000u)).eax;
			if (highestExtended >= 0x80000001u)
			{
				const Registers r = CPUID(static_cast<int32>(0x80000001u));
				d.SSE4a = Bit(r.ecx, 6);
				d.XOP = Bit(r.ecx, 11);
				d.FMA4 = Bit(r.ecx, 16);
			}
			if (highestExtended >= 0x80000004u)
			{
				// Three leaves of 16 bytes each fill 48 bytes of brand text in order.
				for (uint32 i = 0; i < 3; ++i)
				{
					const Registers r = CPUID(static_cast<int32>(0x80000002u + i));
					const uint32 words[4] = {r.eax, r.ebx, r.ecx, r.edx};
					std::memcpy(d.brand.data() + i * 16, words, 16);
				}
			}
			return d;
		}

		CPUInfo MakeCPUInfo(const CPUFeatureDetection& d)
		{
			CPUInfo info;
			info.vendorKind = d.isIntel ? CPUVendor::Intel : (d.isAMD ? CPUVendor::AMD : CPUVendor::Other);
			info.vendor = TextOf(d.vendor);
			info.name = TextOf(d.brand);
			info.SSE = d.SSE;
			info.SSE2 = d.SSE2;
			info.SSE3 = d.SSE3;
			info.SSSE3 = d.SSSE3;
			info.SSE41 = d.SSE41;
			info.SSE42 = d.SSE42;
			info.SSE4a = d.SSE4a;
			info.AESNI = d.AESNI;
			info.SHA = d.SHA;
			info.XOP = d.XOP;
			info.FMA4 = d.FMA4;
			info.FMA3 = d.FMA3;
			// The registers are of no use unless the operating system saves them on a task switch.
			info.AVX = d.hwAVX && d.osSavesAVX;
			// AVX2 is gated by osSavesAVX, not by a check of its own.
			info.AVX2 = d.hwAVX2 && d.osSavesAVX;
			info.AVX512F = d.hwAVX512F && d.osSavesAVX512;
			return info;
		}

		String ExtensionNames(const CPUInfo& info)
		{
			String names;
			// If only SSE and SSE2 are set the result is "SSE, SSE2"; if none are set it is an
			// empty string.
			for (const auto& [flag, name] : ExtensionTable)
			{
				if (info.*flag)
				{
					if (!names.empty())
					{
						names.append(U", ");
					}
					names.append(name);
				}
			}
			return names;
		}
	} // namespace detail

	IOrbakCPU* IOrbakCPU::Create()
	{
		return new CCPU();
	}

	CCPU::CCPU() = default;

	CCPU::~CCPU()
	{
		LOG_TRACE(U"CCPU::~CCPU()");
	}

	// Each call re-detects and overwrites m_info, including any value set by setCPUInfo.
	void CCPU::init()
	{
		LOG_TRACE(U"CCPU::init()");
		m_info = detail::MakeCPUInfo(detail::DetectCPUFeatures());
		LOG_INFO(U"ℹ️ CPU vendor: " + m_info.vendor);
		LOG_INFO(U"ℹ️ CPU name: " + m_info.name);
		LOG_INFO(U"ℹ️ Instruction set extensions: " + detail::ExtensionNames(m_info));
		LOG_INFO(U"ℹ️ CCPU initialized");
	}

	void CCPU::setCPUInfo(const CPUInfo& info)
	{
		m_info = info;
	}
} // namespace orb
