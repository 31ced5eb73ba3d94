// A whole-engine program whose Main misbehaves in the way ORB_TEST_CASE names.
#include <Orbak.hpp>
#include <cstdio>
#include <cstdlib>
#include <fmt/format.h>
#include <new>
#include <stdexcept>
#include <string>
#include "platform/user32/MessageBox.hpp"
#include "runtime/EngineContext.hpp"
#include "asset/CAsset.hpp"
#include "runtime/IOrbakCPU.hpp"

using namespace orb;

namespace
{
	// An unset variable gives an empty case that matches nothing, so Main only prints MAIN[] and
	// returns.
	std::string Case()
	{
		const char* c = std::getenv("ORB_TEST_CASE");
		return c ? c : "";
	}

	// A CPU component whose init always throws: EngineError for setup_engine_error, and bad_alloc
	// for any other setup_ case.
	struct SetupFailingCPU final : IOrbakCPU
	{
		void init() override
		{
			if (Case() == "setup_engine_error")
			{
				throw EngineError{U"WSAStartup() failed"};
			}
			throw std::bad_alloc();
		}
		void setCPUInfo(const CPUInfo& info) override { m_info = info; }
		const CPUInfo& getCPUInfo() const noexcept override { return m_info; }
		CPUInfo m_info;
	};

	// Logs an error while the context is destroyed, after the second rule of the log.
	struct LateErrorAsset final : CAsset
	{
		~LateErrorAsset() override { Logger::Write(LogLevel::Error, U"late error"); }
	};

	// Boxes are answered at once and written to stdout, escaped onto one line.
	const bool g_installed = [] {
		platform::SetMessageBoxHook([](const std::string& caption, const std::string& text, UINT type) {
			std::string escaped;
			for (const char c : text)
			{
				// Newlines become a literal backslash-n, so each box prints as one stdout line.
				escaped += (c == '\n') ? std::string{"\\n"} : std::string(1, c);
			}
			std::printf("BOX[%s|%s|%u]\n", caption.c_str(), escaped.c_str(), type);
			std::fflush(stdout);
			return IDOK;
		});
		// These run in static initialization, so the hooks and overrides are in place before Main
		// is called.
		if (Case().starts_with("setup_"))
		{
			EngineContext::SetFactoryOverride(33, []() -> void* { return static_cast<IOrbakCPU*>(new SetupFailingCPU()); });
		}
		if (Case() == "return_late_error")
		{
			EngineContext::SetFactoryOverride(0, []() -> void* { return static_cast<IOrbakAsset*>(new LateErrorAsset()); });
		}
		return true;
	}();
}

void Main()
{
	// The setup_ and return_late_error cases and unknown values do nothing here beyond the MAIN
	// line.
	const std::string c = Case();
	std::printf("MAIN[%s]\n", c.c_str());
	std::fflush(stdout);
	if (c == "error")
	{
		throw Error{U"boom"};
	}
	if (c == "fmt")
	{
		throw fmt::format_error("bad pattern");
	}
	if (c == "runtime")
	{
		throw std::runtime_error("oops");
	}
	if (c == "bad_alloc")
	{
		throw std::bad_alloc();
	}
	if (c == "int")
	{
		throw 42;
	}
	if (c == "segv")
	{
		// Through volatile the store is an observable access, so it is really performed.
		volatile int* p = nullptr;
		*p = 1;
	}
	if (c == "fpe")
	{
		// The divisor is read at run time through volatile, so the division really happens.
		volatile int zero = 0;
		volatile int x = 7 / zero;
		(void)x;
	}
}
