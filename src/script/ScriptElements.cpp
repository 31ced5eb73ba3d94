#include "ScriptElements.hpp"
#include "ScriptBinding.hpp"

using namespace AngelScript;

namespace orb::script
{
	ElementType::ElementType(asITypeInfo* instanceType)
	    : m_engine{instanceType->GetEngine()}
	    , m_subType{instanceType->GetSubType()}
	    , m_typeId{instanceType->GetSubTypeId()}
	{
		m_size = isPointer() ? static_cast<int32>(sizeof(void*)) : m_engine->GetSizeOfPrimitiveType(m_typeId);
	}

	bool ElementType::construct(void* slots, const uint64 count, const char* failure) const
	{
		if (!isObject())
		{
			std::memset(slots, 0, count * static_cast<uint64>(m_size));
			return true;
		}
		void** objects = static_cast<void**>(slots);
		for (uint64 i = 0; i < count; ++i)
		{
			objects[i] = m_engine->CreateScriptObject(m_subType);
			if (!objects[i])
			{
				std::memset(objects + i, 0, (count - i) * sizeof(void*));
				// The script library may have raised its own exception already (a constructor that threw).
				const asIScriptContext* context = asGetActiveContext();
				if (failure && context && (context->GetState() != asEXECUTION_EXCEPTION))
				{
					RaiseScriptException(failure);
				}
				return false;
			}
		}
		return true;
	}

	void ElementType::destroy(void* slots, const uint64 count) const
	{
		if (!isPointer())
		{
			return;
		}
		void** objects = static_cast<void**>(slots);
		for (uint64 i = 0; i < count; ++i)
		{
			if (objects[i])
			{
				m_engine->ReleaseScriptObject(objects[i], m_subType);
			}
		}
	}

	void ElementType::set(void* slot, const void* value) const
	{
		if (isHandle())
		{
			void* const incoming = *static_cast<void* const*>(value);
			void*& stored = *static_cast<void**>(slot);
			if (incoming == stored)
			{
				return;
			}
			if (incoming)
			{
				m_engine->AddRefScriptObject(incoming, m_subType);
			}
			if (stored)
			{
				m_engine->ReleaseScriptObject(stored, m_subType);
			}
			stored = incoming;
		}
		else if (isObject())
		{
			void*& stored = *static_cast<void**>(slot);
			if (stored)
			{
				m_engine->AssignScriptObject(stored, const_cast<void*>(value), m_subType);
			}
			else
			{
				// A slot whose default creation failed gets a copy instead.
				stored = m_engine->CreateScriptObjectCopy(const_cast<void*>(value), m_subType);
			}
		}
		else
		{
			std::memmove(slot, value, static_cast<std::size_t>(m_size));
		}
	}

	void ElementType::enumerateReferences(asIScriptEngine* collector, const void* slots, const uint64 count) const
	{
		if (!isPointer())
		{
			return;
		}
		const asQWORD flags = m_subType->GetFlags();
		void* const* objects = static_cast<void* const*>(slots);
		for (uint64 i = 0; i < count; ++i)
		{
			if (!objects[i])
			{
				continue;
			}
			if (flags & asOBJ_REF)
			{
				collector->GCEnumCallback(objects[i]);
			}
			else if (flags & asOBJ_GC)
			{
				collector->ForwardGCEnumReferences(objects[i], m_subType);
			}
		}
	}

	namespace
	{
		bool HasDefaultBehaviour(const asITypeInfo* type, const bool factory)
		{
			const asUINT n = factory ? type->GetFactoryCount() : type->GetBehaviourCount();
			for (asUINT i = 0; i < n; ++i)
			{
				asEBehaviours behaviour = asBEHAVE_CONSTRUCT;
				const asIScriptFunction* f = factory ? type->GetFactoryByIndex(i) : type->GetBehaviourByIndex(i, &behaviour);
				if ((behaviour == asBEHAVE_CONSTRUCT) && f && (f->GetParamCount() == 0))
				{
					return true;
				}
			}
			return false;
		}
	} // namespace

	bool CheckContainerSubtype(asITypeInfo* instanceType, bool& dontGarbageCollect, const char* section)
	{
		const int typeId = instanceType->GetSubTypeId();
		if (typeId == asTYPEID_VOID)
		{
			return false;
		}
		if ((typeId & asTYPEID_MASK_OBJECT) == 0)
		{
			dontGarbageCollect = true;
			return true;
		}
		const asITypeInfo* sub = instanceType->GetSubType();
		const asQWORD flags = sub->GetFlags();
		if (typeId & asTYPEID_OBJHANDLE)
		{
			const bool inheritableScriptClass = (flags & asOBJ_SCRIPT_OBJECT) && !(flags & asOBJ_NOINHERIT);
			dontGarbageCollect = !(flags & asOBJ_GC) && !inheritableScriptClass;
			return true;
		}
		asIScriptEngine* engine = instanceType->GetEngine();
		if ((flags & asOBJ_VALUE) && !(flags & asOBJ_POD) && !HasDefaultBehaviour(sub, false))
		{
			engine->WriteMessage(section, 0, 0, asMSGTYPE_ERROR, "The subtype has no default constructor");
			return false;
		}
		if ((flags & asOBJ_REF) &&
		    (engine->GetEngineProperty(asEP_DISALLOW_VALUE_ASSIGN_FOR_REF_TYPE) || !HasDefaultBehaviour(sub, true)))
		{
			engine->WriteMessage(section, 0, 0, asMSGTYPE_ERROR, "The subtype has no default factory");
			return false;
		}
		dontGarbageCollect = !(flags & asOBJ_GC);
		return true;
	}

	NestedCall::NestedCall(asIScriptEngine* engine) : m_engine{engine} {}

	NestedCall::~NestedCall()
	{
		if (m_pooled)
		{
			m_engine->ReturnContext(m_context);
		}
		else if (m_caller)
		{
			m_caller->PopState();
			if (m_aborted)
			{
				m_caller->Abort();
			}
		}
	}

	asIScriptContext* NestedCall::prepare(asIScriptFunction* function)
	{
		if (!m_context)
		{
			asIScriptContext* active = asGetActiveContext();
			if (active && (active->GetEngine() == m_engine) && (active->PushState() >= 0))
			{
				m_caller = m_context = active;
			}
			else
			{
				m_context = m_engine->RequestContext();
				m_pooled = (m_context != nullptr);
			}
		}
		if (!m_context || (m_context->Prepare(function) < 0))
		{
			return nullptr;
		}
		return m_context;
	}

	bool NestedCall::execute()
	{
		const int state = m_context->Execute();
		m_aborted = m_aborted || (state == asEXECUTION_ABORTED);
		return state == asEXECUTION_FINISHED;
	}
} // namespace orb::script
