#pragma once
#include "IReader.hpp"

namespace orb
{
	namespace detail
	{
		// Reading rule shared by the in-memory readers: copies min(n, size - start) bytes from data + start and,
		// when `advance`, leaves `position` after them (clamped into [0, size] when nothing could be copied).
		int64 ReadMemory(const uint8* data, int64 size, int64& position, void* dst, int64 start, int64 n,
		                 bool advance) noexcept;

		// position + offset clamped into [0, size], for a position already inside it; any offset, INT64_MIN and
		// INT64_MAX included, without overflowing.
		[[nodiscard]] int64 SkipMemory(int64 position, int64 offset, int64 size) noexcept;
	} // namespace detail

	// Reads a borrowed block of memory; the caller keeps the bytes alive.
	class ReaderView : public IReader
	{
	public:
		ReaderView() = default;
		ReaderView(const void* data, int64 size) noexcept : m_size{size}, m_data{static_cast<const uint8*>(data)} {}

		[[nodiscard]] bool isOpen() const override { return m_data != nullptr; }
		[[nodiscard]] int64 size() const override { return m_size; }
		[[nodiscard]] int64 getPos() const override { return m_position; }
		bool setPos(int64 pos) override;
		void skip(int64 offset) override;
		int64 read(void* dst, int64 pos, int64 n) override;
		int64 read(void* dst, int64 n) override;
		[[nodiscard]] bool supportsPeek() const override { return true; }
		int64 peek(void* dst, int64 pos, int64 n) override;
		int64 peek(void* dst, int64 n) override;

		[[nodiscard]] const uint8* data() const noexcept { return m_data; }

	private:
		int64 m_size = 0;
		int64 m_position = 0;
		const uint8* m_data = nullptr;
	};
} // namespace orb
