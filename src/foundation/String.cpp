/*
 * Implements storage, editing, searching and conversion for the UTF-32 String. Text lives either
 * in the inline four-unit buffer (capacity 3) or in a heap block of capacity + 1 units, and every
 * mutator keeps a 0 terminator at data()[m_length]. Growth sizes come from GrownCapacity. Wherever
 * a source might lie inside the string being changed, the new block is filled before release()
 * frees the old one. Searches compare code units exactly and return npos when nothing matches, and
 * CodePointSet speeds up set searches whose members are all below 256.
 */
#include "String.hpp"
#include <algorithm>
#include <cstring>
#include <stdexcept>
#include "Unicode.hpp"

namespace orb
{
	namespace
	{
		[[noreturn]] void ThrowPosition()
		{
			throw std::out_of_range("invalid string position");
		}
		[[noreturn]] void ThrowTooLong()
		{
			throw std::length_error("string too long");
		}

		// memmove is used because erase and makeGap shift within one block, and assign and append
		// may copy from the string itself.
		void Copy(char32* dst, const char32* src, uint64 count) noexcept
		{
			if (count)
			{
				std::memmove(dst, src, count * sizeof(char32));
			}
		}

		char32* Allocate(uint64 capacity)
		{
			// The extra unit holds the terminator.
			return new char32[capacity + 1];
		}
	} // namespace

	StringView StringView::substr(const uint64 pos, const uint64 count) const
	{
		if (pos > m_length)
		{
			throw std::out_of_range("StringView::substr()");
		}
		// count is clamped to what remains: "hello".substr(3, 10) gives "lo", and pos equal to the
		// length gives an empty view.
		return StringView{m_data + pos, std::min(count, m_length - pos)};
	}

	uint64 String::GrownCapacity(const uint64 required, const uint64 oldCapacity)
	{
		// Growth returns at least required | 3, and required is always above a capacity of at
		// least 3, so a heap capacity is never 3. Example: old 7, required 8 gives max(11, 10) =
		// 11; old 11, required 12 gives max(15, 16) = 16.
		const uint64 masked = required | 3;
		if (masked > MaxLength)
		{
			return MaxLength;
		}
		// This tests whether oldCapacity + oldCapacity / 2 would pass MaxLength, written so the
		// sum itself cannot overflow.
		if (oldCapacity > MaxLength - oldCapacity / 2)
		{
			return MaxLength;
		}
		return std::max(masked, oldCapacity + oldCapacity / 2);
	}

	void String::growTo(const uint64 required)
	{
		if (required > MaxLength)
		{
			ThrowTooLong();
		}
		if (required <= m_capacity)
		{
			return;
		}
		const uint64 newCapacity = GrownCapacity(required, m_capacity);
		char32* block = Allocate(newCapacity); // filled before the old block goes: strong guarantee
		// m_length + 1 units are copied so that the terminator moves with the text.
		Copy(block, data(), m_length + 1);
		release();
		m_storage.ptr = block;
		m_capacity = newCapacity;
	}

	void String::release() noexcept
	{
		if (!isInline())
		{
			delete[] m_storage.ptr;
		}
		// This leaves an empty inline buffer but does not touch m_length. Callers then either
		// install a new block or set the length themselves.
		m_storage.buf[0] = 0;
		m_capacity = InlineCapacity;
	}

	void String::initFrom(const char32* src, const uint64 count)
	{
		if (count > MaxLength)
		{
			ThrowTooLong();
		}
		// Up to three units stay in the inline buffer that the delegated default constructor set
		// up.
		if (count > InlineCapacity)
		{
			// A fresh text gets exactly (count | 3): spare capacity is never copied.
			const uint64 capacity = std::min(count | 3, MaxLength);
			m_storage.ptr = Allocate(capacity);
			m_capacity = capacity;
		}
		Copy(data(), src, count);
		m_length = count;
		data()[count] = 0;
	}

	String::String(const char32* literal) : String{}
	{
		initFrom(literal, std::char_traits<char32>::length(literal));
	}

	String::String(const char32* src, const uint64 count) : String{}
	{
		initFrom(src, count);
	}

	String::String(const uint64 count, const char32 ch) : String{}
	{
		append(count, ch);
	}

	String::String(const char32* first, const char32* last) : String{}
	{
		initFrom(first, static_cast<uint64>(last - first));
	}

