#pragma once
#include <memory>
#include "ByteArray.hpp"
#include "IReader.hpp"
#include "String.hpp"

namespace orb
{
	// Reads a file, or an embedded resource named by a path that starts with '/'. Copies share one source.
	class BinaryReader : public IReader
	{
	public:
		BinaryReader();
		explicit BinaryReader(StringView path);

		bool open(StringView path);
		void close();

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

		// The whole source in one block.
		[[nodiscard]] ByteArray readAll();

	private:
		class BinaryReaderDetail;
		std::shared_ptr<BinaryReaderDetail> pImpl;
	};
} // namespace orb
