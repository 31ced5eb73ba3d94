/*
 * Checks the shape, math, easing, random and periodic bindings as scripts see them. A fixture
 * records what the host logged during setup; the tests then count registered members per type and
 * global functions per name or namespace, evaluate expressions and small scripts against formatted
 * results, compare double results bit for bit, and draw many random values to confirm that each
 * stays in its range and that the ends are reached.
 */
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <string>
#include "ScriptTestSupport.hpp"
#include "ScriptVectorShim.hpp"

namespace orb::test
{
	namespace
	{
		using namespace AngelScript;

		class ScriptShapesTest : public ScriptHostTest
		{
		protected:
			// Messages are read right after the base setup, so initMessages holds only what engine
			// initialisation logged, not anything from EnsureVectorConstructors, which runs
			// afterwards.
			void SetUp() override
			{
				ScriptHostTest::SetUp();
				initMessages = Utf8(host.retrieveMessages());
				EnsureVectorConstructors(host.getEngine());
			}

			// Expected numbers of properties, behaviours and methods for one registered type,
			// looked up by name in the first test.
			struct Counts
			{
				const char* type;
				asUINT properties, constructors, methods;
			};

			std::vector<std::string> initMessages;
		};

		// Scans every registered global function and counts those whose namespace equals nameSpace
		// exactly and whose name passes match; each overload is its own function, so one name can
		// add several to the total. An empty nameSpace selects the global namespace.
		int CountGlobal(asIScriptEngine* engine, const std::string& nameSpace, bool (*match)(const char*))
		{
			int count = 0;
			for (asUINT i = 0; i < engine->GetGlobalFunctionCount(); ++i)
			{
				const asIScriptFunction* f = engine->GetGlobalFunctionByIndex(i);
				if ((nameSpace == f->GetNamespace()) && match(f->GetName()))
				{
					++count;
				}
			}
			return count;
		}
	} // namespace

	TEST_F(ScriptShapesTest, InitIsQuietAndEveryTypeHasItsMembers)
	{
		EXPECT_THAT(initMessages, ::testing::IsEmpty());
		asIScriptEngine* engine = host.getEngine();
		// Constructors are every behaviour of these plain values.
		for (const Counts& c : std::vector<Counts>{{"Line", 2, 5, 45},
		                                           {"Rect", 6, 10, 95},
		                                           {"RectF", 6, 10, 93},
		                                           {"Circle", 4, 4, 62},
		                                           {"Ellipse", 5, 12, 46},
		                                           {"Triangle", 3, 9, 45},
		                                           {"Quad", 4, 3, 42},
		                                           {"RoundRect", 6, 7, 51},
		                                           {"Polygon", 0, 5, 66},
		                                           {"LineString", 0, 6, 54},
		                                           {"Bezier2", 3, 2, 8},
		                                           {"Bezier3", 4, 2, 8},
		                                           {"FloatRect", 4, 4, 0},
		                                           {"LineStyle", 5, 3, 5},
		                                           {"LineStyleParameters", 5, 1, 2},
		                                           {"Shape2D", 0, 3, 5}})
		{
			const asITypeInfo* type = engine->GetTypeInfoByName(c.type);
			// Stops the test at a missing type, since the counts below would be read from a null
			// type info.
			ASSERT_NE(type, nullptr) << c.type;
			EXPECT_EQ(type->GetPropertyCount(), c.properties) << c.type;
			EXPECT_EQ(type->GetBehaviourCount(), c.constructors) << c.type;
			EXPECT_EQ(type->GetMethodCount(), c.methods) << c.type;
		}
		// The totals count overloads, so 54 covers every Random-prefixed function of every
		// signature, not 54 names.
		EXPECT_EQ(CountGlobal(engine, "", [](const char* n) { return std::strncmp(n, "Random", 6) == 0; }), 54);
		EXPECT_EQ(CountGlobal(engine, "", [](const char* n) { return std::strncmp(n, "Ease", 4) == 0; }), 33);
		// Periodic and Shape2D are counted whole: every function in those namespaces matches.
		EXPECT_EQ(CountGlobal(engine, "Periodic", [](const char*) { return true; }), 5);
		EXPECT_EQ(CountGlobal(engine, "Shape2D", [](const char*) { return true; }), 12);
		// Global properties are counted by namespace only, so each property in Math counts
		// whatever its name.
		int constants = 0;
		for (asUINT i = 0; i < engine->GetGlobalPropertyCount(); ++i)
		{
			const char* nameSpace = nullptr;
			engine->GetGlobalPropertyByIndex(i, nullptr, &nameSpace);
			constants += (std::string{"Math"} == nameSpace) ? 1 : 0;
		}
		EXPECT_EQ(constants, 13);
		const std::string maths[] = {"Fmod", "Fraction", "Frexp", "Ldexp", "Log", "Log2", "Log10", "Modf", "Pow", "Sign",
		                             "ToRadians", "ToDegrees", "Abs", "AbsDiff", "Square", "Exp", "Exp2", "Rsqrt", "Sqrt",
		                             "Ceil", "Floor", "Round", "Saturate", "Acos", "Asin", "Atan", "Atan2", "Cos", "Cosh",
		                             "Sin", "Sinh", "Tan", "Tanh", "Normalize", "Smoothstep"};
		// Each global function whose name is in maths adds one, so overloads count separately: the
		// 35 names yield 41 functions.
		int mathFunctions = 0;
		for (asUINT i = 0; i < engine->GetGlobalFunctionCount(); ++i)
		{
			const std::string name = engine->GetGlobalFunctionByIndex(i)->GetName();
			mathFunctions += std::count(std::begin(maths), std::end(maths), name) ? 1 : 0;
		}
		EXPECT_EQ(mathFunctions, 41);
	}