	String::String(const StringView view) : String{}
	{
		initFrom(view.data(), view.length());
	}

	String::String(const std::u32string_view view) : String{}
	{
		initFrom(view.data(), view.size());
	}

	String::String(const String& other) : String{}
	{
		initFrom(other.data(), other.m_length);
	}

	String::String(String&& other) noexcept
	    : m_storage{other.m_storage}, m_length{other.m_length}, m_capacity{other.m_capacity}
	{
		// The union copy handed the heap pointer, or the inline units, to this object. The source
		// becomes an empty inline string so that its destructor frees nothing.
		other.m_storage.buf[0] = 0;
		other.m_length = 0;
		other.m_capacity = InlineCapacity;
	}

	String::~String()
	{
		release();
	}

	String& String::operator=(const String& other)
	{
		if (this != &other)
		{
			// assign reuses the existing buffer when the text fits, so no allocation happens in
			// that case.
			assign(other.data(), other.m_length);
		}
		return *this;
	}

	String& String::operator=(String&& other) noexcept
	{
		if (this != &other)
		{
			release();
			m_storage = other.m_storage;
			m_length = other.m_length;
			m_capacity = other.m_capacity;
			other.m_storage.buf[0] = 0;
			other.m_length = 0;
			other.m_capacity = InlineCapacity;
		}
		return *this;
	}

	String& String::operator=(const char32* literal)
	{
		return assign(literal, std::char_traits<char32>::length(literal));
	}

	String& String::assign(const char32* src, const uint64 count)
	{
		if (count > m_capacity)
		{
			// The source may live inside this string: build the new block first.
			if (count > MaxLength)
			{
				ThrowTooLong();
			}
			const uint64 newCapacity = GrownCapacity(count, m_capacity);
			char32* block = Allocate(newCapacity);
			Copy(block, src, count);
			release();
			m_storage.ptr = block;
			m_capacity = newCapacity;
		}
		else
		{
			// The source may overlap this buffer, for example when assigning from a substring of
			// itself, and memmove handles that.
			Copy(data(), src, count);
		}
		m_length = count;
		data()[count] = 0;
		return *this;
	}

	void String::clear() noexcept
	{
		m_length = 0;
		data()[0] = 0;
	}

	void String::reserve(const uint64 n)
	{
		if (n > m_capacity)
		{
			growTo(n);
		}
	}

	void String::resize(const uint64 n, const char32 fill)
	{
		if (n <= m_length)
		{
			// Shrinking only moves the terminator; the capacity is kept.
			m_length = n;
			data()[n] = 0;
		}
		else
		{
			append(n - m_length, fill);
		}
	}

	void String::pop_back() noexcept
	{
		--m_length;
		data()[m_length] = 0;
	}

	String& String::append(const char32* src, const uint64 count)
	{
		// The check is written as a subtraction so that m_length + count cannot overflow.
		if (count > MaxLength - m_length)
		{
			ThrowTooLong();
		}
		const uint64 newLength = m_length + count;
		if (newLength > m_capacity)
		{
			// Copy from src before freeing: src may point into this string.
			const uint64 newCapacity = GrownCapacity(newLength, m_capacity);
			char32* block = Allocate(newCapacity);
			Copy(block, data(), m_length);
			Copy(block + m_length, src, count);
			release();
			m_storage.ptr = block;
			m_capacity = newCapacity;
		}
		else
		{
			Copy(data() + m_length, src, count);
		}
		m_length = newLength;
		data()[newLength] = 0;
		return *this;
	}

	String& String::append(const uint64 count, const char32 ch)
	{
		if (count > MaxLength - m_length)
		{
			ThrowTooLong();
		}
		// growTo returns at once when the capacity already suffices.
		growTo(m_length + count);
		std::fill_n(data() + m_length, count, ch);
		m_length += count;
		data()[m_length] = 0;
		return *this;
	}

	String& String::operator+=(const char32* literal)
	{
		return append(literal, std::char_traits<char32>::length(literal));
	}

	void String::push_back(const char32 ch)
	{
		// The string grows only when it is full. growTo still applies GrownCapacity, so repeated
		// push_back grows the capacity by at least half each time.
		if (m_length == m_capacity)
		{
			growTo(m_length + 1);
		}
		data()[m_length] = ch;
		++m_length;
		data()[m_length] = 0;
	}

