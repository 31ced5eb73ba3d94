/*
 * Makes the engine String the script string type. A factory turns each literal into one shared,
 * reference-counted String constant. Free functions adapt String's members to the script's
 * signatures. RegisterString installs the factory, then the construct, copy and destruct
 * behaviours, then the methods in three tables split by calling convention: members called as
 * this, functions taking the object first, and functions taking it last. Out-of-range indexes and
 * impossible sizes are raised as script exceptions, not left as C++ exceptions.
 */
#include "ScriptString.hpp"
#include <angelscript.h>
#include <cstring>
#include <new>
#include <stdexcept>
#include <unordered_map>
#include "ScriptArray.hpp"
#include "ScriptBinding.hpp"
#include "ScriptElements.hpp"
#include "ScriptRegistration.hpp"
#include "foundation/Hash.hpp"
#include "foundation/Unicode.hpp"

using namespace AngelScript;

namespace orb
{
	using script::RaiseScriptException;

	namespace
	{
		// Counts uses of each distinct literal text. The compiler asks for a constant for each
		// literal use and releases it later; the entry and its String key live until the count
		// falls back to zero.
		class CStdStringFactory final : public asIStringFactory
		{
		public:
			CStdStringFactory()
			{
				// A load factor of 1 with 8 starting buckets. Rehashing later relinks nodes but
				// never moves the keys already handed out.
				m_constants.max_load_factor(1.0f);
				m_constants.rehash(8);
			}

			// The compiler reports a null constant as an error; an exception would pass through it.
			const void* GetStringConstant(const char* data, const asUINT length) override
			{
				try
				{
					// Literal bytes arrive as UTF-8 and are decoded to the engine String, so equal
					// texts share one key. A new text starts at count 0.
					auto [it, inserted] = m_constants.try_emplace(Unicode::FromUTF8(std::string_view{data, length}), 0);
					// Each request adds one reference, so a literal used twice has count 2 and
					// needs two releases.
					++it->second;
					// The key's own address is the constant the engine stores; it stays valid
					// until the last release erases the entry.
					return &it->first;
				}
				catch (const std::exception&)
				{
					return nullptr;
				}
			}

			// Looks the constant up by its text, not by its address. An unknown text or a null
			// pointer is reported as an error and changes nothing.
			int ReleaseStringConstant(const void* str) override
			{
				if (!str)
				{
					return asERROR;
				}
				const auto it = m_constants.find(*static_cast<const String*>(str));
				if (it == m_constants.end())
				{
					return asERROR;
				}
				// Example: two requests and then two releases. The first release takes the count
				// from 2 to 1 and keeps the entry; the second takes it to 0 and erases the entry,
				// ending the key's address.
				if (--it->second == 0)
				{
					m_constants.erase(it);
				}
				return asSUCCESS;
			}

			// Re-encodes the stored String to UTF-8 on every call. A call with null data fills in
			// only the length, so a caller can size its buffer first and then call again for the
			// bytes.
			int GetRawStringData(const void* str, char* data, asUINT* length) const override
			{
				if (!str)
				{
					return asERROR;
				}
				try
				{
					const std::string utf8 = Unicode::ToUTF8(*static_cast<const String*>(str));
					if (length)
					{
						*length = static_cast<asUINT>(utf8.size());
					}
					if (data)
					{
						// No terminator is written; exactly length bytes are copied.
						std::memcpy(data, utf8.data(), utf8.size());
					}
					return asSUCCESS;
				}
				catch (const std::exception&)
				{
					return asERROR;
				}
			}

			// Reads the count without changing it. A text never requested, or fully released,
			// gives 0.
			[[nodiscard]] int32 references(const String& text) const
			{
				const auto it = m_constants.find(text);
				return (it == m_constants.end()) ? 0 : it->second;
			}

		private:
			// Node-based: the script engine keeps the key addresses as its constants, so keys must never move.
			std::unordered_map<String, int32, FNV1aHasher<String>> m_constants;
		};

		// One factory for the whole program: every engine passed to RegisterString gets this
		// object, so its table counts constants across all of them.
		CStdStringFactory g_stringFactory;

		// Message for any exception other than bad_alloc thrown by the engine String inside Insert
		// or Erase.
		constexpr const char* ApplicationException = "Caught an exception from the application";

		// Maps the not-found value npos to the script's -1; any other position is narrowed to
		// int32.
		int32 ToScriptPosition(const uint64 pos) { return (pos == npos) ? -1 : static_cast<int32>(pos); }

		// The reverse for start arguments: any negative start, including the script default -1,
		// becomes npos and means search from the end.
		uint64 FromScriptStart(const int32 start) { return (start < 0) ? npos : static_cast<uint64>(start); }

