// Its own program: the test replaces the global operator new to see the blocks arrays ask for, which no other
// test should run under.
#include <gtest/gtest.h>
#include <cstdlib>
#include <new>
#include <vector>
#include "foundation/Array.hpp"

using namespace orb;

namespace
{
	// While alive, records the sizes operator new is asked for on this thread.
	class AskedBlocks
	{
	public:
		AskedBlocks() { t_active = this; }
		~AskedBlocks() { t_active = nullptr; }
		AskedBlocks(const AskedBlocks&) = delete;
		AskedBlocks& operator=(const AskedBlocks&) = delete;

		static void record(const std::size_t bytes) noexcept
		{
			if (t_active && (t_active->m_count < std::size(t_active->m_sizes)))
			{
				t_active->m_sizes[t_active->m_count++] = bytes;
			}
		}

		[[nodiscard]] std::vector<std::size_t> sizes() const { return {m_sizes, m_sizes + m_count}; }

	private:
		static inline thread_local AskedBlocks* t_active = nullptr;
		std::size_t m_sizes[64] = {};
		std::size_t m_count = 0;
	};
} // namespace

void* operator new(const std::size_t bytes)
{
	AskedBlocks::record(bytes);
	if (void* p = std::malloc(bytes ? bytes : 1))
	{
		return p;
	}
	throw std::bad_alloc{};
}

void operator delete(void* p) noexcept
{
	std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
	std::free(p);
}

// Large arrays (an image's pixels, a wave, an atlas's reservation) take exactly their capacity from the
// allocator: no rounding to larger pages, so resident memory follows what is held.
TEST(Array, BlocksAreExactlyTheirCapacity)
{
	constexpr std::size_t MiB = std::size_t{1} << 20;
	const struct
	{
		const char* what;
		std::size_t elements; // of 4 bytes
	} cases[] = {
	    {"small", 1000},
	    {"just under a mebibyte", MiB / 4 - 1},
	    {"a mebibyte (a 512 x 512 image)", MiB / 4},
	    {"2.4 MB", 600'000},
	    {"16 MiB (an atlas's reservation)", 4 * MiB},
	};
	for (const auto& c : cases)
	{
		std::vector<std::size_t> made, reserved, copied;
		{
			const AskedBlocks asked;
			const Array<uint32> a(c.elements, 7u);
			made = asked.sizes();
		}
		{
			const AskedBlocks asked;
			Array<uint32> a;
			a.reserve(c.elements);
			reserved = asked.sizes();
		}
		{
			const Array<uint32> a(c.elements, 7u);
			const AskedBlocks asked;
			const Array<uint32> copy = a;
			copied = asked.sizes();
			EXPECT_EQ(copy.back(), 7u) << c.what;
		}
		const std::vector<std::size_t> exact{c.elements * sizeof(uint32)};
		EXPECT_EQ(made, exact) << c.what;
		EXPECT_EQ(reserved, exact) << c.what;
		EXPECT_EQ(copied, exact) << c.what;
	}

	// Growth through the mebibyte asks for each new capacity exactly, and keeps the content.
	Array<uint32> a;
	std::vector<std::size_t> expected;
	expected.reserve(64); // so that only the array's blocks are asked for while recording
	{
		const AskedBlocks asked;
		for (uint32 i = 0; i < 600'000; ++i)
		{
			const auto before = a.capacity();
			a.push_back(i);
			if (a.capacity() != before)
			{
				expected.push_back(a.capacity() * sizeof(uint32));
			}
		}
		EXPECT_EQ(asked.sizes(), expected);
	}
	EXPECT_GT(a.capacity() * sizeof(uint32), 2 * MiB);
	for (uint32 i = 0; i < 600'000; ++i)
	{
		ASSERT_EQ(a[i], i);
	}
}
