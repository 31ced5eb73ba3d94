/*
 * Tests the SFMT19937 generator against fixed outputs for known seeds, then checks how next64
 * joins two 32-bit words. It also checks when the 624-word state block is regenerated, and that
 * initByArray depends on every key word and sets the period parity. The expected numbers are fixed
 * outputs for these seeds, so any change to seeding or generation breaks them.
 */
#include <gtest/gtest.h>
#include <set>
#include "foundation/SFMT.hpp"

using namespace orb;

TEST(SFMT19937, InitGenRandKnownOutputs)
{
	SFMT19937 sfmt;
	sfmt.initGenRand(1234);
	const uint32 expected[] = {3440181298U, 1564997079U, 1510669302U, 2930277156U, 1452439940U};
	for (const uint32 e : expected)
		EXPECT_EQ(sfmt.next32(), e);
}

TEST(SFMT19937, InitGenRandKnown64BitOutput)
{
	SFMT19937 sfmt;
	sfmt.initGenRand(4321);
	EXPECT_EQ(sfmt.next64(), 16924766246869039260ULL);
}

TEST(SFMT19937, SixtyFourBitDrawIsLowWordThenHighWord)
{
	SFMT19937 a, b;
	a.initGenRand(99);
	b.initGenRand(99);
	// 700 draws of 64 bits consume 1400 words, more than two 624-word blocks.
	for (int i = 0; i < 700; ++i) // crosses a regeneration
	{
		const uint64 low = a.next32();
		const uint64 high = a.next32();
		ASSERT_EQ(b.next64(), low | (high << 32)) << "draw " << i;
	}
}

TEST(SFMT19937, StateIsRegeneratedAfter312SixtyFourBitDraws)
{
	SFMT19937 sfmt;
	sfmt.initGenRand(7);
	// After seeding, the index sits at 624, the end of the block, so the first draw regenerates
	// the block.
	EXPECT_EQ(sfmt.index(), 624);
	for (int i = 0; i < 312; ++i)
		(void)sfmt.next64();
	// 312 two-word draws use exactly 624 words, which leaves the index at the block end without
	// regenerating.
	EXPECT_EQ(sfmt.index(), 624);
	const uint32 firstWordOfBlock = sfmt.state()[0];
	(void)sfmt.next64();
	// The next draw regenerates the block and takes its first two words, so the index becomes 2.
	EXPECT_EQ(sfmt.index(), 2);
	EXPECT_NE(sfmt.state()[0], firstWordOfBlock);
}

TEST(SFMT19937, InitByArrayDependsOnEveryKeyWordAndCertifiesPeriod)
{
	const uint32 key[4] = {0x1234, 0x5678, 0x9abc, 0xdef0};
	std::set<uint64> firsts;
	// changed = -1 is the original key, and 0 to 3 flip the low bit of one word, giving five
	// distinct keys.
	for (int changed = -1; changed < 4; ++changed)
	{
		uint32 k[4] = {key[0], key[1], key[2], key[3]};
		if (changed >= 0) k[changed] ^= 1;
		SFMT19937 sfmt;
		sfmt.initByArray(k, 4);
		EXPECT_EQ(sfmt.index(), 624);
		// The period certification leaves an odd parity over the first block.
		const uint32 parity[4] = {0x00000001U, 0U, 0U, 0x13c9e684U};
		uint32 inner = 0;
		for (int i = 0; i < 4; ++i)
			inner ^= sfmt.state()[i] & parity[i];
		// The masked bits of the first four words must have odd parity.
		inner = static_cast<uint32>(__builtin_popcount(inner) & 1);
		EXPECT_EQ(inner, 1U);
		firsts.insert(sfmt.next64());
	}
	// Five different first draws show that every key word affects the output.
	EXPECT_EQ(firsts.size(), 5U);

	SFMT19937 again;
	again.initByArray(key, 4);
	SFMT19937 first;
	first.initByArray(key, 4);
	EXPECT_EQ(again.next64(), first.next64());
}
