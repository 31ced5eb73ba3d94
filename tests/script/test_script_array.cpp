#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>
#include "ScriptTestSupport.hpp"
#include "foundation/Random.hpp"
#include "script/ScriptArray.hpp"
#include "support/Sanitizers.hpp"
#include "script/ScriptElements.hpp"
#include "support/ReapChild.hpp"

namespace orb::test
{
	namespace
	{
		// Script helpers every case may use: the elements joined by commas, and keyed records.
		const char* const Helpers = R"(
String J(const Array<int>&in a) { String s; for (uint i = 0; i < a.size(); ++i) { s += (i > 0 ? "," : "") + Format(a[i]); } return s; }
String J(const Array<int64>&in a) { String s; for (uint i = 0; i < a.size(); ++i) { s += (i > 0 ? "," : "") + Format(a[i]); } return s; }
String J(const Array<uint64>&in a) { String s; for (uint i = 0; i < a.size(); ++i) { s += (i > 0 ? "," : "") + Format(a[i]); } return s; }
String J(const Array<double>&in a) { String s; for (uint i = 0; i < a.size(); ++i) { s += (i > 0 ? "," : "") + Format(a[i]); } return s; }
String J(const Array<String>&in a) { String s; for (uint i = 0; i < a.size(); ++i) { s += (i > 0 ? "," : "") + a[i]; } return s; }
String J(const Array<K>&in a) { String s; for (uint i = 0; i < a.size(); ++i) { s += a[i].tag; } return s; }
String J(const Array<K@>&in a) { String s; for (uint i = 0; i < a.size(); ++i) { s += (a[i] is null) ? "-" : a[i].tag; } return s; }
String J(const Grid<int>&in g) { String s; for (uint y = 0; y < g.height(); ++y) { for (uint x = 0; x < g.width(); ++x) { s += ((x + y) > 0 ? "," : "") + Format(g[x, y]); } } return s; }
class K { int key; String tag; K() {} K(int k, String t) { key = k; tag = t; } int opCmp(const K&in o) const { return key - o.key; } }
class N { int v; }
class E { int v; E() {} E(int x) { v = x; } bool opEquals(const E&in o) const { return v == o.v; } }
bool ByKey(const K&in a, const K&in b) { return a.key < b.key; }
bool Desc(const int&in a, const int&in b) { return a > b; }
)";
	} // namespace

	TEST_F(ScriptHostTest, ArrayOperations)
	{
		expectScripts(
		    {
		        {"String Main() { Array<int> a = {3, 1, 2}; a.sort(); return J(a); }", "1,2,3"},
		        {"String Main() { Array<int> a = {3, 1, 2}; a.sortDesc(); return J(a); }", "3,2,1"},
		        {"String Main() { Array<int> a = {3, 1, 2}; a.reverse(); return J(a); }", "2,1,3"},
		        {"String Main() { Array<int> a = {5, 4, 3, 2, 1}; a.sortAsc(1, 3); return J(a); }", "5,2,3,4,1"},
		        {"String Main() { Array<int> a = {1, 2, 3, 4, 5}; a.sortDesc(2, 3); return J(a); }", "1,2,5,4,3"},
		        {"String Main() { Array<int64> a = {int64(1) << 32, 1}; a.sort(); return J(a); }", "1,4294967296"},
		        {"String Main() { Array<int64> a = {-1, 1}; a.sort(); return J(a); }", "-1,1"},
		        {"String Main() { Array<uint64> a = {uint64(1) << 63, 1}; a.sort(); return J(a); }", "1,9223372036854775808"},
		        {"String Main() { Array<double> a = {2.5, -1, 0.5}; a.sort(); return J(a); }", "-1,0.5,2.5"},
		        {"String Main() { Array<String> a = {'b', 'c', 'a'}; a.sort(); return J(a); }", "a,b,c"},
		        {"String Main() { Array<String> a = {'b', 'a', 'c', 'ab', 'a'}; a.sortDesc(); return J(a); }", "c,b,ab,a,a"},
		        // A count below 2 is tested before the range.
		        {"String Main() { Array<int> a = {3, 1, 2}; a.sortAsc(5, 1); return J(a); }", "3,1,2"},
		        {"String Main() { Array<int> a = {3, 1, 2}; a.sortAsc(1, 5); return J(a); }", "Array: Index out of bounds"},
		        {"String Main() { Array<int> a = {3, 1, 2}; a.sortDesc(3, 2); return J(a); }", "Array: Index out of bounds"},
		        {"String Main() { Array<int> a = {1, 2, 3}; a.insert(a.size(), 4); return J(a); }", "1,2,3,4"},
		        {"String Main() { Array<int> a = {1, 2, 3}; a.insert(a.size() + 1, 4); return J(a); }",
		         "Array: Index out of bounds"},
		        {"String Main() { Array<int> a = {1, 2, 3}; a.insert(1, a); return J(a); }", "1,1,2,3,2,3"},
		        {"String Main() { Array<int> a = {1, 2, 3}; a.insertAt(0, a); a.insertAt(6, a); return J(a); }",
		         "1,2,3,1,2,3,1,2,3,1,2,3"},
		        {"String Main() { Array<int> a = {1}; Array<int> b = {7, 8}; a.insertAt(1, b); a.insert(0, b); return J(a); }",
		         "7,8,1,7,8"},
		        {"String Main() { Array<int> a = {1, 2}; a.insertAt(0, a[1]); a.insert(3, a[0]); return J(a); }", "2,1,2,2"},
		        {"String Main() { Array<String> a = {'x'}; a.insertAt(0, a[0]); a.push_back(a[1]); return J(a); }", "x,x,x"},
		        {"int Main() { Array<int> a; a.pop_back(); return 0; }", "Array: Index out of bounds"},
		        {"int Main() { Array<int> a; a.pop_front(); return 0; }", "Array: Index out of bounds"},
		        {"int Main() { Array<int> a; return a.front(); }", "Array: Index out of bounds"},
		        {"int Main() { Array<int> a; return a.back(); }", "Array: Index out of bounds"},
		        {"int Main() { Array<int> a; return a.choice(); }", "Array: Index out of bounds"},
		        {"int Main() { Array<int> a = {1}; return a[1]; }", "Array: Index out of bounds"},
		        {"int Main() { const Array<int> a = {1}; return a[5]; }", "Array: Index out of bounds"},
		        {"int Main() { Array<int> a = {1, 2}; a.remove_at(2); return 0; }", "Array: Index out of bounds"},
		        {"String Main() { Array<int> a = {1, 2, 3}; a.remove_at(1); a.pop_front(); a.push_front(9); a.push_back(8); a.pop_back(); return J(a); }",
		         "9,3"},
		        {"String Main() { Array<int> a = {4, 5}; return Format(a.front(), a.back(), a.size(), a.count(), a.empty(), Array<int>().isEmpty()); }",
		         "4522falsetrue"},
		        {"String Main() { Array<int> a(3); return J(a); }", "0,0,0"},
		        {"String Main() { Array<String> a(2, 'ab'); return J(a); }", "ab,ab"},
		        {"String Main() { Array<int> a = {1}; a << 2 << 3; return J(a); }", "1,2,3"},
		        {"String Main() { Array<int> a = {1, 2}; a.resize(4); String s = J(a); a.resize(1); return s + ' ' + J(a); }",
		         "1,2,0,0 1"},
		        {"String Main() { Array<int> a = {1, 2}; a.clear(); a.push_back(5); return J(a); }", "5"},
		        {"String Main() { Array<int> a = {1, 2}; Array<int> b = {3}; b = a; a[0] = 9; return J(a) + ' ' + J(b); }",
		         "9,2 1,2"},
		        {"String Main() { Array<int> a = {1, 2}; Array<int> b = {1, 2}; Array<int> c = {1}; return Format(a == b, a == c); }",
		         "truefalse"},
		        {"String Main() { Array<int> a = {1, 2, 3, 2}; return Format(a.find(2), a.find(2, 2), a.find(9), a.find(5, 2)); }",
		         "13-1-1"},
		        {"String Main() { Array<String> a = {'x', 'y'}; return Format(a.find('y'), a.find(1, 'x'), a.findByRef('y')); }",
		         "1-1-1"},
		        {"int Main() { Array<int> a(1073741822); return 0; }", "Array: Too large array size"},
		        {"int Main() { Array<double> a; a.resize(uint(-1)); return 0; }", "Array: Too large array size"},
		        {"int Main() { Array<double> a; a.reserve(uint(-1)); return 0; }", "Array: Too large array size"},
		        {"int Main() { Array<int> a = {1}; Array<int> b; b.insert(0, a); a.reserve(10); return b[0]; }", "1"},
		    },
		    Helpers);
	}

	TEST_F(ScriptHostTest, ArraySortsOfObjectsAndPredicates)
	{
		const std::string records = "Array<K> a = {K(2, 'a'), K(1, 'b'), K(2, 'c'), K(1, 'd'), K(0, 'e')}; ";
		const std::string handles = "Array<K@> a = {K(2, 'a'), null, K(1, 'b'), K(2, 'c'), null, K(1, 'd')}; ";
		expectScripts(
		    {
		        // Equal keys keep their order through every sort.
		        {"String Main() { " + records + "a.sort(); return J(a); }", "ebdac"},
		        {"String Main() { " + records + "a.sortDesc(); return J(a); }", "acbde"},
		        {"String Main() { " + records + "a.sort(ByKey); return J(a); }", "ebdac"},
		        {"String Main() { " + records + "a.sort(ByKey, 1, 3); return J(a); }", "abdce"},
		        {"String Main() { " + records + "a.sort(ByKey, 3); return J(a); }", "abced"},
		        {"String Main() { " + handles + "a.sort(); return J(a); }", "--bdac"},
		        {"String Main() { " + handles + "a.sortDesc(); return J(a); }", "acbd--"},
		        {"String Main() { Array<int> a = {1, 3, 2}; a.sort(Desc); return J(a); }", "3,2,1"},
		        {"String Main() { Array<int> a = {1, 3, 2}; a.sort(Desc, 1); return J(a); }", "1,3,2"},
		        {"String Main() { Array<int> a = {1, 3, 2}; a.sort(Desc, 0, 1); return J(a); }", "1,3,2"},
		        {"String Main() { Array<int> a = {1, 3, 2}; a.sort(Desc, 3); return J(a); }", "Array: Index out of bounds"},
		        // Nothing to sort: no range error.
		        {"String Main() { Array<int> a; a.sort(Desc); return 'done' + J(a); }", "done"},
		        {"String Main() { Array<int> a; a.sort(function(a, b) { return a < b; }, 5); return 'done'; }", "done"},
		        {"String Main() { Array<N> a(2); a.sort(); return 'sorted'; }", "Type 'N' does not have a matching opCmp method"},
		        {"String Main() { Array<N@> a(2); a.sortDesc(); return 'sorted'; }",
		         "Type 'N' does not have a matching opCmp method"},
		        {"String Main() { Array<N> a; a.sort(); return 'sorted'; }", "Type 'N' does not have a matching opCmp method"},
		        {"int Main() { Array<N> a(2); return a.find(a[0]); }",
		         "Array: Type 'N' does not have a matching opEquals or opCmp method"},
		        {"String Main() { Array<E@> a = {E(1), E(2)}; E@ same = a[1]; E@ other = E(2); "
		         "return Format(a.findByRef(same), a.findByRef(other), a.find(other), a.find(1, E(1))); }",
		         "1-11-1"},
		        {"String Main() { Array<E> a(2); a[1].v = 5; E e(5); return Format(a.find(e), a.findByRef(e), a.findByRef(a[1])); }",
		         "1-11"},
		        {"String Main() { Array<K> a = {K(1, 'x'), K(2, 'y')}; Array<K> b = {K(1, 'p'), K(2, 'q')}; return Format(a == b); }",
		         "true"},
		        {"String Main() { Array<N> a(1); Array<N> b(1); return Format(a == b); }", "false"},
		    },
		    Helpers);
	}

	// A comparer (opCmp, opEquals or a predicate) that fails partway ends the operation at that call: the calling
	// script gets the comparer's own exception, and every array holds exactly the elements it held.
	TEST_F(ScriptHostTest, AComparerExceptionReachesTheCallerAndTheElementsStay)
	{
		const std::string prelude = R"(
int live = 0;
int calls = 0;
int failAt = 0;
bool outOfBounds = false;
Array<int> n;
// The failAt-th comparer call fails: it divides by zero, or reads past the end of an array.
void Count() { if (++calls == failAt) { if (outOfBounds) { n[99] = 0; } int zero = 0; calls /= zero; } }
class F
{
	int v;
	F() { ++live; }
	F(int x) { ++live; v = x; }
	~F() { --live; }
	int opCmp(const F&in o) const { Count(); return v - o.v; }
	bool opEquals(const F&in o) const { Count(); return v == o.v; }
}
class Q { int v; Q() {} Q(int x) { v = x; } int opCmp(const Q&in o) const { Count(); return v - o.v; } }
Array<F> a;
Array<F> b;
Array<F@> h;
Array<Q> q;
void Fill() { for (int i = 0; i < 9; ++i) { int v = (i * 5) % 9; a << F(v); b << F(v); F@ f = F(v); h << ((i == 4) ? null : f); q << Q(v); n << v; } }
// The keys each array holds, in order of value, the live objects and the comparer calls made.
String Keys()
{
	Array<Array<int>> keys(4);
	for (uint i = 0; i < 9; ++i) { keys[0] << a[i].v; keys[1] << (h[i] is null ? -1 : h[i].v); keys[2] << q[i].v; keys[3] << n[i]; }
	String s;
	for (uint k = 0; k < keys.size(); ++k) { keys[k].sort(); for (uint i = 0; i < 9; ++i) { s += Format(keys[k][i]); } s += ' '; }
	return s + Format(live, ' ', calls);
}
)";
		const struct
		{
			const char* operation;
			int failAt;
			bool outOfBounds;
			const char* exception;
		} cases[] = {
		    {"a.sortAsc()", 3, false, "Divide by zero"},
		    {"a.sortAsc()", 7, true, "Array: Index out of bounds"},
		    {"a.sort()", 15, false, "Divide by zero"},
		    {"a.sortDesc()", 10, false, "Divide by zero"},
		    {"a.sortAsc(2, 6)", 4, false, "Divide by zero"},
		    {"a.sortDesc(1, 7)", 7, true, "Array: Index out of bounds"},
		    {"a.sort(function(x, y) { Count(); return x.v < y.v; })", 5, false, "Divide by zero"},
		    {"a.sort(function(x, y) { Count(); return x.v < y.v; }, 3, 5)", 2, false, "Divide by zero"},
		    {"h.sortAsc()", 6, false, "Divide by zero"},
		    {"h.sortDesc()", 6, true, "Array: Index out of bounds"},
		    {"h.sort(function(x, y) { Count(); return (x !is null) && (y !is null) && (x.v < y.v); })", 4, false,
		     "Divide by zero"},
		    {"q.sortDesc()", 9, false, "Divide by zero"},
		    {"n.sort(function(x, y) { Count(); return x < y; })", 8, false, "Divide by zero"},
		    {"a.find(F(4))", 3, false, "Divide by zero"},
		    {"a.find(2, F(4))", 2, true, "Array: Index out of bounds"},
		    {"h.find(F(4))", 5, false, "Divide by zero"},
		    {"q.find(Q(4))", 2, false, "Divide by zero"},
		    {"bool same = (a == b)", 4, false, "Divide by zero"},
		};
		for (const auto& c : cases)
		{
			SCOPED_TRACE(c.operation);
			const AssetID id = compile(prelude + "int Main() { Fill(); failAt = " + std::to_string(c.failAt) +
			                           "; outOfBounds = " + (c.outOfBounds ? "true" : "false") + "; " + c.operation +
			                           "; return 1; }");
			ASSERT_NE(id, 0u) << compileErrors;
			EXPECT_EQ(call(id, "Main"), c.exception);
			// Nothing was called after the failing call; a 26 F live: 9 in a, 9 in b, 8 behind h.
			EXPECT_EQ(call(id, "Keys"), "012345678 -101345678 012345678 012345678 26 " + std::to_string(c.failAt));
			host.release(id);
		}
		// The script can catch it (the sort used to return as if it had sorted).
		EXPECT_EQ(evaluate("class C { int v; C() {} C(int x) { v = x; } int opCmp(const C&in o) const { if (v == 3 || o.v == 3) "
		                   "{ int z = 0; return v / z; } return v - o.v; } }\n"
		                   "int Main() { Array<C> g; for (int i = 0; i < 10; ++i) g.push_back(C(10 - i)); try { g.sortAsc(); } "
		                   "catch { return -1; } return g[0].v; }"),
		          "-1");
	}

	// Sorts that call comparers give the order of the element-by-element insertion (equal keys keep their order)
	// in O(n log n) comparisons: 2,000 records of 40 keys against std::stable_sort, with no more than
	// n ceil(log2 n) calls (an insertion sort makes about n^2 / 4).
	TEST_F(ScriptHostTest, ComparerSortsAreStableInNLogNComparisons)
	{
		constexpr uint32 Count = 2000;
		constexpr uint32 Keys = 40;
		const std::string code = R"(
int calls = 0;
class R { int key; int tag; int opCmp(const R&in o) const { ++calls; return key - o.key; } }
Array<R> a;
Array<R@> h;
// Every tenth handle from the fourth on is null.
void Fill(uint count, uint keys)
{
	uint seed = 7;
	for (uint i = 0; i < count; ++i) { seed = seed * 1103515245 + 12345; R r; r.key = int((seed >> 16) % keys); r.tag = int(i); a << r; R@ handle = r; h << ((i % 10 == 3) ? null : handle); }
}
int Calls() { return calls; }
String Tags(const Array<R>&in s) { String t; for (uint i = 0; i < s.size(); ++i) { t += Format(s[i].tag, ','); } return t; }
String Tags(const Array<R@>&in s) { String t; for (uint i = 0; i < s.size(); ++i) { t += Format((s[i] is null) ? -1 : s[i].tag, ','); } return t; }
)";
		struct Record
		{
			int32 key;
			int32 tag;
		};
		std::vector<Record> records;
		uint32 seed = 7;
		for (uint32 i = 0; i < Count; ++i)
		{
			seed = seed * 1103515245u + 12345u;
			records.push_back({static_cast<int32>((seed >> 16) % Keys), static_cast<int32>(i)});
		}
		const struct
		{
			const char* operation;
			bool handles;
			bool descending;
			uint32 start;
			uint32 count;
		} cases[] = {
		    {"a.sortAsc()", false, false, 0, Count},
		    {"a.sortDesc()", false, true, 0, Count},
		    {"a.sortAsc(100, 1500)", false, false, 100, 1500},
		    {"a.sortDesc(1, 1999)", false, true, 1, 1999},
		    {"a.sort(function(x, y) { ++calls; return x.key < y.key; })", false, false, 0, Count},
		    {"a.sort(function(x, y) { ++calls; return x.key > y.key; }, 300)", false, true, 300, Count - 300},
		    {"h.sortAsc()", true, false, 0, Count},
		    {"h.sortDesc()", true, true, 0, Count},
		};
		for (const auto& c : cases)
		{
			SCOPED_TRACE(c.operation);
			// Nulls are less than any record: first when ascending, last when descending.
			std::vector<Record> expected = records;
			if (c.handles)
			{
				for (uint32 i = 3; i < Count; i += 10)
				{
					expected[i] = {-1, -1};
				}
			}
			const auto first = expected.begin() + c.start;
			std::stable_sort(first, first + c.count, [&](const Record& x, const Record& y) {
				return c.descending ? (y.key < x.key) : (x.key < y.key);
			});
			std::string tags;
			for (const Record& r : expected)
			{
				tags += std::to_string(r.tag) + ",";
			}
			const AssetID id = compile(code + "String Main() { Fill(" + std::to_string(Count) + ", " +
			                           std::to_string(Keys) + "); " + c.operation + "; return Tags(" +
			                           (c.handles ? "h" : "a") + "); }");
			ASSERT_NE(id, 0u) << compileErrors;
			EXPECT_EQ(call(id, "Main"), tags);
			const uint32 bound = c.count * static_cast<uint32>(std::ceil(std::log2(static_cast<double>(c.count))));
			EXPECT_LE(std::stoul(call(id, "Calls")), bound);
			host.release(id);
		}
	}

	TEST_F(ScriptHostTest, ArraySortWithNaNKeepsTheInsertionOrder)
	{
		// Where a NaN ends up is what the element-by-element insertion gives.
		expectScripts({{"String Main(double n) { Array<double> a = {3, n, 1, 2}; a.sort(); return J(a); }", "3,nan,1,2"},
		               {"String Main(double n) { Array<double> a = {1, 2, n, 0}; a.sortDesc(); return J(a); }", "2,1,nan,0"},
		               {"int Main(double n) { Array<double> a = {n, 1}; return a.find(n); }", "-1"}},
		              Helpers, {std::numeric_limits<double>::quiet_NaN()});
	}

	TEST_F(ScriptHostTest, ArrayChoiceDrawsOnlyWhenThereIsAChoice)
	{
		GetDefaultRNG().seed(std::array<uint32, 1>{7}.data(), 1);
		DefaultRNG before = GetDefaultRNG();
		EXPECT_EQ(evaluate("int Main() { Array<int> a = {42}; return a.choice(); }"), "42");
		EXPECT_EQ(GetDefaultRNG()(), before());

		const std::string drawn = evaluate("int Main() { Array<int> a = {4, 5, 6}; return a.choice(); }");
		EXPECT_TRUE(drawn == "4" || drawn == "5" || drawn == "6") << drawn;
		EXPECT_NE(GetDefaultRNG()(), before());
	}

	TEST_F(ScriptHostTest, ArrayGrowthIsGeometricAndReserveExact)
	{
		AngelScript::asITypeInfo* type = host.getEngine()->GetTypeInfoByDecl("Array<int>");
		ASSERT_NE(type, nullptr);
		CScriptArray* a = CScriptArray::Create(type);
		a->reserve(100);
		EXPECT_EQ(a->capacity(), 100u);
		int reallocations = 0;
		uint32 capacity = a->capacity();
		for (int32 i = 0; i < 100000; ++i)
		{
			a->pushBack(&i);
			if (a->capacity() != capacity)
			{
				++reallocations;
				capacity = a->capacity();
			}
			if (i == 99)
			{
				EXPECT_EQ(reallocations, 0) << "100 appends after reserve(100)";
			}
		}
		EXPECT_EQ(a->size(), 100000u);
		EXPECT_LT(reallocations, 40);
		EXPECT_EQ(*static_cast<const int32*>(a->at(99999)), 99999);
		a->clear();
		EXPECT_EQ(a->capacity(), capacity);
		a->reserve(10);
		EXPECT_EQ(a->capacity(), capacity) << "reserve never shrinks";
		// Out of range from native code raises nothing and gives a null pointer.
		EXPECT_EQ(a->at(0), nullptr);
		EXPECT_EQ(a->find(&capacity), -1);
		a->release();

		const int32 list[] = {3, 9, 8};
		unsigned char buffer[4 + sizeof(list)];
		const uint32 count = 3;
		std::memcpy(buffer, &count, 4);
		std::memcpy(buffer + 4, list, sizeof(list));
		CScriptArray* made = CreateScriptArray(type, buffer);
		ASSERT_EQ(made->size(), 3u);
		EXPECT_EQ(*static_cast<const int32*>(made->at(1)), 9);
		made->release();
	}

	TEST_F(ScriptHostTest, GridOperations)
	{
		expectScripts(
		    {
		        {"String Main() { Grid<int> g = {{1, 2, 3}, {4, 5, 6}}; return Format(g.width(), g.height(), g[2, 1]); }", "326"},
		        {"int Main() { Grid<int> g = {{1, 2, 3}, {4, 5, 6}}; return g[3, 0]; }", "Grid: Index out of bounds"},
		        {"int Main() { const Grid<int> g = {{1, 2, 3}, {4, 5, 6}}; return g[0, 2]; }", "Grid: Index out of bounds"},
		        {"String Main() { Grid<int> g(2, 2, 7); String s = J(g); g.resize(3, 1); return s + ' ' + J(g); }", "7,7,7,7 7,7,0"},
		        {"String Main() { Grid<int> g(2, 2); return J(g); }", "0,0,0,0"},
		        {"String Main() { Grid<int> g = {{1, 2}, {3, 4}}; g.resize(3, 3); return J(g); }", "1,2,0,3,4,0,0,0,0"},
		        {"String Main() { Grid<String> g(2, 3); String s = Format(g[1, 2].length(), g.width() * g.height()); g.fill('a'); "
		         "for (uint y = 0; y < 3; ++y) { for (uint x = 0; x < 2; ++x) { s += g[x, y]; } } return s; }",
		         "06aaaaaa"},
		        {"String Main() { Grid<String> g = {{'a', 'b'}, {'c', 'd'}}; return g[1, 1] + g[0, 1]; }", "dc"},
		        {"String Main() { Grid<double> g = {{0.5, 1.5}, {2.5, 3.5}}; return Format(g[1, 0], ' ', g[0, 1]); }", "1.5 2.5"},
		        {"String Main() { Grid<int8> g = {{1, 2, 3}, {4, 5, 6}}; return Format(g[2, 1], g[0, 1]); }", "64"},
		        {"String Main() { Grid<K@> g = {{K(1, 'p'), null}, {null, K(2, 'q')}}; return g[0, 0].tag + g[1, 1].tag + Format(g[1, 0] is null); }",
		         "pqtrue"},
		        {"String Main() { Grid<int> g; return Format(g.width(), g.height()); }", "00"},
		        {"int Main() { Grid<int> g; return g[0, 0]; }", "Grid: Index out of bounds"},
		        {"int Main() { Grid<int> g(65536, 65537); return 0; }", "Grid: Too large grid size"},
		        {"int Main() { Grid<uint8> g(4294967295, 2); return 0; }", "Grid: Too large grid size"},
		        {"String Main() { Grid<int> g(2, 2, 5); g.resize(65536, 65536); return J(g); }", "Grid: Too large grid size"},
		        {"String Main() { Grid<int> g(2, 1, 5); try { g.resize(65536, 65536); } catch {} return J(g); }", "5,5"},
		    },
		    Helpers);
	}

	TEST_F(ScriptHostTest, ContainersReleaseEveryObject)
	{
		const std::string code = R"(
int live = 0;
class C { int v; Array<C@> friends; C() { ++live; } ~C() { --live; } }
int Live() { return live; }
int Main()
{
	Array<C> byValue(3); byValue.resize(5); Array<C> copy = byValue; copy.insert(1, byValue); copy.insertAt(0, C());
	copy.remove_at(2); copy.resize(2); copy.clear(); byValue.sort(function(a, b) { return a.v < b.v; });
	Array<C@> byHandle = {C(), C(), null}; byHandle.insertAt(0, byHandle); byHandle.push_back(C()); byHandle.reverse();
	byHandle.pop_front(); byHandle.resize(9); byHandle.insert(1, C());
	Grid<C> g(2, 2); g.resize(3, 3); g.fill(C()); g.resize(1, 2);
	Grid<C@> gh = {{C(), null}, {C(), C()}}; gh.resize(1, 1); gh.fill(null);
	Optional<C> oc; oc = C(); oc.reset(C()); Optional<C@> oh = C(); oh = C(); oh.reset();
	C a; C b; a.friends.push_back(b); b.friends.push_back(a);
	C@ self = C(); self.friends.push_back(self);
	return live;
}
)";
		const AssetID id = compile(code);
		ASSERT_NE(id, 0u) << compileErrors;
		EXPECT_NE(call(id, "Main"), "0");
		host.getEngine()->GarbageCollect(AngelScript::asGC_FULL_CYCLE);
		EXPECT_EQ(call(id, "Live"), "0");
	}
} // namespace orb::test

