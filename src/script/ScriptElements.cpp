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
		// Heap bytes of the element blocks the containers hold now.
		std::atomic<uint64> g_heldBlockBytes{0};

		// The address space still open under RLIMIT_AS, and the machine's memory and swap: what no request
		// can ever pass.
		uint64 MemoryCeiling()
		{
			uint64 ceiling = std::numeric_limits<uint64>::max();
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

		// The script library's own text for a script function called from native code that ended in an exception.
		constexpr const char* NestedCallFailed = "An exception occurred in a nested call";

		// The constructor without parameters, or the factory without parameters; null when there is none.
		asIScriptFunction* DefaultBehaviour(const asITypeInfo* type, const bool factory)
		{
			const asUINT n = factory ? type->GetFactoryCount() : type->GetBehaviourCount();
			for (asUINT i = 0; i < n; ++i)
			{
				asEBehaviours behaviour = asBEHAVE_CONSTRUCT;
				asIScriptFunction* f = factory ? type->GetFactoryByIndex(i) : type->GetBehaviourByIndex(i, &behaviour);
				if ((behaviour == asBEHAVE_CONSTRUCT) && f && (f->GetParamCount() == 0))
				{
					return f;
				}
			}
			return nullptr;
		}

		// Whether the running script has ended in an exception whose text could be stored (memory may be short).
		bool ScriptFailedWithText()
		{
			asIScriptContext* context = asGetActiveContext();
			if (!context || (context->GetState() != asEXECUTION_EXCEPTION))
			{
				return false;
			}
			const char* text = context->GetExceptionString();
			return text && (text[0] != '\0');
		}

		// True without a set ceiling; with one, whether `bytes` more fit beside the blocks held, as they would
		// under an address limit.
		bool BelowSetCeiling(const uint64 bytes)
		{
			const uint64 set = g_setCeiling.load(std::memory_order_relaxed);
			const uint64 held = g_heldBlockBytes.load(std::memory_order_relaxed);
			return (set == 0) || ((held <= set) && (bytes <= set - held));
		}

		// Members looked at per estimate: enough for any plain class, and a bound on classes nested many deep.
		constexpr int EstimatedMembers = 256;

		// Heap bytes one default-made object of the type takes: a container is its object and an empty element
		// block (registered reference types declare no size); a script class is its block and the members its
		// construction makes, as far as the type shows them and `budget` lasts. What a member is made with (a
		// grid's sides) is not visible: such a member counts as an empty one.
		uint64 ObjectBytes(const asITypeInfo* type, int& budget)
		{
			if (IsContainer(type, "Array"))
			{
				return HeapBlock(sizeof(CScriptArray)) + HeapBlock(8);
			}
			if (IsContainer(type, "Grid"))
			{
				return HeapBlock(sizeof(CScriptGrid)) + HeapBlock(8);
			}
			uint64 bytes = HeapBlock(std::max<uint64>(type->GetSize(), 16));
			if ((budget <= 0) || !(type->GetFlags() & asOBJ_SCRIPT_OBJECT))
			{
				return bytes;
			}
			const asIScriptEngine* engine = type->GetEngine();
			for (asUINT i = 0, n = type->GetPropertyCount(); (i < n) && (budget > 0); ++i, --budget)
			{
				int typeId = 0;
				bool byReference = false;
				type->GetProperty(i, nullptr, &typeId, nullptr, nullptr, nullptr, &byReference);
				// Handles start null; value members that are not kept by reference lie in the class's own block.
				if ((typeId & asTYPEID_OBJHANDLE) || !(typeId & asTYPEID_MASK_OBJECT))
				{
					continue;
				}
				const asITypeInfo* member = engine->GetTypeInfoById(typeId);
				if (member && (byReference || (member->GetFlags() & asOBJ_REF)))
				{
					bytes += ObjectBytes(member, budget);
				}
			}
			return bytes;
		}
	} // namespace

	void SetMemoryCeiling(const uint64 bytes)
	{
		g_setCeiling.store(bytes, std::memory_order_relaxed);
	}

	bool CanEverHave(const uint64 bytes)
	{
		if (!BelowSetCeiling(bytes))
		{
			return false;
		}
		return (bytes < CheckedRequest) || (bytes <= MemoryCeiling());
	}

	void* AllocateElementBlock(const uint64 bytes)
	{
		if (!BelowSetCeiling(HeapBlock(bytes)))
		{
			return nullptr;
		}
		void* block = asAllocMem(bytes);
		if (block)
		{
			g_heldBlockBytes.fetch_add(HeapBlock(bytes), std::memory_order_relaxed);
		}
		return block;
	}

	void FreeElementBlock(void* block, const uint64 bytes)
	{
		if (block)
		{
			g_heldBlockBytes.fetch_sub(HeapBlock(bytes), std::memory_order_relaxed);
			asFreeMem(block);
		}
	}

	bool AbortPoll::AbortPending() noexcept
	{
		const asIScriptContext* context = asGetActiveContext();
		return context && (context->GetState() == asEXECUTION_ABORTED);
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
			// One element's members are checked as its constructor makes them; the count is what multiplies them.
			int budget = (count > 1) ? EstimatedMembers : 0;
			perElement += ObjectBytes(m_subType, budget);
		}
		return (count <= std::numeric_limits<uint64>::max() / std::max<uint64>(perElement, 1)) &&
		       CanEverHave(count * perElement);
	}

	namespace
	{
		// How making objects stopped short: what the calling script is told once the objects made are released.
		struct Shortfall
		{
			bool aborted = false;
			bool nestedFailed = false;
			char nested[NestedCall::MaxExceptionText]; // written when nestedFailed is set
		};

		// Makes objects of a registered type into the slots until one fails; gives the number made.
		uint64 MakeObjects(asIScriptEngine* engine, asITypeInfo* type, void** objects, const uint64 count,
		                   Shortfall& shortfall)
		{
			AbortPoll aborted;
			uint64 made = 0;
			for (; made < count; ++made)
			{
				if (aborted())
				{
					shortfall.aborted = true;
					break;
				}
				try
				{
					objects[made] = engine->CreateScriptObject(type);
				}
				catch (...)
				{
					// A registered constructor that throws: the script library would let it through to the caller.
				}
				if (!objects[made])
				{
					break;
				}
			}
			return made;
		}

		// The script function that makes an object of the type: a script class's factory, or the constructor the script
		// engine generates for a template value type (Optional<T>), which passes the instance type on to the
		// registered one; null for types made by registered code alone.
		asIScriptFunction* ScriptMaker(const asITypeInfo* type)
		{
			const asQWORD flags = type->GetFlags();
			if (flags & asOBJ_SCRIPT_OBJECT)
			{
				return DefaultBehaviour(type, true);
			}
			asIScriptFunction* constructor = (flags & asOBJ_VALUE) ? DefaultBehaviour(type, false) : nullptr;
			return (constructor && (constructor->GetFuncType() == asFUNC_SCRIPT)) ? constructor : nullptr;
		}

		// The same for objects made by a script function, all on one nested call here: the script library would run
		// each as a nested call of its own, hand back a value object whose constructor did not finish, lose a host's
		// abort that comes between two of them, and tell of any exception only "An exception occurred in a nested
		// call", which hides an out of memory.
		uint64 MakeScriptObjects(asIScriptEngine* engine, asITypeInfo* type, asIScriptFunction* maker, void** objects,
		                         const uint64 count, Shortfall& shortfall)
		{
			NestedCall call{engine};
			const bool value = (type->GetFlags() & asOBJ_VALUE) != 0;
			// As the script engine allocates value objects: in whole 32-bit words.
			const std::size_t bytes = (static_cast<std::size_t>(type->GetSize()) + 3) & ~std::size_t{3};
			uint64 made = 0;
			for (; made < count; ++made)
			{
				asIScriptContext* context = call.prepare(maker);
				if (!context)
				{
					// No stack for the call: what the caller raises for a failed construction says it.
					static_cast<void>(call.takeException());
					break;
				}
				void* object = nullptr;
				if (value)
				{
					object = asAllocMem(bytes);
					if (!object)
					{
						break;
					}
					context->SetObject(object);
					if (!call.execute())
					{
						// A constructor that did not finish leaves nothing to destroy.
						asFreeMem(object);
						break;
					}
				}
				else
				{
					object = call.execute() ? context->GetReturnObject() : nullptr;
					if (!object)
					{
						break;
					}
					// The context lets its reference go at the next call.
					static_cast<asIScriptObject*>(object)->AddRef();
				}
				objects[made] = object;
			}
			if (const char* text = call.takeException())
			{
				std::strcpy(shortfall.nested, text);
				shortfall.nestedFailed = true;
			}
			shortfall.aborted = call.aborted();
			return made;
		}
	} // namespace

	bool ElementType::construct(void* slots, const uint64 count, const char* failure) const
	{
		if (!isObject())
		{
			std::memset(slots, 0, count * static_cast<uint64>(m_size));
			return true;
		}
		void** objects = static_cast<void**>(slots);
		std::memset(objects, 0, count * sizeof(void*));
		Shortfall shortfall;
		asIScriptFunction* maker = ScriptMaker(m_subType);
		const uint64 made = maker ? MakeScriptObjects(m_engine, m_subType, maker, objects, count, shortfall)
		                          : MakeObjects(m_engine, m_subType, objects, count, shortfall);
		if (made == count)
		{
			return true;
		}
		destroy(objects, made);
		std::memset(objects, 0, made * sizeof(void*));
		// Raised only now that the objects made are released: a text needs memory to be stored.
		if (shortfall.aborted)
		{
			return false;
		}
		if (shortfall.nestedFailed && (shortfall.nested[0] == '\0'))
		{
			// A text that could not be stored: memory ran out.
			RaiseScriptException(failure ? failure : NestedCallFailed);
		}
		else if (shortfall.nestedFailed)
		{
			// Other exceptions read as the script library reports them.
			RaiseScriptException(std::strstr(shortfall.nested, "Out of memory") ? shortfall.nested : NestedCallFailed);
		}
		else if (failure && !ScriptFailedWithText())
		{
			// The script library may have raised its own exception already (a constructor that threw).
			RaiseScriptException(failure);
		}
		return false;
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

	bool ElementType::copyable() const
	{
		// A script class has its own opAssign or the member-wise one, unless a member could not be copied.
		return !isObject() || m_subType->IsCopyable();
	}

	bool ElementType::checkCopyable(const char* container) const
	{
		if (copyable())
		{
			return true;
		}
		// Formatted in place, as memory may be short.
		char text[512];
		const char* declared = m_engine->GetTypeDeclaration(m_typeId, true);
		std::snprintf(text, sizeof(text), "%s: Type '%s' does not have a matching opAssign method", container,
		              declared ? declared : m_subType->GetName());
		RaiseScriptException(text);
		return false;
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
		if ((flags & asOBJ_VALUE) && !(flags & asOBJ_POD) && !DefaultBehaviour(sub, false))
		{
			engine->WriteMessage(section, 0, 0, asMSGTYPE_ERROR, "The subtype has no default constructor");
			return false;
		}
		if ((flags & asOBJ_REF) &&
		    (engine->GetEngineProperty(asEP_DISALLOW_VALUE_ASSIGN_FOR_REF_TYPE) || !DefaultBehaviour(sub, true)))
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
		if (m_raise)
		{
			RaiseScriptException((m_exception[0] != '\0') ? m_exception : NestedCallFailed);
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
			fail(text ? text : "");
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
		m_raise = true;
		std::snprintf(m_exception, sizeof(m_exception), "%s", exception);
	}

	const char* NestedCall::takeException() noexcept
	{
		if (!m_raise)
		{
			return nullptr;
		}
		m_raise = false;
		return m_exception;
	}
} // namespace orb::script
