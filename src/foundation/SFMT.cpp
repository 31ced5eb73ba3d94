/*
 * Seeds and regenerates a 19937-bit SFMT generator whose state is N 128-bit blocks of four 32-bit
 * words. Both seeding paths fill m_state, set m_index to N32 and run certifyPeriod. The first
 * next32 or next64 call then regenerates the state with generateAll, which rewrites every block in
 * place and sets m_index back to 0.
 */
#include "SFMT.hpp"

namespace orb
{
	namespace
	{
		// These are the recurrence constants: Pos1 is the block offset of the second input, and SL
		// and SR are the shift amounts. Changing any of them changes every output.
		constexpr uint32 Pos1 = 122;
		constexpr int SL1 = 18, SL2 = 1, SR1 = 11, SR2 = 1;
		constexpr uint32 Mask[4] = {0xdfffffefU, 0xddfecb7fU, 0xbffaffffU, 0xbffffff6U};
		constexpr uint32 Parity[4] = {0x00000001U, 0x00000000U, 0x00000000U, 0x13c9e684U};

		// Shifts of a 128-bit lane held as four little-endian words, by whole bytes.
		inline void ShiftRight128(uint32 out[4], const uint32 in[4], const int bytes) noexcept
		{
			// Every call site passes one byte. bytes must stay within 1..7, because at 0 the
			// cross-half shift would be by 64 bits.
			const uint64 th = (uint64{in[3]} << 32) | in[2];
			const uint64 tl = (uint64{in[1]} << 32) | in[0];
			const uint64 oh = th >> (bytes * 8);
			const uint64 ol = (tl >> (bytes * 8)) | (th << (64 - bytes * 8));
			out[0] = static_cast<uint32>(ol);
			out[1] = static_cast<uint32>(ol >> 32);
			out[2] = static_cast<uint32>(oh);
			out[3] = static_cast<uint32>(oh >> 32);
		}

		inline void ShiftLeft128(uint32 out[4], const uint32 in[4], const int bytes) noexcept
		{
			const uint64 th = (uint64{in[3]} << 32) | in[2];
			const uint64 tl = (uint64{in[1]} << 32) | in[0];
			const uint64 oh = (th << (bytes * 8)) | (tl >> (64 - bytes * 8));
			const uint64 ol = tl << (bytes * 8);
			out[0] = static_cast<uint32>(ol);
			out[1] = static_cast<uint32>(ol >> 32);
			out[2] = static_cast<uint32>(oh);
			out[3] = static_cast<uint32>(oh >> 32);
		}

		inline void Recursion(uint32 r[4], const uint32 a[4], const uint32 b[4], const uint32 c[4],
		                      const uint32 d[4]) noexcept
		{
			// r may be the same block as a. This works because x is computed first and each r[k]
			// is written only after a[k] has been read.
			uint32 x[4], y[4];
			ShiftLeft128(x, a, SL2);
			ShiftRight128(y, c, SR2);
			for (int k = 0; k < 4; ++k)
			{
				r[k] = a[k] ^ x[k] ^ ((b[k] >> SR1) & Mask[k]) ^ y[k] ^ (d[k] << SL1);
			}
		}

		constexpr uint32 Mix1(const uint32 x) noexcept
		{
			return (x ^ (x >> 27)) * 1664525U;
		}
		constexpr uint32 Mix2(const uint32 x) noexcept
		{
			return (x ^ (x >> 27)) * 1566083941U;
		}
	} // namespace

	void SFMT19937::generateAll() noexcept
	{
		uint32* const s = m_state;
		// r1 and r2 start at the previous round's last two outputs. After each step they trail
		// along as the two most recently written blocks.
		const uint32* r1 = s + (N - 2) * 4;
		const uint32* r2 = s + (N - 1) * 4;
		uint32 i = 0;
		// The first N - Pos1 = 34 blocks pair with a block not yet rewritten this round. The
		// remaining blocks wrap to i + Pos1 - N, which has already been rewritten.
		for (; i < N - Pos1; ++i)
		{
			Recursion(s + i * 4, s + i * 4, s + (i + Pos1) * 4, r1, r2);
			r1 = r2;
			r2 = s + i * 4;
		}
		for (; i < N; ++i)
		{
			Recursion(s + i * 4, s + i * 4, s + (i + Pos1 - N) * 4, r1, r2);
			r1 = r2;
			r2 = s + i * 4;
		}
		m_index = 0;
	}

	void SFMT19937::certifyPeriod() noexcept
	{
		uint32 inner = 0;
		for (int i = 0; i < 4; ++i)
			inner ^= m_state[i] & Parity[i];
		// Folding by 16, 8, 4, 2 and 1 leaves the parity of all masked bits in bit 0. Odd parity
		// needs no change.
		for (int shift = 16; shift > 0; shift >>= 1)
			inner ^= inner >> shift;
		if (inner & 1) return;

		// Flip the lowest parity bit so that the period is the full 2^19937 - 1.
		for (int i = 0; i < 4; ++i)
		{
			for (uint32 bit = 1; bit != 0; bit <<= 1)
			{
				if (bit & Parity[i])
				{
					m_state[i] ^= bit;
					return;
				}
			}
		}
	}

	void SFMT19937::initGenRand(const uint32 seed) noexcept
	{
		m_state[0] = seed;
		for (uint32 i = 1; i < N32; ++i)
		{
			m_state[i] = 1812433253U * (m_state[i - 1] ^ (m_state[i - 1] >> 30)) + i;
		}
		m_index = static_cast<int32>(N32);
		certifyPeriod();
	}

	void SFMT19937::initByArray(const uint32* key, const uint64 keyLength) noexcept
	{
		constexpr uint32 Lag = 11; // for a state of 623 words or more
		constexpr uint32 Mid = (N32 - Lag) / 2;
		uint32* const s = m_state;

		for (uint32& word : m_state)
			word = 0x8b8b8b8bU;

		// A 4-word key gives count 624: 623 steps that mix in key words while j < 4 and 0 after
		// that. With keyLength 0 the key is never read.
		const uint64 count = (keyLength + 1 > N32) ? keyLength + 1 : N32;
		uint32 r = Mix1(s[0] ^ s[Mid] ^ s[N32 - 1]);
		s[Mid] += r;
		r += static_cast<uint32>(keyLength);
		s[Mid + Lag] += r;
		s[0] = r;

		uint32 i = 1;
		uint64 j = 0;
		for (; j < count - 1; ++j)
		{
			r = Mix1(s[i] ^ s[(i + Mid) % N32] ^ s[(i + N32 - 1) % N32]);
			s[(i + Mid) % N32] += r;
			r += (j < keyLength ? key[j] : 0U) + i;
			s[(i + Mid + Lag) % N32] += r;
			s[i] = r;
			i = (i + 1) % N32;
		}
		for (j = 0; j < N32; ++j)
		{
			r = Mix2(s[i] + s[(i + Mid) % N32] + s[(i + N32 - 1) % N32]);
			s[(i + Mid) % N32] ^= r;
			r -= i;
			s[(i + Mid + Lag) % N32] ^= r;
			s[i] = r;
			i = (i + 1) % N32;
		}
		m_index = static_cast<int32>(N32);
		certifyPeriod();
	}
} // namespace orb
