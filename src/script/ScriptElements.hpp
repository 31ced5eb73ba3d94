#pragma once
// How the script containers (Array, Grid, Optional) keep elements of any script type in their slots: primitives
// inline, handles and objects as pointers, objects owned by the container. Private to src/script/*.cpp.
#include <angelscript.h>
#include <cstring>
#include "foundation/Types.hpp"

namespace orb::script
{
	class ElementType
	{
	public:
		ElementType() = default;
		// The instance type's first subtype.
		explicit ElementType(AngelScript::asITypeInfo* instanceType);

		[[nodiscard]] AngelScript::asIScriptEngine* engine() const noexcept { return m_engine; }
		[[nodiscard]] AngelScript::asITypeInfo* subType() const noexcept { return m_subType; }
		[[nodiscard]] int32 typeId() const noexcept { return m_typeId; }
		// Bytes per slot: 8 for objects and handles.
		[[nodiscard]] int32 size() const noexcept { return m_size; }
		[[nodiscard]] bool isHandle() const noexcept { return (m_typeId & AngelScript::asTYPEID_OBJHANDLE) != 0; }
		// Objects and handles are stored as pointers.
		[[nodiscard]] bool isPointer() const noexcept { return (m_typeId & AngelScript::asTYPEID_MASK_OBJECT) != 0; }
		[[nodiscard]] bool isObject() const noexcept { return isPointer() && !isHandle(); }
		// Largest slot count whose block stays below 2^32 bytes.
		[[nodiscard]] uint64 maxCount() const noexcept { return 4294967284ull / static_cast<uint64>(m_size); }

		// New elements: primitives zero, handles null, objects default-made. When a creation fails or is aborted,
		// the objects already made are released again, every slot is left null and the calling script gets the
		// exception `failure` unless the script library raised one, or the abort; a constructor run as script code
		// that ran out of memory passes its own out-of-memory exception on (other exceptions in it read as the
		// script library reports any nested call's). False when a creation failed.
		bool construct(void* slots, uint64 count, const char* failure = nullptr) const;
		// Releases the objects and handles of the slots.
		void destroy(void* slots, uint64 count) const;
		// Whether values of the type can be copied into slots: primitives, handles, POD types and types with an
		// opAssign (a script class has none when a member cannot be copied). The script engine's object assignment
		// of any other type leaves the slot as it was.
		[[nodiscard]] bool copyable() const;
		// The same, raising "<container>: Type '<T>' does not have a matching opAssign method" when not, T as the
		// script declares it.
		bool checkCopyable(const char* container) const;
		// Sets a slot from a value as the script passes `const T&in`: the object for objects, the address of the
		// handle for handles, the address of the primitive otherwise. False when the copy failed or the script
		// code it ran (an opAssign, a destructor) ended in an exception; `failure` is raised when nothing was.
		bool set(void* slot, const void* value, const char* failure = nullptr) const;
		// False when `count` new elements can never be had: the slots and the objects made for them are larger
		// than the address space the process may still use or than the machine's memory. A script class counts
		// with the members its construction makes that its type shows (containers at least empty, other classes).
		[[nodiscard]] bool canEverFit(uint64 count) const;
		// Tells the garbage collector of the referenced objects: reference types directly, garbage-collected
		// value types by forwarding into them.
		void enumerateReferences(AngelScript::asIScriptEngine* collector, const void* slots, uint64 count) const;
		// What `T&` of the slot refers to, in the form `set` takes.
		[[nodiscard]] void* reference(void* slot) const noexcept { return isObject() ? *static_cast<void**>(slot) : slot; }

	private:
		AngelScript::asIScriptEngine* m_engine = nullptr;
		AngelScript::asITypeInfo* m_subType = nullptr;
		int32 m_typeId = 0;
		int32 m_size = 0;
	};

	// False when `bytes` can never be had: past the address space the process may still use (RLIMIT_AS) or
	// past the machine's memory and swap. Small requests are not checked, unless a ceiling is set.
	[[nodiscard]] bool CanEverHave(uint64 bytes);

