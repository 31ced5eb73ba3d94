#pragma once
// The engine class behind the script template Array<T>: a reference-counted, garbage-collected array of any
// script type. Bindings that return arrays build them with CreateScriptArray.
#include "ScriptGCObject.hpp"

namespace AngelScript
{
	class asITypeInfo;
	class asIScriptFunction;
	class asIScriptEngine;
}

namespace orb
{
	namespace script
	{
		class ElementType;
	}

	class CScriptArray final : public ScriptGCObject
	{
	public:
		static CScriptArray* Create(AngelScript::asITypeInfo* type);
		static CScriptArray* Create(AngelScript::asITypeInfo* type, uint32 length);
		static CScriptArray* Create(AngelScript::asITypeInfo* type, uint32 length, const void* value);
		// From a `repeat T` list: a uint32 count, then the elements packed from byte offset 4. Handles and
		// objects of reference types are taken over and cleared in the list.
		static CScriptArray* CreateFromList(AngelScript::asITypeInfo* type, void* list);

		CScriptArray& assign(const CScriptArray& other);

		[[nodiscard]] uint32 size() const noexcept;
		[[nodiscard]] uint32 capacity() const noexcept;
		[[nodiscard]] bool isEmpty() const noexcept { return size() == 0; }
		[[nodiscard]] AngelScript::asITypeInfo* arrayType() const noexcept { return m_type; }
		[[nodiscard]] int32 elementTypeId() const noexcept { return m_subTypeId; }

		// What `T&` of the element refers to; null after raising "Array: Index out of bounds".
		[[nodiscard]] void* at(uint32 index);
		[[nodiscard]] const void* at(uint32 index) const;
		[[nodiscard]] void* choice();
		[[nodiscard]] void* front();
		[[nodiscard]] void* back();

		void reserve(uint32 length);
		void resize(uint32 length);
		void insertAt(uint32 index, const void* value);
		void insertAt(uint32 index, const CScriptArray& other);
		void pushBack(const void* value);
		void pushFront(const void* value) { insertAt(0, value); }
		void removeAt(uint32 index);
		void popBack();
		void popFront();
		void clear();

		void sortAsc() { sort(0, size(), true); }
		void sortDesc() { sort(0, size(), false); }
		void sortAsc(uint32 start, uint32 count) { sort(start, count, true); }
		void sortDesc(uint32 start, uint32 count) { sort(start, count, false); }
		void sort(AngelScript::asIScriptFunction* less, uint32 start, uint32 count);
		void reverse();

		[[nodiscard]] int32 find(uint32 start, const void* value) const;
		[[nodiscard]] int32 find(const void* value) const { return find(0, value); }
		[[nodiscard]] int32 findByRef(uint32 start, const void* value) const;
		[[nodiscard]] int32 findByRef(const void* value) const { return findByRef(0, value); }
		[[nodiscard]] bool operator==(const CScriptArray& other) const;

		// Garbage collector.
		void enumReferences(AngelScript::asIScriptEngine* engine);
		void releaseAllHandles(AngelScript::asIScriptEngine* engine);

		// The element block and the per-instance-type comparer cache (opaque).
		struct Buffer;
		struct Comparers;

	private:
		explicit CScriptArray(AngelScript::asITypeInfo* type);
		~CScriptArray() override;
		static CScriptArray* Allocate(AngelScript::asITypeInfo* type);
		// A new array's elements: `length` default ones; false after raising (or an abort).
		bool makeElements(uint32 length);

		[[nodiscard]] script::ElementType element() const;
		// The subtype of a handle array, whose elements comparer calls hold; null otherwise.
		[[nodiscard]] AngelScript::asITypeInfo* handleType() const;
		[[nodiscard]] unsigned char* slot(uint32 index) const noexcept;
		// Raises "Array is being modified" while script code runs on the elements; true then.
		[[nodiscard]] bool refuseWhileBusy() const;
		// The core of every insertion and removal: delta slots at `at`; new slots default-made. Callers hold a
		// Busy guard: constructors and destructors run inside.
		bool resizeBy(int64 delta, uint32 at);
		bool allocate(uint64 capacity, uint32 count);
		[[nodiscard]] uint64 blockBytes(uint64 capacity) const noexcept;
		void sort(uint32 start, uint32 count, bool ascending);
		// `comparison`: the state the comparisons of one operation share.
		[[nodiscard]] bool less(const void* a, const void* b, void* comparison) const;
		[[nodiscard]] bool equal(const void* a, const void* b, void* comparison) const;
		[[nodiscard]] const Comparers* comparers() const;

		AngelScript::asITypeInfo* m_type = nullptr;
		Buffer* m_buffer = nullptr;
		int32 m_elementSize = 0;
		int32 m_subTypeId = 0;
		// Whether elements can be copied in (see ElementType::copyable), known once for the appends.
		bool m_copyable = true;
	};

	// An opCmp that array sorts may call directly, with the addresses of the object and of the argument, rather
	// than through a script context per comparison: for native comparers that run no script code and raise no
	// script exception. Gives what the opCmp gives.
	using DirectCompare = int32 (*)(const void* self, const void* other);
	void SetDirectCompare(AngelScript::asIScriptFunction* opCmp, DirectCompare compare);

	// A new array (reference count 1) of the instance type (found by declaration, "Array<Vec2>") holding copies of
	// a `repeat T` list. The caller frees its buffer afterwards.
	[[nodiscard]] CScriptArray* CreateScriptArray(AngelScript::asITypeInfo* arrayType, void* listBuffer);

	void RegisterScriptArray(AngelScript::asIScriptEngine* engine);
} // namespace orb
