/*
 * Checks Array's growth schedule, construction, copy and move, insertion and removal anywhere,
 * operations at both ends, inserts that read from the array being grown, element lifetimes and
 * growth that fails part-way. The Tracked and ThrowingCopy counters are statics shared by every
 * test, so the copy budget is set back to 1000 after use.
 */
#include <gtest/gtest.h>
#include <cstdlib>
#include <memory>
#include <new>
#include <stdexcept>
#include <vector>
#include "foundation/Array.hpp"
#include "foundation/String.hpp"

using namespace orb;

namespace
{
	// Copies the elements through begin() and end() so gtest can compare and print whole contents.
	template <class T> std::vector<T> Vec(const Array<T>& a)
	{
		return std::vector<T>(a.begin(), a.end());
	}

	// Counts live objects, so leaks and double destruction show up.
	struct Tracked
	{
		// Constructors add one and the destructor removes one; assignment leaves it alone, so it
		// counts the objects not yet destroyed.
		static inline int live = 0;
		int value = 0;
		explicit Tracked(int v = 0) : value{v} { ++live; }
		Tracked(const Tracked& o) : value{o.value} { ++live; }
		Tracked(Tracked&& o) noexcept : value{o.value} { ++live; }
		Tracked& operator=(const Tracked&) = default;
		Tracked& operator=(Tracked&&) noexcept = default;
		~Tracked() { --live; }
	};

	// Copies throw on demand, to check that a failed growth leaves the array as it was.
	struct ThrowingCopy
	{
		// Each copy spends one unit, and a copy made at zero or below throws: a budget of 2 lets
		// two copies through and fails the third.
		static inline int copiesLeft = 1000;
		int value = 0;
		explicit ThrowingCopy(int v) : value{v} {}
		ThrowingCopy(const ThrowingCopy& o) : value{o.value}
		{
			if (copiesLeft-- <= 0)
			{
				throw std::runtime_error("copy");
			}
		}
		ThrowingCopy& operator=(const ThrowingCopy&) = default;
	};
} // namespace

TEST(Array, GrowsByHalf)
{
	Array<int> a;
	std::vector<uint64> capacities{a.capacity()};
	for (int i = 0; i < 30; ++i)
	{
		a.push_back(i);
		if (a.capacity() != capacities.back())
		{
			capacities.push_back(a.capacity());
		}
	}
	// Each step goes to old + old/2 (28 gives 42), but the smallest capacities grow only by the
	// one slot needed (1 to 2, 2 to 3).
	EXPECT_EQ(capacities, (std::vector<uint64>{0, 1, 2, 3, 4, 6, 9, 13, 19, 28, 42}));
	for (int i = 0; i < 30; ++i)
	{
		EXPECT_EQ(a[i], i);
	}
	a.reserve(100);
	EXPECT_EQ(a.capacity(), 100u);
	a.reserve(10);
	// reserve never shrinks; shrink_to_fit below then cuts the capacity to the size, 30.
	EXPECT_EQ(a.capacity(), 100u);
	a.shrink_to_fit();
	EXPECT_EQ(a.capacity(), 30u);
	// Growing past 30 gives 30 + 15 = 45, and the new element is value-initialised to 0.
	a.resize(31);
	EXPECT_EQ(a.capacity(), 45u);
	EXPECT_EQ(a.back(), 0);
}

TEST(Array, ConstructionCopyAndMove)
{
	const Array<int> list{1, 2, 3};
	EXPECT_EQ(Vec(list), (std::vector<int>{1, 2, 3}));
	EXPECT_EQ(Vec(Array<int>(3, 7)), (std::vector<int>{7, 7, 7}));
	EXPECT_EQ(Vec(Array<int>(2)), (std::vector<int>{0, 0}));
	const std::vector<int> source{4, 5};
	EXPECT_EQ(Vec(Array<int>(source.begin(), source.end())), source);

	Array<int> spare{1, 2};
	spare.reserve(50);
	const Array<int> copy{spare};
	// A copy allocates for its size only, not the source's spare room; the move below takes the
	// buffer along with its capacity of 50.
	EXPECT_EQ(copy.capacity(), 2u);
	EXPECT_EQ(copy, spare);

	Array<int> moved{std::move(spare)};
	EXPECT_TRUE(spare.isEmpty());
	EXPECT_EQ(spare.capacity(), 0u);
	EXPECT_EQ(moved.capacity(), 50u);
	spare = moved;
	EXPECT_EQ(Vec(spare), (std::vector<int>{1, 2}));
	spare = {9};
	EXPECT_EQ(Vec(spare), (std::vector<int>{9}));
	EXPECT_TRUE(Array<int>{} < spare);
}

