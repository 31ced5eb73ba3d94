/*
 * Keeps the written bytes in one Array with a position; write either appends or overwrites from
 * the position, and takeBytes hands the Array out and starts over.
 */
#include "MemoryWriter.hpp"
#include <cstring>
#include "Array.hpp"

namespace orb
{
	class MemoryWriter::MemoryWriterDetail
	{
	public:
		Array<uint8> data;
		int64 position = 0;
	};

	MemoryWriter::MemoryWriter() : pImpl{std::make_shared<MemoryWriterDetail>()} {}

	int64 MemoryWriter::size() const
	{
		return static_cast<int64>(pImpl->data.size());
	}

	int64 MemoryWriter::getPos() const
	{
		return pImpl->position;
	}

	bool MemoryWriter::setPos(const int64 pos)
	{
		if (pos < 0 || pos > size())
		{
			return false;
		}
		pImpl->position = pos;
		return true;
	}

	int64 MemoryWriter::write(const void* src, const int64 n)
	{
		auto& data = pImpl->data;
		const int64 pos = pImpl->position;
		if (pos < 0 || n <= 0 || !src)
		{
			return 0;
		}
		const auto* bytes = static_cast<const uint8*>(src);
		if (pos == size())
		{
			if (data.size() + n > data.capacity())
			{
				// Grows by half the capacity, or to exactly what the write needs if that is more,
				// so repeated appends copy the data less often.
				data.reserve(std::max<size_t>(data.capacity() + data.capacity() / 2, data.size() + n));
			}
			data.insert(data.end(), bytes, bytes + n);
		}
		else
		{
			// resize can shrink as well as grow: with 10 bytes at position 4, writing 2 leaves 6
			// bytes.
			data.resize(static_cast<size_t>(pos + n));
			std::memcpy(data.data() + pos, bytes, static_cast<size_t>(n));
		}
		pImpl->position = pos + n;
		return n;
	}

	ByteArray MemoryWriter::takeBytes()
	{
		ByteArray bytes{std::move(pImpl->data)};
		// The moved-from Array is given a fresh empty value rather than relied on.
		pImpl->data = {};
		pImpl->position = 0;
		return bytes;
	}
} // namespace orb
