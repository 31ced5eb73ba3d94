/*
 * Checks how script values become text through the host's Format function. Expression and script
 * tables compare each run's returned text with an expected string, covering primitives, the
 * fallback text for types that have no text form, timers, stopwatches, infinities and NaN. Two
 * tests call FormatScriptValue directly with parallel arrays of addresses and type IDs. There each
 * engine type's ID is asTYPEID_APPOBJECT plus a fixed sequence number. One test also copies a
 * running CustomStopwatch's bytes into a mirror layout to show that formatting writes the elapsed
 * time back into the object.
 */
#include <cmath>
#include <cstring>
#include <limits>
#include "ScriptTestSupport.hpp"
#include "foundation/Color.hpp"
#include "foundation/Date.hpp"
#include "foundation/DateTime.hpp"
#include "foundation/Mat3x2.hpp"
#include "foundation/Stopwatch.hpp"
#include "foundation/Time.hpp"
#include "foundation/Timer.hpp"
#include "shapes/Bezier2.hpp"
#include "shapes/Bezier3.hpp"
#include "shapes/Circle.hpp"
#include "shapes/Ellipse.hpp"
#include "shapes/Line.hpp"
#include "shapes/LineString.hpp"
#include "shapes/Polygon.hpp"
#include "shapes/Quad.hpp"
#include "shapes/Rect.hpp"
#include "shapes/RectF.hpp"
#include "shapes/RoundRect.hpp"
#include "shapes/Triangle.hpp"

namespace orb::test
{
	// Comma-separated arguments are joined with no separator. A whole double such as 2.0 drops its
	// fraction, 1/3 shows five digits, -0.0 loses its sign, none and unspecified both read "none",
	// and null gives empty text.
	TEST_F(ScriptHostTest, FormatOfScriptValues)
	{
		expectExpressions({
		    {"", ""},
		    {"\"abc\"", "abc"},
		    {"1, 2, 3", "123"},
		    {"\"x = \", 3", "x = 3"},
		    {"1.5", "1.5"},
		    {"2.0", "2"},
		    {"1.0 / 3.0", "0.33333"},
		    {"-0.0", "0"},
		    {"float(0.25)", "0.25"},
		    {"true", "true"},
		    {"false", "false"},
		    {"uint8(200)", "200"},
		    {"int8(-5)", "-5"},
		    {"uint16(65535), int16(-32768)", "65535-32768"},
		    {"uint64(1) << 63", "9223372036854775808"},
		    {"int64(-1) << 62", "-4611686018427387904"},
		    {"1, 2, 3, 4, 5, 6, 7, 8, 9, 0", "1234567890"},
		    {"none", "none"},
		    {"unspecified, 1", "none1"},
		    {"null", ""},
		});
	}

	// A type with no text form yields a bracketed marker naming the type, and template types lose
	// their arguments, so Array<int> appears as "Array<>".
	TEST_F(ScriptHostTest, FormatFallsBackForTypesWithoutText)
	{
		expectScripts({
		    {"String Main() { Duration d; return Format(d); }", "[Duration value (Format not implemented)]"},
		    {"String Main() { Array<int> a = {1}; return Format(a); }", "[Array<> value (Format not implemented)]"},
		    {"String Main() { Grid<float> g; return Format(g); }", "[Grid<> value (Format not implemented)]"},
		    {"String Main() { Optional<int> o = 3; return Format(o); }", "[Optional<> value (Format not implemented)]"},
		    {"class C {} String Main() { C@ c = C(); return Format(c); }", "[C value (Format not implemented)]"},
		    {"String Main() { MillisecClock m; return Format(m); }", "[MillisecClock value (Format not implemented)]"},
		    {"String Main() { return Format(WindowStyle(0)); }", "[WindowStyle value (Format not implemented)]"},
		});
	}

