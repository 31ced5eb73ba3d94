/*
 * Pins Hash::FNV1a to known 64-bit results and checks which bytes each kind of input is hashed
 * over: raw buffers and spans, the code units a String stores, and the in-memory bytes of a plain
 * value. It also checks that the HashTable and HashSet aliases behave as unique-key containers.
 */
#include <gtest/gtest.h>
#include <cstring>
#include "foundation/Format.hpp"
#include "foundation/Hash.hpp"

using namespace orb;

TEST(Hash, FNV1aKnownValues)
{
	// With no bytes the result is the starting value, and a null pointer with length 0 is
	// accepted.
	EXPECT_EQ(Hash::FNV1a(nullptr, 0), 14695981039346656037ULL);
	EXPECT_EQ(Hash::FNV1a("a", 1), 0xaf63dc4c8601ec8cULL);
	EXPECT_EQ(Hash::FNV1a("foobar", 6), 0x85944171f73967e8ULL);
	const uint8 bytes[] = {'a'};
	EXPECT_EQ(Hash::FNV1a(std::span<const uint8>{bytes}), 0xaf63dc4c8601ec8cULL);
}

TEST(Hash, TextIsHashedOverItsStoredUnits)
{
	// 'a' as a little-endian 32-bit unit: 61 00 00 00.
	const char units[] = {'a', 0, 0, 0, 'b', 0, 0, 0};
	const String text{U"ab"};
	EXPECT_EQ(Hash::FNV1a(StringView{text}), Hash::FNV1a(units, sizeof(units)));
	EXPECT_EQ(FNV1aHasher<String>{}(text), Hash::FNV1a(units, sizeof(units)));
	// A String's heap storage is not what is hashed.
	String longText{U"a somewhat longer text"};
	const String copy{longText};
	EXPECT_EQ(FNV1aHasher<String>{}(longText), FNV1aHasher<String>{}(copy));
}

TEST(Hash, PlainValuesAreHashedOverTheirBytes)
{
	const uint32 id = 0x04030201;
	const char bytes[] = {1, 2, 3, 4};
	// 0x04030201 matches the bytes 1, 2, 3, 4 only when memory is little-endian.
	EXPECT_EQ(Hash::FNV1a(id), Hash::FNV1a(bytes, 4));
	EXPECT_EQ(FNV1aHasher<uint32>{}(id), Hash::FNV1a(bytes, 4));
}

TEST(Hash, HopscotchAliases)
{
	HashTable<String, int32> table;
	table.max_load_factor(0.9f);
	for (int32 i = 0; i < 1000; ++i)
	{
		table.emplace(Format(U"key", i), i);
	}
	EXPECT_EQ(table.size(), 1000u);
	EXPECT_EQ(table.at(String{U"key500"}), 500);
	EXPECT_EQ(table.count(String{U"key1000"}), 0u);

	HashSet<uint32> once;
	EXPECT_TRUE(once.insert(7).second);
	EXPECT_FALSE(once.insert(7).second);
}
