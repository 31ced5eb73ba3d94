// Runs one fuzz target over files: `orbak_fuzz_replay <target> <file or folder>...` (a folder's files in name
// order). Each input gets the same bounds a fuzzer gives it: a time limit (SIGALRM) and an address-space limit,
// so a slow or huge case fails here as it would there. A crash names the input it happened on.
// Under a checker that slows the program down (valgrind), ORB_FUZZ_REPLAY_SLOWDOWN=<factor> multiplies the time
// limit and leaves out the address-space limit, which would count the checker's own memory too; the resident size is
// bounded instead (ORB_FUZZ_REPLAY_MEMORY_MIB, 4 GiB by default), the checker's memory included.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <ctime>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "FuzzSupport.hpp"

namespace
{
	constexpr unsigned SecondsPerInput = 10;
	// Far above any seed's need (the fonts and the script engine included), far below what the machine has.
	constexpr rlim_t AddressSpaceBytes = rlim_t{4} << 30;
	// The same under a checker, which measures resident memory: the script seeds peak near 0.5 GiB under valgrind.
	constexpr unsigned DefaultResidentMiB = 4096;
	constexpr long ResidentCheckMicroseconds = 20000;

	// The input being run, set before each; read by the signal handlers.
	std::atomic<const char*> g_current{""};

	void OnFatalSignal(const int signal)
	{
		const char* what = (signal == SIGALRM) ? "timeout" : "crash";
		const char* parts[] = {"orbak_fuzz_replay: ", what, " (", strsignal(signal), ") on ", g_current.load(), "\n"};
		for (const char* part : parts)
		{
			(void)!::write(STDERR_FILENO, part, std::strlen(part));
		}
		if (signal == SIGALRM)
		{
			::_exit(124);
		}
		std::signal(signal, SIG_DFL);
		std::raise(signal);
	}

	// The whole number in the environment variable `name`, from `least` to `most`; `unset` when it is not set.
	unsigned EnvironmentNumber(const char* name, const unsigned least, const unsigned most, const unsigned unset)
	{
		const char* text = std::getenv(name);
		if (!text || !*text)
		{
			return unset;
		}
		char* end = nullptr;
		const unsigned long number = std::strtoul(text, &end, 10);
		if (*end || (number < least) || (number > most))
		{
			std::fprintf(stderr, "orbak_fuzz_replay: %s must be a whole number from %u to %u\n", name, least, most);
			std::exit(2);
		}
		return unsigned(number);
	}

	// Under a checker: the bound on resident bytes and the page size, set before the checks begin.
	uint64_t g_residentBound = 0;
	uint64_t g_pageSize = 0;

	// `value` in decimal, written from the end of `text`; usable in a signal handler.
	const char* Decimal(uint64_t value, char (&text)[24])
	{
		char* at = std::end(text);
		*--at = '\0';
		do
		{
			*--at = char('0' + value % 10);
			value /= 10;
		} while (value != 0);
		return at;
	}

	// The process's resident pages (statm's second number), 0 when unreadable; usable in a signal handler.
	uint64_t ResidentPages()
	{
		char text[128];
		const int file = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
		const ssize_t size = (file >= 0) ? ::read(file, text, sizeof(text) - 1) : -1;
		if (file >= 0)
		{
			::close(file);
		}
		uint64_t pages = 0;
		const char* at = text;
		const char* const end = text + std::max<ssize_t>(size, 0);
		while ((at < end) && (*at != ' '))
		{
			++at;
		}
		for (++at; (at < end) && (*at >= '0') && (*at <= '9'); ++at)
		{
			pages = pages * 10 + uint64_t(*at - '0');
		}
		return pages;
	}

	void OnResidentCheck(int)
	{
		const int savedErrno = errno;
		if (const uint64_t resident = ResidentPages() * g_pageSize; resident > g_residentBound)
		{
			char residentText[24], boundText[24];
			const char* parts[] = {"orbak_fuzz_replay: memory bound passed (",
			                       Decimal(resident >> 20, residentText),
			                       " MiB resident, bound ",
			                       Decimal(g_residentBound >> 20, boundText),
			                       " MiB) on ",
			                       g_current.load(),
			                       "\n"};
			for (const char* part : parts)
			{
				(void)!::write(STDERR_FILENO, part, std::strlen(part));
			}
			::_exit(125);
		}
		errno = savedErrno;
	}

