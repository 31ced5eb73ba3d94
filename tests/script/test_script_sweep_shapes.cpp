// The binding sweep over the shapes: every method, constructor and namespace function with ordinary, empty,
// degenerate and NaN samples, indices past the end and at 2^32 - 1; then the same calls made directly on the
// engine functions, compared byte for byte.
#include "ScriptSweep.hpp"
#include "ScriptTestSupport.hpp"
#include "ScriptVectorShim.hpp"
#include "support/Sanitizers.hpp"

namespace orb::test
{
	namespace
	{
		// Returns the shared primitive samples, widened with the small integer types and extra
		// uint values. Each shape gets script expressions for ordinary, empty or degenerate, NaN
		// and huge inputs.
		SweepSamples ShapeSamples()
		{
			SweepSamples samples = PrimitiveSweepSamples();
#if ORB_TEST_ADDRESS_SANITIZER
			// A count of 2^32 - 1 points asks for 64 GiB: the address sanitizer ends the process where a plain build
			// throws std::bad_alloc (its operator new never returns null). The index 2^32 - 1 stays in the
			// expression tests.
			std::erase(samples["uint"], "4294967295");
#endif
			// int8, int16 and uint16 get zero and their extremes.
			samples.insert({{"int8", {"0", "-128", "127"}}, {"int16", {"0", "-32768", "32767"}}, {"uint16", {"0", "65535"}}});
			// The small counts 2, 3 and 4 are added next to the uint samples already there.
			samples["uint"].push_back("2");
			samples["uint"].push_back("3");
			samples["uint"].push_back("4");
			samples.insert({
			    {"Vec2", {"Vec2(0.0, 0)", "Vec2(1.5, -2.5)", "Vec2(SweepNaN, 1)", "Vec2(1e300, -1e300)"}},
			    {"Point", {"Point(0, 0)", "Point(3, -4)", "Point(2147483647, -2147483647 - 1)"}},
			    {"ColorF", {"ColorF(1.0, 1, 1, 1)", "ColorF(SweepNaN, 0, 0, 1)"}},
			    {"Line", {"Line(0, 0, 10, 0)", "Line(0, 0, 0, 0)", "Line(SweepNaN, 0, 1, 1)"}},
			    {"Bezier2", {"Bezier2(Vec2(0, 0), Vec2(1, 2), Vec2(2, 0))", "Bezier2(Vec2(1, 1), Vec2(1, 1), Vec2(1, 1))",
			                 "Bezier2(Vec2(SweepNaN, 0), Vec2(1, 2), Vec2(2, 0))"}},
			    {"Bezier3", {"Bezier3(Vec2(0, 0), Vec2(1, 2), Vec2(2, 2), Vec2(3, 0))",
			                 "Bezier3(Vec2(SweepNaN, 0), Vec2(1, 2), Vec2(2, 2), Vec2(3, 0))"}},
			    {"Rect", {"Rect(0, 0, 10, 10)", "Rect(0)", "Rect(-5, -5, -3, 2147483647)"}},
			    {"RectF", {"RectF(0, 0, 10, 10)", "RectF(0.0)", "RectF(SweepNaN, 0, 1, 1)", "RectF(1e300, -1e300, 1e300, 1)"}},
			    {"Circle", {"Circle(5.0)", "Circle(0, 0, 0)", "Circle(1, 1, -2)", "Circle(SweepNaN, 0, 1)"}},
			    {"Ellipse", {"Ellipse(5, 2)", "Ellipse(Vec2(1, 1))", "Ellipse(SweepNaN, 0, 1, 1)"}},
			    {"Triangle", {"Triangle(2.0)", "Triangle(0, 0, 0, 0, 0, 0)", "Triangle(SweepNaN, 0, 1, 1, 2, 0)"}},
			    {"Quad", {"Quad(0, 0, 10, 0, 10, 10, 0, 10)", "Quad(0, 0, 0, 0, 0, 0, 0, 0)",
			              "Quad(SweepNaN, 0, 10, 0, 10, 10, 0, 10)"}},
			    {"RoundRect", {"RoundRect(0, 0, 10, 10, 2)", "RoundRect(0, 0, 10, 10, 50)", "RoundRect(SweepNaN, 0, 1, 1, 1)"}},
			    {"Polygon", {"Polygon()", "Polygon({Vec2(0, 0), Vec2(10, 0), Vec2(5, 8)})",
			                 "Polygon({Vec2(0, 0), Vec2(10, 10), Vec2(10, 0), Vec2(0, 10)})",
			                 "Polygon({Vec2(SweepNaN, 0), Vec2(10, 0), Vec2(5, 8)})"}},
			    {"LineString", {"LineString()", "LineString({Vec2(0, 0), Vec2(10, 0), Vec2(10, 10)})",
			                    "LineString({Vec2(SweepNaN, 0), Vec2(1, 1)})"}},
			    {"LineStyle", {"LineStyle()", "LineStyle(LineStyle::RoundDot)"}},
			    {"LineStyleParameters", {"LineStyle::SquareDot", "LineStyle::NoCap"}},
			    {"Shape2D", {"Shape2D()", "Shape2D::Hexagon(10)", "Shape2D::Ngon(2, 10)"}},
			    {"FloatRect", {"FloatRect(1, 2, 3, 4)"}},
			    {"Color", {"Color(255, 0, 0, 128)", "Color(0, 0, 0, 0)"}},
			    {"Image", {"Image(8, 8, Color(1, 2, 3, 4))", "Image()"}},
			});
			return samples;
		}

