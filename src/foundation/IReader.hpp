#pragma once
#include "Types.hpp"

namespace orb
{
	// A source of bytes with a read position.
	class IReader
	{
	public:
		virtual ~IReader() = default;
		[[nodiscard]] virtual bool isOpen() const = 0;
		[[nodiscard]] virtual int64 size() const = 0;
		[[nodiscard]] virtual int64 getPos() const = 0;
		virtual bool setPos(int64 pos) = 0;
		virtual void skip(int64 offset) = 0;
		// Reads up to n bytes at pos; the position ends after the bytes read.
		virtual int64 read(void* dst, int64 pos, int64 n) = 0;
		virtual int64 read(void* dst, int64 n) = 0;
		[[nodiscard]] virtual bool supportsPeek() const = 0;
		// Like read, but the position does not change.
		virtual int64 peek(void* dst, int64 pos, int64 n) = 0;
		virtual int64 peek(void* dst, int64 n) = 0;
	};
} // namespace orb
