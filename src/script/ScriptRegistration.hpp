/*
 * Each function adds one group of script types, functions or global values to the engine it is
 * given, and returns nothing, so a registration that fails is not reported through these calls.
 * RegisterOptional's declarations name None_t, whose constructor and shared constants RegisterNone
 * adds.
 */
#pragma once
// Registration functions of the script interface, called once by the script host's init in a fixed order.
namespace AngelScript
{
	// Only pointers to the engine are passed, so a declaration of its class is enough here.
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
	// Its constructor "void f(int32& in, None_t)" and its opAssign and opEquals taking None_t
	// depend on the None_t that RegisterNone sets up.
	void RegisterOptional(AngelScript::asIScriptEngine* engine);
	void RegisterColor(AngelScript::asIScriptEngine* engine);
	void RegisterColorF(AngelScript::asIScriptEngine* engine);
	void RegisterPalette(AngelScript::asIScriptEngine* engine);
	void RegisterHSV(AngelScript::asIScriptEngine* engine);
	void RegisterPoint(AngelScript::asIScriptEngine* engine);
	void RegisterFloat2(AngelScript::asIScriptEngine* engine);
	void RegisterVec2(AngelScript::asIScriptEngine* engine);
	void RegisterVec3(AngelScript::asIScriptEngine* engine);
	void RegisterVec4(AngelScript::asIScriptEngine* engine);
	void RegisterCircular(AngelScript::asIScriptEngine* engine);
	void RegisterOffsetCircular(AngelScript::asIScriptEngine* engine);
	void RegisterMat3x2(AngelScript::asIScriptEngine* engine);
} // namespace orb
