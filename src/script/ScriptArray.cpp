// Array<T>: elements in one block (capacity, count, slots). Growth is geometric so that appending is amortised
// constant time. Every sort is stable and O(n log n); sorts that call comparers order positions aside and move
// the slots only once every comparison has finished, so a comparer that fails leaves the array as it was.
#include "ScriptArray.hpp"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <numeric>
#include <utility>
#include "ScriptBinding.hpp"
#include "ScriptElements.hpp"
#include "foundation/Random.hpp"

using namespace AngelScript;

namespace orb
{
	using script::AbortPoll;
	using script::ElementType;
	using script::NestedCall;
	using script::RaiseScriptException;

	namespace
	{
		constexpr asPWORD ComparerUserDataKey = 1000;
		// On the opCmp function.
		constexpr asPWORD DirectCompareUserDataKey = 1001;
		constexpr const char* OutOfBounds = "Array: Index out of bounds";
		constexpr const char* TooLarge = "Array: Too large array size";
		constexpr const char* OutOfMemory = "Array: Out of memory";
		constexpr const char* BeingModified = "Array is being modified";

		enum class Lookup
		{
			Found,
			None,
			Several,
		};

		// Reads a value of the slot's width from memory that may be unaligned (list buffers).
		template <class T> T Load(const void* p)
		{
			T value;
			std::memcpy(&value, p, sizeof(T));
			return value;
		}

		template <class T> bool HasNaN(const T* p, const uint32 n)
		{
			if constexpr (std::is_floating_point_v<T>)
			{
				return std::any_of(p, p + n, [](const T v) { return std::isnan(v); });
			}
			else
			{
				return false;
			}
		}

		template <class T> void SortPrimitives(void* data, const uint32 n, const bool ascending)
		{
			T* p = static_cast<T*>(data);
			if (!HasNaN(p, n))
			{
				// Same result as the insertion sort: equal keys keep their order.
				if (ascending)
				{
					std::stable_sort(p, p + n, [](const T a, const T b) { return a < b; });
				}
				else
				{
					std::stable_sort(p, p + n, [](const T a, const T b) { return b < a; });
				}
				return;
			}
			// A NaN is neither less nor greater, so where it ends up is defined only by the insertion sort.
			for (uint32 i = 1; i < n; ++i)
			{
				const T aside = p[i];
				uint32 j = i;
				while ((j > 0) && (ascending ? (aside < p[j - 1]) : (p[j - 1] < aside)))
				{
					p[j] = p[j - 1];
					--j;
				}
				p[j] = aside;
			}
		}

		// Calls `f` with a typed null pointer of the primitive type that the id stores (enums as int32).
		template <class F> decltype(auto) WithPrimitive(const int typeId, F&& f)
		{
			switch (typeId)
			{
			case asTYPEID_BOOL:
			case asTYPEID_UINT8: return f(static_cast<uint8*>(nullptr));
			case asTYPEID_INT8: return f(static_cast<int8*>(nullptr));
			case asTYPEID_INT16: return f(static_cast<int16*>(nullptr));
			case asTYPEID_UINT16: return f(static_cast<uint16*>(nullptr));
			case asTYPEID_UINT32: return f(static_cast<uint32*>(nullptr));
			case asTYPEID_INT64: return f(static_cast<int64*>(nullptr));
			case asTYPEID_UINT64: return f(static_cast<uint64*>(nullptr));
			case asTYPEID_FLOAT: return f(static_cast<float*>(nullptr));
			case asTYPEID_DOUBLE: return f(static_cast<double*>(nullptr));
			default: return f(static_cast<int32*>(nullptr));
			}
		}

		// Raises the pattern with the subtype's name for its %s; formatted in place, as memory may be short.
		void RaiseNamingType(const char* pattern, const asITypeInfo* sub)
		{
			char text[512];
			std::snprintf(text, sizeof(text), pattern, sub ? sub->GetName() : "");
			RaiseScriptException(text);
		}
	} // namespace

	struct CScriptArray::Buffer
	{
		uint32 capacity;
		uint32 count;
		// The slots follow at offset 8.
	};

	struct CScriptArray::Comparers
	{
		asIScriptFunction* cmp = nullptr;
		asIScriptFunction* eq = nullptr;
		DirectCompare directCmp = nullptr;
		Lookup cmpResult = Lookup::None;
		Lookup eqResult = Lookup::None;
	};

	namespace
	{
		void FreeComparers(asITypeInfo* type)
		{
			delete static_cast<CScriptArray::Comparers*>(type->GetUserData(ComparerUserDataKey));
		}
	} // namespace

	CScriptArray::CScriptArray(asITypeInfo* type) : m_type{type}
	{
		m_type->AddRef();
		const ElementType e{type};
		m_subTypeId = e.typeId();
		m_elementSize = e.size();
		m_copyable = e.copyable();
		if (e.isPointer())
		{
			(void)comparers();
		}
	}

	CScriptArray::~CScriptArray()
	{
		// Detached first: destructors of the elements find an empty array that refuses to grow.
		if (Buffer* buffer = std::exchange(m_buffer, nullptr))
		{
			markBusy();
			element().destroy(reinterpret_cast<unsigned char*>(buffer) + sizeof(Buffer), buffer->count);
			script::FreeElementBlock(buffer, blockBytes(buffer->capacity));
		}
		m_type->Release();
	}