namespace orb::test
{
	namespace
	{
		void AbortScript()
		{
			if (AngelScript::asIScriptContext* context = AngelScript::asGetActiveContext())
			{
				context->Abort();
			}
		}
	} // namespace

	TEST_F(ScriptHostTest, AnAbortedComparerAbortsTheCallingScript)
	{
		using namespace AngelScript;
		host.getEngine()->RegisterGlobalFunction("void AbortScript()", asFUNCTION(AbortScript), asCALL_CDECL);
		const AssetID id = compile(R"(
int calls = 0;
int after = 0;
bool Stop(const int&in a, const int&in b) { ++calls; AbortScript(); return a < b; }
int Main() { Array<int> a = {5, 4, 3, 2, 1}; a.sort(Stop); after = 1; return 0; }
int Calls() { return calls * 10 + after; }
)");
		ASSERT_NE(id, 0u) << compileErrors;
		EXPECT_EQ(call(id, "Main"), "STATE " + std::to_string(AngelScript::asEXECUTION_ABORTED));
		// One comparer call, then nothing more of the sort nor of the script after it.
		EXPECT_EQ(call(id, "Calls"), "10");
	}

	namespace
	{
		AngelScript::asUINT GarbageCollectedObjects()
		{
			AngelScript::asUINT count = 0;
			AngelScript::asGetActiveContext()->GetEngine()->GetGCStatistics(&count);
			return count;
		}
	} // namespace

