#pragma once
#include <memory>
#include "IWriter.hpp"
#include "String.hpp"

namespace orb
{
	// A buffered file writer. Copies share one file.
	class BinaryWriter : public IWriter
	{
	public:
		static constexpr int64 BufferSize = 65536;

		BinaryWriter();
		explicit BinaryWriter(StringView path, OpenMode mode = OpenMode::Truncate);

		// Creates missing parent folders first.
		bool open(StringView path, OpenMode mode = OpenMode::Truncate);
		// Flushes and closes; false when any write since opening failed (disk full, I/O error).
		bool close();
		// Drops the bytes waiting in the buffer and empties the file.
		void clear();

		[[nodiscard]] bool isOpen() const override;
		[[nodiscard]] int64 size() const override;
		[[nodiscard]] int64 getPos() const override;
		bool setPos(int64 pos) override;
		int64 write(const void* src, int64 n) override;

		// False once a write since opening has failed.
		[[nodiscard]] bool good() const;

	private:
		class BinaryWriterDetail;
		std::shared_ptr<BinaryWriterDetail> pImpl;
	};
} // namespace orb
