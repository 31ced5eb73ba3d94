/*
 * Tests CPU detection against processors built from CPUID leaves. FakeProcessorScope installs the
 * platform CPUID and XGETBV overrides, which answer from a FakeProcessor's leaf map and XCR0
 * value, and removes them on destruction. So DetectCPUFeatures and MakeCPUInfo see only the fake.
 * The table test covers vendor recognition, how XCR0 gates AVX, AVX2 and AVX-512 F, how OSXSAVE
 * gates XGETBV, how the highest standard and extended leaves limit which leaves are read, and the
 * brand text. The component test builds an EngineContext and checks the CPU component's info log
 * and its set and get of the record; the last test asks the real processor twice.
 */
#include <gtest/gtest.h>
#include <array>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include "RuntimeTestSupport.hpp"
#include "foundation/Unicode.hpp"
#include "platform/kernel32/CPUID.hpp"
#include "runtime/CCPU.hpp"
#include "runtime/EngineContext.hpp"

using namespace orb;

namespace
{
	using Regs = std::array<uint32, 4>; // EAX, EBX, ECX, EDX

	// A mask with only bit n set; n must be 0 to 31.
	constexpr uint32 Bit(const int n)
	{
		return 1u << n;
	}

	// A processor made of CPUID leaves; leaves it does not list read as zero.
	struct FakeProcessor
	{
		// Keyed by the leaf number alone; the override ignores the subleaf argument.
		std::map<uint32, Regs> leaves;
		std::optional<uint64> xcr0; // nullopt: XGETBV must not be issued
	};

	// eax is the highest standard leaf. text must have 12 bytes, e.g. "GenuineIntel" gives EBX
	// "Genu", EDX "ineI", ECX "ntel".
	Regs TextRegs(const char* text, const uint32 eax)
	{
		// Leaf 0 keeps the vendor in EBX, EDX, ECX.
		Regs r{eax, 0, 0, 0};
		std::memcpy(&r[1], text, 4);
		std::memcpy(&r[3], text + 4, 4);
		std::memcpy(&r[2], text + 8, 4);
		return r;
	}

	// The brand is copied into 48 zero-filled bytes, cut at 48. Each 16-byte chunk fills EAX to
	// EDX of leaves 0x80000002, 0x80000003 and 0x80000004, so a shorter brand ends in zero bytes.
	void AddBrand(FakeProcessor& p, const std::string& brand)
	{
		std::array<char, 48> bytes{};
		std::memcpy(bytes.data(), brand.data(), std::min<size_t>(brand.size(), 48));
		for (uint32 i = 0; i < 3; ++i)
		{
			Regs r;
			std::memcpy(r.data(), bytes.data() + 16 * i, 16);
			p.leaves[0x80000002u + i] = r;
		}
	}

	class FakeProcessorScope
	{
	public:
		// Keeps its own copy of the processor for the lambdas, which capture this; copying is
		// therefore deleted.
		explicit FakeProcessorScope(const FakeProcessor& p) : m_processor{p}
		{
			platform::SetCPUIDOverride(
			    [this](int out[4], const int function, int)
			    {
				    const auto it = m_processor.leaves.find(static_cast<uint32>(function));
				    // An unlisted leaf answers all zeros, so its feature bits read as absent.
				    const Regs r = (it == m_processor.leaves.end()) ? Regs{} : it->second;
				    for (int i = 0; i < 4; ++i)
				    {
					    out[i] = static_cast<int>(r[i]);
				    }
			    },
			    [this](unsigned) -> unsigned long long
			    {
				    if (!m_processor.xcr0)
				    {
					    // The current test fails, but the lambda returns 0 so detection can run
					    // on.
					    ADD_FAILURE() << "XGETBV issued although the processor does not offer it";
					    return 0;
				    }
				    return *m_processor.xcr0;
			    });
		}
		// Clears both overrides so later tests reach the real processor.
		~FakeProcessorScope() { platform::SetCPUIDOverride(nullptr, nullptr); }
		FakeProcessorScope(const FakeProcessorScope&) = delete;
		FakeProcessorScope& operator=(const FakeProcessorScope&) = delete;

	private:
		FakeProcessor m_processor;
	};

	// Leaf 1 ECX bits: SSE3 0, SSSE3 9, FMA3 12, SSE4.1 19, SSE4.2 20, AES-NI 25, OSXSAVE 27, AVX 28.
	constexpr uint32 Leaf1EcxAll = Bit(0) | Bit(9) | Bit(12) | Bit(19) | Bit(20) | Bit(25) | Bit(27) | Bit(28);
	// Leaf 1 EDX bits 25 and 26: SSE and SSE2.
	constexpr uint32 Leaf1EdxSSE = Bit(25) | Bit(26);
	// Leaf 7 EBX: AVX2 5, AVX-512 F 16, SHA 29.
	constexpr uint32 Leaf7EbxAll = Bit(5) | Bit(16) | Bit(29);
	// Leaf 0x80000001 ECX: SSE4a 6, XOP 11, FMA4 16.
	constexpr uint32 ExtEcxAll = Bit(6) | Bit(11) | Bit(16);