		// The behaviours run on memory the script engine has already allocated, hence placement
		// new; Destruct runs the destructor without freeing.
		void Construct(String* self) { new (self) String(); }
		void CopyConstruct(const String& other, String* self) { new (self) String(other); }
		void Destruct(String* self) { self->~String(); }

		bool Equals(const String& self, const String& other) { return self == other; }
		// Three-way result built from operator< alone: "a" against "b" gives -1, "b" against "a"
		// gives 1, and equal texts give 0.
		int32 Compare(const String& self, const String& other) { return (self < other) ? -1 : (other < self) ? 1 : 0; }
		String Add(const String& self, const String& other)
		{
			String result;
			// Reserving the summed length lets the two appends share a single allocation.
			result.reserve(self.length() + other.length());
			result += self;
			result += other;
			return result;
		}

		// A null pointer stands for the null reference after the exception; the script engine never reads it.
		char32* Index(const uint32 index, String* self)
		{
			// An index equal to the length is refused too: for a length of 3, index 3 raises.
			if (index >= self->length())
			{
				RaiseScriptException("String: Out of range");
				return nullptr;
			}
			// Returns a pointer into the String's own storage, so a script write changes that
			// character in place.
			return &(*self)[index];
		}

		uint32 Length(const String* self) { return static_cast<uint32>(self->length()); }
		// A length that can never be had is refused at once: the engine String would first fill what it got.
		void Resize(const uint32 length, String* self)
		{
			// The byte count is computed in 64 bits, so even the largest uint32 times
			// sizeof(char32) cannot wrap before CanEverHave sees it.
			if (!script::CanEverHave(static_cast<uint64>(length) * sizeof(char32)))
			{
				RaiseScriptException(script::OutOfMemoryException);
				return;
			}
			self->resize(length);
		}

		String Substr(const uint32 start, const int32 count, const String* self)
		{
			// A start at or past the end, or a count of 0, gives an empty result without calling
			// substr. For "abc", substr(3) and substr(0, 0) are both empty.
			if ((start >= self->length()) || (count == 0))
			{
				return String{};
			}
			// A negative count means through the end, so substr(1, -1) of "abc" is "bc".
			return self->substr(start, (count < 0) ? npos : static_cast<uint64>(count));
		}

		int32 Find(const String& text, const uint32 start, const String* self)
		{
			return ToScriptPosition(self->find(text, start));
		}
		int32 RFind(const String& text, const int32 start, const String* self)
		{
			// With the default start of -1, FromScriptStart gives npos and the search runs from
			// the end.
			return ToScriptPosition(self->rfind(text, FromScriptStart(start)));
		}
		int32 FindFirstOf(const String& set, const uint32 start, const String* self)
		{
			return ToScriptPosition(self->findFirstOf(set, start));
		}
		int32 FindFirstNotOf(const String& set, const uint32 start, const String* self)
		{
			return ToScriptPosition(self->findFirstNotOf(set, start));
		}
		int32 FindLastOf(const String& set, const int32 start, const String* self)
		{
			return ToScriptPosition(self->findLastOf(set, FromScriptStart(start)));
		}
		int32 FindLastNotOf(const String& set, const int32 start, const String* self)
		{
			// An empty text has no last index, so it returns -1 before length() - 1 could wrap.
			if (self->isEmpty())
			{
				return -1;
			}
			// The start is clamped to the last index: for "abc", a start of -1 or of 10 both begin
			// at 2.
			const uint64 from = std::min<uint64>(FromScriptStart(start), self->length() - 1);
			// Starting at from + 1 and testing i-- > 0 visits from, from - 1, down to 0 and then
			// stops, without the unsigned index going below zero.
			for (uint64 i = from + 1; i-- > 0;)
			{
				// The first character from the right that the set does not contain is the answer.
				// For "abcc" with the set "c", index 1 is returned.
				if (set.view().find((*self)[i]) == std::u32string_view::npos)
				{
					return ToScriptPosition(i);
				}
			}
			return -1;
		}

		// The engine's out-of-range error becomes the script exception a directly bound function would give.
		void Insert(const uint32 pos, const String& other, String* self)
		{
			try
			{
				self->insert(pos, other);
			}
			catch (const std::bad_alloc&)
			{
				RaiseScriptException(script::OutOfMemoryException);
			}
			catch (const std::exception&)
			{
				RaiseScriptException(ApplicationException);
			}
		}
		void Erase(const uint32 pos, const int32 count, String* self)
		{
			try
			{
				// A negative count erases through the end, as in Substr.
				self->erase(pos, (count < 0) ? npos : static_cast<uint64>(count));
			}
			catch (const std::bad_alloc&)
			{
				RaiseScriptException(script::OutOfMemoryException);
			}
			catch (const std::exception&)
			{
				RaiseScriptException(ApplicationException);
			}
		}

