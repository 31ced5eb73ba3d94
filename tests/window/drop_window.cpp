// Drag and drop on the X display: drops the program pushes through SDL, a file it drags out onto its own window
// (copied), a drag that an X source moves over the window and away again, and a drop from there; messages of
// another program with atoms the server never made, or with type lists SDL cannot read, leave it running.
#include <gtest/gtest.h>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#include "support/RunningProgram.hpp"
#include "support/XdndSource.hpp"

using namespace std::chrono_literals;

TEST(DropOnDisplay, DroppedFilesAndTextArriveAtTheSceneAndDragsOverAreSeen)
{
	if (!std::getenv("DISPLAY"))
	{
		GTEST_SKIP() << "no X display";
	}
	const std::string title = "Orbak drop test " + std::to_string(getpid());
	const std::string dir = std::filesystem::canonical(::testing::TempDir()).string();
	orbtest::RunningProgram program{std::string{ORB_PROGRAM_DIR} + "/prog_drop", {"ORB_TEST_TITLE=" + title}, dir};
	// Client (600, 300) is scene (500, 300) behind the 100-pixel letterbox bar; three files, one drop, one time.
	const std::vector<std::string> lines{"FILE " + dir + "/a.txt AT 500 300 SAME_TIME",
	                                     "FILE /tmp/b.txt AT 500 300 SAME_TIME",
	                                     "FILE " + dir + "/c d.png AT 500 300 SAME_TIME",
	                                     "AGAIN 0",
	                                     "TEXT_REFUSED",
	                                     "TEXT hello\\nworld AT 500 300",
	                                     "DRAGGED_OUT 1",
	                                     "SELF_DROP /tmp/b.txt AT 500 300",
	                                     "DRAG_READY"};
	for (const std::string& line : lines)
	{
		ASSERT_TRUE(program.waitForOutput(line)) << program.out() << program.err();
	}

	const std::string window = orbtest::FindWindow(title, true);
	ASSERT_FALSE(window.empty());
	const auto geometry = orbtest::GetWindowGeometry(window);
	const int x = geometry.x, y = geometry.y;
	orbtest::XdndSource source;
	ASSERT_TRUE(source.connected());
	const unsigned long target = std::stoul(window);
	// Client (300, 150) is scene (200, 150).
	EXPECT_TRUE(orbtest::RepeatUntil(
	    "a file dragged over the window",
	    [&]
	    {
		    source.enter(target, {"text/uri-list"});
		    source.position(target, x + 300, y + 150);
	    },
	    [&] { return program.hasOutput("DRAG_OVER FILE 200 150"); }, 5s))
	    << program.out();
	EXPECT_TRUE(orbtest::RepeatUntil(
	    "the drag to leave", [&] { source.leave(target); }, [&] { return program.hasOutput("DRAG_LEFT"); }, 5s))
	    << program.out();

	// Atoms far above any the server has made: a message type, and types an enter message offers.
	const unsigned long madeUp = 0x1FFFFFF0ul;
	const long someData[5] = {static_cast<long>(madeUp), 1, 2, 3, 4};
	source.message(target, madeUp, someData);
	source.message(target, madeUp + 1, someData);
	const unsigned long uriList = source.atom("text/uri-list");
	for (const std::vector<unsigned long>& types :
	     {std::vector<unsigned long>{madeUp, madeUp + 1}, {uriList, uriList, uriList, madeUp}})
	{
		source.enter(target, types);
		source.leave(target);
	}
	source.leave(target);
	// Four types: the file list comes fourth, named only in the source's type list. Client (400, 200) is scene
	// (300, 200); the program is still there to see it.
	// Sending to the window of a program that ended would end the test with an X error instead of a failure.
	EXPECT_TRUE(orbtest::RepeatUntil(
	    "files offered fourth dragged over the window",
	    [&]
	    {
		    if (!program.hasEnded())
		    {
			    source.enter(target, {"text/plain", "UTF8_STRING", "text/plain;charset=utf-8", "text/uri-list"});
			    source.position(target, x + 400, y + 200);
		    }
	    },
	    [&] { return program.hasOutput("DRAG_OVER FILE 300 200") || program.hasEnded(); }, 5s))
	    << program.out() << program.err();
	ASSERT_FALSE(program.hasEnded()) << "another program's messages ended the program";
	EXPECT_TRUE(program.hasOutput("DRAG_OVER FILE 300 200")) << program.out();
	source.leave(target);

	// Type lists that SDL reads as atoms whatever their type and length, naming every entry: one of integers with a
	// made-up atom, one of atoms longer than the layer checks whose last entry is made up; the enters name no type
	// of their own. A drag over at a place of its own after each shows the program read past it.
	const unsigned long string = source.atom("STRING");
	std::vector<unsigned long> longList(1099, string);
	longList.push_back(madeUp);
	const struct
	{
		const char* type;
		std::vector<unsigned long> entries;
		int clientX;
	} lists[] = {{"INTEGER", {string, madeUp}, 450}, {"ATOM", longList, 500}};
	for (const auto& list : lists)
	{
		// Scene x is client x - 100.
		const std::string seen = "DRAG_OVER FILE " + std::to_string(list.clientX - 100) + " 250";
		EXPECT_TRUE(orbtest::RepeatUntil(
		    std::string{"a drag over after a type list of "} + list.type,
		    [&]
		    {
			    if (!program.hasEnded())
			    {
				    source.enterListed(target, list.type, list.entries);
				    source.enter(target, {"text/uri-list"});
				    source.position(target, x + list.clientX, y + 250);
			    }
		    },
		    [&] { return program.hasOutput(seen) || program.hasEnded(); }, 5s))
		    << program.out() << program.err();
		ASSERT_FALSE(program.hasEnded()) << "a type list of " << list.type << " ended the program (exit code "
		                                 << program.wait() << ", -2000 for a signal)\n"
		                                 << program.err();
		source.leave(target);
	}
	// A real drop still arrives.
	EXPECT_TRUE(source.drop(target, x + 300, y + 150, "file://" + dir + "/dropped.txt\r\n"));
	EXPECT_TRUE(program.waitForOutput("DROPPED " + dir + "/dropped.txt")) << program.out() << program.err();
	program.signal(SIGTERM);
	EXPECT_EQ(program.wait(), 0) << program.err();
}