	// Ends the run, naming the input and the bound, once the resident size (a checker's own memory included) passes
	// `mib` MiB: an input that grows without end would otherwise take the machine's memory. Checked every 20 ms of
	// the process's CPU time by a signal: a watchdog thread waits for its turn, and valgrind's default scheduling
	// gives it none for seconds while the program grows by gigabytes. The signal goes to this thread alone, which
	// runs the scripts and handles it on its own signal stack: delivered to the script compiler's thread deep in its
	// recursion, memcheck took the compiler's later frames there for freed stack.
	void BoundResidentSize(const unsigned mib)
	{
		g_residentBound = uint64_t{mib} << 20;
		g_pageSize = uint64_t(::sysconf(_SC_PAGESIZE));
		struct sigaction action = {};
		action.sa_handler = OnResidentCheck;
		action.sa_flags = SA_ONSTACK | SA_RESTART;
		::sigaction(SIGPROF, &action, nullptr);
		sigevent event = {};
		event.sigev_notify = SIGEV_THREAD_ID;
		event.sigev_signo = SIGPROF;
		event._sigev_un._tid = ::gettid(); // sigev_notify_thread_id, which this glibc does not name
		timer_t timer{};
		const itimerspec every{{0, ResidentCheckMicroseconds * 1000}, {0, ResidentCheckMicroseconds * 1000}};
		if ((::timer_create(CLOCK_PROCESS_CPUTIME_ID, &event, &timer) != 0) ||
		    (::timer_settime(timer, 0, &every, nullptr) != 0))
		{
			std::fprintf(stderr, "orbak_fuzz_replay: no timer for the memory bound: %s\n", std::strerror(errno));
			std::exit(2);
		}
	}

	bool IsSanitized()
	{
#if defined(__SANITIZE_ADDRESS__)
		return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
		return true;
#endif
#endif
		return false;
	}

	std::vector<std::filesystem::path> Inputs(int argc, char** argv)
	{
		std::vector<std::filesystem::path> inputs;
		for (int i = 2; i < argc; ++i)
		{
			const std::filesystem::path path{argv[i]};
			if (std::filesystem::is_directory(path))
			{
				std::vector<std::filesystem::path> files;
				for (const auto& entry : std::filesystem::directory_iterator{path})
				{
					if (entry.is_regular_file())
					{
						files.push_back(entry.path());
					}
				}
				std::sort(files.begin(), files.end());
				inputs.insert(inputs.end(), files.begin(), files.end());
			}
			else
			{
				inputs.push_back(path);
			}
		}
		return inputs;
	}

	int Usage()
	{
		std::fprintf(stderr, "usage: orbak_fuzz_replay <target> <file or folder>...\ntargets:");
		for (const orb::fuzz::Target& target : orb::fuzz::Targets())
		{
			std::fprintf(stderr, " %s", target.name);
		}
		std::fprintf(stderr, "\n");
		return 2;
	}
} // namespace

int main(int argc, char** argv)
{
	if (argc < 3)
	{
		return Usage();
	}
	const auto& targets = orb::fuzz::Targets();
	const auto target = std::find_if(targets.begin(), targets.end(),
	                                 [&](const orb::fuzz::Target& t) { return std::strcmp(t.name, argv[1]) == 0; });
	if (target == targets.end())
	{
		return Usage();
	}
	const std::vector<std::filesystem::path> inputs = Inputs(argc, argv);
	if (inputs.empty())
	{
		std::fprintf(stderr, "orbak_fuzz_replay: no input files\n");
		return 1;
	}
	const unsigned slowdown = EnvironmentNumber("ORB_FUZZ_REPLAY_SLOWDOWN", 1, 1000, 0);
	const unsigned residentMiB = EnvironmentNumber("ORB_FUZZ_REPLAY_MEMORY_MIB", 64, 1 << 20, DefaultResidentMiB);
	// The sanitizers reserve terabytes of address space up front; their own allocation limits apply instead.
	if (!IsSanitized() && (slowdown == 0))
	{
		const rlimit limit{AddressSpaceBytes, AddressSpaceBytes};
		::setrlimit(RLIMIT_AS, &limit);
	}
	// The handler runs on a stack of its own, so that a stack overflow is named too.
	static char handlerStack[1 << 16];
	const stack_t stack{handlerStack, 0, sizeof(handlerStack)};
	::sigaltstack(&stack, nullptr);
	struct sigaction action = {};
	action.sa_handler = OnFatalSignal;
	action.sa_flags = SA_ONSTACK;
	for (const int signal : {SIGALRM, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
	{
		::sigaction(signal, &action, nullptr);
	}
	if (slowdown != 0)
	{
		BoundResidentSize(residentMiB);
	}

	const auto start = std::chrono::steady_clock::now();
	for (const std::filesystem::path& input : inputs)
	{
		std::ifstream file{input, std::ios::binary};
		if (!file)
		{
			std::fprintf(stderr, "orbak_fuzz_replay: cannot read %s\n", input.c_str());
			return 1;
		}
		const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>{file}, std::istreambuf_iterator<char>{}};
		g_current = input.c_str();
		::alarm(SecondsPerInput * std::max(slowdown, 1u));
		target->run(bytes.data(), bytes.size());
		::alarm(0);
	}
	g_current = ""; // the names go with `inputs`
	const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
	std::printf("%s: %zu inputs in %.2f s\n", target->name, inputs.size(), seconds);
	return 0;
}