	bool CScriptArray::refuseWhileBusy() const { return ScriptGCObject::refuseWhileBusy(BeingModified); }

	ElementType CScriptArray::element() const { return ElementType{m_type}; }

	asITypeInfo* CScriptArray::handleType() const
	{
		return (m_subTypeId & asTYPEID_OBJHANDLE) ? m_type->GetSubType() : nullptr;
	}

	unsigned char* CScriptArray::slot(const uint32 index) const noexcept
	{
		return reinterpret_cast<unsigned char*>(m_buffer) + sizeof(Buffer) +
		       static_cast<uint64>(index) * static_cast<uint64>(m_elementSize);
	}

	uint32 CScriptArray::size() const noexcept { return m_buffer ? m_buffer->count : 0; }

	uint32 CScriptArray::capacity() const noexcept { return m_buffer ? m_buffer->capacity : 0; }

	CScriptArray* CScriptArray::Allocate(asITypeInfo* type)
	{
		void* memory = asAllocMem(sizeof(CScriptArray));
		if (!memory)
		{
			RaiseScriptException(OutOfMemory);
			return nullptr;
		}
		return new (memory) CScriptArray(type);
	}

	uint64 CScriptArray::blockBytes(const uint64 capacity) const noexcept
	{
		return sizeof(Buffer) + capacity * static_cast<uint64>(m_elementSize);
	}

	bool CScriptArray::allocate(const uint64 capacity, const uint32 count)
	{
		auto* block = static_cast<Buffer*>(script::AllocateElementBlock(blockBytes(capacity)));
		if (!block)
		{
			RaiseScriptException(OutOfMemory);
			return false;
		}
		block->capacity = static_cast<uint32>(capacity);
		block->count = count;
		if (m_buffer)
		{
			std::memcpy(reinterpret_cast<unsigned char*>(block) + sizeof(Buffer), slot(0),
			            static_cast<uint64>(std::min<uint32>(count, size())) * static_cast<uint64>(m_elementSize));
			script::FreeElementBlock(m_buffer, blockBytes(m_buffer->capacity));
		}
		m_buffer = block;
		return true;
	}

	CScriptArray* CScriptArray::Create(asITypeInfo* type) { return Create(type, 0u); }

	bool CScriptArray::makeElements(const uint32 length)
	{
		const ElementType e = element();
		if (length > e.maxCount())
		{
			RaiseScriptException(TooLarge);
			return false;
		}
		if (!e.canEverFit(length))
		{
			RaiseScriptException(OutOfMemory);
			return false;
		}
		if (!allocate(length, 0) || !e.construct(slot(0), length, OutOfMemory))
		{
			return false;
		}
		m_buffer->count = length;
		return true;
	}

	CScriptArray* CScriptArray::Create(asITypeInfo* type, const uint32 length)
	{
		CScriptArray* array = Allocate(type);
		return array ? script::FactoryResult(array, type, array->makeElements(length)) : nullptr;
	}

	CScriptArray* CScriptArray::Create(asITypeInfo* type, const uint32 length, const void* value)
	{
		CScriptArray* array = Allocate(type);
		if (!array)
		{
			return nullptr;
		}
		const ElementType e = array->element();
		bool made = ((length == 0) || e.checkCopyable("Array")) && array->makeElements(length);
		for (uint32 i = 0; made && (i < length); ++i)
		{
			made = e.set(array->slot(i), value, OutOfMemory);
		}
		return script::FactoryResult(array, type, made);
	}

	CScriptArray* CScriptArray::CreateFromList(asITypeInfo* type, void* list)
	{
		CScriptArray* array = Allocate(type);
		if (!array)
		{
			return nullptr;
		}
		const ElementType e = array->element();
		const uint32 count = Load<uint32>(list);
		unsigned char* values = static_cast<unsigned char*>(list) + 4;
		const bool takeOver = e.isHandle() || (e.isObject() && (e.subType()->GetFlags() & asOBJ_REF));
		bool made = false;
		if (!e.isObject() || takeOver)
		{
			if (count > e.maxCount())
			{
				RaiseScriptException(TooLarge);
			}
			else if (array->allocate(count, 0))
			{
				const uint64 bytes = static_cast<uint64>(count) * static_cast<uint64>(e.size());
				std::memcpy(array->slot(0), values, bytes);
				array->m_buffer->count = count;
				if (takeOver)
				{
					// The array now holds these references; the list must not release them.
					std::memset(values, 0, bytes);
				}
				made = true;
			}
		}
		else if (((count == 0) || e.checkCopyable("Array")) && array->makeElements(count))
		{
			made = true;
			const uint64 stride = static_cast<uint64>(e.subType()->GetSize());
			for (uint32 i = 0; made && (i < count); ++i)
			{
				made = e.set(array->slot(i), values + i * stride, OutOfMemory);
			}
		}
		return script::FactoryResult(array, type, made);
	}

