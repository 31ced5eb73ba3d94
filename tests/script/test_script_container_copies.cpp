// Copies of script classes that hold something that cannot be copied (a Grid, or such a class): the class has no
// default copy, so copying it does not build and the containers refuse it at run time; everything else still
// copies. Grid::resize moves the cells it keeps instead of copying them.
#include <algorithm>
#include <string>
#include "ScriptTestSupport.hpp"

namespace orb::test
{
	namespace
	{
		// Classes that cannot be copied, one of each kind.
		const char* const CopiesClasses = R"(
class Board { Grid<int> cells(3, 3, 5); }
class Game { Board board; int turn; }
class Base { Grid<int> g(1, 1, 0); }
class Derived : Base { int v; }
class Fixed { int v; Fixed(int x) { v = x; } }
class OnFixed : Fixed { OnFixed() { super(1); } }
class HoldsFixed { Fixed f(3); }
)";

		struct CopiesRefusedBuild
		{
			const char* what;
			const char* code; // Main's body
			const char* error;
			const char* reason; // the info line after the error, saying why
		};
	} // namespace

	// Copying a class whose member-wise copy would skip a member (own, inherited, from a mixin, of a class declared
	// later) or call a base's missing copy does not build; the message names the class and what cannot be copied.
	TEST_F(ScriptHostTest, CopyingAClassThatHoldsWhatCannotBeCopiedDoesNotBuild)
	{
		const std::string noOpAssign = "No appropriate opAssign method found in ";
		const char* const BoardReason = "'Board' has no default opAssign: its member 'cells' of type 'Grid<int>' cannot be copied";
		const CopiesRefusedBuild cases[] = {
		    {"assignment", "Board a; Board b; b = a;", "'Board' for value assignment", BoardReason},
		    {"initialisation", "Board a; Board b = a;", "'Board' for value assignment", BoardReason},
		    {"passing by value", "Board a; TakeBoard(a);", "'Board' for value assignment", BoardReason},
		    {"a class holding such a class", "Game a; Game b; b = a;", "'Game' for value assignment",
		     "'Game' has no default opAssign: its member 'board' of type 'Board' cannot be copied"},
		    {"a derived class", "Derived a; Derived b; b = a;", "'Derived' for value assignment",
		     "'Derived' has no default opAssign: its base class 'Base' cannot be copied"},
		    {"a class whose base has no copy", "OnFixed a; OnFixed b; b = a;", "'OnFixed' for value assignment",
		     "'OnFixed' has no default opAssign: its base class 'Fixed' cannot be copied"},
		    {"a class holding a class without copy", "HoldsFixed a; HoldsFixed b; b = a;", "'HoldsFixed' for value assignment",
		     "'HoldsFixed' has no default opAssign: its member 'f' of type 'Fixed' cannot be copied"},
		    {"classes declared after the classes holding them", "Outer a; Outer b; b = a;", "'Outer' for value assignment",
		     "'Outer' has no default opAssign: its member 'm' of type 'Middle' cannot be copied"},
		    {"a member from a mixin", "Mixed a; Mixed b; b = a;", "'Mixed' for value assignment",
		     "'Mixed' has no default opAssign: its member 'g' of type 'Grid<int>' cannot be copied"},
		    {"a shared class", "Common a; Common b; b = a;", "'Common' for value assignment",
		     "'Common' has no default opAssign: its member 'g' of type 'Grid<int>' cannot be copied"},
		    {"a class deriving from a class holding a grid, declared before it", "Late a; Late b; b = a;", "'Late' for value assignment",
		     "'Late' has no default opAssign: its base class 'EarlyBase' cannot be copied"},
		    {"a class whose base's base has no copy", "OnOnFixed a; OnOnFixed b; b = a;", "'OnOnFixed' for value assignment",
		     "'OnOnFixed' has no default opAssign: its base class 'OnFixed' cannot be copied"},
		    {"a class three levels below a class holding a grid", "Deep3 a; Deep3 b; b = a;", "'Deep3' for value assignment",
		     "'Deep3' has no default opAssign: its base class 'Deep2' cannot be copied"},
		    {"a class beside them on the same base", "Beside a; Beside b; b = a;", "'Beside' for value assignment",
		     "'Beside' has no default opAssign: its base class 'Deep1' cannot be copied"},
		};
		for (const auto& c : cases)
		{
			SCOPED_TRACE(c.what);
			// Main first: every class is declared after it.
			const std::string code = std::string{"int Main() { "} + c.code + " return 0; }\nvoid TakeBoard(Board b) {}" +
			                         CopiesClasses +
			                         "class Outer { Middle m; }\nclass Middle { Inner i; }\nclass Inner { Grid<int> g; }\n"
			                         "mixin class WithGrid { Grid<int> g; }\nclass Mixed : WithGrid { int v; }\n"
			                         "shared class Common { Grid<int> g; }\n"
			                         "class Late : EarlyBase { int v; }\nclass EarlyBase { Inner i; Grid<int> g; }\n"
			                         "class OnOnFixed : OnFixed { int w; }\n"
			                         "class Deep3 : Deep2 {}\nclass Deep2 : Deep1 { int v; }\nclass Deep1 : Base {}\n"
			                         "class Beside : Deep1 { int w; }\n";
			EXPECT_EQ(compile(code), 0u);
			EXPECT_THAT(compileErrors, ::testing::HasSubstr("[error] snippet.as(1): " + noOpAssign + c.error));
			EXPECT_THAT(compileErrors, ::testing::HasSubstr(std::string{"[info] snippet.as(1): "} + c.reason));
		}

		// A later module that declares the same shared class shares the type, copy left out.
		const AssetID first = compile("shared class Common { Grid<int> g; }\nint Main() { Common a; return 0; }");
		ASSERT_NE(first, 0u) << compileErrors;
		EXPECT_EQ(compile("int Main() { Common a; Common b; b = a; return 0; }\nshared class Common { Grid<int> g; }"), 0u);
		EXPECT_THAT(compileErrors, ::testing::HasSubstr("[error] snippet.as(1): " + noOpAssign + "'Common' for value assignment"));
		host.release(first);
	}

	// The same classes build while nothing copies them, and classes of handles, primitives and copyable members, or
	// with an opAssign of their own, copy every member: in assignments, containers and Optionals.
	TEST_F(ScriptHostTest, ClassesThatCanBeCopiedCopyEveryMember)
	{
		expectScripts(
		    {
		        // Used, held and made by containers, never copied.
		        {"int Main() { Game a; a.board.cells[1, 1] = 9; Board@ h = a.board; Array<Board> list(2); list.resize(3); "
		         "Grid<Game> g(2, 2); g.resize(3, 1); Optional<Board> o; Array<Board@> handles = {a.board, a.board}; "
		         "return h.cells[1, 1] * 1000 + int(list.size()) * 100 + int(g.width()) * 10 + int(handles.size()); }",
		         "9332"},
		        {"class Copyable { Grid<int>@ g = Grid<int>(3, 3, 5); int v; String s; Array<int> a; }\n"
		         "int Main() { Copyable x; x.g[1, 1] = 9; x.v = 3; x.s = 'abcd'; x.a = {1, 2}; Copyable b; b = x; "
		         "Array<Copyable> list; list.push_back(x); Optional<Copyable> o(x); Copyable c = x; "
		         "return (b.g is x.g ? 1 : 0) * 10000 + b.g[1, 1] * 1000 + list[0].v * 100 + o.value().s.length() * 10 + c.a[1]; }",
		         "19342"},
		        {"class Own { Grid<int> cells(3, 3, 5); Own& opAssign(const Own&in o) { cells[1, 1] = o.cells[1, 1]; return this; } }\n"
		         "int Main() { Own a; a.cells[1, 1] = 9; Own b; b = a; Array<Own> list; list.push_back(a); Optional<Own> o(a); "
		         "return b.cells[1, 1] * 100 + list[0].cells[1, 1] * 10 + o.value().cells[1, 1]; }",
		         "999"},
		        // A derived class copies by default when its base has an opAssign of its own, which copies what it
		        // inherits (an assignment in the script picks the inherited opAssign itself).
		        {"class OwnBase { Grid<int> g(1, 1, 0); OwnBase& opAssign(const OwnBase&in o) { g[0, 0] = o.g[0, 0]; return this; } }\n"
		         "class OnOwn : OwnBase { int v; }\n"
		         "int Main() { OnOwn a; a.v = 2; a.g[0, 0] = 7; Array<OnOwn> list; list.push_back(a); Optional<OnOwn> o(a); "
		         "return list[0].v * 100 + list[0].g[0, 0] * 10 + o.value().g[0, 0]; }",
		         "277"},
		        {"interface Shape { int area(); }\nclass Tile : Shape { Grid<int> g(2, 2, 1); int area() { return 4; } }\n"
		         "class Holder { Shape@ s; int v; }\n"
		         "int Main() { Holder a; @a.s = Tile(); a.v = 3; Holder b; b = a; return b.s.area() * 10 + b.v; }",
		         "43"},
		        {"int Main() { Outer a; a.m.i.v = 5; Outer b; b = a; return b.m.i.v; }\n"
		         "class Outer { Middle m; }\nclass Middle { Inner i; }\nclass Inner { int v; Grid<int>@ g; }",
		         "5"},
		    },
		    CopiesClasses);
	}

	// Copies that reach such a class only at run time (a container's element, an Optional's value) raise the
	// container's message and leave the container as it was; a class whose base has no copy is refused the same way
	// (its copy called the base's missing one and crashed).
	TEST_F(ScriptHostTest, ContainersRefuseCopiesOfClassesWithoutCopy)
	{
		const auto refused = [](const char* container, const char* type) {
			return std::string{container} + ": Type '" + type + "' does not have a matching opAssign method";
		};
		expectScripts(
		    {
		        {"int Main() { Board a; Array<Board> list; list.push_back(a); return 0; }", refused("Array", "Board")},
		        {"int Main() { Game a; Array<Game> list; list.insertAt(0, a); return 0; }", refused("Array", "Game")},
		        {"int Main() { Board a; Array<Board> list(2, a); return 0; }", refused("Array", "Board")},
		        {"int Main() { Array<Derived> a(2); Array<Derived> b; b = a; return 0; }", refused("Array", "Derived")},
		        {"int Main() { Array<Board> a(2); Array<Board> b(1); b.insert(0, a); return 0; }", refused("Array", "Board")},
		        {"int Main() { OnFixed x; Array<OnFixed> list; list.push_back(x); return 0; }", refused("Array", "OnFixed")},
		        {"int Main() { Board a; Optional<Board> o(a); return 0; }", refused("Optional", "Board")},
		        {"int Main() { Board a; Optional<Board> o; o = a; return 0; }", refused("Optional", "Board")},
		        {"int Main() { Optional<Board> a; a.reset(Board()); return 0; }", refused("Optional", "Board")},
		        {"int Main() { Board a; Grid<Board> g(2, 2, a); return 0; }", refused("Grid", "Board")},
		        {"int Main() { Grid<HoldsFixed> g(2, 2); g.fill(HoldsFixed()); return 0; }", refused("Grid", "HoldsFixed")},
		        // Nothing changed where the copy was refused.
		        {"String Main() { Board a; a.cells[0, 0] = 8; Array<Board> list(1); Optional<Board> o; Grid<Board> g(1, 1); "
		         "try { list.push_back(a); } catch {} try { o = a; } catch {} try { g.fill(a); } catch {} "
		         "Array<Board> more(2); try { list = more; } catch {} "
		         "return Format(list.size(), list[0].cells[0, 0], o.has_value(), g[0, 0].cells[0, 0]); }",
		         "15false5"},
		    },
		    CopiesClasses);
	}

	namespace
	{
		// What a grid made as `from` (cell (x, y) holding x + 10 y + 1) holds after resize(to): kept cells keep
		// their value, new cells read 0, as the script's Cells() writes them.
		std::string CopiesResized(const uint32 fromW, const uint32 fromH, const uint32 toW, const uint32 toH)
		{
			std::string cells;
			for (uint32 y = 0; y < toH; ++y)
			{
				for (uint32 x = 0; x < toW; ++x)
				{
					const bool kept = (x < fromW) && (y < fromH);
					cells += std::to_string(kept ? x + 10 * y + 1 : 0) + ((x + 1 < toW) ? "," : ";");
				}
			}
			return cells;
		}
	} // namespace

	// A resize keeps every cell in the overlap where it was and gives the rest new cells, for each kind of element:
	// primitives, strings, script objects (also those that cannot be copied, and arrays of grids), handles.
	// Objects move rather than being copied: a handle taken to a kept cell still is that cell, constructors run
	// only for the new cells, destructors only for the cells cut off, and no opAssign runs.
	TEST_F(ScriptHostTest, GridResizeMovesTheCellsItKeeps)
	{
		const AssetID id = compile(R"(
int made = 0;
int live = 0;
int copies = 0;
class Cell
{
	int v;
	Grid<int> g(1, 1, 0);
	Cell() { ++made; ++live; }
	~Cell() { --live; }
	Cell& opAssign(const Cell&in o) { ++copies; v = o.v; return this; }
}
class Plain { Grid<int> g(1, 1, 0); }
Grid<int> ints;
Grid<String> strings;
Grid<Cell> cells;
Grid<Plain> plains;
Grid<Array<Grid<int>>> arrays;
Grid<Cell@> handles;
Cell@ watched;
// A w x h grid of each kind, cell (x, y) holding x + 10 y + 1; the cell (wx, wy) watched through a handle.
void Make(int64 sw, int64 sh, int64 wx, int64 wy)
{
	uint w = uint(sw);
	uint h = uint(sh);
	ints.resize(0, 0); strings.resize(0, 0); cells.resize(0, 0); plains.resize(0, 0); arrays.resize(0, 0); handles.resize(0, 0);
	ints.resize(w, h); strings.resize(w, h); cells.resize(w, h); plains.resize(w, h); arrays.resize(w, h); handles.resize(w, h);
	for (uint y = 0; y < h; ++y)
	{
		for (uint x = 0; x < w; ++x)
		{
			int v = int(x + 10 * y + 1);
			ints[x, y] = v; strings[x, y] = Format(v); cells[x, y].v = v; plains[x, y].g[0, 0] = v;
			arrays[x, y].resize(v); @handles[x, y] = cells[x, y];
		}
	}
	@watched = null;
	if (wx < sw && wy < sh) { @watched = cells[uint(wx), uint(wy)]; }
	made = 0; copies = 0;
}
void Resize(int64 w, int64 h)
{
	uint x = uint(w);
	uint y = uint(h);
	ints.resize(x, y); strings.resize(x, y); cells.resize(x, y); plains.resize(x, y); arrays.resize(x, y); handles.resize(x, y);
}
// Each kind's cells row by row: the value, 0 for a new cell (an empty string, no handle).
String Cells(int64 kind)
{
	String s;
	for (uint y = 0; y < ints.height(); ++y)
	{
		for (uint x = 0; x < ints.width(); ++x)
		{
			String v;
			if (kind == 0) { v = Format(ints[x, y]); }
			else if (kind == 1) { v = strings[x, y].isEmpty() ? "0" : strings[x, y]; }
			else if (kind == 2) { v = Format(cells[x, y].v); }
			else if (kind == 3) { v = Format(plains[x, y].g[0, 0]); }
			else if (kind == 4) { v = Format(arrays[x, y].size()); }
			else { v = Format((handles[x, y] is null) ? 0 : handles[x, y].v); }
			s += v + ((x + 1 < ints.width()) ? "," : ";");
		}
	}
	return s;
}
// Cells made and copied by the resize, whether the watched cell is still the grid's own, and the cells alive.
String Counts(int64 wx, int64 wy)
{
	bool same = (watched is null) || (watched is cells[uint(wx), uint(wy)]);
	return Format(made, ' ', copies, ' ', same, ' ', live);
}
void Drop() { Make(0, 0, 0, 0); }
)");
		ASSERT_NE(id, 0u) << compileErrors;
		const struct
		{
			uint32 fromW, fromH, toW, toH;
		} cases[] = {
		    {2, 2, 3, 3}, {3, 3, 2, 2}, {2, 3, 4, 1}, {4, 1, 1, 3}, {3, 2, 3, 2}, {0, 0, 2, 2}, {2, 2, 0, 0}, {1, 4, 5, 4},
		};
		const char* const kinds[] = {"int", "String", "Cell", "class holding a Grid", "Array<Grid<int>>", "handle"};
		for (const auto& c : cases)
		{
			SCOPED_TRACE(std::to_string(c.fromW) + " x " + std::to_string(c.fromH) + " to " + std::to_string(c.toW) +
			             " x " + std::to_string(c.toH));
			const uint32 keptW = std::min(c.fromW, c.toW);
			const uint32 keptH = std::min(c.fromH, c.toH);
			// The last kept cell, when there is one.
			const double wx = (keptW > 0) ? keptW - 1 : 0;
			const double wy = (keptH > 0) ? keptH - 1 : 0;
			ASSERT_EQ(call(id, "Make", {double(c.fromW), double(c.fromH), (keptW * keptH > 0) ? wx : 1e6, wy}), "");
			ASSERT_EQ(call(id, "Resize", {double(c.toW), double(c.toH)}), "");
			const std::string expected = CopiesResized(c.fromW, c.fromH, c.toW, c.toH);
			for (int kind = 0; kind < 6; ++kind)
			{
				EXPECT_EQ(call(id, "Cells", {double(kind)}), expected) << kinds[kind];
			}
			// A Cell made for each new cell and none for the kept ones; the grid's Cells are all that live.
			EXPECT_EQ(call(id, "Counts", {wx, wy}),
			          std::to_string(c.toW * c.toH - keptW * keptH) + " 0 true " + std::to_string(c.toW * c.toH));
		}
		EXPECT_EQ(call(id, "Drop"), "");
		host.getEngine()->GarbageCollect(AngelScript::asGC_FULL_CYCLE);
		EXPECT_EQ(call(id, "Counts", {0, 0}), "0 0 true 0");
		host.release(id);
	}
} // namespace orb::test
