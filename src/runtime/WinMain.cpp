/*
 * Runs the process. The window thread builds the engine context and runs set-up, then hands the GL
 * context to a second thread, which initialises scripting and calls Main under a
 * structured-exception guard. Meanwhile the window thread pumps messages until that thread ends,
 * then takes the GL context back and destroys the engine. Set-up failures, exceptions out of Main
 * and structured exceptions are each logged, written to the HTML log at once and shown in a box.
 * OutputTrace uses a start reading taken at load time and a mutex that both threads share.
 */
#include "WinMain.hpp"
#include <chrono>
#include <fmt/format.h>
#include <future>
#include <memory>
#include <mutex>
#include <new>
#include <stdexcept>
#include <string>
#include "ApplicationBox.hpp"
#include "EngineContext.hpp"
#include "IOrbakSystem.hpp"
#include "Logger.hpp"
#include "IOrbakLogger.hpp"
#include "foundation/Error.hpp"
#include "foundation/Format.hpp"
#include "foundation/Optional.hpp"
#include "foundation/Unicode.hpp"
#include "foundation/Time.hpp"
#include "platform/gl/GLContext.hpp"
#include "platform/kernel32/Kernel.hpp"
#include "platform/user32/Messages.hpp"
#include "platform/kernel32/StructuredException.hpp"
#include "script/IOrbakScript.hpp"
#include "window/Window.hpp"

namespace orb
{
	namespace
	{
		// Process-wide state made at load time.
		const int64 g_traceStartMillisec = static_cast<int64>(Time::GetMillisec());
		// Only the OutputDebugStringW call is under this lock; the formatting runs outside it.
		std::mutex g_traceMutex;

		// Writes the HTML log now: a failing program may never reach the logger's destructor, and the user may
		// kill a program that shows a box.
		void WriteLogNow()
		{
			if (auto* logger = detail::Engine<IOrbakLogger>())
			{
				logger->flushToFile();
			}
		}

		struct SetupFailure
		{
			// logText names the kind of exception for the log; boxText is the bare message for the
			// user.
			String logText;
			String boxText;
		};

		// Builds the engine and runs set-up. Any exception, not only EngineError, is a set-up failure: a
		// bad_alloc or a file-system error must not end the process without a log.
		Optional<SetupFailure> SetUp(std::unique_ptr<EngineContext>& engine)
		{
			try
			{
				// If the constructor throws, engine stays empty; if init throws, engine keeps the
				// context, and WinMain resets it before returning.
				engine = std::make_unique<EngineContext>();
				engine->get<IOrbakSystem>()->init();
				return none;
			}
			catch (const EngineError& error)
			{
				return SetupFailure{U"EngineError: " + error.what(), error.what()};
			}
			catch (const Error& error)
			{
				return SetupFailure{U"Error: " + error.what(), error.what()};
			}
			catch (const std::exception& error)
			{
				const String text = Unicode::Widen(error.what());
				return SetupFailure{U"std::exception: " + text, text};
			}
			catch (...)
			{
				return SetupFailure{U"Unknown Exception", U"Unknown Exception"};
			}
		}

		// Fits RunMain to the callback shape RunGuarded takes; the pointer argument is ignored.
		void MainThreadBody(void*) { detail::RunMain(); }
	}

	namespace detail
	{
		void OutputTrace(const StringView text)
		{
			// Milliseconds since this file's globals were set, giving a line such as "1234:
			// [trace] WinMain".
			const int64 elapsed = static_cast<int64>(Time::GetMillisec()) - g_traceStartMillisec;
			const std::u16string wide = Unicode::ToWstring(Fmt(U"{}: [trace] {}\n", elapsed, text));
			std::lock_guard lock{g_traceMutex};
			::OutputDebugStringW(wide.c_str());
		}

		StringView GetExceptionName(const DWORD code) noexcept
		{
			switch (code)
			{
			case EXCEPTION_ACCESS_VIOLATION:
				return U"EXCEPTION_ACCESS_VIOLATION";
			case EXCEPTION_DATATYPE_MISALIGNMENT:
				return U"EXCEPTION_DATATYPE_MISALIGNMENT";
			case EXCEPTION_BREAKPOINT:
				return U"EXCEPTION_BREAKPOINT";
			case EXCEPTION_SINGLE_STEP:
				return U"EXCEPTION_SINGLE_STEP";
			case EXCEPTION_ARRAY_BOUNDS_EXCEEDED:
				return U"EXCEPTION_ARRAY_BOUNDS_EXCEEDED";
			case EXCEPTION_FLT_DENORMAL_OPERAND:
				return U"EXCEPTION_FLT_DENORMAL_OPERAND";
			case EXCEPTION_FLT_DIVIDE_BY_ZERO:
				return U"EXCEPTION_FLT_DIVIDE_BY_ZERO";
			case EXCEPTION_FLT_INEXACT_RESULT:
				return U"EXCEPTION_FLT_INEXACT_RESULT";
			case EXCEPTION_FLT_INVALID_OPERATION:
				return U"EXCEPTION_FLT_INVALID_OPERATION";
			case EXCEPTION_FLT_OVERFLOW:
				return U"EXCEPTION_FLT_OVERFLOW";
			case EXCEPTION_FLT_STACK_CHECK:
				return U"EXCEPTION_FLT_STACK_CHECK";
			case EXCEPTION_FLT_UNDERFLOW:
				return U"EXCEPTION_FLT_UNDERFLOW";
			case EXCEPTION_INT_DIVIDE_BY_ZERO:
				return U"EXCEPTION_INT_DIVIDE_BY_ZERO";
			case EXCEPTION_INT_OVERFLOW:
				return U"EXCEPTION_INT_OVERFLOW";
			case EXCEPTION_PRIV_INSTRUCTION:
				return U"EXCEPTION_PRIV_INSTRUCTION";
			case EXCEPTION_IN_PAGE_ERROR:
				return U"EXCEPTION_IN_PAGE_ERROR";
			case EXCEPTION_ILLEGAL_INSTRUCTION:
				return U"EXCEPTION_ILLEGAL_INSTRUCTION";
			case EXCEPTION_NONCONTINUABLE_EXCEPTION:
				return U"EXCEPTION_NONCONTINUABLE_EXCEPTION";
			case EXCEPTION_STACK_OVERFLOW:
				return U"EXCEPTION_STACK_OVERFLOW";
			case EXCEPTION_INVALID_DISPOSITION:
				return U"EXCEPTION_INVALID_DISPOSITION";
			default:
				return U"Unknown Exception";
			}
		}