	// The script engine's collector step after every nested call enumerated the whole array of handles being
	// sorted; the sort takes steps only for the objects its comparers make, so that garbage they leave is still
	// collected as the sort goes, not piled up until it ends.
	TEST_F(ScriptHostTest, GarbageMadeByComparersIsCollectedDuringTheSort)
	{
		using namespace AngelScript;
		host.getEngine()->RegisterGlobalFunction("uint GarbageCollectedObjects()", asFUNCTION(GarbageCollectedObjects),
		                                         asCALL_CDECL);
		const AssetID id = compile(R"(
int calls = 0;
class G { int key; int opCmp(const G&in o) const { ++calls; Array<G@> scratch; return key - o.key; } }
Array<G@> h;
String Main()
{
	uint seed = 7;
	for (uint i = 0; i < 2000; ++i) { seed = seed * 1103515245 + 12345; G g; g.key = int(seed >> 16); h << g; }
	uint before = GarbageCollectedObjects();
	h.sort();
	for (uint i = 1; i < h.size(); ++i) { if (h[i].key < h[i - 1].key) { return 'unsorted'; } }
	return (calls > 10000) ? Format(int(GarbageCollectedObjects()) - int(before) < 1000) : 'too few calls';
}
)");
		ASSERT_NE(id, 0u) << compileErrors;
		EXPECT_EQ(call(id, "Main"), "true") << "garbage left by the comparers while the sort ran";
		host.release(id);
	}

