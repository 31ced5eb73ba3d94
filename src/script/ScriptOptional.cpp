// Optional<T> keeps its element in a small block (count 0 or 1, then the slot) with the containers' element
// rules; none and unspecified are one shared zero byte.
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

	namespace
	{
		constexpr const char* BadAccess = "Optional: Bad Optional access";
		constexpr const char* OutOfMemory = "Optional: Out of memory";
		constexpr const char* BeingModified = "Optional is being modified";
		// The script engine copies values smaller than a word as a whole 32-bit word: the shared constant keeps
		// a zeroed word behind its one byte.
		constexpr uint64 NoneStorage = 0;

		// Held while script code runs on the element: that code may read and write the value, but replacing or
		// dropping the block it runs in is refused.
		class Busy
		{
		public:
			explicit Busy(uint32& busy) : m_busy{busy} { ++m_busy; }
			~Busy() { --m_busy; }
			Busy(const Busy&) = delete;
			Busy& operator=(const Busy&) = delete;

		private:
			uint32& m_busy;
		};
	} // namespace

	struct ScriptOptional::Storage
	{
		uint32 count;
		uint32 padding;
		// The element follows at offset 8.
	};

	ScriptOptional::ScriptOptional(asITypeInfo* type) : m_type{type}
	{
		m_type->AddRef();
		const ElementType e{type};
		m_subTypeId = e.typeId();
		m_elementSize = e.size();
		m_storage = createStorage(0);
	}

	ScriptOptional::ScriptOptional(asITypeInfo* type, const void* value) : ScriptOptional(type) { assignValue(value); }

	ScriptOptional::ScriptOptional(const ScriptOptional& other) : ScriptOptional(other.m_type) { copyFrom(other); }

	ScriptOptional::~ScriptOptional()
	{
		freeStorage(m_storage);
		m_type->Release();
	}

	ElementType ScriptOptional::element() const { return ElementType{m_type}; }

	unsigned char* ScriptOptional::slot(const Storage* storage) const noexcept
	{
		return reinterpret_cast<unsigned char*>(const_cast<Storage*>(storage)) + sizeof(Storage);
	}

	ScriptOptional::Storage* ScriptOptional::createStorage(const uint32 count) const
	{
		auto* storage = static_cast<Storage*>(asAllocMem(sizeof(Storage) + static_cast<std::size_t>(m_elementSize)));
		if (!storage)
		{
			RaiseScriptException(OutOfMemory);
			return nullptr;
		}
		storage->count = count;
		storage->padding = 0;
		if (count && !element().construct(slot(storage), 1, OutOfMemory))
		{
			// An Optional that says it holds a value always holds one.
			asFreeMem(storage);
			return nullptr;
		}
		return storage;
	}

	void ScriptOptional::freeStorage(Storage* storage) const
	{
		if (storage)
		{
			element().destroy(slot(storage), storage->count);
			asFreeMem(storage);
		}
	}

	bool ScriptOptional::has_value() const noexcept { return m_storage && (m_storage->count == 1); }

	bool ScriptOptional::refuseWhileBusy() const
	{
		if (m_busy == 0)
		{
			return false;
		}
		RaiseScriptException(BeingModified);
		return true;
	}

	bool ScriptOptional::resize(const uint32 count)
	{
		if (refuseWhileBusy())
		{
			return false;
		}
		const Busy busy{m_busy};
		Storage* fresh = createStorage(count);
		if (!fresh)
		{
			return false;
		}
		if (has_value() && count)
		{
			const ElementType e = element();
			e.set(slot(fresh), e.reference(slot(m_storage)), OutOfMemory);
		}
		// The old element's destructor finds the new value in place.
		freeStorage(std::exchange(m_storage, fresh));
		return true;
	}

	void ScriptOptional::set(const void* value)
	{
		if (!has_value())
		{
			RaiseScriptException(BadAccess);
			return;
		}
		const Busy busy{m_busy};
		element().set(slot(m_storage), value, OutOfMemory);
	}

	void ScriptOptional::copyFrom(const ScriptOptional& other)
	{
		if (resize(other.has_value() ? 1 : 0) && other.has_value())
		{
			set(element().reference(slot(other.m_storage)));
		}
	}

	ScriptOptional& ScriptOptional::operator=(const ScriptOptional& other)
	{
		if ((&other != this) && (other.m_type == m_type))
		{
			copyFrom(other);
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
		// The value may be the one held (o = o.value()): the slot must not be replaced before it is read.
		if (has_value())
		{
			set(value);
		}
		else if (resize(1))
		{
			set(value);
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
		return element().reference(slot(m_storage));
	}

	const void* ScriptOptional::value() const { return const_cast<ScriptOptional*>(this)->value(); }

	const void* ScriptOptional::value_or(const void* fallback) const
	{
		return has_value() ? element().reference(slot(m_storage)) : fallback;
	}

	void ScriptOptional::reset()
	{
		if (refuseWhileBusy())
		{
			return;
		}
		if (Storage* empty = createStorage(0))
		{
			const Busy busy{m_busy};
			freeStorage(std::exchange(m_storage, empty));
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