		// A bare script host has no window, input or renderer: the mouse tests and drawing are left to the GPU test.
		const std::set<std::string> NeedEngine = {"leftClicked",   "leftPressed",     "leftReleased", "rightClicked",
		                                          "rightPressed",  "rightReleased",   "mouseOver",    "draw",
		                                          "drawFrame",     "drawShadow",      "drawPie",      "drawArc",
		                                          "drawArrow",     "drawClosed",      "drawCatmullRom", "drawCatmullRomClosed",
		                                          "drawWireframe", "drawTransformed", "opCall"};

		// Maths namespace function names, used both by the sweep that runs them and by the
		// bit-for-bit comparison.
		const char* const MathFunctions[] = {"Fmod", "Fraction", "Frexp", "Ldexp", "Log",     "Log2",      "Log10",    "Modf",
		                                     "Pow",  "Sign",     "ToRadians", "ToDegrees", "Abs", "AbsDiff", "Square", "Exp",
		                                     "Exp2", "Rsqrt",    "Sqrt",  "Ceil",  "Floor",   "Round",     "Saturate", "Acos",
		                                     "Asin", "Atan",     "Atan2", "Cos",   "Cosh",    "Sin",       "Sinh",     "Tan",
		                                     "Tanh", "Normalize", "Smoothstep"};

		// Builds all 3 × 11 = 33 easing names as form followed by curve, for example
		// "EaseInOutBack".
		std::vector<std::string> Easings()
		{
			std::vector<std::string> names;
			for (const char* form : {"EaseIn", "EaseOut", "EaseInOut"})
			{
				for (const char* curve : {"Linear", "Sine", "Quad", "Cubic", "Quart", "Quint", "Expo", "Circ", "Back", "Elastic", "Bounce"})
				{
					names.push_back(std::string{form} + curve);
				}
			}
			return names;
		}
	} // namespace

