// Bound calls from a script loop, beside a bare registered `double f(double)` in the native and the generic
// convention and the same arithmetic on plain script doubles; the engine functions of the shape, random and
// easing calls timed from C++ for the comparison "bare call + the engine function". Each script loop makes one
// bound call per iteration; the figure to read is ns per iteration. Then 10,000-point line strings and polygon
// rings handed to scripts (one copy each) against the same built in C++.
#include <benchmark/benchmark.h>
#include <angelscript.h>
#include <string>
#include <vector>
#include "foundation/Color.hpp"
#include "foundation/Random.hpp"
#include "foundation/Unicode.hpp"
#include "script/CScript.hpp"
#include "script/ScriptBinding.hpp"
#include "script/ScriptData.hpp"
#include "shapes/Circle.hpp"
#include "shapes/LineString.hpp"
#include "shapes/Polygon.hpp"
#include "shapes/Rect.hpp"

using namespace orb;
using namespace AngelScript;

namespace
{
	// Loop count for the script functions and the inner C++ loops. Items processed are iterations
	// times this, so items per second are calls per second.
	constexpr int Calls = 1'000'000;
	// Point count passed to the line string and polygon scripts, where it is a size and not a loop
	// count.
	constexpr uint32 Points = 10'000;

	// A near-empty body, so the BareNative and BareGeneric loops show the cost of the call alone.
	double Bare(const double x) { return x + 1.0; }

	// Every function takes one int and returns a double, so run() can look each one up as "double
	// Name(int)" and read one return type. Each loop feeds its result into the next pass.
	const char* const Code = R"(
double BareNative(int n) { double s = 0; for (int i = 0; i < n; ++i) { s = BareNativeF(s); } return s; }
double BareGeneric(int n) { double s = 0; for (int i = 0; i < n; ++i) { s = BareGenericF(s); } return s; }
double ScriptDoubles(int n) { double x = 0, y = 0; for (int i = 0; i < n; ++i) { x = x + 1.0; y = y + 2.0; } return x + y; }
double Vec2Add(int n) { Vec2 v(0, 0); const Vec2 d(1, 2); for (int i = 0; i < n; ++i) { v = v + d; } return v.x; }
double PointPlusFloat2(int n) { Point p(1, 2); Float2 f(0, 0); const Float2 d(0.5f, 0.25f); for (int i = 0; i < n; ++i) { f = p + d; } return f.x; }
double ColorToColorF(int n) { Color c(10, 20, 30); ColorF f(0.0); for (int i = 0; i < n; ++i) { f = ColorF(c); } return f.r; }
double HSVToColor(int n) { HSV h(120, 0.5, 0.5); Color c(0); for (int i = 0; i < n; ++i) { c = h.toColor(); } return c.g; }
double Mat3x2Transform(int n) { Mat3x2 m = Mat3x2::Rotate(0.5); Vec2 v(1, 2); for (int i = 0; i < n; ++i) { v = m.transform(v); } return v.x; }
double CircleIntersectsRect(int n) { const Circle c(50, 50, 20); const Rect r(66, 40, 5, 5); bool b = false; for (int i = 0; i < n; ++i) { b = c.intersects(r); } return b ? 1 : 0; }
double RandomInt32(int n) { int32 s = 0; for (int i = 0; i < n; ++i) { s = Random(int32(-3), int32(3)); } return s; }
double EaseInOutBounceLoop(int n) { double s = 0.3; for (int i = 0; i < n; ++i) { s = EaseInOutBounce(s); } return s; }
double LineStringOf10000(int n) { LineString s(n, Vec2(1, 2)); return s.size(); }
double PolygonOuterOf10000(int n) { return Circle(0, 0, 100).asPolygon(n).outer().size(); }
)";

	struct Host
	{
		// The two Bare registrations must come before createFromCode, because the script calls
		// BareNativeF and BareGenericF. Bare is registered once natively and once through the
		// generic wrapper.
		Host()
		{
			host.init();
			asIScriptEngine* engine = host.getEngine();
			engine->RegisterGlobalFunction("double BareNativeF(double)", asFUNCTION(Bare), asCALL_CDECL);
			engine->RegisterGlobalFunction("double BareGenericF(double)", script::Generic<&Bare>(), asCALL_GENERIC);
			id = host.createFromCode(Unicode::FromUTF8(Code), 0);
		}
		~Host() { host.shutdown(); }

		// A missing function skips the case. Prepare is inside each timed iteration, but its cost
		// is spread over argument calls.
		void run(benchmark::State& state, const char* name, const int argument)
		{
			asIScriptContext* context = host.getModuleData(id)->context;
			asIScriptFunction* f = host.getFunction(id, Unicode::FromUTF8(std::string{"double "} + name + "(int)"));
			if (!f)
			{
				state.SkipWithError("script function missing");
				return;
			}
			for (auto _ : state)
			{
				// An AngelScript context must be prepared again before its argument can be set for
				// another execution.
				context->Prepare(f);
				context->SetArgDWord(0, static_cast<asDWORD>(argument));
				context->Execute();
				benchmark::DoNotOptimize(context->GetReturnDouble());
			}
			state.SetItemsProcessed(state.iterations() * argument);
		}

		// The engine function behind a registered global function, as the registration keeps it.
		const script::DirectCall* direct(const char* declaration)
		{
			// Returns null when no function has this declaration, or when no data is stored under
			// the key.
			const asIScriptFunction* f = host.getEngine()->GetGlobalFunctionByDecl(declaration);
			return f ? static_cast<const script::DirectCall*>(f->GetUserData(script::DirectCallUserDataKey)) : nullptr;
		}

		CScript host;
		// Asset id of the compiled module; it stays 0 until createFromCode returns.
		AssetID id = 0;
	};

	Host& Shared()
	{
		// A function-local static: the engine is registered and compiled once, on first use,
		// before that case's timing loop, and every case then shares it.
		static Host host;
		return host;
	}
} // namespace

