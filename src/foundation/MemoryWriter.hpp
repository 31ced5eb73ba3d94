#pragma once
#include <memory>
#include "ByteArray.hpp"
#include "IWriter.hpp"

namespace orb
{
	// A growing block of memory; always open. Copies share one block and one position.
	class MemoryWriter : public IWriter
	{
	public:
		MemoryWriter();

		[[nodiscard]] bool isOpen() const override { return true; }
		[[nodiscard]] int64 size() const override;
		[[nodiscard]] int64 getPos() const override;
		bool setPos(int64 pos) override;
		// Appends at the end; elsewhere the data is cut to position + n, so later bytes are dropped.
		int64 write(const void* src, int64 n) override;

		// Moves the written bytes out; the writer is left empty at position 0.
		[[nodiscard]] ByteArray takeBytes();

	private:
		class MemoryWriterDetail;
		std::shared_ptr<MemoryWriterDetail> pImpl;
	};
} // namespace orb