	TEST_F(ScriptHostTest, SweepOfShapeBindingsCompilesAndFinishesEveryCall)
	{
		// Vector constructors are set up on the engine before the sweep is built from it.
		EnsureVectorConstructors(host.getEngine());
		const ScriptSweep sweep{host.getEngine(), ShapeSamples()};
		std::size_t swept = 0;
		for (const char* type : {"Bezier2", "Bezier3", "Line", "Rect", "RectF", "Circle", "Ellipse", "Triangle", "Quad",
		                         "RoundRect", "Polygon", "LineString", "FloatRect", "LineStyle", "LineStyleParameters",
		                         "Shape2D"})
		{
			// Members named in NeedEngine are left out of the plan, and every other call on the
			// type becomes a script.
			const SweepPlan plan = sweep.plan(type, NeedEngine);
			for (const SweepScript& script : plan.scripts)
			{
				// Each script must finish and print "done"; a failure shows the function and the
				// whole script.
				EXPECT_EQ(evaluate(script.code), "done") << script.function << "\n" << script.code;
				++swept;
			}
		}
		// Random numbers, maths, waves and easings.
		std::set<std::string> functions = {"Random",      "RandomBool",  "RandomPoint", "RandomVec2",   "RandomVec3onUnitSphere",
		                                   "RandomVec3insideUnitSphere", "RandomVec3", "RandomVec4", "RandomColor", "RandomColorF",
		                                   "RandomHSV"};
		functions.insert(std::begin(MathFunctions), std::end(MathFunctions));
		const std::vector<std::string> easings = Easings();
		functions.insert(easings.begin(), easings.end());
		// The named functions and everything in the Periodic namespace; here each of them must
		// have samples for its parameters.
		for (const SweepPlan& plan : {sweep.planFunctions(functions), sweep.plan("Periodic")})
		{
			EXPECT_THAT(plan.unsampled, ::testing::IsEmpty());
			for (const SweepScript& script : plan.scripts)
			{
				EXPECT_EQ(evaluate(script.code), "done") << script.function << "\n" << script.code;
				++swept;
			}
		}
		// A floor on the number of scripts: the test fails if the plans produce far fewer calls
		// than the bindings should give.
		EXPECT_GT(swept, 450u);
	}

	// Runs each call both in script and directly on the engine function, and compares the results
	// byte for byte.
	TEST_F(ScriptHostTest, ShapeAndMathsCallsGiveTheEngineFunctionsBits)
	{
		EnsureVectorConstructors(host.getEngine());
		const ScriptSweep sweep{host.getEngine(), ShapeSamples()};
		// Values every byte of which is a member (LineStyle's bools leave padding).
		SweepByteTypes byteTypes = {{"Point", SweepLanes::Bytes}, {"Rect", SweepLanes::Bytes}, {"FloatRect", SweepLanes::Floats}};
		// These types are compared as lanes of doubles; Point and Rect are compared as raw bytes
		// and FloatRect as floats.
		for (const char* doubles : {"Vec2", "ColorF", "Line", "Bezier2", "Bezier3", "RectF", "Circle", "Ellipse", "Triangle",
		                            "Quad", "RoundRect"})
		{
			byteTypes.insert({doubles, SweepLanes::Doubles});
		}
		std::vector<SweepComparison> parts;
		for (const char* type : {"Bezier2", "Bezier3", "Line", "Rect", "RectF", "Circle", "Ellipse", "Triangle", "Quad",
		                         "RoundRect", "Polygon", "LineString", "FloatRect", "Periodic"})
		{
			// Each comparison returns its count of compared calls and a list of fault messages.
			parts.push_back(sweep.compare(type, NeedEngine, byteTypes));
		}
		std::set<std::string> functions{std::begin(MathFunctions), std::end(MathFunctions)};
		const std::vector<std::string> easings = Easings();
		functions.insert(easings.begin(), easings.end());
		// Only the maths and easing functions are compared here; the random functions are not in
		// this set.
		parts.push_back(sweep.compareFunctions(functions, byteTypes));
		std::size_t compared = 0;
		for (const SweepComparison& part : parts)
		{
			compared += part.compared;
			// Each fault becomes its own failure, so one run reports them all.
			for (const std::string& fault : part.faults)
			{
				ADD_FAILURE() << fault;
			}
		}
		// A floor on the number of compared calls, so a plan that shrinks cannot pass unnoticed.
		EXPECT_GT(compared, 1800u);
	}
} // namespace orb::test
