#pragma once
// The engine class behind the script template Grid<T>: width x height elements of any script type in row
// order, reference-counted and garbage-collected.
#include "ScriptGCObject.hpp"

namespace AngelScript
{
	class asITypeInfo;
	class asIScriptEngine;
}

namespace orb
{
	namespace script
	{
		class ElementType;
	}

	class CScriptGrid final : public ScriptGCObject
	{
	public:
		static CScriptGrid* Create(AngelScript::asITypeInfo* type);
		static CScriptGrid* Create(AngelScript::asITypeInfo* type, uint32 width, uint32 height);
		static CScriptGrid* Create(AngelScript::asITypeInfo* type, uint32 width, uint32 height, const void* value);
		// From a `repeat {repeat_same T}` list: a row count, then each row as a count and its elements, every row
		// starting at a 4-byte boundary.
		static CScriptGrid* CreateFromList(AngelScript::asITypeInfo* type, void* list);

		[[nodiscard]] uint32 width() const noexcept;
		[[nodiscard]] uint32 height() const noexcept;
		// What `T&` of the cell (x, y) refers to; null after raising "Grid: Index out of bounds".
		[[nodiscard]] void* at(uint32 x, uint32 y);
		[[nodiscard]] const void* at(uint32 x, uint32 y) const;
		void resize(uint32 width, uint32 height);
		void fill(const void* value);

		void enumReferences(AngelScript::asIScriptEngine* engine);
		void releaseAllHandles(AngelScript::asIScriptEngine* engine);

		struct Buffer;

	private:
		explicit CScriptGrid(AngelScript::asITypeInfo* type);
		~CScriptGrid() override;
		static CScriptGrid* Allocate(AngelScript::asITypeInfo* type);
		// Sets every cell to the value; false when a copy failed (raised, or aborted).
		bool setAll(const void* value);

		[[nodiscard]] script::ElementType element() const;
		// A buffer of new cells, or null after raising; its last `moved` slots are left for cells the caller moves
		// in. Constructors run inside: callers hold a Busy guard once the grid is visible to scripts.
		[[nodiscard]] Buffer* createBuffer(uint32 width, uint32 height, uint64 moved = 0) const;
		void freeBuffer(Buffer* buffer) const;
		// A block for the cells, counted for the memory ceiling; null when it cannot be had.
		[[nodiscard]] Buffer* allocateBuffer(uint32 width, uint32 height) const;
		[[nodiscard]] uint64 bufferBytes(uint32 width, uint32 height) const noexcept;
		[[nodiscard]] unsigned char* cell(const Buffer* buffer, uint64 index) const noexcept;

		AngelScript::asITypeInfo* m_type = nullptr;
		Buffer* m_buffer = nullptr;
		int32 m_elementSize = 0;
		int32 m_subTypeId = 0;
	};

	void RegisterScriptGrid(AngelScript::asIScriptEngine* engine);
} // namespace orb
