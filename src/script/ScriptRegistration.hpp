#pragma once
// Registration functions of the script interface, called once by the script host's init in a fixed order.
namespace AngelScript
{
	class asIScriptEngine;
}

namespace orb
{
	void RegisterTypes(AngelScript::asIScriptEngine* engine);
	void RegisterString(AngelScript::asIScriptEngine* engine);

	// Until the script containers are built: declares Array<T> (with its funcdef less) and Grid<T> with
	// behaviours that never run, so the type ids that follow are already the final ones.
	void RegisterStandInContainers(AngelScript::asIScriptEngine* engine);
	// Until each declared type's own registration lands: the behaviours the script engine needs to accept the
	// declaration (placeholder construction, no-op destruction and reference counting).
	void RegisterStandInBehaviours(AngelScript::asIScriptEngine* engine);
} // namespace orb
