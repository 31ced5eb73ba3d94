#include "String.hpp"
#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace orb
{
	namespace
	{
		[[noreturn]] void ThrowPosition() { throw std::out_of_range("invalid string position"); }
		[[noreturn]] void ThrowTooLong() { throw std::length_error("string too long"); }

		void Copy(char32* dst, const char32* src, uint64 count) noexcept
		{
			if (count)
			{
				std::memmove(dst, src, count * sizeof(char32));
			}
		}

		char32* Allocate(uint64 capacity) { return new char32[capacity + 1]; }
	}

	StringView StringView::substr(const uint64 pos, const uint64 count) const
	{
		if (pos > m_length)
		{
			throw std::out_of_range("StringView::substr()");
		}
		return StringView{m_data + pos, std::min(count, m_length - pos)};
	}

	uint64 String::GrownCapacity(const uint64 required, const uint64 oldCapacity)
	{
		const uint64 masked = required | 3;
		if (masked > MaxLength)
		{
			return MaxLength;
		}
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
		m_storage.buf[0] = 0;
		m_capacity = InlineCapacity;
	}

	void String::initFrom(const char32* src, const uint64 count)
	{
		if (count > MaxLength)
		{
			ThrowTooLong();
		}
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

	String::String(const char32* literal) : String{} { initFrom(literal, std::char_traits<char32>::length(literal)); }

	String::String(const char32* src, const uint64 count) : String{} { initFrom(src, count); }

	String::String(const uint64 count, const char32 ch) : String{} { append(count, ch); }

	String::String(const char32* first, const char32* last) : String{} { initFrom(first, static_cast<uint64>(last - first)); }

	String::String(const StringView view) : String{} { initFrom(view.data(), view.length()); }

	String::String(const std::u32string_view view) : String{} { initFrom(view.data(), view.size()); }

	String::String(const String& other) : String{} { initFrom(other.data(), other.m_length); }

	String::String(String&& other) noexcept : m_storage{other.m_storage}, m_length{other.m_length}, m_capacity{other.m_capacity}
	{
		other.m_storage.buf[0] = 0;
		other.m_length = 0;
		other.m_capacity = InlineCapacity;
	}

	String::~String() { release(); }

	String& String::operator=(const String& other)
	{
		if (this != &other)
		{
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

	String& String::operator=(const char32* literal) { return assign(literal, std::char_traits<char32>::length(literal)); }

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
		growTo(m_length + count);
		std::fill_n(data() + m_length, count, ch);
		m_length += count;
		data()[m_length] = 0;
		return *this;
	}

	String& String::operator+=(const char32* literal) { return append(literal, std::char_traits<char32>::length(literal)); }

	void String::push_back(const char32 ch)
	{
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

	String operator+(String&& a, const String& b) { return std::move(a.append(b.data(), b.length())); }

	String operator+(String&& a, const char32* b) { return std::move(a += b); }

	String operator+(String&& a, const char32 b) { return std::move(a += b); }

	String operator+(const String& a, String&& b) { return std::move(b.insert(0, a)); }

	String operator+(const char32* a, String&& b) { return std::move(b.insert(0, a)); }

	String operator+(String&& a, String&& b) { return std::move(a.append(b.data(), b.length())); }
}
