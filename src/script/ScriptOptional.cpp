// Optional<T> keeps its element in a small block (count 0 or 1, then the slot) with the containers' element
// rules; none and unspecified are one shared zero byte. Script code that an operation runs on the element may
// destroy the Optional itself, a value inside whatever holds it: blocks are counted, an operation keeps the
// blocks it reads and writes, and the destructor tells the operations under way to leave the Optional alone.
#include "ScriptOptional.hpp"
#include <new>
#include <utility>
#include "ScriptBinding.hpp"
#include "ScriptElements.hpp"

using namespace AngelScript;

namespace orb
{
	using script::ElementType;
	using script::RaiseScriptException;

	struct ScriptOptional::Storage
	{
		// The Optional that holds the block, and each operation that keeps it while script code runs.
		uint32 refs;
		uint32 count;
		// The element follows at offset 8.
	};

	namespace
	{
		using Storage = ScriptOptional::Storage;

		constexpr const char* BadAccess = "Optional: Bad Optional access";
		constexpr const char* OutOfMemory = "Optional: Out of memory";
		constexpr const char* BeingModified = "Optional is being modified";
		constexpr const char* Destroyed = "Optional: Destroyed while in use";
		// The script engine copies values smaller than a word as a whole 32-bit word: the shared constant keeps
		// a zeroed word behind its one byte.
		constexpr uint64 NoneStorage = 0;

		unsigned char* Slot(Storage* storage) noexcept
		{
			return reinterpret_cast<unsigned char*>(storage) + sizeof(Storage);
		}

		bool Holds(const Storage* storage) noexcept { return storage && (storage->count == 1); }

		// A block with one reference, or null after raising "Optional: Out of memory". An object element is
		// made by its constructor, which may run script code.
		Storage* CreateStorage(const ElementType& e, const uint32 count)
		{
			auto* storage = static_cast<Storage*>(asAllocMem(sizeof(Storage) + static_cast<std::size_t>(e.size())));
			if (!storage)
			{
				RaiseScriptException(OutOfMemory);
				return nullptr;
			}
			storage->refs = 1;
			storage->count = count;
			if (count && !e.construct(Slot(storage), 1, OutOfMemory))
			{
				// An Optional that says it holds a value always holds one.
				asFreeMem(storage);
				return nullptr;
			}
			return storage;
		}

		Storage* Share(Storage* storage) noexcept
		{
			if (storage)
			{
				++storage->refs;
			}
			return storage;
		}

		// The last reference releases the element (its destructor may run script code) and frees the block.
		void Drop(const ElementType& e, Storage* storage)
		{
			if (storage && (--storage->refs == 0))
			{
				e.destroy(Slot(storage), storage->count);
				asFreeMem(storage);
			}
		}

		// One reference to a block for the rest of the scope.
		class Kept
		{
		public:
			Kept(const ElementType& e, Storage* shared) : m_element{e}, m_storage{shared} {}
			~Kept() { Drop(m_element, m_storage); }
			Kept(const Kept&) = delete;
			Kept& operator=(const Kept&) = delete;

			[[nodiscard]] Storage* get() const noexcept { return m_storage; }

		private:
			const ElementType& m_element;
			Storage* m_storage;
		};
	} // namespace

	// On the stack of each operation that runs script code on the element, linked from m_running innermost
	// first. While one is under way the Optional refuses to be replaced or emptied. When that code destroys
	// the Optional, its destructor orphans them all: they finish on the blocks they keep, touch the Optional no
	// more, and end in an exception so that the script never goes on with a reference to it.
	class ScriptOptional::Running
	{
	public:
		explicit Running(ScriptOptional& optional)
		    : m_optional{optional}, m_outer{optional.m_running}, m_element{optional.m_type}
		{
			optional.m_running = this;
		}
		~Running()
		{
			if (m_orphaned)
			{
				if (!script::ScriptFailed())
				{
					RaiseScriptException(Destroyed);
				}
			}
			else
			{
				m_optional.m_running = m_outer;
			}
		}
		Running(const Running&) = delete;
		Running& operator=(const Running&) = delete;

		[[nodiscard]] const ElementType& element() const noexcept { return m_element; }
		// False once the Optional was destroyed.
		[[nodiscard]] bool alive() const noexcept { return !m_orphaned; }
		[[nodiscard]] Running* outer() const noexcept { return m_outer; }
		void orphan() noexcept { m_orphaned = true; }

	private:
		ScriptOptional& m_optional;
		Running* const m_outer;
		const ElementType m_element;
		bool m_orphaned = false;
	};

