/*
 * Exercises the DLL helpers against the platform layer's emulated module table. System libraries
 * are looked up by name in that table, functions are fetched from a module as typed pointers, and
 * module handles are reference counted. Each test runs in a fresh temporary directory with the
 * table reset on both sides. The engine's logger is set to Verbose and the debugger output is
 * captured, so the trace lines that DLL writes can be searched afterwards. Tests that need their
 * own functions register them in the table before loading the module.
 */
#include <gtest/gtest.h>
#include <charconv>
#include <optional>
#include <string>
#include "RuntimeTestSupport.hpp"
#include "foundation/Error.hpp"
#include "platform/kernel32/Modules.hpp"
#include "runtime/DLL.hpp"
#include "runtime/EngineContext.hpp"
#include "runtime/IOrbakLogger.hpp"

using namespace orb;

namespace
{
	int Add(const int a, const int b)
	{
		return a + b;
	}

	// Formats a pointer the way the GetFunction traces show it: lowercase hex digits with no
	// padding after "0x", so a null pointer gives "0x0". Thirty-two characters hold the sixteen
	// hex digits of a 64-bit address with room to spare.
	std::string PointerText(const void* p)
	{
		char digits[32];
		const auto end = std::to_chars(digits, digits + sizeof(digits), reinterpret_cast<std::uintptr_t>(p), 16).ptr;
		return "0x" + std::string(digits, end);
	}

	// An engine whose logger keeps Trace entries, with the debugger output captured.
	class DLLTest : public test::InTempDirectory
	{
	protected:
		void SetUp() override
		{
			InTempDirectory::SetUp();
			// The table is reset before the engine starts and again after it ends, so
			// registrations and absent flags from one test never reach another.
			platform::ResetModuleTable();
			m_engine.emplace();
			// Verbose lets Trace entries through, and the tests below look for them in the
			// captured text.
			detail::Engine<IOrbakLogger>()->setOutputLevel(LogOutputLevel::Verbose);
			m_capture.emplace();
		}

		void TearDown() override
		{
			m_capture.reset();
			m_engine.reset();
			platform::ResetModuleTable();
			InTempDirectory::TearDown();
		}

		const std::string& traces() const { return m_capture->text; }

	private:
		std::optional<EngineContext> m_engine;
		std::optional<test::DebugCapture> m_capture;
	};
} // namespace

TEST_F(DLLTest, SystemLibrariesAreATableOfModules)
{
	const HMODULE d3d11 = DLL::LoadSystemLibrary(u"d3d11.dll");
	ASSERT_NE(d3d11, nullptr);
	EXPECT_EQ(DLL::LoadSystemLibrary(u"D3D11.DLL"), d3d11) << "names ignore case";
	EXPECT_EQ(DLL::LoadSystemLibrary(u"d3d11"), d3d11) << "\".dll\" is implied";

	// Only names in the module table resolve. The other listed libraries, an unknown name, a full
	// path, a relative path and the empty name all give null.
	for (const char16_t* name : {u"d3dcompiler_47.dll", u"shcore.dll", u"xaudio2_7.dll", u"nosuch.dll",
	                             u"C:\\Windows\\System32\\d3d11.dll", u"../d3d11.dll", u""})
	{
		EXPECT_EQ(DLL::LoadSystemLibrary(name), nullptr);
	}
	// The lookup is logged even when it fails.
	EXPECT_NE(traces().find(": [trace] DLL::LoadSystemLibrary(library = `d3dcompiler_47.dll`)\n"), std::string::npos);
}

TEST_F(DLLTest, TestsCanRemoveAModule)
{
	// Marking a module absent matches its name without regard to case, and the mark can be undone.
	platform::SetModuleAbsent("XInput1_4.dll", true);
	EXPECT_EQ(DLL::LoadSystemLibrary(u"xinput1_4.dll"), nullptr);
	platform::SetModuleAbsent("xinput1_4.dll", false);
	EXPECT_NE(DLL::LoadSystemLibrary(u"xinput1_4.dll"), nullptr);
}