	namespace
	{
		// A host's deadline over a script's sort: it starts at the first comparer call seen by the line callback
		// and aborts the script when it has passed, noting the comparer calls made until then.
		struct SortDeadline
		{
			const int32* calls = nullptr;
			std::chrono::steady_clock::time_point end{};
			int32 callsAtAbort = -1;
		};

		void AbortWhenLate(AngelScript::asIScriptContext* context, SortDeadline* deadline)
		{
			using Clock = std::chrono::steady_clock;
			if ((*deadline->calls == 0) || (deadline->callsAtAbort >= 0))
			{
				return;
			}
			if (deadline->end == Clock::time_point{})
			{
				deadline->end = Clock::now() + std::chrono::milliseconds{20};
			}
			else if (Clock::now() > deadline->end)
			{
				deadline->callsAtAbort = *deadline->calls;
				context->Abort();
			}
		}
	} // namespace

	// Sorting 20,000 objects whose opCmp runs a long loop would take many seconds: the deadline ends it between two
	// comparisons, with no comparer called after it, and every element still in the array once.
	TEST_F(ScriptHostTest, AHostDeadlineStopsALongSortByAScriptComparer)
	{
		using namespace AngelScript;
		const std::string code = R"(
int calls = 0;
int live = 0;
class S
{
	int v;
	S() { ++live; }
	~S() { --live; }
	int opCmp(const S&in o) const { ++calls; int spin = 0; for (int i = 0; i < 2000; ++i) { spin += i; } return v - o.v; }
}
Array<S> a;
int Fill() { uint seed = 3; for (int i = 0; i < 20000; ++i) { seed = seed * 1103515245 + 12345; S s; s.v = int(seed >> 12); a << s; } return 0; }
int Main() { a.sortAsc(); return 1; }
String State() { int64 sum = 0; for (uint i = 0; i < a.size(); ++i) { sum += a[i].v; } return Format(a.size(), ' ', live, ' ', sum); }
)";
		// Built with line cues, as a host that keeps a deadline builds its scripts.
		const AssetID id = host.createFromFile(U32(write("deadline.as", code)), 1);
		ASSERT_TRUE(host.isCompiled(id));
		ASSERT_EQ(call(id, "Fill"), "0");
		const std::string before = call(id, "State");
		asIScriptModule* module = host.getModuleData(id)->module;
		SortDeadline deadline;
		const int callsIndex = module->GetGlobalVarIndexByName("calls");
		deadline.calls = static_cast<const int32*>(module->GetAddressOfGlobalVar(callsIndex));
		asIScriptContext* context = host.getEngine()->CreateContext();
		context->SetLineCallback(asFUNCTION(AbortWhenLate), &deadline, asCALL_CDECL);
		context->Prepare(module->GetFunctionByName("Main"));
		EXPECT_EQ(context->Execute(), asEXECUTION_ABORTED);
		context->Release();
		EXPECT_GT(deadline.callsAtAbort, 0);
		EXPECT_EQ(*deadline.calls, deadline.callsAtAbort) << "comparer calls after the abort";
		EXPECT_EQ(call(id, "State"), before);
		host.release(id);
	}
} // namespace orb::test

