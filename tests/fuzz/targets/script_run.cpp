// Scripts run: a file named main.as built as the `script` target builds it, then its global variables initialised
// and its `int Main()` run on a context that is aborted after a second. The script must end in a result, a script
// exception or the abort: never a crash, a hang inside one call, or memory out of proportion. Scripts that name the
// parts of the interface that reach a window, the renderer, audio, speech, dialogs or files are built but not run:
// without a running engine those parts are not what is fuzzed here.
#include <angelscript.h>
#include <chrono>
#include <string>
#include <string_view>
#include "FuzzSupport.hpp"
#include "foundation/Unicode.hpp"
#include "script/CScript.hpp"
#include "script/ScriptBuilder.hpp"

namespace
{
	constexpr size_t MaxInput = size_t{1} << 16;
	constexpr const char* Module = "fuzz_run";
	constexpr auto RunTime = std::chrono::seconds{1};

	constexpr std::string_view SystemWords[] = {
	    "Window", "Graphics", "Scene", "Cursor", "System", "Profiler", "Dialog", "TextToSpeech", "Say", "Audio", "Wave",
	    "Texture", "Font", "DrawableText", "Print", "Emoji", "Icon", "Mouse", "Key", "Transformer2D", "Viewport",
	    "Image", "draw", "paint", "save", "#include"};

	bool NamesTheSystem(const std::string_view text)
	{
		for (const std::string_view word : SystemWords)
		{
			if (text.find(word) != std::string_view::npos)
			{
				return true;
			}
		}
		return false;
	}

	struct Deadline
	{
		std::chrono::steady_clock::time_point end;
		unsigned lines = 0;
	};

	// Called at every line cue (statements and loop iterations): the clock is read every 256 of them.
	void AbortWhenLate(AngelScript::asIScriptContext* context, Deadline* deadline)
	{
		if (((++deadline->lines & 255) == 0) && (std::chrono::steady_clock::now() > deadline->end))
		{
			context->Abort();
		}
	}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	using namespace orb;
	using namespace AngelScript;
	if (size > MaxInput)
	{
		return 0;
	}
	static CScript* const host = fuzz::SetUp(
	    []
	    {
		    auto* made = new CScript(); // kept for the process, as the fuzzer may leave from any thread
		    if (!made->init())
		    {
			    fuzz::Violated("the script engine did not start");
		    }
		    // Line cues for the deadline; global variables are initialised below, under it too.
		    made->getEngine()->SetEngineProperty(asEP_BUILD_WITHOUT_LINE_CUES, 0);
		    made->getEngine()->SetEngineProperty(asEP_INIT_GLOBAL_VARS_AFTER_BUILD, 0);
		    return made;
	    });
	const std::string path = fuzz::ScratchFolder() + "/main.as";
	if (!fuzz::WriteFile(path, data, size))
	{
		return 0;
	}
	asIScriptEngine* engine = host->getEngine();
	bool built = false;
	{
		ScriptBuilder builder;
		built = (builder.startModule(engine, Module) >= 0) && (builder.addFileSection(Unicode::FromUTF8(path)) >= 0) &&
		        (builder.build() >= 0);
	}
	asIScriptModule* module = engine->GetModule(Module, asGM_ONLY_IF_EXISTS);
	if (built && module && !NamesTheSystem({reinterpret_cast<const char*>(data), size}))
	{
		asIScriptContext* context = engine->CreateContext();
		Deadline deadline{std::chrono::steady_clock::now() + RunTime};
		context->SetLineCallback(asFUNCTION(AbortWhenLate), &deadline, asCALL_CDECL);
		if (module->ResetGlobalVars(context) >= 0)
		{
			if (asIScriptFunction* main = module->GetFunctionByDecl("int Main()"))
			{
				if ((context->Prepare(main) >= 0) && (context->Execute() == asEXECUTION_FINISHED))
				{
					(void)context->GetReturnDWord();
				}
			}
		}
		context->Release();
	}
	// Modules stay until discarded and messages until taken: neither may pile up over a run.
	engine->DiscardModule(Module);
	engine->GarbageCollect();
	(void)host->retrieveMessages();
	return 0;
}
