// A whole-engine program that hands its loop to a script file: the file's Main loops on System::Update and draws.
// The program says READY once the script's loop has run a few frames and DONE when the script's Main has
// returned (the engine's update said stop). PrintScreen saves the scene under "Screenshot/".
#include <Orbak.hpp>
#include <angelscript.h>
#include <string>
#include "runtime/EngineContext.hpp"
#include "script/IOrbakScript.hpp"
#include "script/ScriptData.hpp"
#include "support/ProgramIO.hpp"

using namespace orb;
using orbtest::Env;
using orbtest::Say;

void Main()
{
	Window::SetTitle(Unicode::FromUTF8(Env("ORB_TEST_TITLE")));
	auto* script = detail::Engine<IOrbakScript>();
	const AssetID id = script->createFromFile(Unicode::FromUTF8(Env("SCRIPT_DRAWING_FILE")), 0);
	AngelScript::asIScriptFunction* main = script->getFunction(id, U"void Main()");
	if (!main)
	{
		for (const String& message : script->getMessages(id))
		{
			Say("MESSAGE " + message.toUTF8());
		}
		Say("NO SCRIPT");
		return;
	}
	int frames = 0;
	script->setSystemUpdateCallback(id, [&frames] {
		if (++frames == 3)
		{
			Say("READY");
		}
		return true;
	});
	AngelScript::asIScriptContext* context = script->getModuleData(id)->context;
	context->Prepare(main);
	const int state = context->Execute();
	if (state != AngelScript::asEXECUTION_FINISHED)
	{
		Say("FAILED " + std::to_string(state) + " " + (context->GetExceptionString() ? context->GetExceptionString() : ""));
		return;
	}
	Say("DONE");
}