	bool CScriptArray::resizeBy(int64 delta, uint32 at)
	{
		const uint32 count = size();
		const ElementType e = element();
		const uint64 width = static_cast<uint64>(m_elementSize);
		if (delta < 0)
		{
			const uint64 removed = static_cast<uint64>(std::min<int64>(-delta, count));
			at = static_cast<uint32>(std::min<uint64>(at, count - removed));
			if (removed == 0)
			{
				return true;
			}
			m_buffer->count = static_cast<uint32>(count - removed);
			if (!e.isPointer())
			{
				std::memmove(slot(at), slot(at) + removed * width, (count - at - removed) * width);
				return true;
			}
			// The removed elements go past the new count before they are released, so that their destructors
			// see a whole array without them.
			void** p = reinterpret_cast<void**>(slot(0));
			std::rotate(p + at, p + at + removed, p + count);
			e.destroy(p + m_buffer->count, removed);
			return true;
		}
		if (delta == 0)
		{
			return true;
		}
		if (static_cast<uint64>(count) + static_cast<uint64>(delta) > e.maxCount())
		{
			RaiseScriptException(TooLarge);
			return false;
		}
		if (!e.canEverFit(static_cast<uint64>(delta)))
		{
			RaiseScriptException(OutOfMemory);
			return false;
		}
		at = std::min(at, count);
		const uint64 newCount = static_cast<uint64>(count) + static_cast<uint64>(delta);
		if (newCount > capacity())
		{
			const uint64 grown = std::min<uint64>(std::max<uint64>(newCount, capacity() + capacity() / 2), e.maxCount());
			if (!allocate(grown, count))
			{
				return false;
			}
		}
		if (!e.isPointer())
		{
			std::memmove(slot(at) + delta * width, slot(at), (count - at) * width);
			e.construct(slot(at), static_cast<uint64>(delta));
			m_buffer->count = static_cast<uint32>(newCount);
			return true;
		}
		// New elements are made past the count, where constructors cannot see them, and put in place once all
		// are made; a failed creation leaves the array as it was.
		if (!e.construct(slot(count), static_cast<uint64>(delta), OutOfMemory))
		{
			return false;
		}
		void** p = reinterpret_cast<void**>(slot(0));
		std::rotate(p + at, p + count, p + newCount);
		m_buffer->count = static_cast<uint32>(newCount);
		return true;
	}

	CScriptArray& CScriptArray::assign(const CScriptArray& other)
	{
		if ((&other == this) || (other.m_type != m_type) || refuseWhileBusy())
		{
			return *this;
		}
		// The source is read while opAssign and constructors run: it must keep its elements too.
		if (!other.isEmpty() && !element().checkCopyable("Array"))
		{
			return *this;
		}
		const Busy busy{*this};
		const Busy source{other};
		if (!resizeBy(static_cast<int64>(other.size()) - static_cast<int64>(size()), size()))
		{
			return *this;
		}
		const ElementType e = element();
		const uint32 n = std::min(size(), other.size());
		for (uint32 i = 0; (i < n) && e.set(slot(i), e.reference(other.slot(i)), OutOfMemory); ++i)
		{
		}
		return *this;
	}

	void* CScriptArray::at(const uint32 index)
	{
		if (index >= size())
		{
			RaiseScriptException(OutOfBounds);
			return nullptr;
		}
		return element().reference(slot(index));
	}

	const void* CScriptArray::at(const uint32 index) const { return const_cast<CScriptArray*>(this)->at(index); }

	void* CScriptArray::choice()
	{
		const uint32 n = size();
		return at((n < 2) ? 0 : static_cast<uint32>(detail::RandomBelow(GetDefaultRNG(), n)));
	}

	void* CScriptArray::front() { return at(0); }

	void* CScriptArray::back() { return at(isEmpty() ? 0 : size() - 1); }

	void CScriptArray::reserve(const uint32 length)
	{
		if ((length <= capacity()) || refuseWhileBusy())
		{
			return;
		}
		if (length > element().maxCount())
		{
			RaiseScriptException(TooLarge);
			return;
		}
		allocate(length, size());
	}

	void CScriptArray::resize(const uint32 length)
	{
		if (!refuseWhileBusy())
		{
			const Busy busy{*this};
			resizeBy(static_cast<int64>(length) - static_cast<int64>(size()), size());
		}
	}

	void CScriptArray::insertAt(const uint32 index, const void* value)
	{
		if (index > size())
		{
			RaiseScriptException(OutOfBounds);
			return;
		}
		const ElementType e = element();
		if (refuseWhileBusy() || (!m_copyable && !e.checkCopyable("Array")))
		{
			return;
		}
		const Busy busy{*this};
		// The value may live in this array's block, which growing moves: primitives and handles are taken aside
		// first (objects are separate allocations and do not move).
		unsigned char aside[8];
		if (!e.isObject())
		{
			std::memcpy(aside, value, static_cast<std::size_t>(m_elementSize));
			value = aside;
		}
		if (resizeBy(1, index))
		{
			e.set(slot(index), value, OutOfMemory);
		}
	}

