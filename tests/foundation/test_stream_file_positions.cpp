#include <gtest/gtest.h>
#include "FilesTestSupport.hpp"
#include "foundation/BinaryReader.hpp"

using namespace orb;

// A position before the start cannot be reached, so nothing is read (not the bytes at the current position).
TEST(Streams, FileReaderAtANegativePositionReadsNothing)
{
	TempFolder tmp;
	tmp.write("ten.bin", "0123456789");
	BinaryReader reader{tmp.path("ten.bin")};
	ASSERT_TRUE(reader.isOpen());
	ASSERT_TRUE(reader.setPos(4));
	char buf[4] = {'x', 'x', 'x', 'x'};
	EXPECT_EQ(reader.read(buf, -1, 3), 0);
	EXPECT_EQ(reader.peek(buf, -1, 3), 0);
	EXPECT_EQ(std::string(buf, 4), "xxxx");
	EXPECT_EQ(reader.getPos(), 4);
	EXPECT_EQ(reader.read(buf, 2), 2);
	EXPECT_EQ(std::string(buf, 2), "45");
}