TEST(Array, InsertAndErase)
{
	Array<int> a{1, 2, 3};
	EXPECT_EQ(*a.insert(a.begin() + 1, 9), 9);
	EXPECT_EQ(Vec(a), (std::vector<int>{1, 9, 2, 3}));
	a.insert(a.end(), 2, 0);
	EXPECT_EQ(Vec(a), (std::vector<int>{1, 9, 2, 3, 0, 0}));
	const int extra[] = {7, 8};
	a.insert(a.begin(), std::begin(extra), std::end(extra));
	EXPECT_EQ(Vec(a), (std::vector<int>{7, 8, 1, 9, 2, 3, 0, 0}));
	a.insert(a.begin() + 2, {5, 6});
	EXPECT_EQ(Vec(a), (std::vector<int>{7, 8, 5, 6, 1, 9, 2, 3, 0, 0}));
	EXPECT_EQ(*a.erase(a.begin()), 8);
	EXPECT_EQ(Vec(a), (std::vector<int>{8, 5, 6, 1, 9, 2, 3, 0, 0}));
	// Range erase returns the position after the removed elements, which is end() when the range
	// reaches the end.
	const auto afterErased = a.erase(a.begin() + 7, a.end());
	EXPECT_EQ(afterErased, a.end());
	EXPECT_EQ(Vec(a), (std::vector<int>{8, 5, 6, 1, 9, 2, 3}));
	a.erase(a.begin() + 1, a.begin() + 1);
	EXPECT_EQ(a.size(), 7u);
	a.emplace(a.begin() + 3, 4);
	EXPECT_EQ(Vec(a), (std::vector<int>{8, 5, 6, 4, 1, 9, 2, 3}));
	a.pop_back();
	a.resize(2);
	EXPECT_EQ(Vec(a), (std::vector<int>{8, 5}));
	a.resize(4, 1);
	EXPECT_EQ(Vec(a), (std::vector<int>{8, 5, 1, 1}));
	EXPECT_EQ(a.at(3), 1);
	EXPECT_THROW((void)a.at(4), std::out_of_range);
	a.clear();
	EXPECT_TRUE(a.isEmpty());
	EXPECT_GE(a.capacity(), 4u);
}

TEST(Array, BothEndsRemoveAtAndRelease)
{
	Array<int> a{2, 3};
	a.push_front(1);
	const int zero = 0;
	a.push_front(zero);
	EXPECT_EQ(Vec(a), (std::vector<int>{0, 1, 2, 3}));
	a.pop_front();
	a.remove_at(1);
	EXPECT_EQ(Vec(a), (std::vector<int>{1, 3}));
	try
	{
		// Index 2 equals the size, so it throws with this exact message and the array keeps both
		// elements.
		a.remove_at(2);
		FAIL();
	}
	catch (const std::out_of_range& e)
	{
		EXPECT_STREQ(e.what(), "Array::remove_at() index out of range");
	}
	EXPECT_EQ(a.size(), 2u);
	// Unlike clear, release frees the storage and leaves a null data pointer; the array stays
	// usable afterwards.
	a.release();
	EXPECT_EQ(a.size(), 0u);
	EXPECT_EQ(a.capacity(), 0u);
	EXPECT_EQ(a.data(), nullptr);
	a.assign(3, 5);
	EXPECT_EQ(Vec(a), (std::vector<int>{5, 5, 5}));
}

TEST(Array, ElementsOfTheArrayItselfMayBeInserted)
{
	Array<String> a;
	a.emplace_back(U"first text on the heap");
	a.shrink_to_fit();
	// shrink_to_fit left capacity 1, so push_back reallocates while its argument still refers to
	// the old buffer; the inserts below also read from the array they grow, ending with six
	// copies.
	a.push_back(a[0]); // grows while reading the element it copies
	a.insert(a.begin(), a[1]);
	a.insert(a.begin() + 1, a.begin(), a.end());
	ASSERT_EQ(a.size(), 6u);
	for (const String& s : a)
	{
		EXPECT_EQ(s, U"first text on the heap");
	}
	Array<int> numbers{1, 2};
	numbers.shrink_to_fit();
	numbers.resize(5, numbers[1]);
	EXPECT_EQ(Vec(numbers), (std::vector<int>{1, 2, 2, 2, 2}));
	numbers.insert(numbers.begin(), 3, numbers.back());
	EXPECT_EQ(numbers[0], 2);
}

TEST(Array, ObjectLifetimes)
{
	{
		Array<Tracked> a;
		for (int i = 0; i < 20; ++i)
		{
			a.emplace_back(i);
		}
		a.insert(a.begin() + 5, Tracked{100});
		a.erase(a.begin(), a.begin() + 3);
		// 20 emplaced plus 1 inserted minus 3 erased is 18, the temporary having been destroyed;
		// Tracked{100} went in at index 5 and sits at index 2 after the erase.
		EXPECT_EQ(Tracked::live, 18);
		a.resize(5);
		EXPECT_EQ(Tracked::live, 5);
		Array<Tracked> b = a;
		EXPECT_EQ(Tracked::live, 10);
		// Move assignment destroys b's five copies and takes a's buffer, leaving 5 objects.
		b = std::move(a);
		EXPECT_EQ(Tracked::live, 5);
		EXPECT_EQ(b[2].value, 100);
	}
	EXPECT_EQ(Tracked::live, 0);

	Array<std::unique_ptr<int>> owners;
	for (int i = 0; i < 10; ++i)
	{
		owners.push_back(std::make_unique<int>(i));
	}
	owners.insert(owners.begin(), std::make_unique<int>(-1));
	EXPECT_EQ(*owners[0], -1);
	EXPECT_EQ(*owners[10], 9);
}

TEST(Array, FailedGrowthKeepsTheContent)
{
	Array<ThrowingCopy> a;
	for (int i = 0; i < 4; ++i)
	{
		a.emplace_back(i);
	}
	a.shrink_to_fit();
	// No spare room is left, so the emplace reallocates; ThrowingCopy declares only a copy
	// constructor, so relocating the elements copies them and the third copy throws.
	ThrowingCopy::copiesLeft = 2;
	EXPECT_THROW(a.emplace_back(4), std::runtime_error);
	ThrowingCopy::copiesLeft = 1000;
	ASSERT_EQ(a.size(), 4u);
	for (int i = 0; i < 4; ++i)
	{
		EXPECT_EQ(a[i].value, i);
	}
}