	void CScriptArray::insertAt(const uint32 index, const CScriptArray& other)
	{
		if (index > size())
		{
			RaiseScriptException(OutOfBounds);
			return;
		}
		if (other.m_type != m_type)
		{
			RaiseScriptException("Array: Mismatching array types");
			return;
		}
		const uint32 n = other.size();
		if (refuseWhileBusy() || ((n > 0) && !element().checkCopyable("Array")))
		{
			return;
		}
		const Busy busy{*this};
		const Busy source{other};
		if (!resizeBy(n, index))
		{
			return;
		}
		const ElementType e = element();
		for (uint32 i = 0; i < n; ++i)
		{
			// Into itself: the old contents now lie before the gap and after it.
			const uint32 from = (&other != this) ? i : ((i < index) ? i : i + n);
			if (!e.set(slot(index + i), e.reference(other.slot(from)), OutOfMemory))
			{
				return;
			}
		}
	}

	void CScriptArray::pushBack(const void* value)
	{
		// The common case, a primitive appended with room to spare, copies it in place.
		if (m_buffer && (m_buffer->count < m_buffer->capacity) && !(m_subTypeId & asTYPEID_MASK_OBJECT) && !isBusy())
		{
			std::memcpy(slot(m_buffer->count), value, static_cast<std::size_t>(m_elementSize));
			++m_buffer->count;
			return;
		}
		insertAt(size(), value);
	}

	void CScriptArray::removeAt(const uint32 index)
	{
		if (index >= size())
		{
			RaiseScriptException(OutOfBounds);
			return;
		}
		if (!refuseWhileBusy())
		{
			const Busy busy{*this};
			resizeBy(-1, index);
		}
	}

	void CScriptArray::popBack() { removeAt(isEmpty() ? 0 : size() - 1); }

	void CScriptArray::popFront() { removeAt(0); }

	void CScriptArray::clear()
	{
		if (!isEmpty() && !refuseWhileBusy())
		{
			const Busy busy{*this};
			resizeBy(-static_cast<int64>(size()), 0);
		}
	}

	void CScriptArray::reverse()
	{
		const uint32 n = size();
		const auto width = static_cast<std::size_t>(m_elementSize);
		unsigned char aside[8];
		for (uint32 i = 0; i < n / 2; ++i)
		{
			std::memcpy(aside, slot(i), width);
			std::memcpy(slot(i), slot(n - 1 - i), width);
			std::memcpy(slot(n - 1 - i), aside, width);
		}
	}

	const CScriptArray::Comparers* CScriptArray::comparers() const
	{
		if (auto* cached = static_cast<Comparers*>(m_type->GetUserData(ComparerUserDataKey)))
		{
			return cached;
		}
		asAcquireExclusiveLock();
		auto* cache = static_cast<Comparers*>(m_type->GetUserData(ComparerUserDataKey));
		if (!cache)
		{
			cache = new (std::nothrow) Comparers{};
			if (!cache)
			{
				asReleaseExclusiveLock();
				RaiseScriptException(OutOfMemory);
				return nullptr;
			}
			constexpr int HandleBits = asTYPEID_OBJHANDLE | asTYPEID_HANDLETOCONST;
			const bool mustBeConst = (m_subTypeId & asTYPEID_HANDLETOCONST) != 0;
			const asITypeInfo* sub = m_type->GetSubType();
			for (asUINT i = 0; sub && (i < sub->GetMethodCount()); ++i)
			{
				asIScriptFunction* f = sub->GetMethodByIndex(i);
				asDWORD returnFlags = 0;
				const int returnType = f->GetReturnTypeId(&returnFlags);
				if ((f->GetParamCount() != 1) || (mustBeConst && !f->IsReadOnly()) || (returnFlags != asTM_NONE))
				{
					continue;
				}
				// Compared in place: this runs under the engine's lock, where nothing may throw.
				const bool isCmp = (std::strcmp(f->GetName(), "opCmp") == 0) && (returnType == asTYPEID_INT32);
				const bool isEq = (std::strcmp(f->GetName(), "opEquals") == 0) && (returnType == asTYPEID_BOOL);
				if (!isCmp && !isEq)
				{
					continue;
				}
				int paramType = 0;
				asDWORD paramFlags = 0;
				f->GetParam(0, &paramType, &paramFlags);
				if ((paramType & ~HandleBits) != (m_subTypeId & ~HandleBits))
				{
					continue;
				}
				const bool byRef = (paramFlags & asTM_INREF) && !(paramType & asTYPEID_OBJHANDLE) &&
				                   (!mustBeConst || (paramFlags & asTM_CONST));
				const bool byHandle =
				    (paramType & asTYPEID_OBJHANDLE) && (!mustBeConst || (paramType & asTYPEID_HANDLETOCONST));
				if (!byRef && !byHandle)
				{
					continue;
				}
				asIScriptFunction*& slotFunction = isCmp ? cache->cmp : cache->eq;
				Lookup& result = isCmp ? cache->cmpResult : cache->eqResult;
				if (result == Lookup::None)
				{
					slotFunction = f;
					result = Lookup::Found;
				}
				else
				{
					slotFunction = nullptr;
					result = Lookup::Several;
				}
			}
			if (cache->cmp)
			{
				cache->directCmp = reinterpret_cast<DirectCompare>(cache->cmp->GetUserData(DirectCompareUserDataKey));
			}
			m_type->SetUserData(cache, ComparerUserDataKey);
		}
		asReleaseExclusiveLock();
		return cache;
	}

