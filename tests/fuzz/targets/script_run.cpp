// Scripts run: a file named main.as built as the `script` target builds it, then its global variables initialised
// and its `int Main()` run on a context that is aborted after a second. The script must end in a result, a script
// exception or the abort: never a crash, a hang inside one call, or memory out of proportion. Scripts that name the
// parts of the interface that reach a window, the renderer, audio, speech, dialogs or files are built but not run:
// without a running engine those parts are not what is fuzzed here.
#include <chrono>
#include <string_view>
#include "ScriptTarget.hpp"

namespace
{
	constexpr const char* Module = "fuzz_run";
	constexpr auto RunTime = std::chrono::seconds{1};

	constexpr std::string_view SystemWords[] = {
	    "Window", "Graphics",      "Scene",    "Cursor", "System",       "Profiler", "Dialog", "TextToSpeech", "Say",
	    "Audio",  "Wave",          "Texture",  "Font",   "DrawableText", "Print",    "Emoji",  "Icon",         "Mouse",
	    "Key",    "Transformer2D", "Viewport", "Image",  "draw",         "paint",    "save",   "#include"};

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
		bool passed = false;
		// The context the input's script runs on, while it exists.
		AngelScript::asIScriptContext* script = nullptr;

		// Counts a line cue; the clock is read every 256 of them. Once late, every line is late: a destructor
		// swallows its call's abort, so code that goes on after it must stop at once (destructors that make objects
		// whose destructors recurse would otherwise branch out without end).
		bool late()
		{
			passed = passed || (((++lines & 255) == 0) && (std::chrono::steady_clock::now() > end));
			return passed;
		}
	};

	// The running input's deadline; its contexts and every one the script engine asks for meanwhile share it.
	Deadline g_deadline;

	// Called at every line cue (statements and loop iterations) of the script's own context, and of contexts asked
	// for while no script runs (destructors run while a module is discarded).
	void AbortWhenLate(AngelScript::asIScriptContext* context, Deadline* deadline)
	{
		if (deadline->late())
		{
			context->Abort();
		}
	}

	// Called at every line cue of a context asked for while the script runs (a destructor while an exception
	// unwinds, a container's call back into the script): the deadline aborts the script, as a host would, and the
	// script engine ends the code run for it on such a context with it.
	void AbortTheScriptWhenLate(AngelScript::asIScriptContext*, Deadline* deadline)
	{
		if (deadline->late())
		{
			deadline->script->Abort();
		}
	}

	AngelScript::asIScriptContext* RequestTimedContext(AngelScript::asIScriptEngine* engine, void*)
	{
		AngelScript::asIScriptContext* context = engine->CreateContext();
		if (context)
		{
			const bool forTheScript = g_deadline.script && AngelScript::asGetActiveContext();
			context->SetLineCallback(forTheScript ? asFUNCTION(AbortTheScriptWhenLate) : asFUNCTION(AbortWhenLate),
			                         &g_deadline, AngelScript::asCALL_CDECL);
		}
		return context;
	}

	void ReturnTimedContext(AngelScript::asIScriptEngine*, AngelScript::asIScriptContext* context, void*)
	{
		context->Release();
	}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	using namespace orb;
	using namespace AngelScript;
	g_deadline = Deadline{std::chrono::steady_clock::now() + RunTime};
	asIScriptModule* module = fuzz::BuildScript(data, size, Module);
	if (module && !NamesTheSystem({reinterpret_cast<const char*>(data), size}))
	{
		asIScriptEngine* engine = fuzz::ScriptHost().getEngine();
		static const bool timed = (engine->SetContextCallbacks(RequestTimedContext, ReturnTimedContext) >= 0);
		(void)timed;
		asIScriptContext* context = RequestTimedContext(engine, nullptr);
		g_deadline.script = context;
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
		g_deadline.script = nullptr;
	}
	fuzz::DropScript(Module);
	return 0;
}
