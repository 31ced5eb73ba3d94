// The script host: its start (engine, interface, null script) and a 5,000-line script file built through the
// builder and preprocessor, against the same text handed straight to a bare module.
#include <benchmark/benchmark.h>
#include <angelscript.h>
#include <fstream>
#include <string>
#include <unistd.h>
#include "foundation/Unicode.hpp"
#include "script/CScript.hpp"

using namespace orb;

namespace
{
	// With metadata blocks as the builder finds them, or already blanked for a bare module.
	std::string GeneratedScript(const bool withMetadata = true)
	{
		std::string text = "// generated\n";
		for (int i = 0; i < 1000; ++i)
		{
			const std::string n = std::to_string(i);
			const std::string meta = "[meta" + n + "] ";
			text += ((i % 10) == 0) ? (withMetadata ? meta : std::string(meta.size(), ' ')) : std::string{};
			text += "int f" + n + "(int a)\n";
			text += "{\n\tint b = a * 2 + " + n + "; // twice and more\n\treturn b - 1;\n}\n";
		}
		return text;
	}

	const std::string& ScriptPath()
	{
		static const std::string path = [] {
			const std::string p = "/tmp/orbak-bench-" + std::to_string(::getpid()) + "-script.as";
			std::ofstream{p, std::ios::binary} << GeneratedScript();
			return p;
		}();
		return path;
	}
} // namespace

static void BM_ScriptHostInit(benchmark::State& state)
{
	for (auto _ : state)
	{
		CScript host;
		benchmark::DoNotOptimize(host.init());
		host.shutdown();
	}
}
BENCHMARK(BM_ScriptHostInit)->Unit(benchmark::kMillisecond);

static void BM_ScriptCreateFromFile(benchmark::State& state)
{
	CScript host;
	host.init();
	const String path = Unicode::FromUTF8(ScriptPath());
	for (auto _ : state)
	{
		const AssetID id = host.createFromFile(path, 0);
		if (!host.isCompiled(id))
		{
			state.SkipWithError("the generated script did not compile");
			break;
		}
		host.release(id);
	}
	host.shutdown();
}
BENCHMARK(BM_ScriptCreateFromFile)->Unit(benchmark::kMillisecond);

// A one-line script's whole build: what the build costs beside the compiler's own work.
static void BM_ScriptCreateSmallFromCode(benchmark::State& state)
{
	CScript host;
	host.init();
	const String code = U"int Main() { return 1; }";
	for (auto _ : state)
	{
		const AssetID id = host.createFromCode(code, 0);
		if (id == 0)
		{
			state.SkipWithError("the script did not compile");
			break;
		}
		host.release(id);
	}
	host.shutdown();
}
BENCHMARK(BM_ScriptCreateSmallFromCode)->Unit(benchmark::kMicrosecond);

static void BM_ScriptBareModuleBuild(benchmark::State& state)
{
	CScript host;
	host.init();
	const std::string text = GeneratedScript(false);
	AngelScript::asIScriptEngine* engine = host.getEngine();
	engine->SetEngineProperty(AngelScript::asEP_BUILD_WITHOUT_LINE_CUES, 1);
	int n = 0;
	for (auto _ : state)
	{
		AngelScript::asIScriptModule* module =
		    engine->GetModule(("bare" + std::to_string(n++)).c_str(), AngelScript::asGM_ALWAYS_CREATE);
		module->AddScriptSection(ScriptPath().c_str(), text.data(), text.size());
		if (module->Build() < 0)
		{
			state.SkipWithError("the generated script did not compile");
			break;
		}
	}
	host.shutdown();
}
BENCHMARK(BM_ScriptBareModuleBuild)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