	namespace
	{
		// Keeps an element that a handle slot refers to alive while script code runs on it: the code may assign
		// another handle to the slot. `handleType` is the subtype of a handle array, null otherwise (nothing to
		// hold). Script objects are counted directly, which costs far less than the engine's generic call.
		class HeldElement
		{
		public:
			HeldElement(void* object, asITypeInfo* handleType)
			    : m_object{handleType ? object : nullptr}
			    , m_type{handleType}
			    , m_scriptObject{m_object && ((handleType->GetFlags() & asOBJ_SCRIPT_OBJECT) != 0)}
			{
				if (m_scriptObject)
				{
					static_cast<asIScriptObject*>(m_object)->AddRef();
				}
				else if (m_object)
				{
					m_type->GetEngine()->AddRefScriptObject(m_object, m_type);
				}
			}
			~HeldElement()
			{
				if (m_scriptObject)
				{
					static_cast<asIScriptObject*>(m_object)->Release();
				}
				else if (m_object)
				{
					m_type->GetEngine()->ReleaseScriptObject(m_object, m_type);
				}
			}
			HeldElement(const HeldElement&) = delete;
			HeldElement& operator=(const HeldElement&) = delete;

		private:
			void* m_object;
			asITypeInfo* m_type;
			bool m_scriptObject;
		};

		// Calls the one-parameter comparer on `object` with `argument` (an object pointer); false when the call
		// did not finish.
		bool CallComparer(NestedCall& call, asIScriptFunction* f, void* object, void* argument, asQWORD& result,
		                  asITypeInfo* handleType)
		{
			const HeldElement heldObject{object, handleType};
			const HeldElement heldArgument{argument, handleType};
			asIScriptContext* context = call.prepare(f);
			if (!context)
			{
				return false;
			}
			context->SetObject(object);
			int paramType = 0;
			f->GetParam(0, &paramType);
			if (paramType & asTYPEID_OBJHANDLE)
			{
				context->SetArgObject(0, argument);
			}
			else
			{
				context->SetArgAddress(0, argument);
			}
			if (!call.execute())
			{
				return false;
			}
			result = context->GetReturnQWord();
			return true;
		}
	} // namespace

	namespace
	{
		// Stable merge sort of the positions order[0, n) by before(a, b), "a goes first", with room for n / 2
		// positions in `buffer`. Ends at once when stop() says so; the positions are then of no use.
		template <class Before, class Stop>
		void MergeSortPositions(uint32* order, const uint32 n, uint32* buffer, Before& before, Stop& stop)
		{
			if (n < 2)
			{
				return;
			}
			const uint32 half = n / 2;
			MergeSortPositions(order, half, buffer, before, stop);
			MergeSortPositions(order + half, n - half, buffer, before, stop);
			if (stop())
			{
				return;
			}
			// Runs already in order cost one comparison.
			const bool interleaved = before(order[half], order[half - 1]);
			if (!interleaved || stop())
			{
				return;
			}
			std::copy(order, order + half, buffer);
			uint32 i = 0;
			uint32 j = half;
			uint32 k = 0;
			while ((i < half) && (j < n))
			{
				// Only a later element that goes first overtakes: equal keys keep their order.
				const bool right = before(order[j], buffer[i]);
				if (stop())
				{
					return;
				}
				order[k++] = right ? order[j++] : buffer[i++];
			}
			std::copy(buffer + i, buffer + half, order + k);
		}

		// Puts the slot at position order[k] into slot k, each slot moved once along the cycles of the
		// permutation (which it marks done in `order`).
		void ApplyOrder(unsigned char* slots, const std::size_t width, uint32* order, const uint32 n)
		{
			alignas(8) unsigned char aside[8];
			for (uint32 k = 0; k < n; ++k)
			{
				if (order[k] == k)
				{
					continue;
				}
				std::memcpy(aside, slots + k * width, width);
				uint32 j = k;
				for (uint32 from = order[j]; from != k; from = order[j])
				{
					std::memcpy(slots + j * width, slots + from * width, width);
					order[j] = j;
					j = from;
				}
				std::memcpy(slots + j * width, aside, width);
				order[j] = j;
			}
		}

		// Sorts n slots by before(slot a, slot b), which may run script code. The comparisons read the slots as
		// they are at each call and the slots move only after the last one: the comparers always see each
		// element once, and the array ends as a permutation of what it then holds, or unchanged when a
		// comparison failed (stop()). Raises "Array: Out of memory" when the positions find no room.
		template <class Before, class Stop>
		void SortSlots(unsigned char* slots, const std::size_t width, const uint32 n, Before&& before, Stop&& stop)
		{
			const uint64 positions = static_cast<uint64>(n) + n / 2;
			std::unique_ptr<uint32[]> order;
			if (script::CanEverHave(positions * sizeof(uint32)))
			{
				order.reset(new (std::nothrow) uint32[positions]);
			}
			if (!order)
			{
				RaiseScriptException(OutOfMemory);
				return;
			}
			std::iota(order.get(), order.get() + n, 0u);
			auto beforeAt = [&](const uint32 a, const uint32 b) {
				return before(slots + a * width, slots + b * width);
			};
			MergeSortPositions(order.get(), n, order.get() + n, beforeAt, stop);
			if (!stop())
			{
				ApplyOrder(slots, width, order.get(), n);
			}
		}

