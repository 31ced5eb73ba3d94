/*
 * Records the largest single allocation request made on a thread while a LargestAllocation object
 * is alive, by replacing the global allocation and release functions with malloc and free
 * wrappers. Objects nest: each constructor points the thread-local counter at its own bytes and
 * the destructor restores the outer one, so objects must end in reverse order.
 */
#include "LargestAllocation.hpp"
#include <cstdlib>
#include <new>

namespace
{
	thread_local std::size_t* t_largest = nullptr;
} // namespace

namespace orb::test
{
	LargestAllocation::LargestAllocation() : m_outer{t_largest}
	{
		t_largest = &m_bytes;
	}

	LargestAllocation::~LargestAllocation()
	{
		t_largest = m_outer;
	}
} // namespace orb::test

// Every plain form is replaced, so that a sanitizer's own forms never pair with these.
void* operator new(std::size_t size)
{
	// Only the innermost live object on this thread sees the size.
	if (t_largest && (size > *t_largest))
	{
		*t_largest = size;
	}
	// A zero-size request still asks malloc for one byte, so a distinct pointer comes back.
	if (void* p = std::malloc(size ? size : 1))
	{
		return p;
	}
	throw std::bad_alloc{};
}

void* operator new[](std::size_t size)
{
	return operator new(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
	try
	{
		return operator new(size);
	}
	catch (const std::bad_alloc&)
	{
		return nullptr;
	}
}

void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept
{
	return operator new(size, tag);
}

void operator delete(void* p) noexcept
{
	std::free(p);
}

void operator delete[](void* p) noexcept
{
	std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
	std::free(p);
}

void operator delete[](void* p, std::size_t) noexcept
{
	std::free(p);
}

void operator delete(void* p, const std::nothrow_t&) noexcept
{
	std::free(p);
}

void operator delete[](void* p, const std::nothrow_t&) noexcept
{
	std::free(p);
}