namespace orb::test
{
	namespace
	{
		using namespace AngelScript;

		// Room the child's address space has left: a few thousand objects' worth, so that filling it is quick.
		constexpr rlim_t ChildRoom = rlim_t{24} << 20;

		// Runs `body` in a child process whose address space may grow by only `room`; gives the child's exit code
		// (the body's result), or 128 + the signal that ended it, or a negative value when it could not be run.
		template <class Body> int InChildWithRoom(const rlim_t room, Body body)
		{
			const pid_t pid = fork();
			if (pid < 0)
			{
				return -1;
			}
			if (pid != 0)
			{
				const orbtest::ChildEnd end = orbtest::ReapChild(pid);
				if (end.killed)
				{
					return -2;
				}
				return WIFEXITED(end.status) ? WEXITSTATUS(end.status) : 128 + WTERMSIG(end.status);
			}
			// The heap the process freed but keeps (earlier tests' builds) would let the child grow past its room
			// unseen: the child takes it first, a megabyte at a time while it comes out of what was free.
			for (std::size_t unused = mallinfo2().fordblks; unused > (std::size_t{1} << 20);)
			{
				for (int i = 0; i < 64; ++i)
				{
					static void* volatile taken = nullptr;
					taken = std::malloc(std::size_t{16} << 10);
				}
				const std::size_t left = mallinfo2().fordblks;
				if (left + (std::size_t{1} << 19) > unused)
				{
					break; // the heap grew instead
				}
				unused = left;
			}
			long pages = 0;
			std::FILE* statm = std::fopen("/proc/self/statm", "r");
			if (!statm || (std::fscanf(statm, "%ld", &pages) != 1))
			{
				_exit(90);
			}
			std::fclose(statm);
			const rlim_t limit = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + room;
			const rlimit bound{limit, limit};
			if (setrlimit(RLIMIT_AS, &bound) != 0)
			{
				_exit(91);
			}
			_exit(body());
		}