		// What the comparisons of one operation share: its nested calls, and the element type's comparers looked up
		// once (each look-up takes the script engine's lock).
		struct Comparison
		{
			Comparison(asIScriptEngine* engine, const CScriptArray::Comparers* found)
			    : call{engine}
			    , comparers{found}
			{
			}
			NestedCall call;
			const CScriptArray::Comparers* comparers;
		};
	} // namespace

	bool CScriptArray::less(const void* a, const void* b, void* comparison) const
	{
		if (!(m_subTypeId & asTYPEID_MASK_OBJECT))
		{
			return WithPrimitive(m_subTypeId, [&](auto* typed) {
				using T = std::remove_pointer_t<decltype(typed)>;
				return Load<T>(a) < Load<T>(b);
			});
		}
		// Null handles (and objects whose creation failed) come first.
		void* const first = Load<void*>(a);
		void* const second = Load<void*>(b);
		if (!first)
		{
			return true;
		}
		if (!second)
		{
			return false;
		}
		auto& state = *static_cast<Comparison*>(comparison);
		const Comparers* c = state.comparers;
		if (c && c->directCmp)
		{
			return c->directCmp(first, second) < 0;
		}
		asQWORD result = 0;
		return c && c->cmp && CallComparer(state.call, c->cmp, first, second, result, handleType()) &&
		       (static_cast<int32>(result) < 0);
	}

	bool CScriptArray::equal(const void* a, const void* b, void* comparison) const
	{
		if (!(m_subTypeId & asTYPEID_MASK_OBJECT))
		{
			return WithPrimitive(m_subTypeId, [&](auto* typed) {
				using T = std::remove_pointer_t<decltype(typed)>;
				return Load<T>(a) == Load<T>(b);
			});
		}
		void* const first = Load<void*>(a);
		void* const second = Load<void*>(b);
		if (first == second)
		{
			return true;
		}
		auto& state = *static_cast<Comparison*>(comparison);
		const Comparers* c = state.comparers;
		if (!first || !second || !c)
		{
			return false;
		}
		NestedCall& call = state.call;
		asITypeInfo* const held = handleType();
		asQWORD result = 0;
		if (c->eq)
		{
			return CallComparer(call, c->eq, first, second, result, held) && ((result & 0xFF) != 0);
		}
		return c->cmp && CallComparer(call, c->cmp, first, second, result, held) && (static_cast<int32>(result) == 0);
	}

	void CScriptArray::sort(const uint32 start, const uint32 count, const bool ascending)
	{
		if (m_subTypeId & asTYPEID_MASK_OBJECT)
		{
			const Comparers* c = comparers();
			if (!c || !c->cmp)
			{
				const bool several = c && (c->cmpResult == Lookup::Several);
				RaiseNamingType(several ? "Type '%s' has multiple matching opCmp methods"
				                        : "Type '%s' does not have a matching opCmp method",
				                m_type->GetSubType());
				return;
			}
		}
		if (count < 2)
		{
			return;
		}
		if ((start >= size()) || (static_cast<uint64>(start) + count > size()))
		{
			RaiseScriptException(OutOfBounds);
			return;
		}
		if (!(m_subTypeId & asTYPEID_MASK_OBJECT))
		{
			WithPrimitive(m_subTypeId, [&](auto* typed) {
				using T = std::remove_pointer_t<decltype(typed)>;
				SortPrimitives<T>(slot(start), count, ascending);
			});
			return;
		}
		// The comparers may read the array, and reorder it or replace handles in it, but not change its size or
		// storage.
		const Busy busy{*this};
		Comparison comparison{m_type->GetEngine(), comparers()};
		SortSlots(
		    slot(start), sizeof(void*), count,
		    [&](const void* a, const void* b) { return ascending ? less(a, b, &comparison) : less(b, a, &comparison); },
		    [&, aborted = AbortPoll{}]() mutable { return comparison.call.failed() || aborted(); });
	}

	void CScriptArray::sort(asIScriptFunction* lessFunction, const uint32 start, const uint32 count)
	{
		// An empty array has nothing to sort whatever the range says.
		if ((count < 2) || isEmpty())
		{
			return;
		}
		if (start >= size())
		{
			RaiseScriptException(OutOfBounds);
			return;
		}
		const uint32 end = static_cast<uint32>(std::min<uint64>(static_cast<uint64>(start) + count, size()));
		const Busy busy{*this};
		const ElementType e = element();
		asITypeInfo* const held = handleType();
		NestedCall call{m_type->GetEngine()};
		auto predicate = [&](void* a, void* b) {
			// The predicate gets the slots themselves: it may replace the handles in them while it runs.
			const HeldElement heldA{held ? Load<void*>(a) : nullptr, held};
			const HeldElement heldB{held ? Load<void*>(b) : nullptr, held};
			asIScriptContext* context = call.prepare(lessFunction);
			if (!context)
			{
				return false;
			}
			context->SetArgAddress(0, e.reference(a));
			context->SetArgAddress(1, e.reference(b));
			return call.execute() && (context->GetReturnByte() != 0);
		};
		SortSlots(slot(start), static_cast<std::size_t>(m_elementSize), end - start, predicate,
		          [&] { return call.failed(); });
	}