	TEST_F(ScriptShapesTest, ExpressionsGiveTheirValues)
	{
		// Worked values: the quadratic Bezier at t = 0.5 weighs its points 0.25, 0.5 and 0.25,
		// giving (1, 1). Collinear overlapping lines give a value of (nan, nan); parallel or
		// disjoint ones give none. RectF to Rect drops fractions toward zero, 1.9 to 1 and -1.9 to
		// -1, while NaN, 3e9 and -3e9 all become -2147483648. Triangle(2.0) has side 2 about the
		// origin: apex y = -2/sqrt(3), about -1.1547, base y = 1/sqrt(3). stretched(1, 2, 3, 4) on
		// (0, 0, 10, 10) gives x = -4, y = -1, width 10 + 2 + 4 = 16, height 10 + 1 + 3 = 14.
		expectExpressions({
		    {"Bezier2(Vec2(0, 0), Vec2(1, 2), Vec2(2, 0)).getPos(0.5)", "(1, 1)"},
		    {"Bezier2(Vec2(0, 0), Vec2(1, 2), Vec2(2, 0)).getLineString().size()", "26"},
		    {"Bezier3(Vec2(0, 0), Vec2(1, 2), Vec2(2, 2), Vec2(3, 0)).getLineString(0.0, 0.5, 0).size()", "2"},
		    {"Line(0, 0, 10, 10).intersectsAt(Line(0, 10, 10, 0)).value()", "(5, 5)"},
		    {"Line(0, 0, 10, 0).intersectsAt(Line(10, 0, 10, 10)).value()", "(10, 0)"},
		    {"Line(0, 0, 10, 0).intersectsAt(Line(0, 1, 10, 1)).has_value()", "false"},
		    {"Line(0, 0, 10, 0).intersectsAt(Line(5, 0, 15, 0)).value()", "(nan, nan)"},
		    {"Line(0, 0, 10, 0).intersectsAt(Line(20, 0, 30, 0)).has_value()", "false"},
		    {"Line(0, 0, 10, 0).closest(Vec2(5, 3))", "(5, 0)"},
		    {"Line(0, 0, 10, 0).closest(Vec2(-4, 2))", "(0, 0)"},
		    {"Line(0, 0, 10, 0).closest(Vec2(14, 2))", "(10, 0)"},
		    {"Line(0, 0, 10, 0).center()", "(5, 0)"},
		    {"Line(0, 0, 10, 0).lengthSq()", "100"},
		    {"Line(0, 0, 10, 0).reversed()", "((10, 0), (0, 0))"},
		    {"Line(0, 0, Math::NaN, 0) == Line(0, 0, Math::NaN, 0)", "false"},
		    {"Rect(1, 2, Point(3, 4))", "(1, 2, 3, 4)"},
		    {"Rect(Point(1, 2), 5)", "(1, 2, 5, 5)"},
		    {"Rect(0, 0, 10, 10).contains(Point(9, 9))", "true"},
		    {"Rect(0, 0, 10, 10).contains(Point(10, 5))", "false"},
		    {"Rect(0, 0, 5, 5).center()", "(2.5, 2.5)"},
		    {"Rect(2147483647, 0, 1, 1).movedBy(1, 0)", "(-2147483648, 0, 1, 1)"},
		    {"Rect(0, 0, 65536, 65536).area()", "0"},
		    {"Rect(RectF(1.9, -1.9, 2.5, 3.5))", "(1, -1, 2, 3)"},
		    {"Rect(RectF(0.6, 0, 0.6, 1))", "(0, 0, 0, 1)"},
		    {"Rect(RectF(Math::NaN, 3e9, -3e9, 1))", "(-2147483648, -2147483648, -2147483648, 1)"},
		    {"RectF(0, 0, 10, 10).contains(Vec2(9.999, 5))", "true"},
		    {"RectF(0, 0, 10, 10).contains(Vec2(10, 5))", "false"},
						    {"Circle(10, 10, 3).bbottoml()", "(10, 13)"},
		    {"Circle(10, 10, 3).top()", "(10, 7)"},
		    {"Circle(0, 0, Math::NaN) == Circle(0, 0, Math::NaN)", "false"},
		    {"Ellipse(RectF(0, 0, 10, 4))", "(5, 2, 5, 2)"},
		    {"Ellipse(RectF(0, 0, 10, 4)).boundingRect()", "(0, 0, 10, 4)"},
				    {"Triangle(2.0)", "((0, -1.1547), (1, 0.57735), (-1, 0.57735))"},
		    {"Triangle(10, 20, 2.0)", "((10, 18.8453), (11, 20.57735), (9, 20.57735))"},
		    {"Triangle(2.0).side(2)", "((-1, 0.57735), (0, -1.1547))"},
		    {"Triangle(2.0).side(3)", "Caught an exception from the application"},
		    {"Triangle(2.0).p(3)", "Triangle::p(): index out of range"},
		    {"Triangle(2.0).p(4294967295)", "Triangle::p(): index out of range"},
		    {"Quad(0, 0, 10, 0, 10, 10, 0, 10).p(4)", "Quad::p(): index out of range"},
		    {"Quad(0, 0, 10, 0, 10, 10, 0, 10).movedBy(1, 2)", "((1, 2), (11, 2), (11, 12), (1, 12))"},
						    {"RoundRect(0, 0, 10, 10, 2).stretched(1, 2, 3, 4)", "(-4, -1, 16, 14, 2)"},
		    {"ToDegrees(Math::Pi)", "180"},
		    {"ToRadians(180.0) == Math::Pi", "true"},
		    {"Round(-2.5)", "-3"},
		    {"Abs(int32(-2147483648))", "-2147483648"},
		    {"Abs(int64(-9223372036854775807 - 1))", "-9223372036854775808"},
		    {"Abs(int8(-128))", "128"},
		    {"Sign(-0.0)", "0"},
		    {"Smoothstep(0.0, 10.0, 5.0)", "0.5"},
				    {"Random(5, 5)", "5"},
		    {"RandomPoint(Rect(10, 20, 1, 1))", "(10, 20)"},
		    {"LineStyle().isSquareCap()", "true"},
		    {"LineStyle(LineStyle::RoundCap).isRoundCap()", "true"},
		    {"LineStyle(LineStyle::NoCap).isNoCap()", "true"},
		});
	}

