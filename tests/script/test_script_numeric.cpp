/*
 * Checks the script numeric helpers (Max, Min, Clamp, InRange) over each integer width and both
 * float types, their results when NaN is an argument, swap over several widths, and that natively
 * registered functions receive sampling-rate and none arguments intact. Each test hands
 * expressions or script source to the shared host fixture and compares the formatted result.
 */
#include <cmath>
#include <limits>
#include "ScriptTestSupport.hpp"
#include "script/ScriptNumeric.hpp"
#include "script/ScriptOptional.hpp"

namespace orb::test
{
	namespace
	{
		// Passed into Main at run time, so the script works on a quiet NaN.
		constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

		// Adding the rate to the trailing argument lets one number show both arrived: 48000 + 7
		// gives 48007.
		uint32 RateProbe(const ScriptSamplingRate rate, const uint32 after) { return rate.hz + after; }
		uint32 NoneProbe(ScriptNone, const uint32 after) { return after; }
	} // namespace

	TEST_F(ScriptHostTest, NumericFunctions)
	{
		// The reversed-bound cases trace the order: in Clamp(3, 5, 1), 3 is below 5 and 5 comes
		// back; in Clamp(10, 5, 1), 10 is not below 5 but is above 1, so 1 comes back. InRange
		// includes both ends, so 3 in [0, 3] is true.
		expectExpressions({
		    {"Max(3, 3)", "3"},
		    {"Min(3, -3)", "-3"},
		    {"Clamp(5, 0, 3)", "3"},
		    {"Clamp(-1, 0, 3)", "0"},
		    {"Clamp(2, 0, 3)", "2"},
		    // The lower bound is tested first.
		    {"Clamp(3, 5, 1)", "5"},
		    {"Clamp(10, 5, 1)", "1"},
		    {"InRange(3, 0, 3)", "true"},
		    {"InRange(4, 0, 3)", "false"},
		    {"InRange(-1, 0, 3)", "false"},
		    {"Max(uint8(200), uint8(100))", "200"},
		    {"Max(int8(-56), int8(100))", "100"},
		    {"Min(uint16(65535), uint16(1))", "1"},
		    {"Max(int16(-300), int16(-301))", "-300"},
		    {"Min(uint32(4000000000), uint32(1))", "1"},
		    {"InRange(uint32(4000000000), uint32(1), uint32(4000000001))", "true"},
		    {"Max(uint64(1) << 63, uint64(1))", "9223372036854775808"},
		    {"Min(uint64(1) << 63, uint64(1))", "1"},
		    {"Max(int64(1) << 40, int64(-1))", "1099511627776"},
		    {"Clamp(uint64(1) << 63, uint64(0), uint64(5))", "5"},
		    {"Max(1.5f, 2.5f)", "2.5"},
		    {"Clamp(0.25, 0.5, 1.0)", "0.5"},
		    {"InRange(1.0, 0.0, 1.0)", "true"},
		});
	}

	// Every expected result here is the first argument whenever a comparison with NaN is false, so
	// Max(n, 1.0) gives nan but Max(1.0, n) gives 1, Clamp passes n through, and InRange gives
	// false.
	TEST_F(ScriptHostTest, NumericFunctionsWithNaN)
	{
		// NaN comes in as an argument: the compiler refuses 0.0 / 0.0.
		expectScripts(
		    {
		        {"double Main(double n) { return Max(n, 1.0); }", "nan"},
		        {"double Main(double n) { return Max(1.0, n); }", "1"},
		        {"double Main(double n) { return Min(n, 1.0); }", "nan"},
		        {"double Main(double n) { return Min(1.0, n); }", "1"},
		        {"double Main(double n) { return Clamp(n, 0.0, 1.0); }", "nan"},
		        {"bool Main(double n) { return InRange(n, 0.0, 1.0); }", "false"},
		        {"float Main(float n) { return Max(n, 1.0f); }", "nan"},
		        {"float Main(float n) { return Min(2.0f, n); }", "2"},
		    },
		    {}, {NaN});
	}

	TEST_F(ScriptHostTest, SwapExchangesEveryWidth)
	{
		expectScripts({
		    {"String Main() { int64 a = -1; int64 b = int64(1) << 40; std::swap(a, b); return Format(a, ',', b); }",
		     "1099511627776,-1"},
		    {"String Main() { uint8 a = 1; uint8 b = 255; std::swap(a, b); return Format(a, ',', b); }", "255,1"},
		    {"String Main() { double a = 0.5; double b = 2; std::swap(a, b); return Format(a, ',', b); }", "2,0.5"},
		    {"String Main() { int16 a = -2; int16 b = 3; std::swap(a, b); return Format(a, ',', b); }", "3,-2"},
		});
	}

	TEST_F(ScriptHostTest, SamplingRateAndNoneReachNatives)
	{
		using namespace AngelScript;
		// Registration returns a negative code on failure, hence the checks against zero; the
		// declaration gives the rate a default of 44100, which the call without arguments returns.
		asIScriptEngine* engine = host.getEngine();
		// A parameter after the one-byte types shows that they are passed with their true size.
		ASSERT_GE(engine->RegisterGlobalFunction("uint32 RateProbe(Arg::samplingRate_v = (Arg::samplingRate = 44100), uint32 after = 0)",
		                                         asFUNCTION(RateProbe), asCALL_CDECL),
		          0);
		ASSERT_GE(engine->RegisterGlobalFunction("uint32 NoneProbe(None_t, uint32)", asFUNCTION(NoneProbe), asCALL_CDECL), 0);
		// A default-made samplingRate_v carries 0, a copy keeps 22050 (plus 1 gives 22051), and
		// both none and unspecified are accepted where None_t is declared.
		expectScripts({
		    {"uint32 Main() { return RateProbe(Arg::samplingRate = 32000); }", "32000"},
		    {"uint32 Main() { return RateProbe(); }", "44100"},
		    {"uint32 Main() { return RateProbe(Arg::samplingRate = 48000, 7); }", "48007"},
		    {"uint32 Main() { Arg::samplingRate_v v; return RateProbe(v); }", "0"},
		    {"uint32 Main() { Arg::samplingRate_v v(22050); Arg::samplingRate_v w(v); return RateProbe(w, 1); }", "22051"},
		    {"uint32 Main() { return NoneProbe(none, 7); }", "7"},
		    {"uint32 Main() { return NoneProbe(unspecified, 9); }", "9"},
		});
	}
} // namespace orb::test
