#pragma once
#include "Types.hpp"

namespace orb
{
	// SIMD-oriented Fast Mersenne Twister with Mersenne exponent 19937, written with plain 32-bit lanes so
	// that it needs no vector instructions and gives the same numbers everywhere.
	class SFMT19937
	{
	public:
		static constexpr uint32 N = 156;     // 128-bit blocks
		static constexpr uint32 N32 = N * 4; // 32-bit words

		// Fills the state from one seed word; the next draw regenerates the state.
		void initGenRand(uint32 seed) noexcept;

		// Fills the state from a key of any length; the next draw regenerates the state.
		void initByArray(const uint32* key, uint64 keyLength) noexcept;

		// Runs the recurrence over the whole state and rewinds the read position.
		void generateAll() noexcept;

		[[nodiscard]] uint32 next32() noexcept
		{
			if (m_index >= static_cast<int32>(N32)) generateAll();
			return m_state[m_index++];
		}

		// Word i is the low half and word i + 1 the high half.
		[[nodiscard]] uint64 next64() noexcept
		{
			// A 64-bit draw starts on an even word: after an odd number of 32-bit draws one word is skipped.
			if (m_index >= static_cast<int32>(N32) - 1)
				generateAll();
			else if (m_index & 1)
				++m_index;
			const uint64 low = m_state[m_index], high = m_state[m_index + 1];
			m_index += 2;
			return low | (high << 32);
		}

		[[nodiscard]] const uint32* state() const noexcept { return m_state; }
		[[nodiscard]] int32 index() const noexcept { return m_index; }

	private:
		void certifyPeriod() noexcept;

		alignas(16) uint32 m_state[N32] = {};
		int32 m_index = static_cast<int32>(N32);
	};
} // namespace orb