		int32 ReportStructuredException(const DWORD code)
		{
			const StringView name = GetExceptionName(code);
			LOG_ERROR(Fmt(U"🛑 Application terminated due to an exception `{}`", name));
			// The log reaches disk before the box, which then waits for the user.
			WriteLogNow();
			ShowApplicationErrorBox(Fmt(U"Application terminated due to an exception `{}`", name));
			return 1;
		}

		void RunMain()
		{
			// Only the three caught kinds are turned into a box here. Fullscreen is left first
			// because a box shown through ShowMessageBox is suppressed while the window is
			// fullscreen.
			try
			{
				::Main();
			}
			catch (const Error& error)
			{
				Window::SetFullscreen(false);
				ShowApplicationErrorBox(Fmt(U"Error:\n{}", error.what()));
			}
			catch (const fmt::format_error& error)
			{
				Window::SetFullscreen(false);
				ShowApplicationErrorBox(Fmt(U"Error occured in _fmt :\n{}", Unicode::Widen(error.what())));
			}
			catch (const std::runtime_error& error)
			{
				Window::SetFullscreen(false);
				ShowApplicationErrorBox(Fmt(U"std::runtime_error:\n{}", Unicode::Widen(error.what())));
			}
		}

		void MainThread()
		{
			auto* script = Engine<IOrbakScript>();
			// Without a script interface, or when init fails, Main never runs; the future becomes
			// ready and WinMain still returns 0.
			if (!script || !script->init())
			{
				return;
			}
			// The GL context moves to this thread for the frames and goes back to the window thread after them.
			platform::AcquireGLContext();
			// A fault is reported after the guard has returned, never inside the signal handler.
			if (const DWORD code = platform::RunGuarded(MainThreadBody, nullptr))
			{
				ReportStructuredException(code);
			}
			// Runs both after Main returns and after a reported fault.
			script->shutdown();
			platform::ReleaseGLContext();
		}
	}

	int WinMain()
	{
		detail::OutputTrace(U"WinMain");
		detail::OutputTrace(U"Orbak for Windows");

		std::unique_ptr<EngineContext> engine;
		if (const auto failure = SetUp(engine))
		{
			LOG_ERROR(failure->logText);
			WriteLogNow();
			ShowApplicationNoticeBox(failure->boxText);
			// Set-up may have left a partly initialised context behind; it is destroyed here,
			// before the exit code -1.
			engine.reset();
			return -1;
		}

		LOG_TRACE(U"MainThread");
		// Draws a rule in the HTML log between the set-up entries and those of Main.
		Logger::WriteRawHTML(R"(<hr width="99%">)");

		// Set-up made every GPU object on this thread; from now on the main thread draws.
		platform::ReleaseGLContext();

		// std::launch::async gives Main its own thread, so this thread only pumps messages.
		std::future<void> mainThread = std::async(std::launch::async, detail::MainThread);
		// A zero wait polls the future without blocking the message pump.
		while (mainThread.wait_for(std::chrono::seconds{0}) != std::future_status::ready)
		{
			// Handles at most 100 messages per pass and leaves as soon as the queue is empty. The
			// 1 ms sleep that follows, at 1 ms timer resolution, keeps the loop from spinning.
			for (int i = 0; i < 100; ++i)
			{
				MSG msg{};
				if (!::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
				{
					break;
				}
				::TranslateMessage(&msg);
				::DispatchMessageW(&msg);
			}
			::timeBeginPeriod(1);
			::Sleep(1);
			::timeEndPeriod(1);
		}

		Logger::WriteRawHTML(R"(<hr width="99%">)");
		// Teardown releases GPU objects: it needs the context back.
		platform::AcquireGLContext();
		// The engine is destroyed with the GL context on this thread. The exit code is 0 whenever
		// set-up succeeded, even after a reported fault in Main.
		engine.reset();
		return 0;
	}
}