		// Runs `void Fill()` of a compiled script in a child process whose address space may grow by only
		// ChildRoom, then `int Answer()` on the same context. The child's exit code is 0 when Fill ended in
		// `exception` (any exception when null) and Answer gave 42 afterwards.
		int FillInChildWithLittleMemory(asIScriptEngine* engine, asIScriptModule* module, const char* exception)
		{
			return InChildWithRoom(ChildRoom, [&] {
				asIScriptContext* context = engine->CreateContext();
				context->Prepare(module->GetFunctionByName("Fill"));
				const int state = context->Execute();
				char text[64] = {};
				if (state == asEXECUTION_EXCEPTION)
				{
					std::strncpy(text, context->GetExceptionString(), sizeof(text) - 1);
				}
				context->Unprepare(); // frees what Fill made
				if ((state != asEXECUTION_EXCEPTION) || (exception && (std::strcmp(text, exception) != 0)))
				{
					std::fprintf(stderr, "Fill ended in state %d, exception \"%s\"\n", state, text);
					return 92;
				}
				context->Prepare(module->GetFunctionByName("Answer"));
				return ((context->Execute() == asEXECUTION_FINISHED) && (context->GetReturnDWord() == 42)) ? 0 : 93;
			});
		}

		// Tests that limit a child's address space.
		class ScriptAddressLimitTest : public ScriptHostTest
		{
		protected:
			void SetUp() override
			{
#if ORB_TEST_ADDRESS_SANITIZER
				// The sanitizer's allocator reserves its space up front and ends the process where memory runs out.
				GTEST_SKIP() << "address space limits do not apply under AddressSanitizer";
#endif
				ScriptHostTest::SetUp();
			}
			void TearDown() override
			{
				if (!IsSkipped())
				{
					ScriptHostTest::TearDown();
				}
			}
		};
	} // namespace

