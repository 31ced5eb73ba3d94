// Bound value-type operations called from a script loop, beside a bare registered `double f(double)` in the
// native and the generic convention and the same arithmetic on plain script doubles. Each benchmark runs one
// script call of Calls iterations; the figure to read is ns per iteration.
#include <benchmark/benchmark.h>
#include <angelscript.h>
#include <string>
#include "foundation/Unicode.hpp"
#include "script/CScript.hpp"
#include "script/ScriptBinding.hpp"

using namespace orb;
using namespace AngelScript;

namespace
{
	constexpr int Calls = 1'000'000;

	double Bare(const double x) { return x + 1.0; }

	const char* const Code = R"(
double BareNative(int n) { double s = 0; for (int i = 0; i < n; ++i) { s = BareNativeF(s); } return s; }
double BareGeneric(int n) { double s = 0; for (int i = 0; i < n; ++i) { s = BareGenericF(s); } return s; }
double ScriptDoubles(int n) { double x = 0, y = 0; for (int i = 0; i < n; ++i) { x = x + 1.0; y = y + 2.0; } return x + y; }
double Vec2Add(int n) { Vec2 v(0, 0); const Vec2 d(1, 2); for (int i = 0; i < n; ++i) { v = v + d; } return v.x; }
double PointPlusFloat2(int n) { Point p(1, 2); Float2 f(0, 0); const Float2 d(0.5f, 0.25f); for (int i = 0; i < n; ++i) { f = p + d; } return f.x; }
double ColorToColorF(int n) { Color c(10, 20, 30); ColorF f(0.0); for (int i = 0; i < n; ++i) { f = ColorF(c); } return f.r; }
double HSVToColor(int n) { HSV h(120, 0.5, 0.5); Color c(0); for (int i = 0; i < n; ++i) { c = h.toColor(); } return c.g; }
double Mat3x2Transform(int n) { Mat3x2 m = Mat3x2::Rotate(0.5); Vec2 v(1, 2); for (int i = 0; i < n; ++i) { v = m.transform(v); } return v.x; }
)";

	struct Host
	{
		Host()
		{
			host.init();
			asIScriptEngine* engine = host.getEngine();
			engine->RegisterGlobalFunction("double BareNativeF(double)", asFUNCTION(Bare), asCALL_CDECL);
			engine->RegisterGlobalFunction("double BareGenericF(double)", script::Generic<&Bare>(), asCALL_GENERIC);
			id = host.createFromCode(Unicode::FromUTF8(Code), 0);
		}
		~Host() { host.shutdown(); }

		void run(benchmark::State& state, const char* name)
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
				context->Prepare(f);
				context->SetArgDWord(0, Calls);
				context->Execute();
				benchmark::DoNotOptimize(context->GetReturnDouble());
			}
			state.SetItemsProcessed(state.iterations() * Calls);
		}

		CScript host;
		AssetID id = 0;
	};

	Host& Shared()
	{
		static Host host;
		return host;
	}
} // namespace

#define ORB_SCRIPT_CALL_BENCH(Name)                                                                                    \
	static void BM_##Name(benchmark::State& state) { Shared().run(state, #Name); }                                     \
	BENCHMARK(BM_##Name)->Unit(benchmark::kMillisecond)->Iterations(3);

ORB_SCRIPT_CALL_BENCH(BareNative)
ORB_SCRIPT_CALL_BENCH(BareGeneric)
ORB_SCRIPT_CALL_BENCH(ScriptDoubles)
ORB_SCRIPT_CALL_BENCH(Vec2Add)
ORB_SCRIPT_CALL_BENCH(PointPlusFloat2)
ORB_SCRIPT_CALL_BENCH(ColorToColorF)
ORB_SCRIPT_CALL_BENCH(HSVToColor)
ORB_SCRIPT_CALL_BENCH(Mat3x2Transform)

BENCHMARK_MAIN();