	TEST_F(ScriptShapesTest, FloatRectHoldsTheEdgesItWasGiven)
	{
		// E prints the four stored edges and is compiled with each Main as shared source.
		const std::string edges =
		    "String E(const FloatRect& in r) { return Format(r.left, ' ', r.top, ' ', r.right, ' ', r.bottom); }\n";
		// Edges are stored as the nearest float: 16777217 lies midway between 16777216 and
		// 16777218 and rounds to the even 16777216, and 2147483647 becomes 2147483648.
		expectScripts(
		    {
		        {"String Main() { return E(FloatRect(1, 2, 3, 4)); }", "1 2 3 4"},
		        {"String Main() { return E(FloatRect(1.0f, 2.0f, 3.0f, 4.0f)); }", "1 2 3 4"},
		        {"String Main() { return E(FloatRect(1.0, 2.0, 3.0, 4.0)); }", "1 2 3 4"},
		        {"String Main() { return E(FloatRect(FloatRect(-1.5f, 2.25f, 0.5f, -8.0f))); }", "-1.5 2.25 0.5 -8"},
		        // Edges, not a position and a size, and never normalised.
		        {"String Main() { return E(FloatRect(3, 4, 1, 2)); }", "3 4 1 2"},
		        {"String Main() { FloatRect r(0, 0, 0, 0); r.top = 7.5f; r.bottom = r.top * 2; return E(r); }", "0 7.5 0 15"},
		        // The nearest floats.
		        {"bool Main() { FloatRect r(0.1, 0.2, 0.3, 0.4); "
		         "return r.left == float(0.1) && r.top == float(0.2) && r.right == float(0.3) && r.bottom == float(0.4); }",
		         "true"},
		        {"bool Main() { FloatRect r(16777217, -16777219, 2147483647, 3); "
		         "return r.left == 16777216.0f && r.top == -16777220.0f && r.right == 2147483648.0f && r.bottom == 3.0f; }",
		         "true"},
		    },
		    edges);
	}