	// Filling a container with objects until memory runs out: the objects made are released again, the script
	// gets the container's out-of-memory exception and the host goes on. The first cases pass the check of the
	// request (their objects are small) but each copy or constructor takes 4 KB more: creation fails on the way.
	// An Optional's own allocations may be the first to fail: then the exception is the Optional's, passed on from
	// the nested call that constructs it. The later cases can never fit the room left: they are refused before
	// any element is made (Answer checks how many constructors ran).
	TEST_F(ScriptAddressLimitTest, ObjectsMadePastTheEndOfMemoryEndInAScriptException)
	{
		// `made`: how many P the fill constructs before it ends, where that is known (-1 otherwise).
		const struct
		{
			const char* what;
			const char* fill;
			const char* exception;
			int made;
		} cases[] = {
		    {"length and value", "Array<String> a(uint(1) << 16, x);", "Array: Out of memory", -1},
		    {"append", "Array<String> a; for (uint i = 0; i < 65536; ++i) { a.push_back(x); }", "Array: Out of memory", -1},
		    {"insert", "Array<String> a = {x}; for (uint i = 0; i < 16; ++i) { a.insert(0, a); }", "Array: Out of memory", -1},
		    {"string assignments", "Array<String> a(uint(1) << 16); for (uint i = 0; i < a.size(); ++i) { a[i] = x; }",
		     "Out of memory", -1},
		    {"optional elements", "Optional<String> o = x; Array<Optional<String>> a(uint(1) << 16, o);", nullptr, -1},
		    {"grid", "Grid<String> g(256, 256, x);", "Grid: Out of memory", -1},
		    {"grid resize", "Grid<P> g(1, 1); g.resize(256, 256);", nullptr, -1},
		    {"constructors", "Array<P> a; a.resize(65536);", nullptr, -1},
		    {"strings, refused", "Array<String> a; a.resize(uint(1) << 28);", "Array: Out of memory", 0},
		    {"objects, refused", "Array<P> a; a.resize(uint(1) << 26);", "Array: Out of memory", 0},
		    {"objects by length, refused", "Array<P> a(uint(1) << 24);", "Array: Out of memory", 0},
		    {"objects appended, refused", "Array<P> a(2); a.insertAt(1, Array<P>(uint(1) << 22));", "Array: Out of memory", 2},
		    {"nested arrays, refused", "Array<Array<Array<String>>> a; a.resize(uint(1) << 26);", "Array: Out of memory", 0},
		    {"grid of objects, refused", "Grid<P> g(8192, 8192);", "Grid: Out of memory", 0},
		    {"grid resize, refused", "Grid<P> g(2, 2); g.resize(8192, 4096);", "Grid: Out of memory", 4},
		    {"string, refused", "String s; s.resize(uint(1) << 31);", "Out of memory", 0},
		    {"string inserted into itself", "String s = x; for (uint i = 0; i < 40; ++i) { s.insert(0, s); }", "Out of memory", -1},
		};
		// P counts its constructions and takes 4 KB with each; so does every copy of the string x.
		const std::string objects = "int made = 0; class P { Array<int> payload; P() { ++made; payload.resize(1000); } } "
		                            "String x = ' '; void Widen() { x.resize(1000); } ";
		for (const auto& c : cases)
		{
			SCOPED_TRACE(c.what);
			const std::string answer = (c.made < 0) ? "42" : "made == " + std::to_string(c.made) + " ? 42 : made";
			const AssetID id = compile(objects + "void Fill() { Widen(); " + c.fill + " } int Answer() { return " + answer + "; }");
			ASSERT_NE(id, 0u) << compileErrors;
			EXPECT_EQ(FillInChildWithLittleMemory(host.getEngine(), host.getModuleData(id)->module, c.exception), 0);
			host.release(id);
		}
	}

