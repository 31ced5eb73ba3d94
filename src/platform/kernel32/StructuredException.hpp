#pragma once
// Processor faults as structured exceptions: SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGTRAP raised while a
// guarded call runs on this thread are turned into EXCEPTION_* codes. The handler only records the code
// and jumps back; whatever reports the fault runs afterwards, outside the signal handler.
#include <cstdint>
#include "platform/Windows.hpp"

namespace orb::platform
{
	// Runs body(context). Returns 0 when it returned normally, else the exception code: a processor fault's
	// EXCEPTION_* code, or EXCEPTION_CPP_THROW for a C++ exception that escaped it.
	[[nodiscard]] DWORD RunGuarded(void (*body)(void*), void* context) noexcept;

	// Hands a fault caught by RunGuarded on another thread to this thread's guarded call, which then returns the
	// code; with no guarded call on this thread the process aborts, as the fault unguarded would have ended it.
	[[noreturn]] void RaiseGuarded(DWORD code) noexcept;
}
