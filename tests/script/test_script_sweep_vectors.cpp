/*
 * Sweeps the colour, vector and matrix bindings with ColourAndVectorSamples, which hold ordinary,
 * zero, NaN and extreme values. The first test builds a script for each planned member and global
 * call and checks that it finishes. The second runs the same calls in script and directly on the
 * engine, and compares the results lane by lane. Both tests leave out the mouse members, which
 * need components a bare script host lacks.
 */
#include "ScriptSweep.hpp"
#include "ScriptTestSupport.hpp"

namespace orb::test
{
	namespace
	{
		// Starts from the primitive samples and adds script expressions for each colour, vector
		// and matrix type; "SweepNaN" stands in for a NaN argument.
		SweepSamples ColourAndVectorSamples()
		{
			SweepSamples samples = PrimitiveSweepSamples();
			samples.insert({
			    {"Color", {"Color(0, 0, 0, 0)", "Color(255, 128, 1)", "Color(10, 20, 30, 40)"}},
			    {"ColorF", {"ColorF(0.0, 0, 0, 0)", "ColorF(-1.5, 2, 0.5, 1)", "ColorF(SweepNaN, 1, 1, 1)", "ColorF(1e300, -1e300, 0, 1)"}},
			    {"HSV", {"HSV(0.0, 0, 0, 0)", "HSV(-30, 0.5, 0.5)", "HSV(SweepNaN, 1, 1)", "HSV(1e300, 2, -1)"}},
			    {"Point", {"Point(0, 0)", "Point(3, -4)", "Point(2147483647, -2147483647 - 1)", "Point(-1, -1)"}},
			    {"Float2", {"Float2(0.0f, 0.0f)", "Float2(1.5f, -2.5f)", "Float2(float(SweepNaN), 1)", "Float2(3e38f, -3e38f)"}},
			    {"Vec2", {"Vec2(0.0, 0)", "Vec2(1.5, -2.5)", "Vec2(SweepNaN, 1)", "Vec2(1e300, -1e300)"}},
			    {"Vec3", {"Vec3(0.0, 0, 0)", "Vec3(1, -2, 3)", "Vec3(SweepNaN, 0, 1)", "Vec3(1e300, -1e300, 1e300)"}},
			    {"Vec4", {"Vec4(0.0, 0, 0, 0)", "Vec4(1, -2, 3, -4)", "Vec4(0, SweepNaN, 0, 1)", "Vec4(1e300, 0, -1e300, 1)"}},
			    {"Circular", {"Circular(0.0, 0)", "Circular(-2, 1)", "Circular(SweepNaN, 1)", "Circular(1e300, 1e300)"}},
			    {"OffsetCircular",
			     {"OffsetCircular(Vec2(0, 0), 0, 0)", "OffsetCircular(Vec2(1, -1), -3, 2)", "OffsetCircular(Vec2(SweepNaN, 0), 1, 0)",
			      "OffsetCircular(Vec2(1e300, 0), 1e300, -1e300)"}},
			    {"Mat3x2",
			     {"Mat3x2::Identity()", "Mat3x2(0, 0, 0, 0, 0, 0)", "Mat3x2(1, 2, 3, 4, 5, 6)",
			      "Mat3x2(float(SweepNaN), 3e38f, -3e38f, 1, 0, 1)"}},
			    {"Image", {"Image()", "Image(4, 3, Color(1, 2, 3, 4))"}},
			});
			return samples;
		}

		// The mouse tests need the window and input components, which a bare script host has not.
		const std::set<std::string> VectorMembersNeedingEngine = {
		    "leftClicked", "leftPressed", "leftReleased", "rightClicked", "rightPressed", "rightReleased", "mouseOver"};
	} // namespace