	// 2^32 + 1 points are more than a line string may hold: the sampling refuses them before allocating anything
	// (with a Fail-level log line) and the script goes on with the empty line string; nothing wraps around.
	TEST_F(ScriptShapesTest, CurveTooLargeForMemoryGivesAnEmptyLineString)
	{
		expectExpressions({{"Bezier2(Vec2(0, 0), Vec2(1, 2), Vec2(2, 0)).getLineString(4294967295).size()", "0"}});
	}

	TEST_F(ScriptShapesTest, ScriptsOverOwningShapes)
	{
		// The two-point polygon counts as empty with no triangles. Writing o[0] leaves
		// p.outer()[0] at (0, 0), so the array from outer() is not the polygon's own. The bounding
		// rect of (3, -1) and (-2, 4) starts at the minima (-2, -1) and spans 3 - (-2) = 5 by 4 -
		// (-1) = 5. Frexp splits 8.0 into 0.5 times 2 to the 4th.
		expectScripts({
		    {"String Main() { Polygon p = {Vec2(0, 0), Vec2(10, 0)}; return Format(p.isEmpty(), ' ', bool(p), ' ', "
		     "p.num_triangles(), ' ', p.outer().size()); }",
		     "true false 0 0"},
		    {"String Main() { Polygon p = {Vec2(0, 0), Vec2(10, 0), Vec2(10, 10), Vec2(0, 10)}; Array<Vec2>@ o = p.outer(); "
		     "o[0] = Vec2(5, 5); return Format(p.num_triangles(), ' ', p.area(), ' ', p.boundingRect(), ' ', o.size(), ' ', "
		     "p.outer()[0]); }",
		     "2 100 (0, 0, 10, 10) 4 (0, 0)"},
		    {"Triangle Main() { Polygon p = {Vec2(0, 0), Vec2(10, 0), Vec2(10, 10)}; return p.triangle(1); }",
		     "Polygon::triangle(): index out of range"},
		    {"Triangle Main() { Polygon p; return p.triangle(4294967295); }", "Polygon::triangle(): index out of range"},
		    {"String Main() { LineString s = {Vec2(1, 1), Vec2(2, 2)}; s.push_front(Vec2(5, 5)); String a = Format(s); "
		     "s.pop_front(); return a + ' ' + Format(s); }",
		     "((5, 5), (1, 1), (2, 2)) ((1, 1), (2, 2))"},
		    {"RectF Main() { LineString s = {Vec2(3, -1), Vec2(-2, 4)}; return s.calculateBoundingRect(); }", "(-2, -1, 5, 5)"},
		    {"String Main() { LineString s = {Vec2(0, 0), Vec2(10, 0), Vec2(10, 10)}; return Format(s.num_lines(), ' ', s.line(1)); }",
		     "2 ((10, 0), (10, 10))"},
		    {"String Main() { LineString s; s << Vec2(1, 1) << Vec2(2, 2); s.resize(3); return Format(s); }",
		     "((1, 1), (2, 2), (0, 0))"},
		    {"Vec2 Main() { LineString s = {Vec2(1, 1)}; return s[1]; }", "LineString: Index out of bounds"},
		    {"Vec2 Main() { LineString s; return s[4294967295]; }", "LineString: Index out of bounds"},
		    {"Line Main() { LineString s = {Vec2(1, 1), Vec2(2, 2)}; return s.line(1); }", "LineString: Index out of bounds"},
		    {"Vec2 Main() { LineString s; return s.back(); }", "LineString: Index out of bounds"},
		    {"int Main() { LineString s; s.pop_front(); return 0; }", "LineString: Index out of bounds"},
		    {"int Main() { LineString s; s.pop_back(); return 0; }", "LineString: Index out of bounds"},
		    {"String Main() { LineStyleParameters p = LineStyle::RoundDot.offset(2.5); return Format(p.dotOffset, ' ', "
		     "p.hasCap, ' ', p.isRound, ' ', p.isDotted, ' ', p.hasAlignedDot); }",
		     "2.5 true true true false"},
		    {"String Main() { LineStyle s = LineStyle::SquareDot.offset(1.0); LineStyle d; return Format(s.isSquareDot(), ' ', "
		     "d.hasAlignedDot, ' ', LineStyle::Default.hasAlignedDot); }",
		     "true true false"},
		    {"String Main() { Polygon a = Shape2D::Hexagon(10); Polygon b = Shape2D::Ngon(6, 10); return Format(Format(a.outer()) == "
		     "Format(b.outer()), ' ', a.outer().size()); }",
		     "true 6"},
		    {"String Main() { double e = 0; double m = Frexp(8.0, e); return Format(m, ' ', e); }", "0.5 4"},
		    {"String Main() { Triangle t(2.0); t.p(1) = Vec2(7, 7); return Format(t.p1); }", "(7, 7)"},
		});
	}