	ScriptOptional::ScriptOptional(asITypeInfo* type) : m_type{type}
	{
		const bool raised = script::ScriptFailed();
		m_type->AddRef();
		const ElementType e{type};
		m_subTypeId = e.typeId();
		m_elementSize = e.size();
		m_storage = CreateStorage(e, 0);
		abandonIfRaised(raised);
	}

	ScriptOptional::ScriptOptional(asITypeInfo* type, const void* value) : ScriptOptional(type)
	{
		if (m_type)
		{
			const bool raised = script::ScriptFailed();
			assignValue(value);
			abandonIfRaised(raised);
		}
	}

	ScriptOptional::ScriptOptional(const ScriptOptional& other) : ScriptOptional(other.m_type)
	{
		if (m_type)
		{
			const bool raised = script::ScriptFailed();
			*this = other;
			abandonIfRaised(raised);
		}
	}

	void ScriptOptional::abandonIfRaised(const bool raisedBefore)
	{
		// The script engine frees a value whose constructor raised without destroying it: what the constructor
		// made is released here.
		if (raisedBefore || !script::ScriptFailed())
		{
			return;
		}
		Drop(ElementType{m_type}, std::exchange(m_storage, nullptr));
		std::exchange(m_type, nullptr)->Release();
	}

	ScriptOptional::~ScriptOptional()
	{
		if (!m_type)
		{
			// Abandoned by its constructor.
			return;
		}
		for (Running* running = m_running; running; running = running->outer())
		{
			running->orphan();
		}
		m_running = nullptr;
		{
			// The element's destructor finds an empty Optional that refuses every change.
			const Running dying{*this};
			Drop(dying.element(), std::exchange(m_storage, nullptr));
		}
		m_type->Release();
	}

	void* ScriptOptional::held() const
	{
		return Holds(m_storage) ? ElementType{m_type}.reference(Slot(m_storage)) : nullptr;
	}

	bool ScriptOptional::has_value() const noexcept { return Holds(m_storage); }

	bool ScriptOptional::refuseWhileBusy() const
	{
		if (!m_running)
		{
			return false;
		}
		RaiseScriptException(BeingModified);
		return true;
	}

	// Callers test running.alive() once this has returned: the old element's destructor runs on the way out.
	bool ScriptOptional::resize(Running& running, const uint32 count, const void* value)
	{
		const ElementType& e = running.element();
		// The old value is read while the new element's constructor and opAssign run.
		const Kept old{e, Share(m_storage)};
		const Kept fresh{e, CreateStorage(e, count)};
		if (!fresh.get() || !running.alive())
		{
			return false;
		}
		if (count && (value || Holds(old.get())))
		{
			// A copy that failed leaves the Optional as it was.
			const bool copied =
			    e.set(Slot(fresh.get()), value ? value : e.reference(Slot(old.get())), OutOfMemory);
			if (!copied || !running.alive())
			{
				return false;
			}
		}
		// The old element's destructor finds the new value in place.
		Drop(e, std::exchange(m_storage, Share(fresh.get())));
		return true;
	}

	void ScriptOptional::set(Running& running, const void* value)
	{
		if (!has_value())
		{
			RaiseScriptException(BadAccess);
			return;
		}
		const ElementType& e = running.element();
		// opAssign, or the destructor of a replaced handle's object, may destroy this Optional.
		const Kept kept{e, Share(m_storage)};
		e.set(Slot(kept.get()), value, OutOfMemory);
	}

	ScriptOptional& ScriptOptional::operator=(const ScriptOptional& other)
	{
		if ((&other == this) || (other.m_type != m_type) || refuseWhileBusy() ||
		    (other.has_value() && !ElementType{m_type}.checkCopyable("Optional")))
		{
			return *this;
		}
		Running running{*this};
		// The source is read while script code runs, which may destroy or change it: its value is read from its
		// block as it was.
		const Kept source{running.element(), Share(other.has_value() ? other.m_storage : nullptr)};
		if (source.get())
		{
			resize(running, 1, running.element().reference(Slot(source.get())));
		}
		else
		{
			resize(running, 0);
		}
		return *this;
	}

	ScriptOptional& ScriptOptional::operator=(ScriptNone)
	{
		reset();
		return *this;
	}

