#pragma once
// The engine class behind the script template Optional<T>, and the script None_t as natives receive it.
// Bindings that return an optional construct one of these in the return memory with the instance type.
#include "foundation/Types.hpp"

namespace AngelScript
{
	class asITypeInfo;
	class asIScriptEngine;
}

namespace orb
{
	// The script None_t is one byte: a native parameter of that type must be one byte too (an empty class would
	// not be passed at all and shift the arguments after it).
	struct ScriptNone
	{
		ScriptNone() noexcept : zero{0} {}
		uint8 zero;
	};

	class ScriptOptional
	{
	public:
		// Empty.
		explicit ScriptOptional(AngelScript::asITypeInfo* type);
		// Holding a copy of the value, given in the form a script passes `const T&in`.
		ScriptOptional(AngelScript::asITypeInfo* type, const void* value);
		ScriptOptional(const ScriptOptional& other);
		~ScriptOptional();

		ScriptOptional& operator=(const ScriptOptional& other);
		ScriptOptional& operator=(ScriptNone);
		ScriptOptional& assignValue(const void* value);

		[[nodiscard]] bool has_value() const noexcept;
		[[nodiscard]] bool opImplConv() const noexcept { return has_value(); }
		[[nodiscard]] bool isNone(ScriptNone) const noexcept { return !has_value(); }
		// The held value as `T&` refers to it; null after raising "Optional: Bad Optional access".
		[[nodiscard]] void* value();
		[[nodiscard]] const void* value() const;
		[[nodiscard]] const void* value_or(const void* fallback) const;
		void reset();
		void reset(const void* value);

		[[nodiscard]] AngelScript::asITypeInfo* optionalType() const noexcept { return m_type; }

		struct Storage;

	private:
		class Running;

		// The held value as `T&` refers to it; null when empty.
		[[nodiscard]] void* held() const;
		// To `count` elements, a new one a copy of `value` or else of the old one; installed only once complete.
		bool resize(Running& running, uint32 count, const void* value = nullptr);
		// Ends a constructor that raised an exception (and not before it began): releases the storage and the
		// type, which leaves an object the destructor passes over.
		void abandonIfRaised(bool raisedBefore);
		void set(Running& running, const void* value);

		// Raises "Optional is being modified" while script code runs on the element; true then.
		[[nodiscard]] bool refuseWhileBusy() const;

		AngelScript::asITypeInfo* m_type = nullptr;
		Storage* m_storage = nullptr;
		int32 m_elementSize = 0;
		int32 m_subTypeId = 0;
		// The innermost operation under way that runs script code on the element (its constructor, opAssign,
		// destructor); null when none is.
		Running* m_running = nullptr;
	};

	void RegisterNone(AngelScript::asIScriptEngine* engine);
	void RegisterOptional(AngelScript::asIScriptEngine* engine);
} // namespace orb
