#pragma once
#include "foundation/String.hpp"
#include "platform/Windows.hpp"

// The user program's entry, run on the main thread.
void Main();

namespace orb
{
	// The process entry on the window thread: builds the engine, runs set-up, starts Main on the main
	// thread and pumps messages until it ends. Returns the process exit code.
	int WinMain();

	namespace detail
	{
		// Writes an early trace, before the logger exists.
		void OutputTrace(StringView text);

		// Name of a structured-exception code ("Unknown Exception" for every other code).
		[[nodiscard]] StringView GetExceptionName(DWORD code) noexcept;

		// Logs and shows the report of an exception that escaped Main; always 1 (run the handler).
		int32 ReportStructuredException(DWORD code);

		// Calls Main and reports the engine's and the standard library's exceptions.
		void RunMain();

		// The body of the main thread.
		void MainThread();
	}
}
