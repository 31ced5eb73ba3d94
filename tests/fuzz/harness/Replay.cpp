// Runs one fuzz target over files: `orbak_fuzz_replay <target> <file or folder>...` (a folder's files in name
// order). Each input gets the same bounds a fuzzer gives it: a time limit (SIGALRM) and an address-space limit,
// so a slow or huge case fails here as it would there. A crash names the input it happened on.
// Under a checker that slows the program down (valgrind), ORB_FUZZ_REPLAY_SLOWDOWN=<factor> multiplies the time
// limit and leaves out the address-space limit, which would count the checker's own memory too.
#include <sys/resource.h>
#include <unistd.h>
#include <algorithm>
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

	// Written before each input, read by the signal handler.
	char g_current[4096] = "";

	void OnFatalSignal(const int signal)
	{
		const char* what = (signal == SIGALRM) ? "timeout" : "crash";
		const char* parts[] = {"orbak_fuzz_replay: ", what, " (", strsignal(signal), ") on ", g_current, "\n"};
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

	// The factor of ORB_FUZZ_REPLAY_SLOWDOWN (a whole number from 1), or 0 when it is not set.
	unsigned Slowdown()
	{
		const char* text = std::getenv("ORB_FUZZ_REPLAY_SLOWDOWN");
		if (!text || !*text)
		{
			return 0;
		}
		char* end = nullptr;
		const unsigned long factor = std::strtoul(text, &end, 10);
		if (*end || (factor < 1) || (factor > 1000))
		{
			std::fprintf(stderr, "orbak_fuzz_replay: ORB_FUZZ_REPLAY_SLOWDOWN must be a whole number from 1 to 1000\n");
			std::exit(2);
		}
		return unsigned(factor);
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
	const unsigned slowdown = Slowdown();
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
		std::snprintf(g_current, sizeof(g_current), "%s", input.c_str());
		::alarm(SecondsPerInput * std::max(slowdown, 1u));
		target->run(bytes.data(), bytes.size());
		::alarm(0);
	}
	const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
	std::printf("%s: %zu inputs in %.2f s\n", target->name, inputs.size(), seconds);
	return 0;
}
