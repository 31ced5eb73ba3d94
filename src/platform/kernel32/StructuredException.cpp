/*
 * Turns hardware fault signals and C++ exceptions raised inside a callback into Windows exception
 * codes. RunGuarded installs process-wide handlers once, gives the thread an alternate signal
 * stack, records the thread's stack bounds and publishes a Guard through t_guard before calling
 * the body. A fault signal lands in Handler, which classifies it with CodeOf and jumps back to the
 * matching sigsetjmp; RaiseGuarded takes the same jump with a chosen code. Guards nest, each call
 * restoring the previous one on return, and a signal with no guard active falls back to its
 * default action.
 */
#include "platform/kernel32/StructuredException.hpp"
#include <csetjmp>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <pthread.h>
#include <vector>

namespace orb::platform
{
	namespace
	{
		// The synchronous fault signals the handler translates; every other signal keeps its own
		// disposition.
		constexpr int Signals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP};

		struct Guard
		{
			sigjmp_buf jump;
			// volatile because the signal handler writes it and RunGuarded reads it after
			// siglongjmp.
			volatile DWORD code = 0;
			char* stackLow = nullptr;
			char* stackHigh = nullptr;
		};

		thread_local Guard* t_guard = nullptr;

		DWORD CodeOf(const int sig, const siginfo_t* info, const Guard& guard)
		{
			switch (sig)
			{
			case SIGSEGV:
			{
				// A fault just below the stack is the guard page: a stack overflow.
				const char* addr = static_cast<const char*>(info->si_addr);
				// Example: with stackLow at 0x70000000, a fault at 0x6FFFF000 lies inside the 256
				// KiB window below it and counts as a stack overflow; a fault further down or
				// inside the stack is an access violation.
				if (guard.stackLow && addr < guard.stackLow && addr >= guard.stackLow - 256 * 1024)
				{
					return EXCEPTION_STACK_OVERFLOW;
				}
				return EXCEPTION_ACCESS_VIOLATION;
			}
			case SIGBUS:
				return (info->si_code == BUS_ADRALN) ? EXCEPTION_DATATYPE_MISALIGNMENT : EXCEPTION_IN_PAGE_ERROR;
			case SIGFPE:
				switch (info->si_code)
				{
				case FPE_INTDIV:
					return EXCEPTION_INT_DIVIDE_BY_ZERO;
				case FPE_INTOVF:
					return EXCEPTION_INT_OVERFLOW;
				case FPE_FLTDIV:
					return EXCEPTION_FLT_DIVIDE_BY_ZERO;
				case FPE_FLTOVF:
					return EXCEPTION_FLT_OVERFLOW;
				case FPE_FLTUND:
					return EXCEPTION_FLT_UNDERFLOW;
				case FPE_FLTRES:
					return EXCEPTION_FLT_INEXACT_RESULT;
				case FPE_FLTSUB:
					return EXCEPTION_ARRAY_BOUNDS_EXCEEDED;
				default:
					return EXCEPTION_FLT_INVALID_OPERATION;
				}
			case SIGILL:
				return (info->si_code == ILL_PRVOPC || info->si_code == ILL_PRVREG) ? EXCEPTION_PRIV_INSTRUCTION
				                                                                    : EXCEPTION_ILLEGAL_INSTRUCTION;
			case SIGTRAP:
				return (info->si_code == TRAP_TRACE) ? EXCEPTION_SINGLE_STEP : EXCEPTION_BREAKPOINT;
			default:
				return 0;
			}
		}

		void Handler(const int sig, siginfo_t* info, void*)
		{
			Guard* guard = t_guard;
			if (!guard)
			{
				// Not inside a guarded call: behave as if we were never here.
				std::signal(sig, SIG_DFL);
				// SA_NODEFER leaves the signal unblocked inside the handler, so the raise is
				// delivered at once under the default action.
				std::raise(sig);
				return;
			}
			guard->code = CodeOf(sig, info, *guard);
			// Returns into RunGuarded's sigsetjmp; the frames of body in between are abandoned
			// without running their destructors.
			siglongjmp(guard->jump, 1);
		}

		void InstallHandlers()
		{
			static std::once_flag once;
			std::call_once(once, [] {
				struct sigaction sa;
				std::memset(&sa, 0, sizeof(sa));
				sa.sa_sigaction = Handler;
				// SA_ONSTACK moves the handler onto the alternate stack, which a stack overflow
				// leaves as the only usable stack.
				sa.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
				sigemptyset(&sa.sa_mask);
				for (const int sig : Signals)
				{
					sigaction(sig, &sa, nullptr);
				}
			});
		}

		// The handler needs a stack of its own to survive a stack overflow.
		struct AltStack
		{
			std::vector<char> memory;
			stack_t previous{};

			AltStack() : memory(std::max<std::size_t>(SIGSTKSZ, 64 * 1024))
			{
				stack_t ss{};
				ss.ss_sp = memory.data();
				ss.ss_size = memory.size();
				// The previous alternate stack is saved so that the destructor puts it back when
				// RunGuarded returns, including from a nested call.
				sigaltstack(&ss, &previous);
			}

			~AltStack() { sigaltstack(&previous, nullptr); }
		};
	}

	DWORD RunGuarded(void (*body)(void*), void* context) noexcept
	{
		InstallHandlers();
		AltStack altStack;
		Guard guard;
		pthread_attr_t attr;
		// If the thread's attributes or stack cannot be read, the bounds stay null and every
		// SIGSEGV is reported as an access violation.
		if (pthread_getattr_np(pthread_self(), &attr) == 0)
		{
			void* addr = nullptr;
			std::size_t size = 0;
			if (pthread_attr_getstack(&attr, &addr, &size) == 0)
			{
				guard.stackLow = static_cast<char*>(addr);
				guard.stackHigh = guard.stackLow + size;
			}
			pthread_attr_destroy(&attr);
		}

		Guard* const previous = t_guard;
		// Published after the stack bounds are set and before sigsetjmp, since the handler reads
		// the guard only through t_guard.
		t_guard = &guard;
		DWORD code = 0;
		// A non-zero second argument saves the signal mask, so coming back through siglongjmp from
		// the handler restores it.
		if (sigsetjmp(guard.jump, 1) == 0)
		{
			try
			{
				body(context);
			}
			catch (...)
			{
				// Any C++ exception escaping body becomes this one code; its type and contents are
				// not kept.
				code = EXCEPTION_CPP_THROW;
			}
		}
		else
		{
			code = guard.code;
		}
		// Restoring previous on both paths lets guarded calls nest, with a fault in an inner call
		// returning only to that call.
		t_guard = previous;
		return code;
	}

	void RaiseGuarded(const DWORD code) noexcept
	{
		if (Guard* guard = t_guard)
		{
			guard->code = code;
			siglongjmp(guard->jump, 1);
		}
		// With no guarded call active on this thread there is no jump target, so the process
		// aborts.
		std::abort();
	}
}
