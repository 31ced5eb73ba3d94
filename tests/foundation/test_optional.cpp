/*
 * Tests Optional: empty and engaged states, comparisons with none and with plain values, the
 * exception value() throws when empty, and lifetime counts for owning values. It also checks that
 * copyability follows the held type. Both none and unspecified build empty optionals and format as
 * none.
 */
#include <gtest/gtest.h>
#include <memory>
#include "foundation/Format.hpp"
#include "foundation/Optional.hpp"
#include "foundation/String.hpp"

using namespace orb;

TEST(Optional, EmptyAndEngaged)
{
	const Optional<int32> empty;
	const Optional<int32> fromNone{none};
	const Optional<int32> fromUnspecified = unspecified;
	const Optional<int32> five{5};
	EXPECT_FALSE(empty.has_value());
	EXPECT_FALSE(fromNone);
	EXPECT_FALSE(fromUnspecified);
	EXPECT_TRUE(five);
	EXPECT_EQ(five.value(), 5);
	EXPECT_EQ(*five, 5);
	EXPECT_EQ(empty.value_or(9), 9);
	EXPECT_EQ(five.value_or(9), 5);
	EXPECT_TRUE(empty == none);
	EXPECT_FALSE(five == none);
	EXPECT_TRUE(five == 5);
	EXPECT_FALSE(empty == 5);
	EXPECT_TRUE(empty == fromNone);
	EXPECT_FALSE(empty == five);
}

TEST(Optional, BadAccessThrows)
{
	const Optional<int32> empty;
	try
	{
		(void)empty.value();
		FAIL();
	}
	catch (const std::exception& e)
	{
		// The exception must be a BadOptionalAccess caught through its std::exception base, with a
		// fixed message that survives copying.
		EXPECT_NE(dynamic_cast<const BadOptionalAccess*>(&e), nullptr);
		EXPECT_STREQ(e.what(), "Bad optional access");
	}
	const BadOptionalAccess copy{BadOptionalAccess{}};
	EXPECT_STREQ(copy.what(), "Bad optional access");
}

TEST(Optional, HoldsOwningValuesCorrectly)
{
	// The shared_ptr's use_count counts live copies. A copy adds one, a move hands over without
	// adding, assigning none or reset releases one, and self-assignment leaves the count
	// unchanged.
	auto shared = std::make_shared<int>(1);
	{
		Optional<std::shared_ptr<int>> a{shared};
		EXPECT_EQ(shared.use_count(), 2);
		Optional<std::shared_ptr<int>> b{a};
		EXPECT_EQ(shared.use_count(), 3);
		Optional<std::shared_ptr<int>> c{std::move(b)};
		EXPECT_EQ(shared.use_count(), 3);
		a = none;
		EXPECT_EQ(shared.use_count(), 2);
		a = c;
		EXPECT_EQ(shared.use_count(), 3);
		c.reset();
		EXPECT_EQ(shared.use_count(), 2);
		a = a;
		EXPECT_EQ(shared.use_count(), 2);
	}
	EXPECT_EQ(shared.use_count(), 1);

	Optional<String> text;
	// emplace replaces a heap-backed String, and moving the Optional afterwards must keep the new
	// value intact.
	text = String{U"a text beyond the inline storage"};
	text.emplace(U"abc");
	EXPECT_EQ(text.value(), U"abc");
	EXPECT_EQ(text->length(), 3u);
	Optional<String> moved{std::move(text)};
	EXPECT_EQ(*moved, U"abc");
}

TEST(Optional, NoneFormatsAsNone)
{
	EXPECT_EQ(Format(none), U"none");
	EXPECT_EQ(Format(unspecified), U"none");
}

TEST(Optional, CopyabilityFollowsTheValue)
{
	static_assert(std::is_copy_constructible_v<Optional<String>>);
	// An Optional of a move-only type must itself be move-only, yet still move-assignable.
	static_assert(!std::is_copy_constructible_v<Optional<std::unique_ptr<int>>>);
	static_assert(!std::is_copy_assignable_v<Optional<std::unique_ptr<int>>>);
	Optional<std::unique_ptr<int>> a{std::make_unique<int>(3)};
	Optional<std::unique_ptr<int>> b;
	b = std::move(a);
	ASSERT_TRUE(b);
	EXPECT_EQ(**b, 3);
}