TEST_F(DLLTest, GetFunctionConvertsToTheCallersPointerType)
{
	platform::RegisterModuleFunction("orbak_test.dll", "Add", reinterpret_cast<FARPROC>(&Add));
	const HMODULE module = DLL::LoadSystemLibrary(u"orbak_test.dll");
	ASSERT_NE(module, nullptr);

	// GetFunction's result converts to whatever function pointer type it is assigned to. The trace
	// records the name and the address as PointerText formats it.
	int (*add)(int, int) = DLL::GetFunction(module, "Add");
	ASSERT_EQ(add, &Add);
	EXPECT_EQ(add(2, 3), 5);
	EXPECT_NE(traces().find(": [trace] DLL::GetFunction::GetFunction(name = `Add`) p = " +
	                        PointerText(reinterpret_cast<const void*>(&Add)) + "\n"),
	          std::string::npos)
	    << traces();

	decltype(&Add) optional = DLL::GetFunctionNoThrow(module, "Add");
	EXPECT_EQ(optional, &Add);
}

TEST_F(DLLTest, MissingFunctionThrowsOrGivesNull)
{
	platform::RegisterModuleFunction("orbak_test.dll", "Add", reinterpret_cast<FARPROC>(&Add));
	// The function stays registered but is hidden, so lookup fails as if it were missing.
	platform::SetModuleFunctionAbsent("orbak_test.dll", "Add", true);
	const HMODULE module = DLL::LoadSystemLibrary(u"orbak_test.dll");
	ASSERT_NE(module, nullptr);

	try
	{
		int (*add)(int, int) = DLL::GetFunction(module, "Add");
		FAIL() << "no exception, got " << reinterpret_cast<const void*>(add);
	}
	catch (const EngineError& e)
	{
		EXPECT_EQ(e.what(), U"Failed to get function: `Add`");
	}
	EXPECT_NE(traces().find(": [trace] DLL::GetFunction::GetFunction(name = `Add`) p = 0x0\n"), std::string::npos);

	int (*none)(int, int) = DLL::GetFunctionNoThrow(module, "Missing");
	EXPECT_EQ(none, nullptr);
	EXPECT_NE(traces().find(": [trace] DLL::GetFunctionNoThrow::GetFunctionNoThrow(name = `Missing`) p = 0x0\n"),
	          std::string::npos);
}

TEST_F(DLLTest, HandlesAreCountedAndCheckedByTheLayer)
{
	platform::RegisterModuleFunction("orbak_test.dll", "Add", reinterpret_cast<FARPROC>(&Add));
	// Both loads return the same handle, which now holds two references. Each FreeLibrary drops
	// one, GetProcAddress works until the last one is gone, and a third FreeLibrary fails.
	const HMODULE first = ::LoadLibraryExW(u"orbak_test.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
	const HMODULE second = ::LoadLibraryExW(u"orbak_test.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
	ASSERT_EQ(first, second);

	EXPECT_TRUE(::FreeLibrary(first));
	EXPECT_NE(::GetProcAddress(first, "Add"), nullptr) << "one reference is left";
	EXPECT_TRUE(::FreeLibrary(first));
	EXPECT_EQ(::GetProcAddress(first, "Add"), nullptr) << "released";
	EXPECT_FALSE(::FreeLibrary(first));

	int local = 0;
	// A pointer that was never a module handle, and a null handle, are both rejected by
	// FreeLibrary and GetProcAddress.
	EXPECT_FALSE(::FreeLibrary(reinterpret_cast<HMODULE>(&local)));
	EXPECT_EQ(::GetProcAddress(reinterpret_cast<HMODULE>(&local), "Add"), nullptr);
	EXPECT_EQ(::GetProcAddress(nullptr, "Add"), nullptr);
}