	// The highest standard leaf is 13 and the highest extended leaf 0x80000008, every feature bit
	// above is set, and xcr0 is the given value. There are no brand leaves, so the name is empty
	// unless AddBrand adds them.
	FakeProcessor Everything(const char* vendor, const uint64 xcr0)
	{
		FakeProcessor p;
		p.leaves[0] = TextRegs(vendor, 13);
		p.leaves[1] = Regs{0, 0, Leaf1EcxAll, Leaf1EdxSSE};
		p.leaves[7] = Regs{0, Leaf7EbxAll, 0, 0};
		p.leaves[0x80000000u] = Regs{0x80000008u, 0, 0, 0};
		p.leaves[0x80000001u] = Regs{0, 0, ExtEcxAll, 0};
		p.xcr0 = xcr0;
		return p;
	}

	// Every extension, in the order ExtensionNames joins them with ", ".
	const std::string AllNames =
	    "SSE, SSE2, SSE3, SSSE3, SSE4.1, SSE4.2, SSE4a, AES-NI, SHA, AVX, XOP, FMA4, FMA3, AVX2, AVX-512 F";
} // namespace

TEST(CPUDetection, RecordFollowsTheLeavesTheProcessorReports)
{
	struct Case
	{
		const char* what;
		FakeProcessor processor;
		CPUVendor kind;
		std::string vendor;
		std::string name;
		std::string extensions;
	};

	std::vector<Case> cases;
	{
		FakeProcessor p = Everything("GenuineIntel", 0xE7);
		AddBrand(p, "  Intel(R) Core(TM) i7 CPU  ");
		// The brand comes back with its leading and trailing spaces intact.
		cases.push_back({"everything, OS saves AVX-512 state", p, CPUVendor::Intel, "GenuineIntel",
		                 "  Intel(R) Core(TM) i7 CPU  ", AllNames});
	}
	// With XCR0 0x3, AVX, AVX2 and AVX-512 F drop out although CPUID sets them, while FMA3 stays
	// in the list.
	cases.push_back({"OS saves no AVX state", Everything("AuthenticAMD", 0x3), CPUVendor::AMD, "AuthenticAMD", "",
	                 "SSE, SSE2, SSE3, SSSE3, SSE4.1, SSE4.2, SSE4a, AES-NI, SHA, XOP, FMA4, FMA3"});
	// With 0x7, AVX and AVX2 stay and only AVX-512 F drops out.
	cases.push_back({"OS saves AVX but not AVX-512 state", Everything("AuthenticAMD", 0x7), CPUVendor::AMD,
	                 "AuthenticAMD", "",
	                 "SSE, SSE2, SSE3, SSSE3, SSE4.1, SSE4.2, SSE4a, AES-NI, SHA, AVX, XOP, FMA4, FMA3, AVX2"});
	{
		FakeProcessor p = Everything("GenuineIntel", 0);
		// With xcr0 reset, any XGETBV call fails the test through ADD_FAILURE; the AVX family
		// drops out as in the 0x3 case.
		p.leaves[1][2] &= ~Bit(27); // no OSXSAVE: XGETBV must not run
		p.xcr0.reset();
		cases.push_back({"no OSXSAVE", p, CPUVendor::Intel, "GenuineIntel", "",
		                 "SSE, SSE2, SSE3, SSSE3, SSE4.1, SSE4.2, SSE4a, AES-NI, SHA, XOP, FMA4, FMA3"});
	}
	// An unrecognised vendor text gives Other, and its features are still read.
	cases.push_back(
	    {"unknown vendor", Everything("HygonGenuine", 0xE7), CPUVendor::Other, "HygonGenuine", "", AllNames});
	{
		FakeProcessor p = Everything("GenuineIntel", 0xE7);
		// Only SHA, AVX2 and AVX-512 F, the leaf 7 bits, disappear; leaf 1 and the extended leaves
		// are still read.
		p.leaves[0][0] = 1; // leaf 7 is beyond the highest leaf: its bits are not read
		cases.push_back({"highest leaf 1", p, CPUVendor::Intel, "GenuineIntel", "",
		                 "SSE, SSE2, SSE3, SSSE3, SSE4.1, SSE4.2, SSE4a, AES-NI, AVX, XOP, FMA4, FMA3"});
	}
	{
		FakeProcessor p = Everything("GenuineIntel", 0xE7);
		// The highest standard leaf 0 and highest extended leaf 0x80000000 leave nothing to read
		// beyond the vendor, so both the name and the list are empty.
		p.leaves[0][0] = 0;
		p.leaves[0x80000000u][0] = 0x80000000u;
		AddBrand(p, "never read");
		cases.push_back({"no leaves beyond the vendor", p, CPUVendor::Intel, "GenuineIntel", "", ""});
	}
	{
		FakeProcessor p = Everything("AuthenticAMD", 0xE7);
		// The extended features in 0x80000001 are still read; only the brand is skipped.
		p.leaves[0x80000000u][0] = 0x80000003u; // brand needs 0x80000004
		AddBrand(p, "never read");
		cases.push_back({"no brand leaves", p, CPUVendor::AMD, "AuthenticAMD", "", AllNames});
	}
	{
		FakeProcessor p = Everything("AuthenticAMD", 0xE7);
		// 48 bytes with no terminating zero must still come back as all 48 characters.
		AddBrand(p, std::string(48, 'x'));
		cases.push_back(
		    {"brand fills all 48 bytes", p, CPUVendor::AMD, "AuthenticAMD", std::string(48, 'x'), AllNames});
	}
	{
		// Only EDX bit 25 (SSE) and extended ECX bit 11 (XOP) are set. With OSXSAVE clear, XGETBV
		// must not run.
		FakeProcessor p = Everything("Vortex86 SoC", 0);
		p.leaves[1] = Regs{0, 0, 0, Bit(25)};
		p.leaves[7] = Regs{};
		p.leaves[0x80000001u] = Regs{0, 0, Bit(11), 0};
		p.xcr0.reset();
		cases.push_back({"only SSE and XOP", p, CPUVendor::Other, "Vortex86 SoC", "", "SSE, XOP"});
	}

	for (const auto& c : cases)
	{
		// Each case installs its own overrides before detection, and they are removed at the end
		// of the iteration.
		FakeProcessorScope scope{c.processor};
		const CPUInfo info = detail::MakeCPUInfo(detail::DetectCPUFeatures());
		EXPECT_EQ(info.vendorKind, c.kind) << c.what;
		EXPECT_EQ(Unicode::ToUTF8(info.vendor), c.vendor) << c.what;
		EXPECT_EQ(Unicode::ToUTF8(info.name), c.name) << c.what;
		EXPECT_EQ(Unicode::ToUTF8(detail::ExtensionNames(info)), c.extensions) << c.what;
	}
}

