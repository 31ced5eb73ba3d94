/*
 * Reference counting and the garbage collector's flag for the script containers: addRef and
 * release both clear the flag, and the last release runs the destructor and returns the memory
 * with asFreeMem. refuseWhileBusy raises the given text while a Busy guard is held. The two
 * Register functions bind these members as behaviours of a template type, so every container
 * shares one implementation.
 */
#include "ScriptGCObject.hpp"
#include <angelscript.h>
#include "ScriptBinding.hpp"

using namespace AngelScript;

namespace orb
{
	void ScriptGCObject::addRef() const
	{
		m_gcFlag = false;
		m_refCount.fetch_add(1);
	}

	void ScriptGCObject::release() const
	{
		m_gcFlag = false;
		// fetch_sub returns the count before the decrement, so 1 means this call dropped the last
		// reference.
		if (m_refCount.fetch_sub(1) == 1)
		{
			auto* self = const_cast<ScriptGCObject*>(this);
			self->~ScriptGCObject();
			// The memory comes from asAllocMem, as CScriptGrid::Allocate does, so it must go back
			// through asFreeMem and not delete.
			asFreeMem(self);
		}
	}

	bool ScriptGCObject::refuseWhileBusy(const char* text) const
	{
		if (m_busy == 0)
		{
			return false;
		}
		script::RaiseScriptException(text);
		return true;
	}

	void script::RegisterReferenceCounting(asIScriptEngine* engine, const char* type)
	{
		engine->RegisterObjectBehaviour(type, asBEHAVE_ADDREF, "void f()", asMETHOD(ScriptGCObject, addRef), asCALL_THISCALL);
		engine->RegisterObjectBehaviour(type, asBEHAVE_RELEASE, "void f()", asMETHOD(ScriptGCObject, release),
		                                asCALL_THISCALL);
	}

	void script::RegisterGCFlags(asIScriptEngine* engine, const char* type)
	{
		engine->RegisterObjectBehaviour(type, asBEHAVE_GETREFCOUNT, "int f()", asMETHOD(ScriptGCObject, getRefCount),
		                                asCALL_THISCALL);
		engine->RegisterObjectBehaviour(type, asBEHAVE_SETGCFLAG, "void f()", asMETHOD(ScriptGCObject, setFlag),
		                                asCALL_THISCALL);
		engine->RegisterObjectBehaviour(type, asBEHAVE_GETGCFLAG, "bool f()", asMETHOD(ScriptGCObject, getFlag),
		                                asCALL_THISCALL);
	}
} // namespace orb
