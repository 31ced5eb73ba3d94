#pragma once
#include "Types.hpp"

namespace orb
{
	enum class OpenMode : int32
	{
		// Create the file or empty it.
		Truncate,
		// Open or create the file, then write at the end.
		Append,
	};

	// A sink of bytes with a write position.
	class IWriter
	{
	public:
		virtual ~IWriter() = default;
		[[nodiscard]] virtual bool isOpen() const = 0;
		[[nodiscard]] virtual int64 size() const = 0;
		[[nodiscard]] virtual int64 getPos() const = 0;
		virtual bool setPos(int64 pos) = 0;
		virtual int64 write(const void* src, int64 n) = 0;
	};
} // namespace orb
