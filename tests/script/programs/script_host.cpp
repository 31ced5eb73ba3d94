// A whole-engine program for the script host: it compiles a script file with an include, runs it, breaks it,
// rebuilds it and mends it, reporting one line per fact for its test to judge.
#include <Orbak.hpp>
#include <angelscript.h>
#include <fstream>
#include <string>
#include "foundation/Unicode.hpp"
#include "runtime/EngineContext.hpp"
#include "runtime/IOrbakLogger.hpp"
#include "script/IOrbakScript.hpp"
#include "support/ProgramIO.hpp"

using namespace orb;
using orbtest::Say;

namespace
{
	// Binary mode writes each "\n" unchanged.
	void WriteFile(const std::string& path, const std::string& text) { std::ofstream{path, std::ios::binary} << text; }

	// Util has the helper that every version of main.as includes, and its unterminated declaration
	// compiles only if the #if DEBUG block is kept.
	const std::string Util = "#if DEBUG\nint Broken(\n#endif\n[helper] String Greeting()\n{\n\treturn \"hello\";\n}\n";
	// Good gives s = "hello, world" with a length of 12. s[100] throws, so the catch makes n =
	// 1012, and find("world") adds 7, so the result is 1019.
	const std::string Good = "#include \"lib/util.as\"\n[entry]\nint Main()\n{\n\tString s = Greeting() + \", world\";\n"
	                         "\tint n = s.length();\n\ttry { uint32 c = s[100]; n = 0; } catch { n += 1000; }\n"
	                         "\treturn n + s.find(\"world\");\n}\n";
	// undefinedThing is not declared anywhere, so reloading this version fails and leaves build
	// messages.
	const std::string Broken = "#include \"lib/util.as\"\nint Main() {\n\treturn undefinedThing;\n}\n";
	// Mended returns "hello".length() × 2, which is 10.
	const std::string Mended = "#include \"lib/util.as\"\nint Main() {\n\treturn Greeting().length() * 2;\n}\n";

	// It reports "none" when no int Main() is found and "failed" for any run that does not finish.
	void RunMain(IOrbakScript* script, const AssetID id)
	{
		AngelScript::asIScriptFunction* function = script->getFunction(id, U"int Main()");
		if (!function)
		{
			Say("RESULT none");
			return;
		}
		AngelScript::asIScriptContext* context = script->getModuleData(id)->context;
		context->Prepare(function);
		if (context->Execute() == AngelScript::asEXECUTION_FINISHED)
		{
			Say("RESULT " + std::to_string(static_cast<int>(context->GetReturnDWord())));
		}
		else
		{
			Say("RESULT failed");
		}
	}
} // namespace

void Main()
{
	detail::Engine<IOrbakLogger>()->setOutputLevel(LogOutputLevel::Verbose);
	auto* script = detail::Engine<IOrbakScript>();

	// lib must exist below the working directory for the relative include "lib/util.as".
	if (!FileSystem::CreateDirectories(U"lib"))
	{
		Say("NO DIRECTORY");
	}
	WriteFile("lib/util.as", Util);
	WriteFile("main.as", Good);
	const AssetID id = script->createFromFile(U"main.as", 0);
	Say("ID " + std::to_string(id) + " COMPILED " + (script->isCompiled(id) ? "yes" : "no"));
	RunMain(script, id);

	WriteFile("main.as", Broken);
	// reload rebuilds main.as under the same ID.
	Say(std::string{"RELOAD "} + (script->reload(id, 0) ? "true" : "false"));
	for (const String& message : script->getMessages(id))
	{
		Say("MESSAGE " + message.toUTF8());
	}
	// The ID still knows its path after the failed reload.
	Say("PATH " + script->getPath(id).toUTF8());

	WriteFile("main.as", Mended);
	Say(std::string{"RELOAD "} + (script->reload(id, 0) ? "true" : "false"));
	// After the mend, the same ID runs again and should give 10.
	RunMain(script, id);
	Say("DONE");
}