	int32 CScriptArray::find(const uint32 start, const void* value) const
	{
		if (m_subTypeId & asTYPEID_MASK_OBJECT)
		{
			const Comparers* c = comparers();
			if (!c || (!c->eq && !c->cmp))
			{
				const bool several = c && (c->eqResult == Lookup::Several);
				RaiseNamingType(several ? "Array: Type '%s' has multiple matching opEquals or opCmp methods"
				                        : "Array: Type '%s' does not have a matching opEquals or opCmp method",
				                m_type->GetSubType());
				return -1;
			}
		}
		// Objects come as the object itself; compare them in the slot form (a pointer).
		const void* object = value;
		const void* wanted = (m_subTypeId & asTYPEID_MASK_OBJECT) && !(m_subTypeId & asTYPEID_OBJHANDLE) ? &object : value;
		const Busy busy{*this};
		Comparison comparison{m_type->GetEngine(), (m_subTypeId & asTYPEID_MASK_OBJECT) ? comparers() : nullptr};
		for (uint32 i = start; (i < size()) && !comparison.call.failed(); ++i)
		{
			if (equal(slot(i), wanted, &comparison))
			{
				return static_cast<int32>(i);
			}
		}
		return -1;
	}

	int32 CScriptArray::findByRef(const uint32 start, const void* value) const
	{
		const ElementType e = element();
		const void* wanted = e.isHandle() ? Load<void*>(value) : value;
		for (uint32 i = start; i < size(); ++i)
		{
			const void* held = e.isHandle() ? Load<void*>(slot(i)) : e.reference(slot(i));
			if (held == wanted)
			{
				return static_cast<int32>(i);
			}
		}
		return -1;
	}

	bool CScriptArray::operator==(const CScriptArray& other) const
	{
		if ((other.m_type != m_type) || (other.size() != size()))
		{
			return false;
		}
		const Busy busy{*this};
		const Busy busyOther{other};
		Comparison comparison{m_type->GetEngine(), (m_subTypeId & asTYPEID_MASK_OBJECT) ? comparers() : nullptr};
		// A comparer that fails ends the comparison: the caller gets its exception.
		for (uint32 i = 0; i < size(); ++i)
		{
			if (!equal(slot(i), other.slot(i), &comparison))
			{
				return false;
			}
		}
		return true;
	}

	void CScriptArray::enumReferences(asIScriptEngine* engine)
	{
		if (m_buffer)
		{
			element().enumerateReferences(engine, slot(0), size());
		}
	}

	void CScriptArray::releaseAllHandles(asIScriptEngine*)
	{
		// An array in use is reachable and so never garbage: the check only keeps a collector step that runs
		// inside one of its operations from pulling the elements away.
		if (!isBusy())
		{
			const Busy busy{*this};
			resizeBy(-static_cast<int64>(size()), 0);
		}
	}

	void SetDirectCompare(asIScriptFunction* opCmp, const DirectCompare compare)
	{
		if (opCmp)
		{
			opCmp->SetUserData(reinterpret_cast<void*>(compare), DirectCompareUserDataKey);
		}
	}

	CScriptArray* CreateScriptArray(asITypeInfo* arrayType, void* listBuffer)
	{
		return CScriptArray::CreateFromList(arrayType, listBuffer);
	}

	namespace
	{
		bool ArrayTemplateCallback(asITypeInfo* type, bool& dontGarbageCollect)
		{
			return script::CheckContainerSubtype(type, dontGarbageCollect, "Array");
		}

		CScriptArray* Shl(const void* value, CScriptArray* self)
		{
			self->pushBack(value);
			return self;
		}
	} // namespace

