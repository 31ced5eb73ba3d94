/*
 * Meters stack per thread. Each one remembers the meter it hid and puts it back when it ends, and
 * operator new records only into the innermost.
 */
#include "AllocationMeter.hpp"
#include <cstdlib>
#include <new>

namespace
{
	thread_local orb::test::AllocationMeter* t_meter = nullptr;
} // namespace

namespace orb::test
{
	AllocationMeter::AllocationMeter(const std::size_t countFrom) : m_countFrom{countFrom}, m_outer{t_meter}
	{
		t_meter = this;
	}

	AllocationMeter::~AllocationMeter() { t_meter = m_outer; }

	void AllocationMeter::record(const std::size_t bytes) noexcept
	{
		m_largest = (bytes > m_largest) ? bytes : m_largest;
		// With the default threshold, only a block of the largest possible size counts.
		m_count += (bytes >= m_countFrom) ? 1 : 0;
	}
} // namespace orb::test

// The single-object forms; the standard library's array forms call these.
void* operator new(const std::size_t bytes)
{
	if (t_meter)
	{
		t_meter->record(bytes);
	}
	// Asks for one byte when zero is requested, so that a null from malloc always means failure.
	if (void* p = std::malloc(bytes ? bytes : 1))
	{
		return p;
	}
	throw std::bad_alloc{};
}

void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