	char32* String::makeGap(const uint64 pos, const uint64 count)
	{
		if (pos > m_length)
		{
			ThrowPosition();
		}
		if (count > MaxLength - m_length)
		{
			ThrowTooLong();
		}
		growTo(m_length + count);
		char32* p = data();
		// This moves the tail and its terminator right by count. Example: inserting 2 units at 1
		// in "abcd" moves "bcd\0" to index 3, the length becomes 6, and units 1..2 are left for
		// the caller to fill.
		Copy(p + pos + count, p + pos, m_length - pos + 1);
		m_length += count;
		return p + pos;
	}

	String& String::insert(const uint64 pos, const String& s)
	{
		if (pos > m_length)
		{
			ThrowPosition();
		}
		// Self-insertion is copied first because makeGap may reallocate or shift the very units
		// that would be read.
		if (&s == this)
		{
			// The inserted units are the ones that stood there before the insertion.
			const String copy{s};
			return insert(pos, copy);
		}
		Copy(makeGap(pos, s.m_length), s.data(), s.m_length);
		return *this;
	}

	String& String::insert(const uint64 pos, const char32* literal)
	{
		const uint64 count = std::char_traits<char32>::length(literal);
		const char32* mine = data();
		// A literal that points into this string's own text, up to its terminator, is copied first
		// for the same reason.
		if (literal >= mine && literal <= mine + m_length)
		{
			const String copy{literal, count};
			return insert(pos, copy);
		}
		Copy(makeGap(pos, count), literal, count);
		return *this;
	}

	String& String::insert(const uint64 pos, const uint64 count, const char32 ch)
	{
		std::fill_n(makeGap(pos, count), count, ch);
		return *this;
	}

	String& String::erase(const uint64 pos, const uint64 count)
	{
		if (pos > m_length)
		{
			ThrowPosition();
		}
		// count is clamped: erase(2) on "hello" removes 3 units and leaves "he". The + 1 below
		// moves the terminator along with the text.
		const uint64 n = std::min(count, m_length - pos);
		char32* p = data();
		Copy(p + pos, p + pos + n, m_length - pos - n + 1);
		m_length -= n;
		return *this;
	}

	String String::substr(const uint64 pos, const uint64 count) const
	{
		if (pos > m_length)
		{
			ThrowPosition();
		}
		// This works like StringView::substr but copies the units. pos equal to the length gives
		// an empty String.
		return String{data() + pos, std::min(count, m_length - pos)};
	}

	String operator+(const String& a, const String& b)
	{
		String result;
		result.reserve(a.length() + b.length());
		result.append(a.data(), a.length());
		result.append(b.data(), b.length());
		return result;
	}

	String operator+(const String& a, const char32* b)
	{
		const uint64 n = std::char_traits<char32>::length(b);
		String result;
		result.reserve(a.length() + n);
		result.append(a.data(), a.length());
		result.append(b, n);
		return result;
	}

	String operator+(const String& a, const char32 b)
	{
		String result;
		result.reserve(a.length() + 1);
		result.append(a.data(), a.length());
		result.push_back(b);
		return result;
	}

	String operator+(const char32* a, const String& b)
	{
		const uint64 n = std::char_traits<char32>::length(a);
		String result;
		result.reserve(n + b.length());
		result.append(a, n);
		result.append(b.data(), b.length());
		return result;
	}

	String operator+(const char32 a, const String& b)
	{
		String result;
		result.reserve(b.length() + 1);
		result.push_back(a);
		result.append(b.data(), b.length());
		return result;
	}

	String operator+(const String& a, const StringView b)
	{
		String result;
		result.reserve(a.length() + b.length());
		result.append(a.data(), a.length());
		result.append(b.data(), b.length());
		return result;
	}

	String operator+(String&& a, const String& b)
	{
		// The rvalue forms append into, or insert into, the movable operand and move its buffer
		// out as the result.
		return std::move(a.append(b.data(), b.length()));
	}

	String operator+(String&& a, const char32* b)
	{
		return std::move(a += b);
	}

	String operator+(String&& a, const char32 b)
	{
		return std::move(a += b);
	}

	String operator+(const String& a, String&& b)
	{
		return std::move(b.insert(0, a));
	}