	// Whether a request can ever fit is known from the element type alone: its slots, the object each element is
	// made as (an empty array or grid for nested containers, whose script types declare no size), under a 1 GiB
	// address-space room. Rows on each side of the room.
	struct FitCase
	{
		const char* type;
		uint64 count;
		bool fits; // in 1 GiB of room
	};
	constexpr FitCase FitCases[] = {
	    {"Array<double>", uint64{1} << 26, true},
	    {"Array<double>", uint64{1} << 28, false},
	    {"Array<String>", uint64{1} << 22, true},
	    {"Array<String>", uint64{1} << 28, false},
	    // 2^24 empty arrays are 1.6 GiB with their objects and blocks, 640 MiB if counted as bare objects.
	    {"Array<Array<Array<String>>>", uint64{1} << 20, true},
	    {"Array<Array<Array<String>>>", uint64{1} << 24, false},
	    {"Array<Grid<int>>", uint64{1} << 24, false},
	    {"Grid<Array<int>>", uint64{1} << 20, true},
	    {"Grid<Array<int>>", uint64{1} << 24, false},
	};

	TEST_F(ScriptAddressLimitTest, RequestsThatCanNeverFitAreKnownBeforeAnyElementIsMade)
	{
		for (const FitCase& c : FitCases)
		{
			SCOPED_TRACE(std::string{c.type} + " x " + std::to_string(c.count));
			asITypeInfo* type = host.getEngine()->GetTypeInfoByDecl(c.type);
			ASSERT_NE(type, nullptr);
			const script::ElementType element{type};
			EXPECT_EQ(InChildWithRoom(rlim_t{1} << 30, [&] { return element.canEverFit(c.count) ? 1 : 0; }), c.fits ? 1 : 0);
		}
	}

	// A set ceiling stands for an address limit where none can be set (the fuzzers run under AddressSanitizer).
	TEST_F(ScriptHostTest, ASetMemoryCeilingRefusesAsAnAddressLimitWould)
	{
		script::SetMemoryCeiling(uint64{1} << 30);
		for (const FitCase& c : FitCases)
		{
			SCOPED_TRACE(std::string{c.type} + " x " + std::to_string(c.count));
			asITypeInfo* type = host.getEngine()->GetTypeInfoByDecl(c.type);
			ASSERT_NE(type, nullptr);
			EXPECT_EQ(script::ElementType{type}.canEverFit(c.count), c.fits);
		}
		const std::string refused = evaluate("int Main() { Array<String> a; a.resize(uint(1) << 28); return a.size(); }");
		script::SetMemoryCeiling(0);
		EXPECT_NE(refused.find("Out of memory"), std::string::npos) << refused;
		EXPECT_TRUE(script::ElementType{host.getEngine()->GetTypeInfoByDecl("Array<double>")}.canEverFit(uint64{1} << 28));
	}

	// Every live object holds a reference to its type: a million of them of one type is an ordinary count.
	TEST_F(ScriptHostTest, AMillionLiveObjectsOfOneType)
	{
		EXPECT_EQ(evaluate("class C { int x; } int Main() { Array<C> a; a.resize(1000000); Array<Optional<int>> o; "
		                   "o.resize(1000000); Array<Array<int>> n; n.resize(1000000); return int(a.size() + o.size() + "
		                   "n.size()); }"),
		          "3000000");
	}
} // namespace orb::test
