#pragma once
// The process's resident memory now and at its peak, for the benches that measure memory.
#include <sys/resource.h>
#include <unistd.h>
#include <cstddef>
#include <fstream>

namespace orb::bench
{
	inline double ResidentBytes()
	{
		std::ifstream statm{"/proc/self/statm"};
		std::size_t total = 0, resident = 0;
		statm >> total >> resident;
		return double(resident) * double(::sysconf(_SC_PAGESIZE));
	}

	inline double PeakResidentBytes()
	{
		rusage usage{};
		::getrusage(RUSAGE_SELF, &usage);
		return double(usage.ru_maxrss) * 1024.0;
	}
} // namespace orb::bench