	// Doubles compared bit for bit (a tolerance only where the value is known to a few digits).
	TEST_F(ScriptShapesTest, NumbersToTheLastBit)
	{
		// One expected double; a zero tolerance selects the exact bit comparison below.
		struct Value
		{
			std::string expression;
			double expected;
			double tolerance = 0.0;
		};
		// Reinterprets a 64-bit pattern as a double, so expected constants are stated exactly, NaN
		// payload included.
		const auto bits = [](const uint64 b) { return std::bit_cast<double>(b); };
		std::vector<Value> values{
		    {"Math::Pi", bits(0x400921FB54442D18)},
		    {"Math::TwoPi", bits(0x401921FB54442D18)},
		    {"Math::HalfPi", bits(0x3FF921FB54442D18)},
		    {"Math::QuarterPi", bits(0x3FE921FB54442D18)},
		    {"Math::QNaN", bits(0x7FF8000000000000)},
		    {"Math::NaN", bits(0x7FF8000000000001)},
		    {"Math::Inf", bits(0x7FF0000000000000)},
		    {"Math::Phi", bits(0x3FF9E3779B97F4A8)},
		    {"Math::E", bits(0x4005BF0A8B145769)},
		    {"double(Math::PiF)", static_cast<double>(std::bit_cast<float>(0x40490FDBu))},
		    {"double(Math::TwoPiF)", static_cast<double>(std::bit_cast<float>(0x40C90FDBu))},
		    {"double(Math::HalfPiF)", static_cast<double>(std::bit_cast<float>(0x3FC90FDBu))},
		    {"double(Math::QuarterPiF)", static_cast<double>(std::bit_cast<float>(0x3F490FDBu))},
		    {"Sign(-0.0)", 0.0},
		    {"Sign(Math::NaN)", 0.0},
		    {"Fraction(-1.25)", 0.75},
		    {"Ldexp(1.5, 3.0)", 12.0},
		    {"Saturate(-0.5)", 0.0},
		    {"Normalize(-5.0)", 1.0},
		    {"Smoothstep(0.5)", 0.5},
		    {"Circle(5.0).area()", 78.53981633974483},
		    {"Circle(5.0).perimeter()", 31.41592653589793},
		    {"Ellipse(2, 3).area()", 18.84955592153876},
		    {"RoundRect(0, 0, 10, 10, 2).area()", 96.56637061435917},
		    {"RoundRect(0, 0, 10, 10, 2).perimeter()", 36.56637061435917},
		    {"RoundRect(0, 0, 10, 10, 0).perimeter()", 40.0},
		    {"Triangle(2.0).p0.y", -1.1547005383792515},
		    {"Triangle(2.0).p1.y", 0.5773502691896258},
		    {"EaseInBack(1)", 0.9999999999999998},
		    {"EaseInElastic(0.5)", -0.015625, 1e-12},
		    {"EaseOutBounce(0.5)", 0.765625},
		    {"EaseInOutBounce(0.25)", 0.1171875},
		    {"EaseInOutQuad(0.5)", 0.5},
		    {"EaseInExpo(0)", 0.0},
		};
		// The five waves with period 2 over one cycle, past it and before zero.
		const char* const waves[] = {"Sine0_1", "Square0_1", "Triangle0_1", "Sawtooth0_1", "Jump0_1"};
		// With period 2, time 2.5 is one full period past 0.5 and expects the same five values;
		// each array lists results in the order of waves.
		const std::pair<const char*, std::array<double, 5>> cycle[] = {
		    {"0.0", {0.5, 1, 0, 0, 0}},
		    {"0.5", {1, 1, 0.5, 0.25, 0.75}},
		    {"1.0", {0.5000000000000001, 0, 1, 0.5, 1}},
		    {"1.5", {0, 0, 0.5, 0.75, 0.75}},
		    {"2.5", {1, 1, 0.5, 0.25, 0.75}},
		    {"-0.5", {0, 1, -0.5, -0.25, -1.25}},
		};
		// Appends one expression per time and wave, 6 times 5 = 30 cases, each calling the
		// Periodic function with period 2.0.
		for (const auto& [time, results] : cycle)
		{
			for (std::size_t w = 0; w < std::size(waves); ++w)
			{
				values.push_back({std::string{"Periodic::"} + waves[w] + "(2.0, " + time + ")", results[w]});
			}
		}
		for (const Value& v : values)
		{
			// Each value gets its own module: compiled, run through the module's context, its
			// double read back, then released before the next value.
			const AssetID id = compile("double Main() { return " + v.expression + "; }");
			ASSERT_NE(id, 0u) << compileErrors;
			asIScriptContext* context = host.getModuleData(id)->context;
			context->Prepare(host.getFunction(id, U"double Main()"));
			ASSERT_EQ(context->Execute(), asEXECUTION_FINISHED) << v.expression;
			const double result = context->GetReturnDouble();
			// A positive tolerance switches to a near comparison, used for EaseInElastic(0.5),
			// which is checked to within 1e-12.
			if (v.tolerance > 0.0)
			{
				EXPECT_NEAR(result, v.expected, v.tolerance) << v.expression;
			}
			else
			{
				// Comparing bit patterns tells -0.0 from 0.0 and matches a NaN against the same
				// NaN, which plain double equality cannot; Sign(-0.0) must therefore give +0.
				EXPECT_EQ(std::bit_cast<uint64>(result), std::bit_cast<uint64>(v.expected)) << v.expression;
			}
			host.release(id);
		}
	}

