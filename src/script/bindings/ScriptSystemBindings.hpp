/*
 * Declares the entry points that add script bindings to an AngelScript engine, one per area such
 * as Duration, Image, Key, Font, Window or Scene. Each takes the engine and registers that area's
 * types, constants and functions. Declarations that name other script types need those types
 * registered first; for example, Sleep(const Duration& in) in RegisterSystem needs Duration.
 */
#pragma once
// Registration of time, images, speech, input, text and the system for scripts, each called once by the script host's init
// at its place in the registration order.
namespace AngelScript
{
	// A forward declaration in namespace AngelScript, matching the using directive in the source
	// files, so files that include this header need not pull in angelscript.h.
	class asIScriptEngine;
}

namespace orb::script
{
	void RegisterDuration(AngelScript::asIScriptEngine* engine);
	void RegisterDate(AngelScript::asIScriptEngine* engine);
	void RegisterDateTime(AngelScript::asIScriptEngine* engine);
	void RegisterTime(AngelScript::asIScriptEngine* engine);
	void RegisterStopwatch(AngelScript::asIScriptEngine* engine);
	void RegisterCustomStopwatch(AngelScript::asIScriptEngine* engine);
	void RegisterTimer(AngelScript::asIScriptEngine* engine);
	void RegisterMillisecClock(AngelScript::asIScriptEngine* engine);
	void RegisterMicrosecClock(AngelScript::asIScriptEngine* engine);
	void RegisterRDTSCClock(AngelScript::asIScriptEngine* engine);
	void RegisterImage(AngelScript::asIScriptEngine* engine);
	// Defined in ScriptSpeech.cpp. RegisterSystem through RegisterProfiler below are defined in
	// ScriptSystem.cpp.
	void RegisterTextToSpeech(AngelScript::asIScriptEngine* engine);
	void RegisterSay(AngelScript::asIScriptEngine* engine);
	void RegisterKey(AngelScript::asIScriptEngine* engine);
	void RegisterMouse(AngelScript::asIScriptEngine* engine);
	void RegisterFont(AngelScript::asIScriptEngine* engine);
	void RegisterDrawableText(AngelScript::asIScriptEngine* engine);
	void RegisterTransformer2D(AngelScript::asIScriptEngine* engine);
	void RegisterScopedViewport2D(AngelScript::asIScriptEngine* engine);
	void RegisterEmoji(AngelScript::asIScriptEngine* engine);
	void RegisterIcon(AngelScript::asIScriptEngine* engine);
	void RegisterPrint(AngelScript::asIScriptEngine* engine);
	void RegisterSystem(AngelScript::asIScriptEngine* engine);
	void RegisterWindow(AngelScript::asIScriptEngine* engine);
	void RegisterCursor(AngelScript::asIScriptEngine* engine);
	void RegisterGraphics(AngelScript::asIScriptEngine* engine);
	void RegisterScene(AngelScript::asIScriptEngine* engine);
	void RegisterProfiler(AngelScript::asIScriptEngine* engine);
} // namespace orb::script
