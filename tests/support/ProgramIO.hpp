#pragma once
// What a whole-engine test program reads from its test and tells it: environment values and output lines.
#include <cstdio>
#include <cstdlib>
#include <string>

namespace orbtest
{
	// Empty when unset.
	inline std::string Env(const char* name)
	{
		const char* value = std::getenv(name);
		return value ? value : "";
	}

	// One line on stdout, flushed at once so that a waiting test sees it.
	inline void Say(const std::string& line)
	{
		std::printf("%s\n", line.c_str());
		std::fflush(stdout);
	}
} // namespace orbtest