	String operator+(const char32* a, String&& b)
	{
		return std::move(b.insert(0, a));
	}

	String operator+(String&& a, String&& b)
	{
		return std::move(a.append(b.data(), b.length()));
	}

	namespace
	{
		// Membership test for set searches: a flag table when every member is below 256, else a plain scan.
		class CodePointSet
		{
		public:
			explicit CodePointSet(const StringView set) noexcept : m_set{set}
			{
				// Chooses the method once per search. A set with any member of 256 or more falls
				// back to a linear find on every call to contains.
				m_small = std::all_of(set.begin(), set.end(), [](const char32 c) { return c < 256; });
				if (m_small)
				{
					for (const char32 c : set)
					{
						m_flags[c] = true;
					}
				}
			}

			[[nodiscard]] bool contains(const char32 c) const noexcept
			{
				if (m_small)
				{
					// The c < 256 test keeps the table index in range for text units outside the
					// set's range.
					return (c < 256) && m_flags[c];
				}
				return std::find(m_set.begin(), m_set.end(), c) != m_set.end();
			}

		private:
			StringView m_set;
			bool m_small = true;
			bool m_flags[256] = {};
		};

		[[nodiscard]] bool SameUnits(const char32* a, const char32* b, const uint64 count) noexcept
		{
			return std::equal(a, a + count, b);
		}
	} // namespace

	uint64 String::find(const StringView s, const uint64 pos) const noexcept
	{
		if (s.isEmpty())
		{
			// An empty needle matches at pos whenever pos is no greater than the length.
			return (pos <= m_length) ? pos : npos;
		}
		// Comparing pos with m_length - s.length() only after the length test avoids unsigned
		// underflow.
		if ((s.length() > m_length) || (pos > m_length - s.length()))
		{
			return npos;
		}
		const char32* text = data();
		const char32 first = s[0];
		const uint64 last = m_length - s.length();
		for (uint64 i = pos; i <= last; ++i)
		{
			if ((text[i] == first) && SameUnits(text + i + 1, s.data() + 1, s.length() - 1))
			{
				return i;
			}
		}
		return npos;
	}

	uint64 String::rfind(const StringView s, const uint64 pos) const noexcept
	{
		if (s.isEmpty())
		{
			// An empty needle matches at min(pos, length).
			return std::min(pos, m_length);
		}
		if (s.length() > m_length)
		{
			return npos;
		}
		const char32* text = data();
		// Counting down with i-- > 0 reaches index 0 without unsigned wrap. Example:
		// "abcabc".rfind("bc") starts at min(npos, 4) = 4 and matches there.
		for (uint64 i = std::min(pos, m_length - s.length()) + 1; i-- > 0;)
		{
			if ((text[i] == s[0]) && SameUnits(text + i + 1, s.data() + 1, s.length() - 1))
			{
				return i;
			}
		}
		return npos;
	}

	uint64 String::rfind(const char32 ch, const uint64 pos) const noexcept
	{
		if (m_length == 0)
		{
			return npos;
		}
		const char32* text = data();
		for (uint64 i = std::min(pos, m_length - 1) + 1; i-- > 0;)
		{
			if (text[i] == ch)
			{
				return i;
			}
		}
		return npos;
	}

	uint64 String::findFirstOf(const StringView set, const uint64 pos) const noexcept
	{
		if (set.isEmpty() || (pos >= m_length))
		{
			return npos;
		}
		const CodePointSet members{set};
		const char32* text = data();
		for (uint64 i = pos; i < m_length; ++i)
		{
			if (members.contains(text[i]))
			{
				return i;
			}
		}
		return npos;
	}

	uint64 String::findFirstNotOf(const StringView set, const uint64 pos) const noexcept
	{
		// With an empty set every unit qualifies, so the result is pos whenever pos < length.
		if (pos >= m_length)
		{
			return npos;
		}
		const CodePointSet members{set};
		const char32* text = data();
		for (uint64 i = pos; i < m_length; ++i)
		{
			if (!members.contains(text[i]))
			{
				return i;
			}
		}
		return npos;
	}