		// Pairs a script declaration with its function pointer, so each calling convention's
		// methods register in one loop.
		struct MethodRow
		{
			const char* declaration;
			asSFuncPtr function;
		};
	} // namespace

	int32 ScriptStringConstantReferences(const String& text) { return g_stringFactory.references(text); }

	asIStringFactory& ScriptStringFactory() { return g_stringFactory; }

	void RegisterString(asIScriptEngine* engine)
	{
		// Needs the type named "String" already declared, which RegisterTypes does as its first
		// row.
		engine->RegisterStringFactory("String", &g_stringFactory);

		// All three behaviours take the object last, matching the signatures of Construct,
		// CopyConstruct and Destruct.
		engine->RegisterObjectBehaviour("String", asBEHAVE_CONSTRUCT, "void f()", asFUNCTION(Construct),
		                                asCALL_CDECL_OBJLAST);
		engine->RegisterObjectBehaviour("String", asBEHAVE_CONSTRUCT, "void f(const String &in)",
		                                asFUNCTION(CopyConstruct), asCALL_CDECL_OBJLAST);
		engine->RegisterObjectBehaviour("String", asBEHAVE_DESTRUCT, "void f()", asFUNCTION(Destruct),
		                                asCALL_CDECL_OBJLAST);

		// String's own member functions, called with the object as this.
		const MethodRow direct[] = {
		    {"String &opAssign(const String &in)", asMETHODPR(String, operator=, (const String&), String&)},
		    {"String &opAddAssign(const String &in)", asMETHODPR(String, operator+=, (const String&), String&)},
		    {"bool empty() const", asMETHOD(String, empty)},
		    {"bool isEmpty() const", asMETHOD(String, isEmpty)},
		};
		for (const MethodRow& row : direct)
		{
			engine->RegisterObjectMethod("String", row.declaration, row.function, asCALL_THISCALL);
		}

		// Free functions that take the object as their first parameter.
		const MethodRow objectFirst[] = {
		    {"bool opEquals(const String &in) const", asFUNCTION(Equals)},
		    {"int opCmp(const String &in) const", asFUNCTION(Compare)},
		    {"String opAdd(const String &in) const", asFUNCTION(Add)},
		};
		for (const MethodRow& row : objectFirst)
		{
			engine->RegisterObjectMethod("String", row.declaration, row.function, asCALL_CDECL_OBJFIRST);
		}
		// A script context per comparison would cost array sorts of strings several times the comparison.
		if (const asITypeInfo* type = engine->GetTypeInfoByName("String"))
		{
			// opCmp is found by the exact declaration registered above, and nothing is set if the
			// type lookup fails. The lambda calls the same Compare as the script method, so both
			// paths order strings alike.
			SetDirectCompare(type->GetMethodByDecl("int opCmp(const String &in) const"),
			                 [](const void* self, const void* other) {
				                 return Compare(*static_cast<const String*>(self), *static_cast<const String*>(other));
			                 });
		}

		// Free functions that take the object last. Index serves both opIndex forms. find and
		// findFirst share Find, and rfind and findLast share RFind, so each pair behaves
		// identically.
		const MethodRow objectLast[] = {
		    {"uint32 &opIndex(uint)", asFUNCTION(Index)},
		    {"const uint32 &opIndex(uint) const", asFUNCTION(Index)},
		    {"uint size() const", asFUNCTION(Length)},
		    {"uint length() const", asFUNCTION(Length)},
		    {"void resize(uint)", asFUNCTION(Resize)},
		    {"String substr(uint start = 0, int count = -1) const", asFUNCTION(Substr)},
		    {"int find(const String &in, uint start = 0) const", asFUNCTION(Find)},
		    {"int rfind(const String &in, int start = -1) const", asFUNCTION(RFind)},
		    {"int findFirst(const String &in, uint start = 0) const", asFUNCTION(Find)},
		    {"int findFirstOf(const String &in, uint start = 0) const", asFUNCTION(FindFirstOf)},
		    {"int findFirstNotOf(const String &in, uint start = 0) const", asFUNCTION(FindFirstNotOf)},
		    {"int findLast(const String &in, int start = -1) const", asFUNCTION(RFind)},
		    {"int findLastOf(const String &in, int start = -1) const", asFUNCTION(FindLastOf)},
		    {"int findLastNotOf(const String &in, int start = -1) const", asFUNCTION(FindLastNotOf)},
		    {"void insert(uint pos, const String &in other)", asFUNCTION(Insert)},
		    {"void erase(uint pos, int count = -1)", asFUNCTION(Erase)},
		};
		for (const MethodRow& row : objectLast)
		{
			engine->RegisterObjectMethod("String", row.declaration, row.function, asCALL_CDECL_OBJLAST);
		}
	}
} // namespace orb