	// Lowers what CanEverHave allows below the machine's memory, for programs whose address space cannot be
	// limited (a fuzzer under AddressSanitizer); 0 restores the machine's own bound. Like an address limit, a
	// ceiling counts what the containers' element blocks hold already.
	void SetMemoryCeiling(uint64 bytes);

	// The containers' element blocks, in the script engine's memory and counted for the ceiling; null when the
	// block cannot be had. `bytes` at the release is what was asked for.
	[[nodiscard]] void* AllocateElementBlock(uint64 bytes);
	void FreeElementBlock(void* block, uint64 bytes);

	// A container factory's end: the new object told to the garbage collector, or released when it was not made
	// (null): the script engine takes no object from a factory that raised or was aborted, so it would never be
	// released.
	template <class Container>
	Container* FactoryResult(Container* object, AngelScript::asITypeInfo* type, const bool made)
	{
		if (!made)
		{
			object->release();
			return nullptr;
		}
		if (type->GetFlags() & AngelScript::asOBJ_GC)
		{
			type->GetEngine()->NotifyGarbageCollectorOfNewObject(object, type);
		}
		return object;
	}

	// Whether the running script has ended in an exception or is being aborted (a nested call failed).
	[[nodiscard]] bool ScriptFailed();

	// Whether a host has asked the running script to abort while the application's code runs: a loop over millions
	// of elements stops there rather than finishing first. Once seen, it stays seen; asked every 1,024 calls, as
	// it finds the running context.
	class AbortPoll
	{
	public:
		[[nodiscard]] bool operator()() noexcept
		{
			return m_seen || (((++m_calls & 1023) == 0) && (m_seen = AbortPending()));
		}

	private:
		[[nodiscard]] static bool AbortPending() noexcept;

		uint32 m_calls = 0;
		bool m_seen = false;
	};

	// The subtype check of the script containers' template callbacks; messages name the section.
	bool CheckContainerSubtype(AngelScript::asITypeInfo* instanceType, bool& dontGarbageCollect, const char* section);

	// Calls of script functions (comparers, predicates) from inside a native call: on the calling script's
	// context when it can nest a call, else on a pooled context of the engine. A call that does not finish ends
	// the work: once the nested state is gone, the running script gets the call's exception (its own message)
	// or is aborted, so that a native call never reports success for work it left half done.
	class NestedCall
	{
	public:
		// Longer exception texts are kept cut short.
		static constexpr std::size_t MaxExceptionText = 256;

		explicit NestedCall(AngelScript::asIScriptEngine* engine);
		~NestedCall();
		NestedCall(const NestedCall&) = delete;
		NestedCall& operator=(const NestedCall&) = delete;

		// Prepared for the function; null when no context could be had (or after a call failed).
		[[nodiscard]] AngelScript::asIScriptContext* prepare(AngelScript::asIScriptFunction* function);
		// Runs the prepared call; true when it finished.
		bool execute();
		// Set when a call ended in an exception, was aborted or suspended (a host's deadline): no further call
		// may be made, as preparing one would clear the abort.
		[[nodiscard]] bool failed() const noexcept { return m_failed; }
		// Set when a call was aborted (or suspended): the calling script is aborted too once the nested state is gone.
		[[nodiscard]] bool aborted() const noexcept { return m_aborted; }
		// Takes over the failed call's exception, which the destructor would raise otherwise, for a caller that raises
		// only once it has released what it made; null when none is pending, empty when its text could not be stored.
		[[nodiscard]] const char* takeException() noexcept;

	private:
		void fail(const char* exception);

		AngelScript::asIScriptEngine* m_engine;
		AngelScript::asIScriptContext* m_context = nullptr;
		AngelScript::asIScriptContext* m_caller = nullptr;
		// Whether the script engine collects garbage after each call by itself.
		bool m_collecting;
		bool m_pooled = false;
		bool m_failed = false;
		bool m_aborted = false;
		bool m_raise = false;
		// The failed call's exception, kept in place: memory may be what ran out.
		char m_exception[MaxExceptionText] = {};
	};
} // namespace orb::script
