#include "ScriptElements.hpp"
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/sysinfo.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include "ScriptArray.hpp"
#include "ScriptBinding.hpp"
#include "ScriptGrid.hpp"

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

	namespace
	{
		// Heap bytes of one block of `bytes` from the C allocator: a header word, 16-byte steps, 32 at the least.
		constexpr uint64 HeapBlock(const uint64 bytes)
		{
			return std::max<uint64>(32, (bytes + 8 + 15) & ~uint64{15});
		}

		// Smaller requests are left to the allocator: they fail quickly and cost no system calls here.
		constexpr uint64 CheckedRequest = uint64{64} << 20;

		std::atomic<uint64> g_setCeiling{0};

		// The address space still open under RLIMIT_AS, and the machine's memory and swap: what no request
		// can ever pass.
		uint64 MemoryCeiling()
		{
			const uint64 set = g_setCeiling.load(std::memory_order_relaxed);
			uint64 ceiling = (set != 0) ? set : std::numeric_limits<uint64>::max();
			struct sysinfo info = {};
			if (sysinfo(&info) == 0)
			{
				ceiling = std::min(ceiling, (static_cast<uint64>(info.totalram) + info.totalswap) *
				                                std::max<uint64>(info.mem_unit, 1));
			}
			rlimit limit{};
			if ((getrlimit(RLIMIT_AS, &limit) == 0) && (limit.rlim_cur != RLIM_INFINITY))
			{
				// Read without the C library's buffers: memory may be what is short.
				uint64 used = 0;
				const int file = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
				if (file >= 0)
				{
					char text[64] = {};
					if (::read(file, text, sizeof(text) - 1) > 0)
					{
						used = std::strtoull(text, nullptr, 10) * static_cast<uint64>(sysconf(_SC_PAGESIZE));
					}
					::close(file);
				}
				const uint64 room = (limit.rlim_cur > used) ? static_cast<uint64>(limit.rlim_cur) - used : 0;
				ceiling = std::min(ceiling, room);
			}
			return ceiling;
		}

		bool IsContainer(const asITypeInfo* type, const char* name)
		{
			return (type->GetFlags() & asOBJ_TEMPLATE) && (std::strcmp(type->GetName(), name) == 0) &&
			       (type->GetNamespace()[0] == '\0');
		}
	} // namespace

	void SetMemoryCeiling(const uint64 bytes)
	{
		g_setCeiling.store(bytes, std::memory_order_relaxed);
	}

	bool CanEverHave(const uint64 bytes)
	{
		return (bytes < CheckedRequest) || (bytes <= MemoryCeiling());
	}

	bool ScriptFailed()
	{
		const asIScriptContext* context = asGetActiveContext();
		return context && (context->GetState() == asEXECUTION_EXCEPTION);
	}

	bool ElementType::canEverFit(const uint64 count) const
	{
		uint64 perElement = static_cast<uint64>(m_size);
		if (isObject())
		{
			// A default-made container is its object and an empty element block; other registered reference
			// types declare no size.
			if (IsContainer(m_subType, "Array"))
			{
				perElement += HeapBlock(sizeof(CScriptArray)) + HeapBlock(8);
			}
			else if (IsContainer(m_subType, "Grid"))
			{
				perElement += HeapBlock(sizeof(CScriptGrid)) + HeapBlock(8);
			}
			else
			{
				perElement += HeapBlock(std::max<uint64>(m_subType->GetSize(), 16));
			}
		}
		// Counts stay below 2^32 and elements below 2^31 bytes: the product fits 64 bits.
		return CanEverHave(count * perElement);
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
			objects[i] = nullptr;
			try
			{
				objects[i] = m_engine->CreateScriptObject(m_subType);
			}
			catch (...)
			{
				// A registered constructor that throws: the script library would let it through to the caller.
			}
			if (!objects[i])
			{
				std::memset(objects + i, 0, (count - i) * sizeof(void*));
				destroy(objects, i);
				std::memset(objects, 0, i * sizeof(void*));
				// The script library may have raised its own exception already (a constructor that threw).
				if (failure && !ScriptFailed())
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

	bool ElementType::set(void* slot, const void* value, const char* failure) const
	{
		if (isHandle())
		{
			void* const incoming = *static_cast<void* const*>(value);
			void*& stored = *static_cast<void**>(slot);
			if (incoming == stored)
			{
				return true;
			}
			if (incoming)
			{
				m_engine->AddRefScriptObject(incoming, m_subType);
			}
			// Stored before the release: a destructor that runs reads the slot as it is now.
			void* const replaced = stored;
			stored = incoming;
			if (replaced)
			{
				m_engine->ReleaseScriptObject(replaced, m_subType);
			}
			return !ScriptFailed();
		}
		if (!isObject())
		{
			std::memmove(slot, value, static_cast<std::size_t>(m_size));
			return true;
		}
		bool copied = false;
		try
		{
			void*& stored = *static_cast<void**>(slot);
			if (stored)
			{
				copied = m_engine->AssignScriptObject(stored, const_cast<void*>(value), m_subType) >= 0;
			}
			else
			{
				// A slot whose default creation failed gets a copy instead.
				stored = m_engine->CreateScriptObjectCopy(const_cast<void*>(value), m_subType);
				copied = stored != nullptr;
			}
		}
		catch (...)
		{
			// A registered assignment or copy that throws (out of memory): the slot keeps what it held.
			copied = false;
		}
		if (ScriptFailed())
		{
			return false;
		}
		if (!copied && failure)
		{
			RaiseScriptException(failure);
		}
		return copied;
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

	NestedCall::NestedCall(asIScriptEngine* engine)
	    : m_engine{engine}
	    , m_collecting{engine->GetEngineProperty(asEP_AUTO_GARBAGE_COLLECT) != 0}
	{
		// The script engine ends every call with a collector step, even when the call made no object, and a step
		// may enumerate the whole container being worked on: per comparison, that is the container's size. The
		// steps are taken here instead, as many as the calls made objects (see execute).
		if (m_collecting)
		{
			m_engine->SetEngineProperty(asEP_AUTO_GARBAGE_COLLECT, 0);
		}
	}

	NestedCall::~NestedCall()
	{
		if (m_collecting)
		{
			m_engine->SetEngineProperty(asEP_AUTO_GARBAGE_COLLECT, 1);
		}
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
		if (m_exception[0] != '\0')
		{
			RaiseScriptException(m_exception);
		}
	}

	asIScriptContext* NestedCall::prepare(asIScriptFunction* function)
	{
		if (m_failed)
		{
			return nullptr;
		}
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
			// No context, or no stack for the call: the work cannot go on either.
			fail("A nested call could not be made");
			return nullptr;
		}
		return m_context;
	}

	bool NestedCall::execute()
	{
		asUINT objectsBefore = 0;
		if (m_collecting)
		{
			m_engine->GetGCStatistics(&objectsBefore);
		}
		const int state = m_context->Execute();
		if (m_collecting)
		{
			asUINT objectsAfter = 0;
			m_engine->GetGCStatistics(&objectsAfter);
			if (objectsAfter > objectsBefore)
			{
				m_engine->GarbageCollect(asGC_ONE_STEP | asGC_DESTROY_GARBAGE | asGC_DETECT_GARBAGE,
				                         objectsAfter - objectsBefore);
			}
		}
		if (state == asEXECUTION_FINISHED)
		{
			return true;
		}
		if (state == asEXECUTION_EXCEPTION)
		{
			const char* text = m_context->GetExceptionString();
			fail((text && (text[0] != '\0')) ? text : "An exception occurred in a nested call");
			return false;
		}
		// A suspended nested state cannot be resumed from here: it is ended as an abort would end it.
		if (state == asEXECUTION_SUSPENDED)
		{
			m_context->Abort();
		}
		m_failed = true;
		m_aborted = true;
		return false;
	}

	void NestedCall::fail(const char* exception)
	{
		m_failed = true;
		std::snprintf(m_exception, sizeof(m_exception), "%s", exception);
	}
} // namespace orb::script