	uint64 String::findLastOf(const StringView set, const uint64 pos) const noexcept
	{
		if (set.isEmpty() || (m_length == 0))
		{
			return npos;
		}
		const CodePointSet members{set};
		const char32* text = data();
		// pos is clamped to the last index, so the default npos scans from the end.
		for (uint64 i = std::min(pos, m_length - 1) + 1; i-- > 0;)
		{
			if (members.contains(text[i]))
			{
				return i;
			}
		}
		return npos;
	}

	bool String::contains(const char32 ch) const noexcept
	{
		return std::find(begin(), end(), ch) != end();
	}

	bool String::startsWith(const StringView s) const noexcept
	{
		return (m_length >= s.length()) && SameUnits(data(), s.data(), s.length());
	}

	bool String::endsWith(const char32 ch) const noexcept
	{
		return (m_length != 0) && (back() == ch);
	}

	String& String::lowercase() noexcept
	{
		for (char32& c : *this)
		{
			if ((c >= U'A') && (c <= U'Z'))
			{
				c += 32;
			}
		}
		return *this;
	}

	String& String::padLeft(const uint64 n, const char32 fill) &
	{
		if (m_length < n)
		{
			insert(0, n - m_length, fill);
		}
		return *this;
	}

	String String::padLeft(const uint64 n, const char32 fill) &&
	{
		padLeft(n, fill);
		return std::move(*this);
	}

	String& String::remove(const char32 ch) noexcept
	{
		char32* const first = begin();
		char32* const last = end();
		// Compacts in place. Units before the first match stay where they are, and later
		// non-matching units shift left. Example: "a-b-c" minus '-' gives "abc" with length 3.
		char32* out = std::find(first, last, ch);
		if (out == last)
		{
			return *this;
		}
		for (const char32* in = out + 1; in != last; ++in)
		{
			if (*in != ch)
			{
				*out++ = *in;
			}
		}
		m_length = static_cast<uint64>(out - first);
		*out = 0;
		return *this;
	}

	String& String::replace(const char32 from, const char32 to) noexcept
	{
		std::replace(begin(), end(), from, to);
		return *this;
	}

	String String::replaced(const char32 from, const char32 to) const&
	{
		String result{*this};
		result.replace(from, to);
		return result;
	}

	String String::replaced(const char32 from, const char32 to) &&
	{
		replace(from, to);
		return std::move(*this);
	}

	String String::replaced(const StringView from, const StringView to) const
	{
		if (from.isEmpty())
		{
			return *this;
		}
		String result;
		if (to.length() >= from.length())
		{
			// Reserving happens only when the result cannot be shorter than the source.
			result.reserve(m_length);
		}
		const char32* text = data();
		uint64 copied = 0;
		// Matches are found left to right without overlap, and the search resumes after each
		// replaced occurrence. Example: "aaa" with "aa" replaced by "b" gives "ba".
		for (uint64 at = find(from); at != npos; at = find(from, copied))
		{
			result.append(text + copied, at - copied);
			result.append(to);
			copied = at + from.length();
		}
		result.append(text + copied, m_length - copied);
		return result;
	}

	Array<String> String::split(const char32 separator) const
	{
		Array<String> result;
		// An empty string yields no pieces. Otherwise k separators give k + 1 pieces, empties
		// included: "a,,b" gives "a", "", "b", and "a," gives "a", "".
		if (m_length == 0)
		{
			return result;
		}
		result.emplace_back();
		for (const char32 c : *this)
		{
			if (c == separator)
			{
				result.emplace_back();
			}
			else
			{
				result.back().push_back(c);
			}
		}
		return result;
	}

	String String::xmlEscaped() const
	{
		String result;
		// m_length is only a lower bound, since each entity adds several units.
		result.reserve(m_length);
		for (const char32 c : *this)
		{
			switch (c)
			{
			case U'"':
				result += U"&quot;";
				break;
			case U'&':
				result += U"&amp;";
				break;
			case U'\'':
				result += U"&apos;";
				break;
			case U'<':
				result += U"&lt;";
				break;
			case U'>':
				result += U"&gt;";
				break;
			default:
				result.push_back(c);
				break;
			}
		}
		return result;
	}

	std::string String::toUTF8() const
	{
		return Unicode::ToUTF8(*this);
	}

	std::u16string String::toWstring() const
	{
		return Unicode::ToWstring(*this);
	}

	std::string String::narrow() const
	{
		return Unicode::Narrow(*this);
	}
} // namespace orb