	TEST_F(ScriptShapesTest, DrawsStayInTheirRanges)
	{
		// Reversed bounds such as Random(int8(5), int8(-5)) still keep every draw within [-5, 5];
		// the first and last cases also require the ends -3, 3 and 255 to be drawn at least once
		// in the loop.
		expectScripts({
		    {"bool Main() { bool low = false, high = false; for (int i = 0; i < 10000; ++i) { int32 v = Random(int32(-3), "
		     "int32(3)); if (v < -3 || v > 3) return false; low = low || v == -3; high = high || v == 3; } return low && high; }",
		     "true"},
		    {"bool Main() { for (int i = 0; i < 10000; ++i) { int8 v = Random(int8(5), int8(-5)); if (v < -5 || v > 5) return "
		     "false; } return true; }",
		     "true"},
		    {"bool Main() { for (int i = 0; i < 10000; ++i) { uint64 v = Random(uint64(10), uint64(3)); if (v < 3 || v > 10) "
		     "return false; } return true; }",
		     "true"},
		    {"bool Main() { for (int i = 0; i < 10000; ++i) { Vec2 v = RandomVec2(Circle(0, 0, 5)); if (v.x * v.x + v.y * v.y > "
		     "25.000000001) return false; } return true; }",
		     "true"},
		    {"bool Main() { for (int i = 0; i < 10000; ++i) { double v = Random(2.0, 1.0); if (v < 1 || v > 2) return false; } "
		     "return true; }",
		     "true"},
		    {"bool Main() { for (int i = 0; i < 1000; ++i) { if (RandomBool(0.0) || !RandomBool(1.0)) return false; } return true; }",
		     "true"},
		    {"bool Main() { for (int i = 0; i < 10000; ++i) { Vec3 v = RandomVec3insideUnitSphere(); if (v.x * v.x + v.y * v.y + "
		     "v.z * v.z >= 1) return false; } return true; }",
		     "true"},
		    {"bool Main() { for (int i = 0; i < 10000; ++i) { Vec2 v = RandomVec2(); if (Abs(v.x * v.x + v.y * v.y - 1) > 1e-12) "
		     "return false; } return true; }",
		     "true"},
		    {"bool Main() { bool top = false; for (int i = 0; i < 10000; ++i) { uint8 v = Random(uint8(255)); top = top || v == 255; "
		     "} return top; }",
		     "true"},
		});
	}

