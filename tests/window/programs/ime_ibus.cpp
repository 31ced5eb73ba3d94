// A whole-engine program for the IBus tests: a game that reads the text input each frame while the test types on
// the display. It prints a line whenever something changed:
//   EDIT <text> <cursor> <target length>     the editing text and getCandidateState
//   CANDS <count> <selection> <page size> <candidate|candidate|...>
//                                            getCandidates, and the selection and page size of the window's
//                                            candidate list (ImmGetCandidateListW; selection -1 without a list)
//   CHARS <hex code points>                  the frame's characters
//   LAYOUT <hex>                             GetKeyboardLayout
//   CONTEXT_REQUEST <attempt>                the layer asks the daemon for its input context
// F2 switches the input method off (IME_OFF), F3 on again (IME_ON). With ORB_TEST_NO_IBUS_LIBRARY=1 libibus is made
// absent first. With ORB_TEST_STOP_AT_CONTEXT_REQUEST="<process id> <n>" that process (the daemon) is stopped just before
// the n-th input context since the start is asked for.
#include <Orbak.hpp>
#include <csignal>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>
#include "foundation/Unicode.hpp"
#include "platform/imm32/IBusClient.hpp"
#include "platform/imm32/Imm.hpp"
#include "platform/sharedlib/SharedLibrary.hpp"
#include "platform/user32/User32.hpp"
#include "runtime/EngineContext.hpp"
#include "support/ProgramFrames.hpp"
#include "support/ProgramIO.hpp"
#include "window/IOrbakTextInput.hpp"
#include "window/IOrbakWindow.hpp"

using namespace orb;
using orbtest::Env;
using orbtest::Hex;
using orbtest::Say;

namespace
{
	const bool g_noIBusLibrary = []
	{
		if (Env("ORB_TEST_NO_IBUS_LIBRARY") == "1")
		{
			platform::SetSharedLibraryAbsent(platform::imm32::ibus::Library, true);
		}
		int daemon = 0;
		int stopAt = 0;
		std::istringstream{Env("ORB_TEST_STOP_AT_CONTEXT_REQUEST")} >> daemon >> stopAt;
		platform::imm32::ibus::SetContextRequestHook(
		    [daemon, stopAt, requests = 0](const unsigned attempt) mutable
		    {
			    if (++requests == stopAt && daemon > 0)
			    {
				    ::kill(daemon, SIGSTOP);
			    }
			    Say("CONTEXT_REQUEST " + std::to_string(attempt));
		    });
		return true;
	}();

	// The selection and page size of the window's candidate list, or -1 and 0 without one.
	std::pair<long, long> CandidateList(const HWND hwnd)
	{
		const HIMC context = ::ImmGetContext(hwnd);
		const DWORD size = ::ImmGetCandidateListW(context, 0, nullptr, 0);
		std::vector<DWORD> storage((size + sizeof(DWORD) - 1) / sizeof(DWORD) + 1);
		auto* list = reinterpret_cast<CANDIDATELIST*>(storage.data());
		const bool read = size && ::ImmGetCandidateListW(context, 0, list, size) == size;
		::ImmReleaseContext(hwnd, context);
		return read ? std::pair<long, long>{list->dwSelection, list->dwPageSize} : std::pair<long, long>{-1, 0};
	}
} // namespace

void Main()
{
	Window::SetTitle(Unicode::FromUTF8(Env("ORB_TEST_TITLE")));
	IOrbakTextInput& text = *detail::Engine<IOrbakTextInput>();
	const HWND hwnd = detail::Engine<IOrbakWindow>()->getHWND();
	const Key f2{InputDeviceType::Keyboard, 0x71};
	const Key f3{InputDeviceType::Keyboard, 0x72};
	std::string edit = "-", cands = "-", layout = "-";
	bool ready = false;
	while (System::Update())
	{
		const auto [cursor, target] = text.getCandidateState();
		std::string e = "EDIT " + Unicode::ToUTF8(text.getEditingText()) + " " + std::to_string(cursor) + " " +
		                std::to_string(target);
		std::string c;
		for (const String& candidate : text.getCandidates())
		{
			c += (c.empty() ? "" : "|") + Unicode::ToUTF8(candidate);
		}
		const auto [selection, pageSize] = CandidateList(hwnd);
		c = "CANDS " + std::to_string(text.getCandidates().size()) + " " + std::to_string(selection) + " " +
		    std::to_string(pageSize) + " " + c;
		char l[32];
		std::snprintf(l, sizeof l, "LAYOUT %lX",
		              static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(::GetKeyboardLayout(0))));
		std::string lay = l;
		for (const auto& [now, last] : {std::pair{&e, &edit}, std::pair{&c, &cands}, std::pair{&lay, &layout}})
		{
			if (*now != *last)
			{
				*last = *now;
				Say(*now);
			}
		}
		if (const String& chars = text.getChars(); !chars.isEmpty())
		{
			Say("CHARS " + Hex(chars));
		}
		if (f2.down())
		{
			text.enableIME(false);
			Say("IME_OFF");
		}
		if (f3.down())
		{
			text.enableIME(true);
			Say("IME_ON");
		}
		if (!ready)
		{
			ready = true;
			Say("READY");
		}
	}
}
