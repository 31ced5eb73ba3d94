// Grid<T>: one block (width, height, cells row after row). New cells of every kind start defined: primitives
// zero, handles null, objects default-made.
#include "ScriptGrid.hpp"
#include <algorithm>
#include <cstring>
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
		// The texts of the exceptions raised to the script; OutOfMemory also serves as the failure
		// text for constructions and copies.
		constexpr const char* OutOfBounds = "Grid: Index out of bounds";
		constexpr const char* TooLarge = "Grid: Too large grid size";
		constexpr const char* OutOfMemory = "Grid: Out of memory";
		constexpr const char* BeingModified = "Grid is being modified";
	} // namespace

	// Header at the start of each block; at 8 bytes, sizeof(Buffer) is where the first cell
	// begins.
	struct CScriptGrid::Buffer
	{
		uint32 width;
		uint32 height;
		// The cells follow at offset 8.
	};

	// Holds a reference to the type for the grid's lifetime, released in the destructor, and
	// caches the subtype id and slot size that cell() and bufferBytes() use.
	CScriptGrid::CScriptGrid(asITypeInfo* type) : m_type{type}
	{
		m_type->AddRef();
		const ElementType e{type};
		m_subTypeId = e.typeId();
		m_elementSize = e.size();
	}

	CScriptGrid::~CScriptGrid()
	{
		// markBusy first and m_buffer cleared before freeing, so element destructors that reach
		// this grid see it as 0×0 and refusing changes.
		markBusy();
		freeBuffer(std::exchange(m_buffer, nullptr));
		m_type->Release();
	}

	ElementType CScriptGrid::element() const { return ElementType{m_type}; }

	// Row-major slot address: with 4-byte slots, index 5 lies at 8 + 5 × 4 = 28 bytes into the
	// block.
	unsigned char* CScriptGrid::cell(const Buffer* buffer, const uint64 index) const noexcept
	{
		return reinterpret_cast<unsigned char*>(const_cast<Buffer*>(buffer)) + sizeof(Buffer) +
		       index * static_cast<uint64>(m_elementSize);
	}

	// Constructs only the first `cells - moved` slots; the remaining `moved` slots stay raw for
	// resize to fill with the kept cells. For a 3×2 grid keeping 4 cells, 2 are constructed.
	CScriptGrid::Buffer* CScriptGrid::createBuffer(const uint32 width, const uint32 height, const uint64 moved) const
	{
		const ElementType e = element();
		// The product in 64 bits: two 32-bit sides can overflow 32.
		const uint64 cells = static_cast<uint64>(width) * static_cast<uint64>(height);
		// The size limit is checked before the memory estimate, so an impossible count raises
		// TooLarge and not OutOfMemory.
		if (cells > e.maxCount())
		{
			RaiseScriptException(TooLarge);
			return nullptr;
		}
		if (!e.canEverFit(cells))
		{
			RaiseScriptException(OutOfMemory);
			return nullptr;
		}
		Buffer* buffer = allocateBuffer(width, height);
		if (!buffer)
		{
			RaiseScriptException(OutOfMemory);
			return nullptr;
		}
		// On failure construct leaves every slot null, so the block is freed directly without
		// destroy.
		if (!e.construct(cell(buffer, 0), cells - moved, OutOfMemory))
		{
			script::FreeElementBlock(buffer, bufferBytes(width, height));
			return nullptr;
		}
		return buffer;
	}

	uint64 CScriptGrid::bufferBytes(const uint32 width, const uint32 height) const noexcept
	{
		// For example, 100 × 100 slots of 8 bytes need 8 + 80,000 = 80,008 bytes.
		return sizeof(Buffer) + static_cast<uint64>(width) * height * static_cast<uint64>(m_elementSize);
	}

	CScriptGrid::Buffer* CScriptGrid::allocateBuffer(const uint32 width, const uint32 height) const
	{
		// The slots are left raw here: callers either construct them or fill every one.
		auto* buffer = static_cast<Buffer*>(script::AllocateElementBlock(bufferBytes(width, height)));
		if (buffer)
		{
			buffer->width = width;
			buffer->height = height;
		}
		return buffer;
	}

	void CScriptGrid::freeBuffer(Buffer* buffer) const
	{
		if (buffer)
		{
			// The elements are released before the block, as the slots hold the pointers.
			element().destroy(cell(buffer, 0), static_cast<uint64>(buffer->width) * buffer->height);
			script::FreeElementBlock(buffer, bufferBytes(buffer->width, buffer->height));
		}
	}

	// The grid's own memory comes from the script engine's allocator, matching release's
	// asFreeMem.
	CScriptGrid* CScriptGrid::Allocate(asITypeInfo* type)
	{
		void* memory = asAllocMem(sizeof(CScriptGrid));
		if (!memory)
		{
			RaiseScriptException(OutOfMemory);
			return nullptr;
		}
		return new (memory) CScriptGrid(type);
	}

	// A 0×0 grid still gets an 8-byte buffer, so a non-null m_buffer means the grid was made.
	CScriptGrid* CScriptGrid::Create(asITypeInfo* type) { return Create(type, 0, 0); }

	CScriptGrid* CScriptGrid::Create(asITypeInfo* type, const uint32 width, const uint32 height)
	{
		CScriptGrid* grid = Allocate(type);
		if (!grid)
		{
			return nullptr;
		}
		grid->m_buffer = grid->createBuffer(width, height);
		return script::FactoryResult(grid, type, grid->m_buffer != nullptr);
	}

	CScriptGrid* CScriptGrid::Create(asITypeInfo* type, const uint32 width, const uint32 height, const void* value)
	{
		CScriptGrid* grid = Allocate(type);
		if (!grid)
		{
			return nullptr;
		}
		// An empty grid needs no copies, so its type is not checked; a non-copyable type leaves
		// m_buffer null and FactoryResult releases the grid.
		const bool empty = (width == 0) || (height == 0);
		if (empty || grid->element().checkCopyable("Grid"))
		{
			grid->m_buffer = grid->createBuffer(width, height);
		}
		return script::FactoryResult(grid, type, grid->m_buffer && grid->setAll(value));
	}

	// The list holds the uint32 row count, then each row as a uint32 count and its values, rows
	// padded to 4 bytes. The width is read from the first row only when there is one.
	CScriptGrid* CScriptGrid::CreateFromList(asITypeInfo* type, void* list)
	{
		CScriptGrid* grid = Allocate(type);
		if (!grid)
		{
			return nullptr;
		}
		const ElementType e = grid->element();
		auto* bytes = static_cast<unsigned char*>(list);
		uint32 height = 0;
		uint32 width = 0;
		std::memcpy(&height, bytes, 4);
		if (height > 0)
		{
			std::memcpy(&width, bytes + 4, 4);
		}
		// Handles and reference-type objects appear in the list as 8-byte pointers and are moved
		// in; value-type objects lie inline at their own size and primitives at their slot size,
		// and both are copied with set.
		const bool takeOver = e.isHandle() || (e.isObject() && (e.subType()->GetFlags() & asOBJ_REF));
		const uint64 stride = (e.isObject() && !takeOver) ? static_cast<uint64>(e.subType()->GetSize())
		                                                  : static_cast<uint64>(e.size());
		if (!takeOver)
		{
			if ((static_cast<uint64>(width) * height == 0) || e.checkCopyable("Grid"))
			{
				grid->m_buffer = grid->createBuffer(width, height);
			}
		}
		else if (static_cast<uint64>(width) * height > e.maxCount())
		{
			RaiseScriptException(TooLarge);
		}
		// Taken-over objects and handles fill every cell: no defaults are made first.
		else if (!(grid->m_buffer = grid->allocateBuffer(width, height)))
		{
			RaiseScriptException(OutOfMemory);
		}
		bool made = grid->m_buffer != nullptr;
		if (made)
		{
			// Starts past the row count.
			uint64 offset = 4;
			for (uint32 y = 0; made && (y < height); ++y)
			{
				offset += 4; // the row's own count, equal to the first row's
				unsigned char* row = bytes + offset;
				for (uint32 x = 0; made && (x < width); ++x)
				{
					unsigned char* target = grid->cell(grid->m_buffer, static_cast<uint64>(y) * width + x);
					unsigned char* source = row + x * stride;
					if (takeOver)
					{
						std::memcpy(target, source, 8);
						// Zeroed so the list no longer holds the pointer now owned by the cell.
						std::memset(source, 0, 8);
					}
					else
					{
						// No more copies once one failed: each would run script code again after the exception.
						made = e.set(target, e.isObject() ? source : static_cast<const void*>(source), OutOfMemory);
					}
				}
				// Rounds up to the next row's count: 3 uint8 values from offset 8 give (8 + 3 + 3)
				// & ~3 = 12.
				offset = (offset + width * stride + 3) & ~uint64{3};
			}
		}
		// A failed copy leaves the grid partly set; FactoryResult releases it and its destructor
		// destroys every cell.
		return script::FactoryResult(grid, type, made);
	}

	uint32 CScriptGrid::width() const noexcept { return m_buffer ? m_buffer->width : 0; }

	uint32 CScriptGrid::height() const noexcept { return m_buffer ? m_buffer->height : 0; }

	// A grid without a buffer has width 0, so the bounds check also covers it. Objects return the
	// object's address, other types the slot's.
	void* CScriptGrid::at(const uint32 x, const uint32 y)
	{
		if ((x >= width()) || (y >= height()))
		{
			RaiseScriptException(OutOfBounds);
			return nullptr;
		}
		return element().reference(cell(m_buffer, static_cast<uint64>(y) * width() + x));
	}

	const void* CScriptGrid::at(const uint32 x, const uint32 y) const { return const_cast<CScriptGrid*>(this)->at(x, y); }

	// Refused while a Busy guard is held, as script code running on the elements could otherwise
	// swap the buffer under its caller.
	void CScriptGrid::resize(const uint32 newWidth, const uint32 newHeight)
	{
		if (refuseWhileBusy(BeingModified))
		{
			return;
		}
		// Constructors and destructors run below and may read the grid: it shows the old cells until the new
		// buffer is complete, and the cells cut off are released only after it is installed.
		const Busy busy{*this};
		// E.g. 4×3 to 2×5: 2 columns and 3 rows are kept, 6 cells, and createBuffer constructs the
		// other 4 at the start of the block.
		const uint32 oldWidth = width();
		const uint32 keptWidth = std::min(newWidth, oldWidth);
		const uint32 keptHeight = std::min(newHeight, height());
		const uint64 kept = static_cast<uint64>(keptWidth) * keptHeight;
		Buffer* fresh = createBuffer(newWidth, newHeight, kept);
		if (!fresh)
		{
			return;
		}
		// The kept cells move, as an array's elements do when it grows: objects and handles are pointers, and a
		// copy could fail or lose what a type cannot copy (a class holding a Grid). The new cells wait at the start
		// of the block and go to their rows from the last row up; each run moves up or stays, so none is
		// overwritten before it has moved.
		const uint64 size = static_cast<uint64>(m_elementSize);
		const bool pointers = element().isPointer();
		uint64 waiting = static_cast<uint64>(newWidth) * newHeight - kept;
		// Traced for 2×2 to 3×2: 2 new cells wait at 0 and 1. Row 1 moves cell 1 to cell 5 and
		// copies old row 1 into cells 3 and 4; row 0 moves cell 0 to cell 2 and copies old row 0
		// into cells 0 and 1.
		for (uint32 y = newHeight; y-- > 0;)
		{
			unsigned char* row = cell(fresh, static_cast<uint64>(y) * newWidth);
			const uint32 keptHere = (y < keptHeight) ? keptWidth : 0;
			const uint64 added = newWidth - keptHere;
			waiting -= added;
			// memmove, because a waiting run and its destination can overlap.
			std::memmove(row + keptHere * size, cell(fresh, waiting), added * size);
			if (keptHere > 0)
			{
				unsigned char* old = cell(m_buffer, static_cast<uint64>(y) * oldWidth);
				std::memcpy(row, old, keptHere * size);
				if (pointers)
				{
					// Now the new block's to release.
					std::memset(old, 0, keptHere * size);
				}
			}
		}
		// The new block is installed before the old one is freed; its kept pointer slots are
		// already zeroed, so only the cut-off cells are released.
		freeBuffer(std::exchange(m_buffer, fresh));
	}

	// An empty grid does nothing and raises nothing, even for a type without opAssign.
	void CScriptGrid::fill(const void* value)
	{
		if ((width() > 0) && (height() > 0) && element().checkCopyable("Grid"))
		{
			static_cast<void>(setAll(value));
		}
	}

	// Stops at the first failed copy; cells set before it keep the new value. An empty grid
	// returns true.
	bool CScriptGrid::setAll(const void* value)
	{
		const Busy busy{*this};
		const ElementType e = element();
		const uint64 cells = static_cast<uint64>(width()) * height();
		for (uint64 i = 0; i < cells; ++i)
		{
			if (!e.set(cell(m_buffer, i), value, OutOfMemory))
			{
				return false;
			}
		}
		return true;
	}

	void CScriptGrid::enumReferences(asIScriptEngine* engine)
	{
		if (m_buffer)
		{
			element().enumerateReferences(engine, cell(m_buffer, 0), static_cast<uint64>(width()) * height());
		}
	}

	// The guard's reference keeps the grid alive while releasing its elements drops handles that
	// may point back to it.
	void CScriptGrid::releaseAllHandles(asIScriptEngine*)
	{
		// A grid in use is reachable and so never garbage (see the array's).
		if (!isBusy())
		{
			const Busy busy{*this};
			freeBuffer(std::exchange(m_buffer, nullptr));
		}
	}

	namespace
	{
		bool GridTemplateCallback(asITypeInfo* type, bool& dontGarbageCollect)
		{
			return script::CheckContainerSubtype(type, dontGarbageCollect, "Grid");
		}
	} // namespace

	void RegisterScriptGrid(asIScriptEngine* engine)
	{
		using script::Binding;
		using G = CScriptGrid;
		// A reference type that the garbage collector tracks, since its cells can hold handles
		// that form cycles.
		engine->RegisterObjectType("Grid<class T>", 0, asOBJ_REF | asOBJ_GC | asOBJ_TEMPLATE);
		engine->RegisterObjectBehaviour("Grid<T>", asBEHAVE_TEMPLATE_CALLBACK, "bool f(int32& in, bool& out)",
		                                asFUNCTION(GridTemplateCallback), asCALL_CDECL);
		// The leading `int32& in` receives the instance's type info, the asITypeInfo* each Create
		// takes.
		const Binding factories[] = {
		    {"Grid<T>@ f(int32& in)", asFUNCTIONPR(G::Create, (asITypeInfo*), G*)},
		    {"Grid<T>@ f(int32& in, uint32, uint32)", asFUNCTIONPR(G::Create, (asITypeInfo*, uint32, uint32), G*)},
		    {"Grid<T>@ f(int32& in, uint32, uint32, const T& in)",
		     asFUNCTIONPR(G::Create, (asITypeInfo*, uint32, uint32, const void*), G*)},
		};
		for (const Binding& row : factories)
		{
			engine->RegisterObjectBehaviour("Grid<T>", asBEHAVE_FACTORY, row.declaration, row.function, asCALL_CDECL);
		}
		// repeat_same makes every row the same length, which is why CreateFromList reads the width
		// from the first row only.
		engine->RegisterObjectBehaviour("Grid<T>", asBEHAVE_LIST_FACTORY,
		                                "Grid<T>@ f(int32& in type, int32& in list) {repeat {repeat_same T}}",
		                                asFUNCTION(G::CreateFromList), asCALL_CDECL);
		script::RegisterReferenceCounting(engine, "Grid<T>");

		// The index order is (x, y), column first.
		const Binding methods[] = {
		    {"T &opIndex(uint, uint)", asMETHODPR(G, at, (uint32, uint32), void*)},
		    {"const T &opIndex(uint, uint) const", asMETHODPR(G, at, (uint32, uint32) const, const void*)},
		    {"void resize(uint width, uint height)", asMETHOD(G, resize)},
		    {"uint32 width() const", asMETHOD(G, width)},
		    {"uint32 height() const", asMETHOD(G, height)},
		    {"void fill(const T& in)", asMETHOD(G, fill)},
		};
		for (const Binding& row : methods)
		{
			engine->RegisterObjectMethod("Grid<T>", row.declaration, row.function, asCALL_THISCALL);
		}

		script::RegisterGCFlags(engine, "Grid<T>");
		engine->RegisterObjectBehaviour("Grid<T>", asBEHAVE_ENUMREFS, "void f(int& in)", asMETHOD(G, enumReferences),
		                                asCALL_THISCALL);
		engine->RegisterObjectBehaviour("Grid<T>", asBEHAVE_RELEASEREFS, "void f(int& in)", asMETHOD(G, releaseAllHandles),
		                                asCALL_THISCALL);
	}
} // namespace orb
