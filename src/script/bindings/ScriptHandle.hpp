#pragma once
// What every shared-asset handle (Texture, DynamicTexture, Font, Audio) gives scripts: the null value, copies
// that share the asset, destruction through the handle's virtual destructor, assignment, release, the bool
// conversion, isEmpty, id and equality by asset ID. The script value is the engine handle itself, so engine
// functions take and return it unchanged.
#include <angelscript.h>
#include <new>
#include <string>
#include "script/ScriptBinding.hpp"

namespace orb::script
{
	namespace detail
	{
		template <class T> void ConstructNullHandle(T* self) { new (self) T(); }
		template <class T> void CopyHandle(const T& other, T* self) { new (self) T(other); }
		template <class T> void DestroyHandle(T* self) { self->~T(); }
		template <class T> bool HandleNotEmpty(const T* self) { return !self->isEmpty(); }
		template <class T> bool SameAsset(const T& other, const T* self) { return self->id() == other.id(); }
		template <class T> uint32_t HandleID(const T* self) { return static_cast<uint32_t>(self->id()); }
	} // namespace detail

	// "void f()" and "void f(const T& in)".
	template <class T> void RegisterHandleConstructors(AngelScript::asIScriptEngine* engine, const char* type)
	{
		using namespace AngelScript;
		const std::string copy = "void f(const " + std::string{type} + "& in)";
		engine->RegisterObjectBehaviour(type, asBEHAVE_CONSTRUCT, "void f()", asFUNCTION(detail::ConstructNullHandle<T>),
		                                asCALL_CDECL_OBJLAST);
		engine->RegisterObjectBehaviour(type, asBEHAVE_CONSTRUCT, copy.c_str(), asFUNCTION(detail::CopyHandle<T>),
		                                asCALL_CDECL_OBJLAST);
	}

	template <class T> void RegisterHandleDestructor(AngelScript::asIScriptEngine* engine, const char* type)
	{
		using namespace AngelScript;
		engine->RegisterObjectBehaviour(type, asBEHAVE_DESTRUCT, "void f()", asFUNCTION(detail::DestroyHandle<T>),
		                                asCALL_CDECL_OBJLAST);
	}

	// "void f()", "void f(const T& in)" and the destructor, for types whose own constructors follow these.
	template <class T> void RegisterHandleBehaviours(AngelScript::asIScriptEngine* engine, const char* type)
	{
		RegisterHandleConstructors<T>(engine, type);
		RegisterHandleDestructor<T>(engine, type);
	}

	// "T& opAssign(const T& in)" alone: some types register it apart from the other handle methods.
	template <class T> void RegisterHandleAssign(AngelScript::asIScriptEngine* engine, const char* type)
	{
		using namespace AngelScript;
		const std::string t{type};
		engine->RegisterObjectMethod(type, (t + "& opAssign(const " + t + "& in)").c_str(),
		                             asMETHODPR(T, operator=, (const T&), T&), asCALL_THISCALL);
	}

	// release, the bool conversion, isEmpty, id and equality by asset ID (released and null handles hold ID 0).
	template <class T> void RegisterHandleQueries(AngelScript::asIScriptEngine* engine, const char* type)
	{
		using namespace AngelScript;
		const std::string t{type};
		engine->RegisterObjectMethod(type, "void release()", asMETHOD(T, release), asCALL_THISCALL);
		engine->RegisterObjectMethod(type, "bool opImplConv() const", asFUNCTION(detail::HandleNotEmpty<T>),
		                             asCALL_CDECL_OBJLAST);
		engine->RegisterObjectMethod(type, "bool isEmpty() const", asMETHOD(T, isEmpty), asCALL_THISCALL);
		engine->RegisterObjectMethod(type, "uint32 id() const", asFUNCTION(detail::HandleID<T>), asCALL_CDECL_OBJLAST);
		engine->RegisterObjectMethod(type, ("bool opEquals(const " + t + "& in)").c_str(),
		                             asFUNCTION(detail::SameAsset<T>), asCALL_CDECL_OBJLAST);
	}
} // namespace orb::script
