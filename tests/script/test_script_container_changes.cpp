// Script code that a container runs on its elements (constructors, destructors, opAssign, opCmp, opEquals, sort
// predicates) and that changes the size or storage of that very container (Array, Grid, Optional) while it works.
#include "ScriptTestSupport.hpp"
#include "script/ScriptElements.hpp"

namespace orb::test
{
	namespace
	{
		// The last script exception of the running script, read inside a catch block.
		String LastException()
		{
			// asGetActiveContext returns the context running on the calling thread, so when script
			// code calls this registered function from a catch block, the context is the one that
			// caught. It is null when no script is running.
			AngelScript::asIScriptContext* context = AngelScript::asGetActiveContext();
			// With no active context the result is an empty String, so a call made outside a
			// script yields nothing. Otherwise the context's exception text, a UTF-8 char string,
			// is converted to String. That is the text the rows compare against, such as "Array is
			// being modified" or "Optional: Destroyed while in use".
			return context ? Unicode::FromUTF8(context->GetExceptionString()) : String{};
		}

		// Every element member calls Act() when `hook` names it; Act runs `change` once (not again from the
		// script code that change itself runs) and records the first exception it raised.
		const char* const ChangePrelude = R"(
enum Hook { None, Compare, Equals, Assign, Construct, Destruct }
funcdef void Change();
Hook hook = Hook::None;
Change@ change;
bool catching = true;
bool acting = false;
String seen;
int live = 0;
int calls = 0;
void Act(Hook h)
{
	if ((hook != h) || acting || (change is null)) { return; }
	acting = true;
	if (catching) { try { change(); } catch { if (seen.isEmpty()) { seen = LastException(); } } }
	else { change(); }
	acting = false;
}
class C
{
	int v;
	C() { ++live; Act(Hook::Construct); }
	C(int x) { ++live; v = x; }
	~C() { --live; Act(Hook::Destruct); }
	int opCmp(const C&in o) const { Act(Hook::Compare); return v - o.v; }
	bool opEquals(const C&in o) const { Act(Hook::Equals); return v == o.v; }
	C& opAssign(const C&in o) { Act(Hook::Assign); v = o.v; return this; }
}
Array<C> g;
Array<C> h;
Grid<C> gg;
Optional<C> o;
Array<C@> hs;
Grid<C@> hgs;
Optional<C@> ho;
class HA { Array<C@> a; Grid<C@> g(2, 1); } HA@ ha;
class H { Optional<C> o; Optional<C@> h; } H@ holder; Array<Optional<C>> ao; Grid<Optional<C>> go; Optional<Optional<C>> oo;
void Fill(Array<C>& a, int n) { for (int i = 0; i < n; ++i) { a.push_back(C(n - i)); } }
String Keys(const Array<C>&in a) { String s; for (uint i = 0; i < a.size(); ++i) { s += (i > 0 ? "," : "") + Format(a[i].v); } return s; }
String Keys(const Grid<C>&in a)
{
	String s;
	for (uint y = 0; y < a.height(); ++y) { for (uint x = 0; x < a.width(); ++x) { s += ((x + y) > 0 ? "," : "") + Format(a[x, y].v); } }
	return s;
}
String Usable()
{
	hook = Hook::None;
	g.resize(0); g.push_back(C(2)); g.push_back(C(1)); g.sortAsc();
	gg.resize(2, 1); gg[1, 0].v = 5;
	return Format(g.size(), g[0].v, '|', gg.width() * gg.height(), gg[1, 0].v);
}
// Elements whose construction makes containers: 16 empty arrays, or a 64 KiB grid.
class Arrays { Array<int> a0, a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15; Arrays() { ++live; ++calls; } ~Arrays() { --live; } }
class Sheet { Grid<int> cells(128, 128); }
void Drop() { hook = Hook::None; g.resize(0); h.resize(0); gg.resize(0, 0); o.reset(); hs.resize(0); hgs.resize(0, 0); ho.reset(); @holder = null; ao.resize(0); go.resize(0, 0); oo.reset(); @ha = null; }
int Live() { return live; }
)";
	} // namespace

	// Each row: what Main does (hook and change set after the setup), what Main gives (the exception that the
	// change raised, a bar, the container afterwards), or the exception that ended it when the change is not
	// caught. Afterwards both containers must still grow, shrink and sort, and no element may be left over.
	TEST_F(ScriptHostTest, ContainersRefuseChangesFromScriptCodeOnTheirElements)
	{
		using namespace AngelScript;
		// The prelude's Act and many rows call LastException. It must be registered on the engine
		// before the first compile, or every compile would fail and the ASSERT below would end the
		// test. asCALL_CDECL matches the plain free function above.
		host.getEngine()->RegisterGlobalFunction("String LastException()", asFUNCTION(LastException), asCALL_CDECL);
		// Only the two out-of-memory rows call SetMemoryCeiling. Each passes 16 << 20 = 16,777,216
		// bytes. The loop below calls the same function with 0 after every Main, so a ceiling set
		// by one row is replaced before Usable, Drop and the next row run.
		host.getEngine()->RegisterGlobalFunction("void SetMemoryCeiling(uint64)", asFUNCTION(script::SetMemoryCeiling),
		                                         asCALL_CDECL);
		// The table pairs a label, a script body and the exact String that body must give. Each
		// row is compiled and run on its own, then checked for usability and leaks.
		const struct
		{
			// The label that SCOPED_TRACE attaches to every failure message of its row, so a
			// mismatch names the case instead of only the loop.
			const char* what;
			// The body of String Main(), inserted between "String Main() { " and " }", so it must
			// end in a return. Rows call Fill and the other setup while hook is still None, so the
			// setup itself never triggers Act. Only then do they set hook and change for the one
			// operation under test.
			const char* main;
			// The exact String that call returns for Main. Most rows build it as seen, a bar, then
			// Keys or Format output. Format concatenates its arguments without separators, so
			// Format(2, 5) gives "25", as in the find row, where the match is at index 2 and the
			// size stays 5. For rows with catching = false, it is the exception text that ended
			// Main.
			const char* result;
		} cases[] = {
		    {"sort while opCmp grows the array",
		     "Fill(g, 5); hook = Hook::Compare; @change = function() { g.resize(100000); }; g.sortAsc(); return seen + '|' + Keys(g);",
		     "Array is being modified|1,2,3,4,5"},
		    {"sort while opCmp empties the array",
		     "Fill(g, 5); hook = Hook::Compare; @change = function() { g.resize(0); }; g.sortAsc(); g.resize(6); return seen + '|' + Keys(g);",
		     "Array is being modified|1,2,3,4,5,0"},
		    {"descending sort while opCmp clears and reserves",
		     "Fill(g, 3); g.reverse(); hook = Hook::Compare; @change = function() { g.clear(); }; g.sortDesc(); @change = function() { g.reserve(999); }; "
		     "g.sortAsc(); return seen + '|' + Keys(g);",
		     "Array is being modified|1,2,3"},
		    {"sort whose opCmp reads, reverses and sorts the array",
		     "Fill(g, 4); hook = Hook::Compare; @change = function() { g.reverse(); g.sortDesc(); int sum = g[0].v + g[3].v; }; g.sortAsc(); "
		     "return seen + '|' + Format(g.size());",
		     "|4"},
		    {"sort with a predicate that removes an element",
		     "Fill(g, 4); g.sort(function(a, b) { if (seen.isEmpty()) { try { g.remove_at(0); } catch { seen = LastException(); } } return a.v < b.v; }); "
		     "return seen + '|' + Keys(g);",
		     "Array is being modified|1,2,3,4"},
		    {"comparer that ends in the exception: the sort ends and its caller gets the exception",
		     "Fill(g, 3); catching = false; hook = Hook::Compare; @change = function() { g.resize(0); }; "
		     "try { g.sortAsc(); } catch { seen = 'caught ' + LastException(); } return seen + '|' + Keys(g);",
		     "caught Array is being modified|3,2,1"},
		    {"find while opEquals appends",
		     "Fill(g, 5); hook = Hook::Equals; @change = function() { g.push_back(C(9)); }; int at = g.find(C(3)); return seen + '|' + Format(at, g.size());",
		     "Array is being modified|25"},
		    {"comparing arrays while opEquals empties the other",
		     "Fill(g, 3); Fill(h, 3); hook = Hook::Equals; @change = function() { h.resize(0); }; bool same = (g == h); "
		     "return seen + '|' + Format(same, h.size());",
		     "Array is being modified|true3"},
		    {"assignment while opAssign empties the target",
		     "Fill(g, 2); Fill(h, 4); hook = Hook::Assign; @change = function() { g.resize(0); }; g = h; return seen + '|' + Keys(g);",
		     "Array is being modified|4,3,2,1"},
		    {"assignment while opAssign empties the source",
		     "Fill(g, 4); Fill(h, 4); hook = Hook::Assign; @change = function() { h.resize(0); }; g = h; return seen + '|' + Keys(g) + ' ' + Keys(h);",
		     "Array is being modified|4,3,2,1 4,3,2,1"},
		    {"assignment whose opAssign change is not caught",
		     "Fill(g, 50); Fill(h, 50); catching = false; hook = Hook::Assign; @change = function() { g.resize(0); }; g = h; return 'done';",
		     "An exception occurred in a nested call"},
		    {"assignment from a list while opAssign resizes the target",
		     "hook = Hook::Assign; @change = function() { g.resize(9); }; g = {C(1), C(2)}; return seen + '|' + Keys(g);",
		     "Array is being modified|1,2"},
		    {"growing while a constructor empties the array",
		     "Fill(g, 3); hook = Hook::Construct; @change = function() { g.resize(0); }; g.resize(5); return seen + '|' + Keys(g);",
		     "Array is being modified|3,2,1,0,0"},
		    {"growing: a constructor reads the last element made",
		     "Fill(g, 2); hook = Hook::Construct; @change = function() { g[g.size() - 1].v += 10; }; g.resize(4); return seen + '|' + Keys(g);",
		     "|2,21,0,0"},
		    {"growing while a constructor inserts",
		     "Fill(g, 2); hook = Hook::Construct; @change = function() { g.insertAt(0, g[1]); }; g.resize(4); return seen + '|' + Keys(g);",
		     "Array is being modified|2,1,0,0"},
		    {"growing whose constructor change is not caught leaves the array as it was",
		     "Fill(g, 2); catching = false; hook = Hook::Construct; @change = function() { g.resize(0); }; g.resize(40); return 'done';",
		     "An exception occurred in a nested call"},
		    {"growing whose third constructor fails releases the two made and keeps the array",
		     "Fill(g, 2); catching = false; hook = Hook::Construct; @change = function() { if (++calls == 3) { g.resize(0); } }; "
		     "try { g.resize(9); } catch {} return Keys(g) + ' ' + Format(live);",
		     "2,1 2"},
		    {"inserting a value while its constructor appends",
		     "Fill(g, 3); hook = Hook::Construct; @change = function() { g.push_back(C(8)); }; g.insertAt(1, C(9)); return seen + '|' + Keys(g);",
		     "Array is being modified|3,9,2,1"},
		    {"inserting an array while opAssign empties the source",
		     "Fill(g, 2); Fill(h, 2); hook = Hook::Assign; @change = function() { h.clear(); }; g.insertAt(1, h); return seen + '|' + Keys(g);",
		     "Array is being modified|2,2,1,1"},
		    {"appending while opAssign removes",
		     "Fill(g, 2); hook = Hook::Assign; @change = function() { g.remove_at(0); }; g.push_back(C(7)); return seen + '|' + Keys(g);",
		     "Array is being modified|2,1,7"},
		    {"shrinking while a destructor resizes",
		     "Fill(g, 6); hook = Hook::Destruct; @change = function() { g.resize(0); }; g.resize(2); return seen + '|' + Keys(g);",
		     "Array is being modified|6,5"},
		    {"removing while a destructor inserts and reads",
		     "Fill(g, 3); hook = Hook::Destruct; @change = function() { int first = g[0].v; g.insertAt(0, g[0]); }; g.remove_at(1); "
		     "return seen + '|' + Keys(g);",
		     "Array is being modified|3,1"},
		    {"clearing while a destructor appends",
		     "Fill(g, 3); hook = Hook::Destruct; @change = function() { g.resize(3); }; g.clear(); return seen + '|' + Format(g.size());",
		     "Array is being modified|0"},
		    {"popping while a destructor pops",
		     "Fill(g, 3); hook = Hook::Destruct; @change = function() { g.pop_back(); }; g.pop_front(); return seen + '|' + Keys(g);",
		     "Array is being modified|2,1"},
		    // A resize moves the kept cells: it runs no opAssign.
		    {"grid resize while opAssign would resize the grid",
		     "gg.resize(2, 2); hook = Hook::Assign; @change = function() { gg.resize(1, 1); }; gg.resize(3, 3); return seen + '|' + Format(gg.width() * gg.height());",
		     "|9"},
		    {"grid resize whose constructor change is not caught keeps the old cells",
		     "gg.resize(8, 8); gg[7, 7].v = 3; catching = false; hook = Hook::Construct; @change = function() { gg.resize(1, 1); }; gg.resize(16, 16); return 'done';",
		     "An exception occurred in a nested call"},
		    {"grid resize whose second construction fails keeps the old cells",
		     "gg.resize(2, 1); gg[0, 0].v = 3; gg[1, 0].v = 4; catching = false; hook = Hook::Construct; "
		     "@change = function() { if (++calls == 2) { gg.resize(1, 1); } }; try { gg.resize(4, 1); } catch {} "
		     "return Keys(gg) + ' ' + Format(live);",
		     "3,4 2"},
		    {"grid fill while opAssign resizes the grid",
		     "gg.resize(2, 2); C c(4); hook = Hook::Assign; @change = function() { gg.resize(1, 1); }; gg.fill(c); return seen + '|' + Keys(gg);",
		     "Grid is being modified|4,4,4,4"},
		    {"grid resize while a constructor reads and resizes the grid",
		     "gg.resize(1, 1); gg[0, 0].v = 6; hook = Hook::Construct; @change = function() { int old = gg[0, 0].v; gg.resize(5, 5); }; gg.resize(2, 1); "
		     "return seen + '|' + Keys(gg);",
		     "Grid is being modified|6,0"},
		    {"optional assignment while opAssign resets the optional",
		     "o = C(1); hook = Hook::Assign; @change = function() { o.reset(); }; o = C(5); return seen + '|' + Format(o.value().v);",
		     "Optional is being modified|5"},
		    {"optional reset while a destructor assigns the optional",
		     "o = C(1); hook = Hook::Destruct; @change = function() { o = C(2); }; o.reset(); return seen + '|' + Format(o.has_value());",
		     "Optional is being modified|false"},
		    {"grid shrink while a destructor resizes the grid",
		     "gg.resize(3, 1); gg[0, 0].v = 1; hook = Hook::Destruct; @change = function() { gg.resize(4, 4); }; gg.resize(1, 1); return seen + '|' + Keys(gg);",
		     "Grid is being modified|1"},
		    // Out of memory under a ceiling of 16 MiB. The element's member arrays count before any is made (without
		    // them the request would fit); a constructor's grid that is refused names itself, not the nested call.
		    {"growing by elements whose member arrays can never fit",
		     "SetMemoryCeiling(16 << 20); Array<Arrays> a; try { a.resize(1 << 16); } catch { seen = LastException(); } "
		     "return seen + '|' + Format(a.size(), calls);",
		     "Array: Out of memory|00"},
		    {"growing by elements whose grids pass the ceiling",
		     "SetMemoryCeiling(16 << 20); Array<Sheet> a; try { a.resize(2000); } catch { seen = LastException(); } "
		     "return seen + '|' + Format(a.size());",
		     "Grid: Out of memory|0"},
		    {"handle slot overwritten while the old object's destructor grows the array",
		     "hs.resize(1); @hs[0] = C(1); hook = Hook::Destruct; @change = function() { hs.resize(3); }; @hs[0] = null; "
		     "return seen + '|' + Format(hs.size(), hs[0] is null, hs[2] is null);",
		     "|3truetrue"},
		    {"handle slot overwritten while the old object's destructor removes the slot",
		     "hs.resize(2); @hs[0] = C(1); @hs[1] = C(2); hook = Hook::Destruct; @change = function() { hs.remove_at(0); }; @hs[0] = null; "
		     "return seen + '|' + Format(hs.size(), hs[0].v, live);",
		     "|121"},
		    {"grid handle cell overwritten while the old object's destructor resizes the grid",
		     "hgs.resize(1, 1); @hgs[0, 0] = C(1); hook = Hook::Destruct; @change = function() { hgs.resize(2, 2); }; @hgs[0, 0] = null; "
		     "return seen + '|' + Format(hgs.width() * hgs.height(), hgs[0, 0] is null, hgs[1, 1] is null);",
		     "|4truetrue"},
		    {"optional handle overwritten while the old object's destructor resets the optional",
		     "ho = C(1); hook = Hook::Destruct; @change = function() { ho.reset(); }; @ho.value() = null; return seen + '|' + Format(ho.has_value());",
		     "|false"},
		    // A copy of handles keeps both containers alive while a replaced object's destructor drops the last handle
		    // to either.
		    {"handle array assigned while a replaced object's destructor drops the destination",
		     "@ha = HA(); ha.a = {C(1), C(2)}; Array<C@> s = {C(3), C(4), C(5)}; hook = Hook::Destruct; @change = function() { @ha = null; }; "
		     "ha.a = s; return seen + '|' + Format(ha is null, live);",
		     "|true3"},
		    {"handle array assigned while a replaced object's destructor drops the source",
		     "Array<C@> d = {C(1), C(2)}; @ha = HA(); ha.a = {C(3), C(4)}; hook = Hook::Destruct; @change = function() { @ha = null; }; "
		     "d = ha.a; return seen + '|' + Format(d[0].v, d[1].v, ha is null, live);",
		     "|34true2"},
		    {"handle grid filled while a replaced object's destructor drops the grid",
		     "@ha = HA(); @ha.g[0, 0] = C(1); C c(5); hook = Hook::Destruct; @change = function() { @ha = null; }; ha.g.fill(c); "
		     "return seen + '|' + Format(ha is null, live);",
		     "|true1"},
		    {"handle optional assigned while the replaced object's destructor drops its holder",
		     "@holder = H(); holder.h = C(1); Optional<C@> s = C(2); hook = Hook::Destruct; @change = function() { @holder = null; }; "
		     "try { holder.h = s; } catch { seen += LastException(); } return seen + '|' + Format(s.value().v, live);",
		     "Optional: Destroyed while in use|21"},
		    // An Optional is a value inside what holds it: the code it runs can destroy it, but never what it works on.
		    {"optional element assigned while opAssign empties the array",
		     "ao.resize(1); hook = Hook::Assign; @change = function() { ao.resize(0); }; try { ao[0] = C(5); } catch { seen += LastException(); } "
		     "return seen + '|' + Format(ao.size());",
		     "Optional: Destroyed while in use|0"},
		    {"optional member assigned while opAssign drops its holder",
		     "@holder = H(); hook = Hook::Assign; @change = function() { @holder = null; }; try { holder.o = C(5); } catch { seen += LastException(); } "
		     "return seen;",
		     "Optional: Destroyed while in use"},
		    {"optional handle replaced while the old one's destructor drops the holder",
		     "@holder = H(); holder.h = C(1); hook = Hook::Destruct; @change = function() { @holder = null; }; C c(2); "
		     "try { holder.h = c; } catch { seen += LastException(); } return seen + '|' + Format(c.v);",
		     "Optional: Destroyed while in use|2"},
		    {"optional copied while the new element's constructor destroys the source",
		     "ao.resize(1); ao[0] = C(3); hook = Hook::Construct; @change = function() { ao.resize(0); }; o = ao[0]; "
		     "return seen + '|' + Format(o.value().v, ao.size());",
		     "|30"},
		    {"optional copied into while the new element's constructor destroys it",
		     "o = C(4); ao.resize(1); ao[0] = C(1); hook = Hook::Construct; @change = function() { ao.resize(0); }; "
		     "try { ao[0] = o; } catch { seen += LastException(); } return seen + '|' + Format(ao.size(), o.value().v);",
		     "Optional: Destroyed while in use|04"},
		    {"optional grid cell reset while the old value's destructor empties the grid",
		     "go.resize(1, 1); go[0, 0] = C(2); hook = Hook::Destruct; @change = function() { go.resize(0, 0); }; "
		     "try { go[0, 0].reset(); } catch { seen += LastException(); } return seen + '|' + Format(go.width());",
		     "Optional: Destroyed while in use|0"},
		    {"optional grid cell reset to a value while opAssign empties the grid",
		     "go.resize(1, 1); go[0, 0] = C(2); hook = Hook::Assign; @change = function() { go.resize(0, 0); }; "
		     "try { go[0, 0].reset(C(7)); } catch { seen += LastException(); } return seen + '|' + Format(go.width());",
		     "Optional: Destroyed while in use|0"},
		    {"optional inside an optional assigned through value() while opAssign empties the outer one",
		     "o = C(1); oo = o; hook = Hook::Assign; @change = function() { oo.reset(); }; try { oo.value() = C(6); } catch { seen += LastException(); } "
		     "return seen + '|' + Format(oo.has_value());",
		     "Optional: Destroyed while in use|false"},
		};
		// Each row runs the same sequence: compile, Main, ceiling reset, Usable, Drop, full
		// collection, then the live check, and finally release. A failed expectation in one row
		// does not stop the later rows; only a failed compile does.
		for (const auto& c : cases)
		{
			// The trace lasts for this loop iteration, so every EXPECT and ASSERT failure below is
			// reported with the row's label.
			SCOPED_TRACE(c.what);
			// The prelude and the row's Main are concatenated into one script source. Main can
			// therefore use the prelude's globals g, h, gg, o, hook, change, seen, catching and
			// calls, as well as Fill and Keys.
			const AssetID id = compile(std::string{ChangePrelude} + "String Main() { " + c.main + " }");
			// compile returns 0 when the source does not build. ASSERT_NE then ends the whole
			// test, including the later rows, and prints compileErrors. That keeps the row from
			// calling functions of a module that does not exist.
			ASSERT_NE(id, 0u) << compileErrors;
			// The main check of the row: the first exception the change raised, the bar and the
			// container's contents must match exactly. If a container lets script code on its
			// elements resize it while it works, the resulting text or contents would differ from
			// the expected string.
			EXPECT_EQ(call(id, "Main"), c.result);
			// Resets the ceiling before the bookkeeping calls. Otherwise the allocations of Usable
			// and Drop would still be judged against the 16 MiB limit set by the out-of-memory
			// rows.
			script::SetMemoryCeiling(0);
			// Usable first sets hook to None, so no Act runs. It then refills g with 2 and 1,
			// sorts it, and resizes gg to 2 by 1 with cell (1,0) set to 5. Format joins 2, 1, '|',
			// 2 and 5 into "21|25". Matching that text shows the array and grid a row left behind
			// can still grow, shrink and sort.
			EXPECT_EQ(call(id, "Usable"), "21|25");
			// Drop returns void, so call yields an empty string. It sets hook to None first, so
			// destructors run no change. It then empties every global array, grid and optional and
			// nulls the ha and holder handles, so no global still holds an element when live is
			// read.
			EXPECT_EQ(call(id, "Drop"), "");
			// A full garbage-collection cycle destroys script objects the collector still holds
			// after Drop. Their ~C bodies then decrement live before it is read, so the count
			// reflects only objects that truly survived the row.
			host.getEngine()->GarbageCollect(asGC_FULL_CYCLE);
			// live rises in both C constructors and in the Arrays constructor, and falls in both
			// destructors. Once everything is dropped and collected, the only passing value is
			// "0"; any other number means some element made during the row was never destroyed.
			EXPECT_EQ(call(id, "Live"), "0") << "elements left over";
			// The compiled module is released after its checks, so the next row compiles a new one
			// rather than reusing this row's functions and globals.
			host.release(id);
		}
	}
} // namespace orb::test
