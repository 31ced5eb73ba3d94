// Behaviours for declared script types whose own registration has not landed yet. Each row goes when its
// type's registration arrives. Instances made here are zero-filled placeholders that own nothing.
#include <angelscript.h>
#include <cstring>
#include "ScriptBinding.hpp"
#include "ScriptRegistration.hpp"

using namespace AngelScript;

namespace orb
{
	namespace
	{
		void ZeroFill(asIScriptGeneric* generic)
		{
			const asITypeInfo* type = generic->GetFunction()->GetObjectType();
			std::memset(generic->GetObject(), 0, type ? type->GetSize() : 0);
		}

		void Nothing(asIScriptGeneric*) {}

		enum class StandIn
		{
			Value,         // non-POD value type: constructor and destructor
			Ref,           // reference type: addref and release
		};

		struct StandInRow
		{
			const char* type;
			StandIn kind;
		};

		constexpr StandInRow StandIns[] = {
		    {"Wave", StandIn::Value},
		    {"Audio", StandIn::Value},
		};

		void RegisterStandIn(asIScriptEngine* engine, const char* type, const StandIn kind)
		{
			auto behaviour = [&](const asEBehaviours b, const char* declaration, void (*f)(asIScriptGeneric*)) {
				engine->RegisterObjectBehaviour(type, b, declaration, asFUNCTION(f), asCALL_GENERIC);
			};
			static int marker = 0;
			if (asITypeInfo* info = engine->GetTypeInfoByName(type))
			{
				info->SetUserData(&marker, script::StandInUserDataKey);
			}
			switch (kind)
			{
			case StandIn::Value:
				behaviour(asBEHAVE_CONSTRUCT, "void f()", ZeroFill);
				behaviour(asBEHAVE_DESTRUCT, "void f()", Nothing);
				break;
			case StandIn::Ref:
				behaviour(asBEHAVE_ADDREF, "void f()", Nothing);
				behaviour(asBEHAVE_RELEASE, "void f()", Nothing);
				break;
			}
		}
	} // namespace

	void RegisterStandInBehaviours(asIScriptEngine* engine)
	{
		for (const StandInRow& row : StandIns)
		{
			RegisterStandIn(engine, row.type, row.kind);
		}
	}
} // namespace orb