	// Timers read H:mm:ss.xx and the hours do not wrap at 24, so 3723.5 s is "1:02:03.50" and
	// 90061 s is 25 h 1 min 1 s, "25:01:01.00".
	TEST_F(ScriptHostTest, FormatOfTimersAndCustomStopwatches)
	{
		expectScripts({
		    {"String Main() { Timer t(Duration(3723.5)); return Format(t); }", "1:02:03.50"},
		    {"String Main() { Timer t(90061); return Format(t, '|', t.isPaused()); }", "25:01:01.00|true"},
		    {"String Main() { Timer t; return Format(t); }", "0:00:00.00"},
		    // Past its end a timer reads zero, never a negative time.
		    {"String Main() { Timer t(0.001, true); while (!t.reachedZero()) {} return Format(t); }", "0:00:00.00"},
		    // Running: counting down from 10 s (a stall of seconds would still pass).
		    {"String Main() { Timer t(10, true); while (t.us() > 9950000) {} String s = Format(t); "
		     "return Format(s <= '0:00:09.95', s >= '0:00:05'); }",
		     "truetrue"},
		    {"String Main() { CustomStopwatch c; return Format(c); }", "0:00:00.00"},
		    {"String Main() { CustomStopwatch c(true); uint64 t = Time::GetMillisec(); "
		     "while (Time::GetMillisec() < t + 20) {} return Format(c).substr(0, 8); }",
		     "0:00:00."},
		});
	}

	TEST(ScriptFormat, FormattingARunningCustomStopwatchFoldsTheTimeIntoIt)
	{
		// The script type's documented layout: speed, last reading, total nanoseconds, started, paused.
		struct Layout
		{
			double speed;
			int64 lastReading;
			int64 total;
			bool started;
			bool paused;
		};
		// The mirror must be exactly as large as the stopwatch so that memcpy reads every byte of
		// the object and nothing beyond it.
		static_assert(sizeof(Layout) == sizeof(CustomStopwatch));
		CustomStopwatch running{true};
		// Re-reads the raw bytes on every call, so values taken before and after formatting can be
		// compared.
		const auto fields = [&] {
			Layout layout;
			std::memcpy(&layout, &running, sizeof layout);
			return layout;
		};
		// The stored reading is compared with Time::GetNanosec below, so it is a nanosecond clock
		// value taken when the stopwatch started.
		const int64 startedAt = fields().lastReading;
		EXPECT_EQ(fields().total, 0);
		// Wait on the clock itself (generous deadline) until 30 ms have passed.
		const uint64 deadline = Time::GetMillisec() + 60000;
		// Spins until 30,000,000 ns have passed since that reading; the 60 s millisecond deadline
		// keeps a stalled clock from hanging the test.
		while ((static_cast<int64>(Time::GetNanosec()) - startedAt < 30000000) && (Time::GetMillisec() < deadline))
		{
		}
		// Sequence 21 is the ID offset this host uses for CustomStopwatch.
		const int32 id = AngelScript::asTYPEID_APPOBJECT + 21;
		const void* address = &running;
		const std::string text = FormatScriptValue(&address, &id, 1).toUTF8();
		const Layout after = fields();
		EXPECT_GE(after.total, 30000000);
		// The total grew by exactly as much as the stored reading moved, so formatting added the
		// elapsed time and advanced the reading in a single step.
		EXPECT_EQ(after.lastReading - startedAt, after.total);
		// "H:mm:ss.xx": the hundredths of the total that was stored.
		EXPECT_EQ(text, FormatDuration(static_cast<double>(after.total) / 1e9).toUTF8());
	}

	// Negating infinity gives -inf, and converting to float keeps it infinite; the value reaches
	// Main as its double argument.
	TEST_F(ScriptHostTest, FormatOfInfinitiesAndNaN)
	{
		expectScripts({{"String Main(double x) { return Format(x, ' ', -x, ' ', float(x)); }", "inf -inf inf"}}, {},
		              {std::numeric_limits<double>::infinity()});
		expectScripts({{"String Main(double x) { return Format(x); }", "nan"}}, {},
		              {std::numeric_limits<double>::quiet_NaN()});
	}