	ScriptOptional& ScriptOptional::assignValue(const void* value)
	{
		if (!ElementType{m_type}.checkCopyable("Optional"))
		{
			return *this;
		}
		// The value may be the one held (o = o.value()): the slot must not be replaced before it is read.
		if (has_value())
		{
			Running running{*this};
			set(running, value);
		}
		else if (!refuseWhileBusy())
		{
			Running running{*this};
			resize(running, 1, value);
		}
		return *this;
	}

	void* ScriptOptional::value()
	{
		if (!has_value())
		{
			RaiseScriptException(BadAccess);
			return nullptr;
		}
		return held();
	}

	const void* ScriptOptional::value() const { return const_cast<ScriptOptional*>(this)->value(); }

	const void* ScriptOptional::value_or(const void* fallback) const { return has_value() ? held() : fallback; }

	void ScriptOptional::reset()
	{
		if (refuseWhileBusy())
		{
			return;
		}
		Running running{*this};
		if (Storage* empty = CreateStorage(running.element(), 0))
		{
			Drop(running.element(), std::exchange(m_storage, empty));
		}
	}

	void ScriptOptional::reset(const void* value) { assignValue(value); }

	namespace
	{
		bool OptionalTemplateCallback(asITypeInfo* type, bool& dontGarbageCollect)
		{
			return script::CheckContainerSubtype(type, dontGarbageCollect, "Optional");
		}

		void ConstructEmpty(asITypeInfo* type, void* memory) { new (memory) ScriptOptional(type); }
		void ConstructValue(asITypeInfo* type, const void* value, void* memory) { new (memory) ScriptOptional(type, value); }
		void ConstructNone(asITypeInfo* type, ScriptNone, void* memory) { new (memory) ScriptOptional(type); }
		void Destruct(ScriptOptional* self) { self->~ScriptOptional(); }
		void ConstructNoneValue(void* memory) { new (memory) ScriptNone(); }
	} // namespace

	void RegisterNone(asIScriptEngine* engine)
	{
		engine->RegisterObjectBehaviour("None_t", asBEHAVE_CONSTRUCT, "void f()", asFUNCTION(ConstructNoneValue),
		                                asCALL_CDECL_OBJLAST);
		void* shared = const_cast<uint64*>(&NoneStorage);
		engine->RegisterGlobalProperty("const None_t none", shared);
		engine->RegisterGlobalProperty("const None_t unspecified", shared);
	}

	void RegisterOptional(asIScriptEngine* engine)
	{
		using O = ScriptOptional;
		using script::Binding;
		constexpr const char* Type = "Optional<T>";
		engine->RegisterObjectBehaviour(Type, asBEHAVE_TEMPLATE_CALLBACK, "bool f(int32& in, bool& out)",
		                                asFUNCTION(OptionalTemplateCallback), asCALL_CDECL);
		const Binding constructors[] = {
		    {"void f(int32& in)", asFUNCTION(ConstructEmpty)},
		    {"void f(int32& in, const T& in value)", asFUNCTION(ConstructValue)},
		    {"void f(int32& in, None_t)", asFUNCTION(ConstructNone)},
		};
		for (const Binding& row : constructors)
		{
			engine->RegisterObjectBehaviour(Type, asBEHAVE_CONSTRUCT, row.declaration, row.function, asCALL_CDECL_OBJLAST);
		}
		engine->RegisterObjectBehaviour(Type, asBEHAVE_DESTRUCT, "void f()", asFUNCTION(Destruct), asCALL_CDECL_OBJLAST);

		const Binding methods[] = {
		    {"Optional<T>& opAssign(const Optional<T>& in)", asMETHODPR(O, operator=, (const O&), O&)},
		    {"Optional<T>& opAssign(const T& in)", asMETHOD(O, assignValue)},
		    {"Optional<T>& opAssign(None_t)", asMETHODPR(O, operator=, (ScriptNone), O&)},
		    {"bool opEquals(None_t) const", asMETHOD(O, isNone)},
		    {"T& value()", asMETHODPR(O, value, (), void*)},
		    {"const T& value() const", asMETHODPR(O, value, () const, const void*)},
		    {"const T& value_or(const T& in value) const", asMETHOD(O, value_or)},
		    {"bool opImplConv() const", asMETHOD(O, opImplConv)},
		    {"bool has_value() const", asMETHOD(O, has_value)},
		    {"void reset()", asMETHODPR(O, reset, (), void)},
		    {"void reset(const T& in value)", asMETHODPR(O, reset, (const void*), void)},
		};
		for (const Binding& row : methods)
		{
			engine->RegisterObjectMethod(Type, row.declaration, row.function, asCALL_THISCALL);
		}
	}
} // namespace orb
