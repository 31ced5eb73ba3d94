/*
 * Declares a reader over bytes kept in memory. It is built from a moved array or from a copy of
 * raw bytes. Each assign replaces the contents, resets the position to 0 and always returns true.
 * Only a non-empty block reports isOpen().
 */
#pragma once
#include <memory>
#include "Array.hpp"
#include "IReader.hpp"

namespace orb
{
	// An owned block of bytes read like a file. Copies share one block and one position.
	class ByteArray : public IReader
	{
	public:
		ByteArray();
		explicit ByteArray(Array<uint8>&& bytes);
		ByteArray(const void* src, int64 count);

		bool assign(Array<uint8>&& bytes);
		bool assign(const void* src, int64 count);

		[[nodiscard]] const uint8* data() const noexcept;
		[[nodiscard]] bool isOpen() const override;
		[[nodiscard]] int64 size() const override;
		[[nodiscard]] int64 getPos() const override;
		bool setPos(int64 pos) override;
		void skip(int64 offset) override;
		int64 read(void* dst, int64 pos, int64 n) override;
		int64 read(void* dst, int64 n) override;
		[[nodiscard]] bool supportsPeek() const override { return true; }
		int64 peek(void* dst, int64 pos, int64 n) override;
		int64 peek(void* dst, int64 n) override;

	private:
		class ByteArrayDetail;
		std::shared_ptr<ByteArrayDetail> pImpl;
	};
} // namespace orb