using CPUComponent = test::InTempDirectory;

TEST_F(CPUComponent, InitLogsFourLinesAndKeepsTheRecord)
{
	FakeProcessor p = Everything("AuthenticAMD", 0x3);
	AddBrand(p, "AMD Ryzen 5 3600 6-Core Processor");
	FakeProcessorScope scope{p};
	test::DebugCapture capture;
	EngineContext engine;
	auto* cpu = detail::Engine<IOrbakCPU>();
	// init detects the CPU through the override, logs it, and keeps the record that getCPUInfo
	// returns.
	cpu->init();

	const std::string expected = "[info] ℹ️ CPU vendor: AuthenticAMD\n"
	                             "[info] ℹ️ CPU name: AMD Ryzen 5 3600 6-Core Processor\n"
	                             "[info] ℹ️ Instruction set extensions: SSE, SSE2, SSE3, SSSE3, SSE4.1, "
	                             "SSE4.2, SSE4a, AES-NI, SHA, XOP, FMA4, FMA3\n"
	                             "[info] ℹ️ CCPU initialized\n";
	std::string infoLines;
	// Collects every "[info] " line in order and skips lines of other levels; the search resumes
	// at the newline just found.
	for (size_t at = capture.text.find("[info] "); at != std::string::npos; at = capture.text.find("[info] ", at))
	{
		const size_t end = capture.text.find('\n', at);
		infoLines += capture.text.substr(at, end + 1 - at);
		at = end;
	}
	EXPECT_EQ(infoLines, expected);

	const CPUInfo& kept = cpu->getCPUInfo();
	EXPECT_EQ(kept.vendorKind, CPUVendor::AMD);
	EXPECT_TRUE(kept.SSE41);
	// XCR0 0x3 is the value the "OS saves no AVX state" case uses, and AVX is absent here although
	// CPUID sets its bit.
	EXPECT_FALSE(kept.AVX) << "the OS saves no AVX state";

	// setCPUInfo replaces the whole kept record, changed fields included.
	CPUInfo replaced = kept;
	replaced.SSE41 = false;
	replaced.name = U"Injected";
	cpu->setCPUInfo(replaced);
	EXPECT_EQ(cpu->getCPUInfo(), replaced);
}

TEST(CPUDetection, TheRealProcessorAnswersConsistently)
{
	// On x86-64 SSE and SSE2 are part of the architecture, and the vendor text is never empty.
	const CPUInfo info = detail::MakeCPUInfo(detail::DetectCPUFeatures());
#if defined(__x86_64__)
	EXPECT_TRUE(info.SSE);
	EXPECT_TRUE(info.SSE2);
	EXPECT_FALSE(info.vendor.empty());
#endif
	// Detecting twice must give equal records.
	EXPECT_EQ(detail::MakeCPUInfo(detail::DetectCPUFeatures()), info);
}
