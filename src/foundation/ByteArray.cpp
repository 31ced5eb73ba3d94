/*
 * Keeps an owned byte block with a read position and serves the reader interface from memory.
 * Every read, peek and skip passes the data pointer, size and current position to
 * detail::ReadMemory or detail::SkipMemory. The final argument separates reads (true) from peeks
 * (false). Copies share one detail, so they also share the position.
 */
#include "ByteArray.hpp"
#include <algorithm>
#include "ReaderView.hpp"

namespace orb
{
	class ByteArray::ByteArrayDetail
	{
	public:
		Array<uint8> data;
		const uint8* dataPtr = nullptr;
		int64 size = 0;
		int64 position = 0;

		void assign(Array<uint8>&& bytes)
		{
			data = std::move(bytes);
			// An empty array stores nullptr, which makes isOpen() false for an empty block.
			dataPtr = data.empty() ? nullptr : data.data();
			size = static_cast<int64>(data.size());
			position = 0;
		}
	};

	ByteArray::ByteArray() : pImpl{std::make_shared<ByteArrayDetail>()} {}

	ByteArray::ByteArray(Array<uint8>&& bytes) : ByteArray{}
	{
		assign(std::move(bytes));
	}

	ByteArray::ByteArray(const void* src, const int64 count) : ByteArray{}
	{
		assign(src, count);
	}

	bool ByteArray::assign(Array<uint8>&& bytes)
	{
		pImpl->assign(std::move(bytes));
		return true;
	}

	bool ByteArray::assign(const void* src, const int64 count)
	{
		const auto* first = static_cast<const uint8*>(src);
		// A null source or a count of zero or less produces an empty block instead of copying
		// anything.
		pImpl->assign((src && count > 0) ? Array<uint8>(first, first + count) : Array<uint8>{});
		return true;
	}

	const uint8* ByteArray::data() const noexcept
	{
		return pImpl->dataPtr;
	}

	bool ByteArray::isOpen() const
	{
		return pImpl->dataPtr != nullptr;
	}

	int64 ByteArray::size() const
	{
		return pImpl->size;
	}

	int64 ByteArray::getPos() const
	{
		return pImpl->position;
	}

	bool ByteArray::setPos(const int64 pos)
	{
		// pos may equal size; that is the end position.
		if (pos < 0 || pos > pImpl->size)
		{
			return false;
		}
		pImpl->position = pos;
		return true;
	}

	void ByteArray::skip(const int64 offset)
	{
		pImpl->position = detail::SkipMemory(pImpl->position, offset, pImpl->size);
	}

	int64 ByteArray::read(void* dst, const int64 pos, const int64 n)
	{
		return detail::ReadMemory(pImpl->dataPtr, pImpl->size, pImpl->position, dst, pos, n, true);
	}

	int64 ByteArray::read(void* dst, const int64 n)
	{
		return detail::ReadMemory(pImpl->dataPtr, pImpl->size, pImpl->position, dst, pImpl->position, n, true);
	}

	int64 ByteArray::peek(void* dst, const int64 pos, const int64 n)
	{
		return detail::ReadMemory(pImpl->dataPtr, pImpl->size, pImpl->position, dst, pos, n, false);
	}

	int64 ByteArray::peek(void* dst, const int64 n)
	{
		return detail::ReadMemory(pImpl->dataPtr, pImpl->size, pImpl->position, dst, pImpl->position, n, false);
	}
} // namespace orb