	// Formats one value of each engine type through its type ID. In the output, Color fills alpha
	// with 255, Mat3x2 rows have no space after their commas, and Polygon wraps its outer ring in
	// an extra pair of parentheses.
	TEST_F(ScriptHostTest, FormatScriptValueOfEngineValues)
	{
		Stopwatch paused;
		paused.set(Duration{61.5});
		const Polygon polygon{Array<Vec2>{Vec2{0, 0}, Vec2{4, 0}, Vec2{0, 3}}};
		const LineString lineString{Vec2{1, 2}, Vec2{3.5, 4}};
		const Color color{1, 2, 3};
		const Point point{3, 4};
		const Vec2 vec2{0.5, 1};
		const Float2 float2{0.25f, -2};
		const Vec3 vec3{1, 2, 3.5};
		const Vec4 vec4{1, 2, 3, 4};
		const ColorF colorF{0.5, 0.25, 1, 1};
		const HSV hsv{120, 0.5, 1, 1};
		const Mat3x2 identity = Mat3x2::Identity();
		const Date date{2024, 1, 2};
		const DateTime dateTime{2024, 1, 2, 3, 4, 5};
		const Line line{1, 2, 3, 4};
		const Rect rect{1, 2, 3, 4};
		const RectF rectF{0.5, 1, 2, 3};
		const Circle circle{1, 2, 3};
		const Ellipse ellipse{1, 2, 3, 4};
		const Triangle triangle{0, 0, 1, 0, 0, 1};
		const Quad quad{0, 0, 1, 0, 1, 1, 0, 1};
		const RoundRect roundRect{1, 2, 3, 4, 0.5};
		const Bezier2 bezier2{Vec2{0, 0}, Vec2{1, 1}, Vec2{2, 0}};
		const Bezier3 bezier3{Vec2{0, 0}, Vec2{1, 1}, Vec2{2, 1}, Vec2{3, 0}};
		// One table entry: the value's address, the offset added to asTYPEID_APPOBJECT, and the
		// text expected for it.
		struct Row
		{
			const void* address;
			int sequence;
			const char* text;
		} rows[] = {
		    {&color, 26, "(1, 2, 3, 255)"},
		    {&point, 29, "(3, 4)"},
		    {&vec2, 31, "(0.5, 1)"},
		    {&float2, 30, "(0.25, -2)"},
		    {&vec3, 32, "(1, 2, 3.5)"},
		    {&vec4, 33, "(1, 2, 3, 4)"},
		    {&colorF, 27, "(0.5, 0.25, 1, 1)"},
		    {&hsv, 28, "(120, 0.5, 1, 1)"},
		    {&identity, 36, "((1, 0),(0, 1),(0, 0))"},
		    {&date, 18, "2024/1/2"},
		    {&dateTime, 19, "2024/1/2 03:04:05"},
		    {&paused, 20, "0:01:01.50"},
		    {&bezier2, 37, "((0, 0), (1, 1), (2, 0))"},
		    {&bezier3, 38, "((0, 0), (1, 1), (2, 1), (3, 0))"},
		    {&line, 39, "((1, 2), (3, 4))"},
		    {&rect, 40, "(1, 2, 3, 4)"},
		    {&rectF, 41, "(0.5, 1, 2, 3)"},
		    {&circle, 42, "(1, 2, 3)"},
		    {&ellipse, 43, "(1, 2, 3, 4)"},
		    {&triangle, 44, "((0, 0), (1, 0), (0, 1))"},
		    {&quad, 45, "((0, 0), (1, 0), (1, 1), (0, 1))"},
		    {&roundRect, 46, "(1, 2, 3, 4, 0.5)"},
		    {&polygon, 47, "(((0, 0),(4, 0),(0, 3)))"},
		    {&lineString, 49, "((1, 2), (3.5, 4))"},
		};
		for (const Row& row : rows)
		{
			const int32 id = AngelScript::asTYPEID_APPOBJECT + row.sequence;
			// Streaming the sequence number names the failing row in the test output.
			EXPECT_EQ(FormatScriptValue(&row.address, &id, 1).toUTF8(), row.text) << row.sequence;
		}
		// Several values at once, primitives among them, without separators.
		const int32 number = 42;
		const double half = 0.5;
		const void* addresses[] = {&number, &point, &half};
		// Primitive IDs are passed as they are, with no offset, and the three texts are
		// concatenated in array order.
		const int32 ids[] = {AngelScript::asTYPEID_INT32, AngelScript::asTYPEID_APPOBJECT + 29, AngelScript::asTYPEID_DOUBLE};
		EXPECT_EQ(FormatScriptValue(addresses, ids, 3).toUTF8(), "42(3, 4)0.5");
	}
} // namespace orb::test
