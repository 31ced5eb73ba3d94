#pragma once
// Registration functions of the script interface, called once by the script host's init in a fixed order.
namespace AngelScript
{
	class asIScriptEngine;
}

namespace orb
{
	void RegisterScriptArray(AngelScript::asIScriptEngine* engine);
	void RegisterScriptGrid(AngelScript::asIScriptEngine* engine);
	void RegisterTypes(AngelScript::asIScriptEngine* engine);
	void RegisterNumericFunctions(AngelScript::asIScriptEngine* engine);
	void RegisterArgSamplingRate(AngelScript::asIScriptEngine* engine);
	void RegisterFormat(AngelScript::asIScriptEngine* engine);
	void RegisterString(AngelScript::asIScriptEngine* engine);
	void RegisterNone(AngelScript::asIScriptEngine* engine);
	void RegisterOptional(AngelScript::asIScriptEngine* engine);
	// Until each declared type's own registration lands: the behaviours the script engine needs to accept the
	// declaration (placeholder construction, no-op destruction and reference counting).
	void RegisterStandInBehaviours(AngelScript::asIScriptEngine* engine);
} // namespace orb
