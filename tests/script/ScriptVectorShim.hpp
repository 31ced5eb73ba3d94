#pragma once
// Until the vector and colour bindings are present, the few constructors the shape scripts spell: Vec2(x, y)
// with its x and y, Vec3's x, y and z, Point(x, y) and ColorF(r, g, b, a). Nothing is registered where the type has its own.
#include <angelscript.h>
#include <new>
#include "foundation/Color.hpp"
#include "foundation/PointVector.hpp"

namespace orb::test
{
	namespace shim
	{
		inline void Vec2Of(AngelScript::asIScriptGeneric* g)
		{
			new (g->GetObject()) Vec2{g->GetArgDouble(0), g->GetArgDouble(1)};
		}
		inline void PointOf(AngelScript::asIScriptGeneric* g)
		{
			new (g->GetObject()) Point{static_cast<int32>(g->GetArgDWord(0)), static_cast<int32>(g->GetArgDWord(1))};
		}
		inline void ColorFOf(AngelScript::asIScriptGeneric* g)
		{
			new (g->GetObject()) ColorF{g->GetArgDouble(0), g->GetArgDouble(1), g->GetArgDouble(2), g->GetArgDouble(3)};
		}
	} // namespace shim

	inline void EnsureVectorConstructors(AngelScript::asIScriptEngine* engine)
	{
		using namespace AngelScript;
		const auto missing = [&](const char* type) { return engine->GetTypeInfoByName(type)->GetBehaviourCount() == 0; };
		if (missing("Vec2"))
		{
			engine->RegisterObjectBehaviour("Vec2", asBEHAVE_CONSTRUCT, "void f(double, double)", asFUNCTION(shim::Vec2Of),
			                                asCALL_GENERIC);
			engine->RegisterObjectProperty("Vec2", "double x", 0);
			engine->RegisterObjectProperty("Vec2", "double y", 8);
		}
		if (engine->GetTypeInfoByName("Vec3")->GetPropertyCount() == 0)
		{
			engine->RegisterObjectProperty("Vec3", "double x", 0);
			engine->RegisterObjectProperty("Vec3", "double y", 8);
			engine->RegisterObjectProperty("Vec3", "double z", 16);
		}
		if (missing("Point"))
		{
			engine->RegisterObjectBehaviour("Point", asBEHAVE_CONSTRUCT, "void f(int32, int32)", asFUNCTION(shim::PointOf),
			                                asCALL_GENERIC);
		}
		if (missing("ColorF"))
		{
			engine->RegisterObjectBehaviour("ColorF", asBEHAVE_CONSTRUCT, "void f(double, double, double, double)",
			                                asFUNCTION(shim::ColorFOf), asCALL_GENERIC);
		}
	}
} // namespace orb::test