	void RegisterScriptArray(asIScriptEngine* engine)
	{
		using script::Binding;
		using A = CScriptArray;
		engine->SetTypeInfoUserDataCleanupCallback(FreeComparers, ComparerUserDataKey);
		engine->RegisterObjectType("Array<class T>", 0, asOBJ_REF | asOBJ_GC | asOBJ_TEMPLATE);

		engine->RegisterObjectBehaviour("Array<T>", asBEHAVE_TEMPLATE_CALLBACK, "bool f(int&in, bool&out)",
		                                asFUNCTION(ArrayTemplateCallback), asCALL_CDECL);
		const Binding factories[] = {
		    {"Array<T>@ f(int&in)", asFUNCTIONPR(A::Create, (asITypeInfo*), A*)},
		    {"Array<T>@ f(int&in, uint length) explicit", asFUNCTIONPR(A::Create, (asITypeInfo*, uint32), A*)},
		    {"Array<T>@ f(int&in, uint length, const T &in value)",
		     asFUNCTIONPR(A::Create, (asITypeInfo*, uint32, const void*), A*)},
		};
		for (const Binding& row : factories)
		{
			engine->RegisterObjectBehaviour("Array<T>", asBEHAVE_FACTORY, row.declaration, row.function, asCALL_CDECL);
		}
		engine->RegisterObjectBehaviour("Array<T>", asBEHAVE_LIST_FACTORY, "Array<T>@ f(int&in type, int&in list) {repeat T}",
		                                asFUNCTION(A::CreateFromList), asCALL_CDECL);
		script::RegisterReferenceCounting(engine, "Array<T>");

		const Binding methods[] = {
		    {"Array<T> &opAssign(const Array<T>&in)", asMETHOD(A, assign)},
		    {"T &opIndex(uint index)", asMETHODPR(A, at, (uint32), void*)},
		    {"const T &opIndex(uint index) const", asMETHODPR(A, at, (uint32) const, const void*)},
		    {"T& choice()", asMETHOD(A, choice)},
		    {"const T& choice() const", asMETHOD(A, choice)},
		    {"T &front()", asMETHOD(A, front)},
		    {"const T &front() const", asMETHOD(A, front)},
		    {"T &back()", asMETHOD(A, back)},
		    {"const T &back() const", asMETHOD(A, back)},
		    {"uint size() const", asMETHOD(A, size)},
		    {"uint count() const", asMETHOD(A, size)},
		    {"bool empty() const", asMETHOD(A, isEmpty)},
		    {"bool isEmpty() const", asMETHOD(A, isEmpty)},
		    {"void reserve(uint length)", asMETHOD(A, reserve)},
		    {"void resize(uint length)", asMETHOD(A, resize)},
		    {"void push_front(const T&in)", asMETHOD(A, pushFront)},
		    {"void push_back(const T&in)", asMETHOD(A, pushBack)},
		    {"void pop_front()", asMETHOD(A, popFront)},
		    {"void pop_back()", asMETHOD(A, popBack)},
		    {"void clear()", asMETHOD(A, clear)},
		    {"void insert(uint index, const T&in value)", asMETHODPR(A, insertAt, (uint32, const void*), void)},
		    {"void insertAt(uint index, const T&in value)", asMETHODPR(A, insertAt, (uint32, const void*), void)},
		    {"void insert(uint index, const Array<T>& arr)", asMETHODPR(A, insertAt, (uint32, const A&), void)},
		    {"void insertAt(uint index, const Array<T>& arr)", asMETHODPR(A, insertAt, (uint32, const A&), void)},
		    {"void remove_at(uint index)", asMETHOD(A, removeAt)},
		    {"void sort()", asMETHODPR(A, sortAsc, (), void)},
		    {"void sortAsc()", asMETHODPR(A, sortAsc, (), void)},
		    {"void sortAsc(uint startAt, uint count)", asMETHODPR(A, sortAsc, (uint32, uint32), void)},
		    {"void sortDesc()", asMETHODPR(A, sortDesc, (), void)},
		    {"void sortDesc(uint startAt, uint count)", asMETHODPR(A, sortDesc, (uint32, uint32), void)},
		    {"void reverse()", asMETHOD(A, reverse)},
		    {"int find(const T&in if_handle_then_const value) const", asMETHODPR(A, find, (const void*) const, int32)},
		    {"int find(uint startAt, const T&in if_handle_then_const value) const",
		     asMETHODPR(A, find, (uint32, const void*) const, int32)},
		    {"int findByRef(const T&in if_handle_then_const value) const",
		     asMETHODPR(A, findByRef, (const void*) const, int32)},
		    {"int findByRef(uint startAt, const T&in if_handle_then_const value) const",
		     asMETHODPR(A, findByRef, (uint32, const void*) const, int32)},
		    {"bool opEquals(const Array<T>&in) const", asMETHOD(A, operator==)},
		};
		for (const Binding& row : methods)
		{
			engine->RegisterObjectMethod("Array<T>", row.declaration, row.function, asCALL_THISCALL);
		}
		engine->RegisterObjectMethod("Array<T>", "Array<T> &opShl(const T&in)", asFUNCTION(Shl), asCALL_CDECL_OBJLAST);
		engine->RegisterFuncdef("bool Array<T>::less(const T&in if_handle_then_const a, const T&in if_handle_then_const b)");
		engine->RegisterObjectMethod("Array<T>", "void sort(const less &in, uint startAt = 0, uint count = uint(-1))",
		                             asMETHODPR(A, sort, (asIScriptFunction*, uint32, uint32), void), asCALL_THISCALL);

		script::RegisterGCFlags(engine, "Array<T>");
		engine->RegisterObjectBehaviour("Array<T>", asBEHAVE_ENUMREFS, "void f(int&in)", asMETHOD(A, enumReferences),
		                                asCALL_THISCALL);
		engine->RegisterObjectBehaviour("Array<T>", asBEHAVE_RELEASEREFS, "void f(int&in)", asMETHOD(A, releaseAllHandles),
		                                asCALL_THISCALL);
	}
} // namespace orb
