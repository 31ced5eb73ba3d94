/*
 * Provides orb::Array on top of std::allocator. Every growth path runs through reallocate or
 * emplaceReallocating, which build a new block and adopt it only after every element has arrived,
 * so a throwing constructor or copy leaves the old contents in place. Copy assignment and assign
 * build a temporary and swap it in. Insertions in the middle construct at the end and rotate into
 * place, rather than shifting elements by hand.
 */
#pragma once
#include <algorithm>
#include <compare>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include "Types.hpp"

namespace orb
{
	// The engine's growable contiguous array: three pointers (begin, end, end of capacity). When it runs out of
	// room it grows to the larger of the size needed and 1.5 times the old capacity, so appending one element at
	// a time is amortised constant time.
	template <class T> class Array
	{
	public:
		using value_type = T;
		using size_type = uint64;
		using difference_type = std::ptrdiff_t;
		using reference = T&;
		using const_reference = const T&;
		using pointer = T*;
		using const_pointer = const T*;
		using iterator = T*;
		using const_iterator = const T*;
		using reverse_iterator = std::reverse_iterator<iterator>;
		using const_reverse_iterator = std::reverse_iterator<const_iterator>;

		constexpr Array() noexcept = default;

		// Capacity equals count exactly, and the elements are value-initialised, so arithmetic
		// types start at zero.
		explicit Array(const size_type count)
		{
			allocateExactly(count);
			std::uninitialized_value_construct_n(m_first, count);
			m_last = m_first + count;
		}

		Array(const size_type count, const T& value)
		{
			allocateExactly(count);
			std::uninitialized_fill_n(m_first, count, value);
			m_last = m_first + count;
		}

		template <std::input_iterator It> Array(It first, It last)
		{
			// Forward iterators can be walked twice, so the range is counted and allocated once. A
			// single-pass input range can only be read once, so it is appended element by element
			// with normal growth.
			if constexpr (std::forward_iterator<It>)
			{
				const auto count = static_cast<size_type>(std::distance(first, last));
				allocateExactly(count);
				m_last = std::uninitialized_copy(first, last, m_first);
			}
			else
			{
				for (; first != last; ++first)
				{
					emplace_back(*first);
				}
			}
		}

		Array(std::initializer_list<T> list) : Array(list.begin(), list.end()) {}

		// Goes through the range constructor, so the copy's capacity equals the source's size, not
		// its capacity.
		Array(const Array& other) : Array(other.begin(), other.end()) {}

		// The source ends empty and unallocated, and its destructor then has nothing to free.
		Array(Array&& other) noexcept
		    : m_first{std::exchange(other.m_first, nullptr)}, m_last{std::exchange(other.m_last, nullptr)},
		      m_end{std::exchange(other.m_end, nullptr)}
		{
		}

		~Array() { deallocate(); }

		Array& operator=(const Array& other)
		{
			if (this != &other)
			{
				// assign builds the whole copy before swapping. A throwing element copy therefore
				// leaves this array unchanged, and the old block is freed when the temporary dies.
				assign(other.begin(), other.end());
			}
			return *this;
		}

		Array& operator=(Array&& other) noexcept
		{
			if (this != &other)
			{
				// The current elements are destroyed and freed before the source's block is taken
				// over.
				deallocate();
				m_first = std::exchange(other.m_first, nullptr);
				m_last = std::exchange(other.m_last, nullptr);
				m_end = std::exchange(other.m_end, nullptr);
			}
			return *this;
		}

		Array& operator=(std::initializer_list<T> list)
		{
			assign(list.begin(), list.end());
			return *this;
		}

		void assign(const size_type count, const T& value)
		{
			// Building the temporary first means value may refer to an element of this array.
			Array copy(count, value);
			swap(copy);
		}

		template <std::input_iterator It> void assign(It first, It last)
		{
			Array copy(first, last);
			swap(copy);
		}

		void assign(std::initializer_list<T> list) { assign(list.begin(), list.end()); }

		// Size and access
		[[nodiscard]] size_type size() const noexcept { return static_cast<size_type>(m_last - m_first); }
		[[nodiscard]] size_type capacity() const noexcept { return static_cast<size_type>(m_end - m_first); }
		[[nodiscard]] bool isEmpty() const noexcept { return m_first == m_last; }
		[[nodiscard]] bool empty() const noexcept { return m_first == m_last; }
		// The largest count whose byte size still fits a pointer difference; for an 8-byte T that
		// is (2^63 - 1) / 8.
		[[nodiscard]] static constexpr size_type max_size() noexcept
		{
			return static_cast<size_type>(std::numeric_limits<difference_type>::max()) / sizeof(T);
		}

		[[nodiscard]] T* data() noexcept { return m_first; }
		[[nodiscard]] const T* data() const noexcept { return m_first; }
		[[nodiscard]] iterator begin() noexcept { return m_first; }
		[[nodiscard]] iterator end() noexcept { return m_last; }
		[[nodiscard]] const_iterator begin() const noexcept { return m_first; }
		[[nodiscard]] const_iterator end() const noexcept { return m_last; }
		[[nodiscard]] const_iterator cbegin() const noexcept { return m_first; }
		[[nodiscard]] const_iterator cend() const noexcept { return m_last; }
		[[nodiscard]] reverse_iterator rbegin() noexcept { return reverse_iterator{m_last}; }
		[[nodiscard]] reverse_iterator rend() noexcept { return reverse_iterator{m_first}; }
		[[nodiscard]] const_reverse_iterator rbegin() const noexcept { return const_reverse_iterator{m_last}; }
		[[nodiscard]] const_reverse_iterator rend() const noexcept { return const_reverse_iterator{m_first}; }

		// Unchecked. at() below throws out_of_range instead.
		[[nodiscard]] T& operator[](const size_type i) noexcept { return m_first[i]; }
		[[nodiscard]] const T& operator[](const size_type i) const noexcept { return m_first[i]; }
		[[nodiscard]] T& at(const size_type i)
		{
			checkIndex(i);
			return m_first[i];
		}
		[[nodiscard]] const T& at(const size_type i) const
		{
			checkIndex(i);
			return m_first[i];
		}
		[[nodiscard]] T& front() noexcept { return *m_first; }
		[[nodiscard]] const T& front() const noexcept { return *m_first; }
		[[nodiscard]] T& back() noexcept { return *(m_last - 1); }
		[[nodiscard]] const T& back() const noexcept { return *(m_last - 1); }

		// Capacity
		void reserve(const size_type n)
		{
			// Grows to exactly n, without the 1.5 factor, and never shrinks.
			if (n > capacity())
			{
				reallocate(n);
			}
		}

		void shrink_to_fit()
		{
			if (m_last != m_end)
			{
				// An empty array with spare room ends up unallocated, because allocate(0) returns
				// null.
				reallocate(size());
			}
		}

		void clear() noexcept
		{
			// Capacity is kept, so refilling up to it allocates nothing.
			std::destroy(m_first, m_last);
			m_last = m_first;
		}

		void resize(const size_type n)
		{
			resizeWith(n, [](T* p, size_type count) { std::uninitialized_value_construct_n(p, count); });
		}

		void resize(const size_type n, const T& value)
		{
			// Copied only when growth will reallocate, because the old block that may hold value
			// is freed before the fill. Otherwise the block stays put and value can be read where
			// it is.
			if (n > size() && n > capacity())
			{
				const T copy = value; // value may live in this array
				resizeWith(n, [&](T* p, size_type count) { std::uninitialized_fill_n(p, count, copy); });
			}
			else
			{
				resizeWith(n, [&](T* p, size_type count) { std::uninitialized_fill_n(p, count, value); });
			}
		}

		// Appending and removal at the end
		void push_back(const T& value) { emplace_back(value); }
		void push_back(T&& value) { emplace_back(std::move(value)); }

		template <class... Args> T& emplace_back(Args&&... args)
		{
			// Fast path: construct in the spare slot. A full array goes to emplaceReallocating at
			// index size(), which builds the new element before moving the old ones, so
			// a.emplace_back(a[0]) is valid.
			if (m_last != m_end)
			{
				std::construct_at(m_last, std::forward<Args>(args)...);
				return *m_last++;
			}
			return *emplaceReallocating(size(), std::forward<Args>(args)...);
		}

		// Precondition: the array is not empty.
		void pop_back() noexcept { std::destroy_at(--m_last); }

		// At the front: every element moves one place.
		void push_front(const T& value) { emplace(begin(), value); }
		void push_front(T&& value) { emplace(begin(), std::move(value)); }
		void pop_front() { erase(begin()); }

		// Removes the element at index; the following ones move down one place.
		void remove_at(const size_type index)
		{
			// Bounds-checked, unlike erase, which trusts its iterator.
			if (index >= size())
			{
				throw std::out_of_range("Array::remove_at() index out of range");
			}
			erase(begin() + index);
		}

		// Destroys the elements and frees the block: size and capacity become 0.
		void release() noexcept { deallocate(); }

		// Insertion and erasure at a position
		template <class... Args> iterator emplace(const const_iterator pos, Args&&... args)
		{
			const size_type index = indexOf(pos);
			// The index is taken before any reallocation, because reallocation makes pos invalid.
			if (m_last == m_end)
			{
				return emplaceReallocating(index, std::forward<Args>(args)...);
			}
			emplace_back(std::forward<Args>(args)...);
			// With size 4 and index 1, the new element is built at 4, and the rotate of [1, 4, 5)
			// moves it to 1 and shifts 1..3 to 2..4.
			std::rotate(m_first + index, m_last - 1, m_last);
			return m_first + index;
		}

		iterator insert(const const_iterator pos, const T& value) { return emplace(pos, value); }
		iterator insert(const const_iterator pos, T&& value) { return emplace(pos, std::move(value)); }

		iterator insert(const const_iterator pos, const size_type count, const T& value)
		{
			const size_type index = indexOf(pos);
			if (count == 0)
			{
				return m_first + index;
			}
			// reserveForMore may free the block that value lives in, so value is copied first.
			const T copy = value; // value may live in this array
			reserveForMore(count);
			const size_type oldSize = size();
			std::uninitialized_fill_n(m_last, count, copy);
			m_last += count;
			// With oldSize 5, index 2 and count 3, copies fill 5..7, and the rotate of [2, 5, 8)
			// brings them to 2..4 while the old 2..4 move to 5..7.
			std::rotate(m_first + index, m_first + oldSize, m_last);
			return m_first + index;
		}

		template <std::input_iterator It> iterator insert(const const_iterator pos, It first, It last)
		{
			const size_type index = indexOf(pos);
			// A separate copy makes ranges that point into this array safe.
			Array items(first, last);
			if (items.isEmpty())
			{
				return m_first + index;
			}
			reserveForMore(items.size());
			const size_type oldSize = size();
			// The items are moved out; the emptied temporary destroys its moved-from shells on
			// return.
			m_last = std::uninitialized_move(items.begin(), items.end(), m_last);
			std::rotate(m_first + index, m_first + oldSize, m_last);
			return m_first + index;
		}

		iterator insert(const const_iterator pos, std::initializer_list<T> list)
		{
			return insert(pos, list.begin(), list.end());
		}

		iterator erase(const const_iterator pos) { return erase(pos, pos + 1); }

		iterator erase(const const_iterator first, const const_iterator last)
		{
			T* const from = m_first + indexOf(first);
			T* const to = m_first + indexOf(last);
			// The tail is moved down over the gap and the leftover moved-from tail is destroyed.
			// Erasing [1, 3) from five elements moves 3 and 4 to 1 and 2, destroys the last two
			// and leaves size 3.
			if (from != to)
			{
				T* const newLast = std::move(to, m_last, from);
				std::destroy(newLast, m_last);
				m_last = newLast;
			}
			// from now points at the first element after the erased range, or at end.
			return from;
		}

		void swap(Array& other) noexcept
		{
			std::swap(m_first, other.m_first);
			std::swap(m_last, other.m_last);
			std::swap(m_end, other.m_end);
		}

		friend void swap(Array& a, Array& b) noexcept { a.swap(b); }

		friend bool operator==(const Array& a, const Array& b)
		{
			// Compares sizes and elements; capacity plays no part.
			return std::equal(a.begin(), a.end(), b.begin(), b.end());
		}

		friend auto operator<=>(const Array& a, const Array& b) requires std::three_way_comparable<T>
		{
			return std::lexicographical_compare_three_way(a.begin(), a.end(), b.begin(), b.end());
		}

	private:
		T* m_first = nullptr;
		T* m_last = nullptr;
		T* m_end = nullptr;

		static T* allocate(const size_type n)
		{
			if (n > max_size())
			{
				throw std::length_error("array too long");
			}
			// Empty arrays own no block; over-long requests throw length_error here, before the
			// allocator sees them.
			return n ? std::allocator<T>{}.allocate(n) : nullptr;
		}

		void deallocate() noexcept
		{
			if (m_first)
			{
				std::destroy(m_first, m_last);
				// capacity() is computed from the pointers, so the pointers may only be reset
				// after this call.
				std::allocator<T>{}.deallocate(m_first, capacity());
				m_first = m_last = m_end = nullptr;
			}
		}

		// Only for construction: the array is empty and unallocated.
		void allocateExactly(const size_type n)
		{
			m_first = m_last = allocate(n);
			m_end = m_first + n;
		}

		[[nodiscard]] size_type grownCapacity(const size_type required) const
		{
			if (required > max_size())
			{
				throw std::length_error("array too long");
			}
			const size_type old = capacity();
			// If 1.5 times the old capacity would pass max_size, max_size is returned instead.
			// Otherwise capacity 10 with 11 required gives 15, and capacity 0 with 1 required
			// gives 1.
			if (old > max_size() - old / 2)
			{
				return max_size();
			}
			return std::max(required, old + old / 2);
		}

		[[nodiscard]] size_type indexOf(const const_iterator pos) const noexcept
		{
			return static_cast<size_type>(pos - m_first);
		}

		void checkIndex(const size_type i) const
		{
			if (i >= size())
			{
				throw std::out_of_range("invalid array subscript");
			}
		}

		// Moves the elements into a block of exactly n elements (n >= size).
		void reallocate(const size_type n)
		{
			T* const block = allocate(n);
			const size_type count = size();
			try
			{
				// On a throwing copy, uninitialized_copy destroys what it built; the new block is
				// freed and the old elements stay as they were.
				relocate(m_first, m_last, block);
			}
			catch (...)
			{
				std::allocator<T>{}.deallocate(block, n);
				throw;
			}
			adopt(block, count, n);
		}

		// Releases the old elements and block and takes over a filled new one.
		void adopt(T* const block, const size_type count, const size_type newCapacity) noexcept
		{
			// In the move path, the elements destroyed here are moved-from shells.
			deallocate();
			m_first = block;
			m_last = block + count;
			m_end = block + newCapacity;
		}

		// Moves when that cannot throw (or when copying is impossible), else copies, so that a throwing copy
		// leaves the source intact.
		static void relocate(T* first, T* last, T* dst)
		{
			if constexpr (std::is_nothrow_move_constructible_v<T> || !std::is_copy_constructible_v<T>)
			{
				std::uninitialized_move(first, last, dst);
			}
			else
			{
				std::uninitialized_copy(first, last, dst);
			}
		}

		void reserveForMore(const size_type count)
		{
			// Reallocates only when the free room is too small. The second test keeps size() +
			// count from overflowing. With size 8, capacity 10 and count 5, 5 > 2, so the capacity
			// grows to max(13, 15) = 15.
			if (count > capacity() - size())
			{
				if (count > max_size() - size())
				{
					throw std::length_error("array too long");
				}
				reallocate(grownCapacity(size() + count));
			}
		}

		// Builds the new element in the new block first, so arguments referring to old elements stay valid.
		template <class... Args> T* emplaceReallocating(const size_type index, Args&&... args)
		{
			const size_type count = size();
			if (count == max_size())
			{
				throw std::length_error("array too long");
			}
			const size_type newCapacity = grownCapacity(count + 1);
			T* const block = allocate(newCapacity);
			T* const slot = block + index;
			try
			{
				// Built before anything is relocated, while arguments that refer to old elements
				// are still alive.
				std::construct_at(slot, std::forward<Args>(args)...);
			}
			catch (...)
			{
				std::allocator<T>{}.deallocate(block, newCapacity);
				throw;
			}
			try
			{
				// The prefix goes in front of the slot and the suffix after it. Each catch undoes
				// only its own stage, and the old block stays untouched until adopt.
				relocate(m_first, m_first + index, block);
				try
				{
					relocate(m_first + index, m_last, slot + 1);
				}
				catch (...)
				{
					std::destroy(block, block + index);
					throw;
				}
			}
			catch (...)
			{
				std::destroy_at(slot);
				std::allocator<T>{}.deallocate(block, newCapacity);
				throw;
			}
			adopt(block, count + 1, newCapacity);
			return slot;
		}

		template <class Fill> void resizeWith(const size_type n, Fill&& fill)
		{
			const size_type count = size();
			if (n <= count)
			{
				// Shrinking destroys the tail but keeps the capacity.
				std::destroy(m_first + n, m_last);
				m_last = m_first + n;
				return;
			}
			if (n > capacity())
			{
				// Growth uses grownCapacity, so repeated resizes by one stay amortised constant
				// time.
				reallocate(grownCapacity(n));
			}
			fill(m_last, n - count);
			// m_last moves only after the fill succeeds, so a throwing fill leaves the size
			// unchanged.
			m_last = m_first + n;
		}
	};

	// Lets Array(first, last) deduce its element type from the iterator.
	template <std::input_iterator It> Array(It, It) -> Array<std::iter_value_t<It>>;
} // namespace orb
