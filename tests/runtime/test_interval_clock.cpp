/*
 * Checks the three interval clocks: text() is a run of digits followed by the unit name, and
 * elapsed() never goes backwards between two reads of the same clock.
 */
#include <gtest/gtest.h>
#include <regex>
#include "runtime/IntervalClock.hpp"

namespace orb::test
{
	TEST(IntervalClock, TextIsTheDigitsThenTheUnit)
	{
		const MillisecClock ms;
		const MicrosecClock us;
		const RDTSCClock cycles;
		EXPECT_TRUE(std::regex_match(ms.text().toUTF8(), std::regex{"[0-9]+ms"})) << ms.text().toUTF8();
		EXPECT_TRUE(std::regex_match(us.text().toUTF8(), std::regex{"[0-9]+us"})) << us.text().toUTF8();
		EXPECT_TRUE(std::regex_match(cycles.text().toUTF8(), std::regex{"[0-9]+cycles"})) << cycles.text().toUTF8();
	}

	TEST(IntervalClock, ReadingsNeverDecrease)
	{
		const RDTSCClock cycles;
		const MicrosecClock us;
		const uint64 a = cycles.elapsed();
		const uint64 b = us.elapsed();
		// Each clock is read again, and the later reading must not be smaller.
		EXPECT_LE(a, cycles.elapsed());
		EXPECT_LE(b, us.elapsed());
	}
} // namespace orb::test