	TEST_F(ScriptHostTest, SweepOfColourAndVectorBindingsCompilesAndFinishesEveryCall)
	{
		const ScriptSweep sweep{host.getEngine(), ColourAndVectorSamples()};
		std::size_t swept = 0;
		for (const char* type : {"Color", "ColorF", "HSV", "Point", "Float2", "Vec2", "Vec3", "Vec4", "Circular",
		                         "OffsetCircular", "Mat3x2"})
		{
			// Calls whose parameters have no samples are listed in unsampled rather than made into
			// scripts.
			const SweepPlan plan = sweep.plan(type, VectorMembersNeedingEngine);
			for (const SweepScript& script : plan.scripts)
			{
				EXPECT_EQ(evaluate(script.code), "done") << script.function << "\n" << script.code;
				++swept;
			}
			// Only the shapes, whose bindings come separately, may lack samples.
			for (const std::string& left : plan.unsampled)
			{
				// Each unsampled call must mention a shape type, matched by this regex.
				EXPECT_THAT(left, ::testing::ContainsRegex("Line|Rect|Circle|Ellipse|Triangle|Quad|Polygon")) << type;
			}
		}
		const SweepPlan globals =
		    sweep.planFunctions({"Alpha", "AlphaF", "Transparency", "ToColor", "HueToColor", "HueToColorF"});
		// The six global names must yield exactly seven scripts.
		EXPECT_EQ(globals.scripts.size(), 7u);
		for (const SweepScript& script : globals.scripts)
		{
			EXPECT_EQ(evaluate(script.code), "done") << script.function << "\n" << script.code;
			++swept;
		}
		// A floor on the total, so the sweep cannot silently shrink.
		EXPECT_GT(swept, 400u);
	}

	TEST_F(ScriptHostTest, ColourAndVectorCallsGiveTheEngineFunctionsBits)
	{
		// byteTypes serves two purposes: it sets how results are compared, and the loop below
		// compares exactly the types listed in it.
		const ScriptSweep sweep{host.getEngine(), ColourAndVectorSamples()};
		// Every byte of these is a member.
		const SweepByteTypes byteTypes = {{"Color", SweepLanes::Bytes},     {"ColorF", SweepLanes::Doubles},
		                                  {"HSV", SweepLanes::Doubles},     {"Point", SweepLanes::Bytes},
		                                  {"Float2", SweepLanes::Floats},   {"Vec2", SweepLanes::Doubles},
		                                  {"Vec3", SweepLanes::Doubles},    {"Vec4", SweepLanes::Doubles},
		                                  {"Circular", SweepLanes::Doubles}, {"OffsetCircular", SweepLanes::Doubles},
		                                  {"Mat3x2", SweepLanes::Floats}};
		// Gathers the counts, faults and skipped calls of every comparison, so the checks below
		// cover them all at once.
		SweepComparison all;
		const auto collect = [&](const SweepComparison& one) {
			all.compared += one.compared;
			all.raised += one.raised;
			all.faults.insert(all.faults.end(), one.faults.begin(), one.faults.end());
			all.notCompared.insert(all.notCompared.end(), one.notCompared.begin(), one.notCompared.end());
		};
		for (const auto& [type, lanes] : byteTypes)
		{
			collect(sweep.compare(type, VectorMembersNeedingEngine, byteTypes));
		}
		collect(sweep.compareFunctions({"Alpha", "AlphaF", "Transparency", "ToColor", "HueToColor", "HueToColorF"}, byteTypes));
		for (const std::string& fault : all.faults)
		{
			// Each fault is reported separately, and the test goes on.
			ADD_FAILURE() << fault;
		}
		// Left out: strings, the shapes (their own sweep), list constructors, which are not calls, and painting
		// onto an Image, bound straight to the engine members (the image tests check what they paint).
		for (const std::string& left : all.notCompared)
		{
			// Any call left out of the comparison must match one of these excluded groups.
			EXPECT_THAT(left, ::testing::ContainsRegex("String|Line|Rect|Circle|Ellipse|Triangle|Quad|Polygon|::paint\\(|::overwrite\\("))
			    << left;
		}
		EXPECT_GT(all.compared, 1500u);
		// Point division by zero raises; nothing else of these does.
		EXPECT_GT(all.raised, 0u);
		EXPECT_LT(all.raised, 40u);
	}
} // namespace orb::test