	// Each random point or colour form: every draw within its closed ranges (a Rect half-open), and over many
	// draws both ends of each range reached. `In` reads one draw, `Ends` tallies the ends.
	TEST_F(ScriptShapesTest, RandomPointsAndColoursStayInTheirRanges)
	{
		// Counts a draw equal to either end and reports whether v lies in the closed range [low,
		// high].
		const std::string helpers = R"(
			bool In(int v, int low, int high, int& lows, int& highs) { lows += (v == low) ? 1 : 0; highs += (v == high) ? 1 : 0; return v >= low && v <= high; }
		)";
		struct Row
		{
			std::string draw;   // declares `d`
			std::string checks; // In(...) calls over d, joined by &&, with counters l0, h0, l1, h1, l2, h2
		};
		// A Rect range is half-open, so Rect(10, 20, 3, 2) allows x from 10 to 12 and y from 20 to
		// 21, while RandomPoint(Point(-3, 3), ...) treats x from -3 to 3 as closed. The colour
		// form takes one Point per channel as its low and high.
		const Row rows[] = {
		    {"Point d = RandomPoint(Point(-3, 3), Point(5, 5));", "In(d.x, -3, 3, l0, h0) && In(d.y, 5, 5, l1, h1)"},
		    {"Point d = RandomPoint(Rect(10, 20, 3, 2));", "In(d.x, 10, 12, l0, h0) && In(d.y, 20, 21, l1, h1)"},
		    {"Point d = RandomPoint(Rect(-7, 4, 1, 0));", "In(d.x, -7, -7, l0, h0) && In(d.y, 4, 4, l1, h1)"},
		    {"Point d = RandomPoint(4, 2);", "In(d.x, 0, 4, l0, h0) && In(d.y, 0, 2, l1, h1)"},
		    {"Color d = RandomColor(Point(10, 20), Point(30, 30), Point(0, 255));",
		     "In(d.r, 10, 20, l0, h0) && In(d.g, 30, 30, l1, h1) && In(d.b, 0, 255, l2, h2) && d.a == 255"},
		    // A hue at full saturation and value: one channel full, one empty.
		    {"Color d = RandomColor(); int top = Max(Max(int(d.r), int(d.g)), int(d.b)); int bottom = Min(Min(int(d.r), int(d.g)), int(d.b));",
		     "In(top, 255, 255, l0, h0) && In(bottom, 0, 0, l1, h1) && d.a == 255"},
		};
		for (const Row& row : rows)
		{
			// After 20000 draws the script reports whether both ends of the first two ranges were
			// reached; (l2 > 0) == (h2 > 0) lets rows without a third range pass with both
			// counters at zero, yet needs both ends once either is reached.
			const std::string code = helpers + "String Main() { int l0 = 0, h0 = 0, l1 = 0, h1 = 0, l2 = 0, h2 = 0; "
			                                   "for (int i = 0; i < 20000; ++i) { " +
			                         row.draw + " if (!(" + row.checks +
			                         ")) return 'outside ' + Format(d); } return Format(l0 > 0 && h0 > 0 && l1 > 0 && h1 > 0 && "
			                         "(l2 > 0) == (h2 > 0)); }";
			EXPECT_EQ(evaluate(code), "true") << row.draw;
		}
	}

	// Rotation about a given centre, in both forms, against the corners worked out by hand.
	TEST_F(ScriptShapesTest, QuadRotatedAtTurnsAboutTheGivenCentre)
	{
		// Near accepts corners within 1e-9, and Corners prints four booleans, so a full match
		// reads "truetruetruetrue".
		const std::string helpers = R"(
			bool Near(const Vec2& in a, const Vec2& in b) { return a.distanceFrom(b) < 1e-9; }
			String Corners(const Quad& in q, const Quad& in e) { return Format(Near(q.p0, e.p0), Near(q.p1, e.p1), Near(q.p2, e.p2), Near(q.p3, e.p3)); }
			const Quad square(0, 0, 10, 0, 10, 10, 0, 10);
		)";
		// A quarter turn about (5, 5) moves (0, 0), at offset (-5, -5), to offset (5, -5), that is
		// (10, 0), the first expected corner. A zero angle gives the square back, and calling
		// rotatedAt on q without keeping its result leaves q as it was.
		expectScripts({
		    {"String Main() { return Corners(square.rotatedAt(Vec2(5, 5), Math::HalfPi), Quad(10, 0, 10, 10, 0, 10, 0, 0)); }",
		     "truetruetruetrue"},
		    {"String Main() { return Corners(square.rotatedAt(5, 5, Math::HalfPi), Quad(10, 0, 10, 10, 0, 10, 0, 0)); }",
		     "truetruetruetrue"},
		    {"String Main() { return Corners(square.rotatedAt(0, 0, Math::HalfPi), Quad(0, 0, 0, 10, -10, 10, -10, 0)); }",
		     "truetruetruetrue"},
		    {"String Main() { return Corners(square.rotatedAt(Vec2(20, -3), 0.0), square); }", "truetruetruetrue"},
		    {"String Main() { Quad q = square; q.rotatedAt(Vec2(5, 5), 1.0); return Corners(q, square); }", "truetruetruetrue"},
		},
		              helpers);
	}
} // namespace orb::test
