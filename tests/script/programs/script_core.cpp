// A whole-engine program for script files: it runs a script file whose function returns an Array<String> of
// Format lines and reports each line, formats the returned array from native code, then reports the lines of
// the print overlay.
#include <Orbak.hpp>
#include <angelscript.h>
#include <string>
#include "runtime/EngineContext.hpp"
#include "script/IOrbakScript.hpp"
#include "script/ScriptArray.hpp"
#include "script/ScriptFormat.hpp"
#include "text/CPrint.hpp"
#include "support/ProgramIO.hpp"

using namespace orb;
using orbtest::Say;

void Main()
{
	auto* script = detail::Engine<IOrbakScript>();
	const AssetID id = script->createFromFile(Unicode::FromUTF8(orbtest::Env("SCRIPT_CORE_FILE")), 0);
	AngelScript::asIScriptFunction* lines = script->getFunction(id, U"Array<String>@ Lines()");
	if (!lines)
	{
		for (const String& message : script->getMessages(id))
		{
			Say("MESSAGE " + message.toUTF8());
		}
		Say("NO SCRIPT");
		return;
	}
	AngelScript::asIScriptContext* context = script->getModuleData(id)->context;
	context->Prepare(lines);
	if (context->Execute() != AngelScript::asEXECUTION_FINISHED)
	{
		Say(std::string{"FAILED "} + (context->GetExceptionString() ? context->GetExceptionString() : ""));
		return;
	}
	auto* array = static_cast<CScriptArray*>(context->GetReturnObject());
	array->addRef();
	for (uint32 i = 0; i < array->size(); ++i)
	{
		Say("LINE " + static_cast<const String*>(array->at(i))->toUTF8());
	}
	context->Unprepare();
	// No script runs now: the type's name comes from the script host's engine.
	const void* address = array;
	const int32 typeId = array->arrayType()->GetTypeId();
	Say("NATIVE " + FormatScriptValue(&address, &typeId, 1).toUTF8());
	array->release();
	for (const String& line : static_cast<CPrint*>(detail::Engine<IOrbakPrint>())->getLinesForTest())
	{
		Say("PRINT " + line.toUTF8());
	}
	Say("DONE");
}