// Defines BM_Name, which runs the script function of the same name with Calls.
#define ORB_SCRIPT_CALL_BENCH(Name)                                                                                    \
	static void BM_##Name(benchmark::State& state) { Shared().run(state, #Name, Calls); }                              \
	BENCHMARK(BM_##Name)->Unit(benchmark::kMillisecond);

ORB_SCRIPT_CALL_BENCH(BareNative)
ORB_SCRIPT_CALL_BENCH(BareGeneric)
ORB_SCRIPT_CALL_BENCH(ScriptDoubles)
ORB_SCRIPT_CALL_BENCH(Vec2Add)
ORB_SCRIPT_CALL_BENCH(PointPlusFloat2)
ORB_SCRIPT_CALL_BENCH(ColorToColorF)
ORB_SCRIPT_CALL_BENCH(HSVToColor)
ORB_SCRIPT_CALL_BENCH(Mat3x2Transform)
ORB_SCRIPT_CALL_BENCH(CircleIntersectsRect)
ORB_SCRIPT_CALL_BENCH(RandomInt32)
ORB_SCRIPT_CALL_BENCH(EaseInOutBounceLoop)

// The same engine functions called from C++, one million times.
static void BM_HSVToColorFromCpp(benchmark::State& state)
{
	HSV h{120, 0.5, 0.5};
	for (auto _ : state)
	{
		for (int i = 0; i < Calls; ++i)
		{
			// Hiding h from the optimiser on each pass stops toColor from being computed once and
			// hoisted out of the loop.
			benchmark::DoNotOptimize(h);
			Color c = h.toColor();
			benchmark::DoNotOptimize(c);
		}
	}
	state.SetItemsProcessed(state.iterations() * Calls);
}
BENCHMARK(BM_HSVToColorFromCpp)->Unit(benchmark::kMillisecond);

static void BM_CircleIntersectsRectFromCpp(benchmark::State& state)
{
	const Circle c{50, 50, 20};
	Rect r{66, 40, 5, 5};
	for (auto _ : state)
	{
		bool b = false;
		for (int i = 0; i < Calls; ++i)
		{
			// Hiding r from the optimiser on each pass keeps intersects from being folded to a
			// constant.
			benchmark::DoNotOptimize(r);
			b = c.intersects(r);
			benchmark::DoNotOptimize(b);
		}
	}
	state.SetItemsProcessed(state.iterations() * Calls);
}
BENCHMARK(BM_CircleIntersectsRectFromCpp)->Unit(benchmark::kMillisecond);

static void BM_RandomInt32FromCpp(benchmark::State& state)
{
	for (auto _ : state)
	{
		int32 s = 0;
		for (int i = 0; i < Calls; ++i)
		{
			s = Random(int32{-3}, int32{3});
			benchmark::DoNotOptimize(s);
		}
	}
	state.SetItemsProcessed(state.iterations() * Calls);
}
BENCHMARK(BM_RandomInt32FromCpp)->Unit(benchmark::kMillisecond);

// Through the registration's direct call (one indirect call on top of the curve).
static void BM_EaseInOutBounceFromCpp(benchmark::State& state)
{
	// The same function pointer the script's EaseInOutBounce reaches. The case is skipped if the
	// registration stored none.
	const script::DirectCall* ease = Shared().direct("double EaseInOutBounce(double)");
	if (!ease)
	{
		state.SkipWithError("no direct call");
		return;
	}
	for (auto _ : state)
	{
		double s = 0.3;
		for (int i = 0; i < Calls; ++i)
		{
			// The argument goes in as a one-element array of pointers and the result comes back
			// through &result. The result then feeds the next call, as in the script loop.
			void* argument = &s;
			double result = 0;
			ease->call(nullptr, &argument, &result);
			s = result;
			benchmark::DoNotOptimize(s);
		}
	}
	state.SetItemsProcessed(state.iterations() * Calls);
}
BENCHMARK(BM_EaseInOutBounceFromCpp)->Unit(benchmark::kMillisecond);

// One Execute builds one 10,000-point line string, so items here are points.
static void BM_LineStringOf10000(benchmark::State& state) { Shared().run(state, "LineStringOf10000", Points); }
BENCHMARK(BM_LineStringOf10000)->Unit(benchmark::kMicrosecond);

static void BM_PolygonOuterOf10000(benchmark::State& state) { Shared().run(state, "PolygonOuterOf10000", Points); }
BENCHMARK(BM_PolygonOuterOf10000)->Unit(benchmark::kMicrosecond);

static void BM_LineStringOf10000FromCpp(benchmark::State& state)
{
	for (auto _ : state)
	{
		// The same 10,000 copies of (1, 2), built directly.
		const LineString s{Array<Vec2>(Points, Vec2{1, 2})};
		benchmark::DoNotOptimize(s.data());
	}
}
BENCHMARK(BM_LineStringOf10000FromCpp)->Unit(benchmark::kMicrosecond);

// The ring copied once, as outer() hands it to a script.
static void BM_PolygonOuterOf10000FromCpp(benchmark::State& state)
{
	for (auto _ : state)
	{
		// The polygon is rebuilt on each pass, as the script does on each call.
		const Polygon p = Circle{0, 0, 100}.asPolygon(Points);
		const std::vector<Vec2> outer(p.outer().begin(), p.outer().end());
		benchmark::DoNotOptimize(outer.data());
	}
}
BENCHMARK(BM_PolygonOuterOf10000FromCpp)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
