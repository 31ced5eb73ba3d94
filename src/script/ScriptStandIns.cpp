// Behaviours for declared script types whose own registration has not landed yet. Each row goes when its
// type's registration arrives. Instances made here are zero-filled placeholders that own nothing.
#include <angelscript.h>
#include <cstring>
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

		// Reference types are never instantiated (no factory), so their counting never runs.
		void RefCountOne(asIScriptGeneric* generic) { generic->SetReturnDWord(1); }

		void NoGCFlag(asIScriptGeneric* generic) { generic->SetReturnByte(0); }

		enum class StandIn
		{
			Value,         // non-POD value type: constructor and destructor
			ValueTemplate, // non-POD value template: constructor taking the instance type, destructor
			Ref,           // reference type: addref and release
			GCTemplate,    // garbage-collected template: addref, release and every GC behaviour
		};

		struct StandInRow
		{
			const char* type;
			StandIn kind;
		};

		constexpr StandInRow StandIns[] = {
		    {"Optional<T>", StandIn::ValueTemplate},
		    {"Stopwatch", StandIn::Value},
		    {"CustomStopwatch", StandIn::Value},
		    {"Timer", StandIn::Value},
		    {"MillisecClock", StandIn::Value},
		    {"MicrosecClock", StandIn::Value},
		    {"RDTSCClock", StandIn::Value},
		    {"Polygon", StandIn::Value},
		    {"LineString", StandIn::Value},
		    {"Shape2D", StandIn::Value},
		    {"Image", StandIn::Value},
		    {"SayBuffer", StandIn::Ref},
		    {"Wave", StandIn::Value},
		    {"Audio", StandIn::Value},
		    {"Texture", StandIn::Value},
		    {"TextureRegion", StandIn::Value},
		    {"TexturedQuad", StandIn::Value},
		    {"TexturedCircle", StandIn::Value},
		    {"TexturedRoundRect", StandIn::Value},
		    {"DynamicTexture", StandIn::Value},
		    {"Font", StandIn::Value},
		    {"DrawableText", StandIn::Value},
		    {"Transformer2D", StandIn::Value},
		    {"ScopedViewport2D", StandIn::Value},
		    {"Emoji", StandIn::Value},
		    {"PrintBuffer", StandIn::Ref},
		};

		void RegisterStandIn(asIScriptEngine* engine, const char* type, const StandIn kind)
		{
			auto behaviour = [&](const asEBehaviours b, const char* declaration, void (*f)(asIScriptGeneric*)) {
				engine->RegisterObjectBehaviour(type, b, declaration, asFUNCTION(f), asCALL_GENERIC);
			};
			switch (kind)
			{
			case StandIn::Value:
				behaviour(asBEHAVE_CONSTRUCT, "void f()", ZeroFill);
				behaviour(asBEHAVE_DESTRUCT, "void f()", Nothing);
				break;
			case StandIn::ValueTemplate:
				behaviour(asBEHAVE_CONSTRUCT, "void f(int&in)", ZeroFill);
				behaviour(asBEHAVE_DESTRUCT, "void f()", Nothing);
				break;
			case StandIn::GCTemplate:
				behaviour(asBEHAVE_GETREFCOUNT, "int f()", RefCountOne);
				behaviour(asBEHAVE_SETGCFLAG, "void f()", Nothing);
				behaviour(asBEHAVE_GETGCFLAG, "bool f()", NoGCFlag);
				behaviour(asBEHAVE_ENUMREFS, "void f(int&in)", Nothing);
				behaviour(asBEHAVE_RELEASEREFS, "void f(int&in)", Nothing);
				[[fallthrough]];
			case StandIn::Ref:
				behaviour(asBEHAVE_ADDREF, "void f()", Nothing);
				behaviour(asBEHAVE_RELEASE, "void f()", Nothing);
				break;
			}
		}
	} // namespace

	void RegisterStandInContainers(asIScriptEngine* engine)
	{
		engine->RegisterObjectType("Array<class T>", 0, asOBJ_REF | asOBJ_GC | asOBJ_TEMPLATE);
		RegisterStandIn(engine, "Array<T>", StandIn::GCTemplate);
		engine->RegisterFuncdef("bool Array<T>::less(const T&in if_handle_then_const a, const T&in if_handle_then_const b)");
		engine->RegisterObjectType("Grid<class T>", 0, asOBJ_REF | asOBJ_GC | asOBJ_TEMPLATE);
		RegisterStandIn(engine, "Grid<T>", StandIn::GCTemplate);
	}

	void RegisterStandInBehaviours(asIScriptEngine* engine)
	{
		for (const StandInRow& row : StandIns)
		{
			RegisterStandIn(engine, row.type, row.kind);
		}
	}
} // namespace orb
