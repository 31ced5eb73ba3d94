// Max, Min, Clamp, InRange and std::swap for the ten numeric script types, and the named argument
// Arg::samplingRate. Comparisons run in each type's own width and signedness.
#include "ScriptNumeric.hpp"
#include <string>
#include <utility>
#include "ScriptBinding.hpp"
#include "ScriptRegistration.hpp"

using namespace AngelScript;

namespace orb
{
	namespace
	{
		using script::Clamp;
		using script::InRange;
		using script::Max;
		using script::Min;

		// A plain function per type, so that asFUNCTION can take its address; it exchanges the two
		// referenced script values in place.
		template <class T> void Swap(T& a, T& b) { std::swap(a, b); }

		// One numeric type's script spelling and its five native functions, all instantiated for
		// that one type.
		struct NumericRow
		{
			const char* name;
			asSFuncPtr max, min, clamp, inRange, swap;
		};

		template <class T> NumericRow Row(const char* name)
		{
			// The name is pasted into the script declarations, so it must be the script type's
			// exact spelling: Row<int8>("int8") pairs "int8 Max(int8, int8)" with Max<int8>.
			return {name, asFUNCTION(Max<T>), asFUNCTION(Min<T>), asFUNCTION(Clamp<T>), asFUNCTION(InRange<T>),
			        asFUNCTION(Swap<T>)};
		}

		// The one-byte tag behind the constant Arg::samplingRate, in read-only memory. The script engine copies a
		// value smaller than a word as a whole 32-bit word, so it keeps a zeroed word.
		constexpr uint64 SamplingRateTag = 0;

		void ConstructRate(void* memory) { new (memory) ScriptSamplingRate(); }
		void CopyRate(const ScriptSamplingRate& other, void* memory) { new (memory) ScriptSamplingRate(other); }
		void ConstructRateFrom(const uint32 rate, void* memory) { new (memory) ScriptSamplingRate(rate); }
		// The receiving constant is ignored and a new samplingRate_v carries the rate, so
		// Arg::samplingRate = 48000 yields a value with hz 48000 while the shared constant stays
		// unchanged.
		ScriptSamplingRate AssignRate(const uint32 rate, const void*) { return ScriptSamplingRate{rate}; }
	} // namespace

	void RegisterNumericFunctions(asIScriptEngine* engine)
	{
		const NumericRow rows[] = {
		    Row<uint8>("uint8"), Row<uint16>("uint16"), Row<uint32>("uint32"), Row<uint64>("uint64"),
		    Row<int8>("int8"),   Row<int16>("int16"),   Row<int32>("int32"),   Row<int64>("int64"),
		    Row<float>("float"), Row<double>("double"),
		};
		// Builds the declaration from `arity` copies of the type, with `result` overriding the
		// return type: declare("int32", "bool", "InRange", 3) gives "bool InRange(int32, int32,
		// int32)", and declare("float", nullptr, "Max", 2) gives "float Max(float, float)".
		const auto declare = [](const std::string& t, const char* result, const char* name, const int arity) {
			std::string d = std::string{result ? result : t} + " " + name + "(" + t;
			for (int i = 1; i < arity; ++i)
			{
				d += ", " + t;
			}
			return d + ")";
		};
		// Each loop registers ten overloads of one name, one for each row.
		for (const NumericRow& r : rows)
		{
			engine->RegisterGlobalFunction(declare(r.name, nullptr, "Max", 2).c_str(), r.max, asCALL_CDECL);
		}
		for (const NumericRow& r : rows)
		{
			engine->RegisterGlobalFunction(declare(r.name, nullptr, "Min", 2).c_str(), r.min, asCALL_CDECL);
		}
		for (const NumericRow& r : rows)
		{
			engine->RegisterGlobalFunction(declare(r.name, nullptr, "Clamp", 3).c_str(), r.clamp, asCALL_CDECL);
		}
		for (const NumericRow& r : rows)
		{
			engine->RegisterGlobalFunction(declare(r.name, "bool", "InRange", 3).c_str(), r.inRange, asCALL_CDECL);
		}
		// The swap overloads are registered inside std, so scripts call them as std::swap.
		engine->SetDefaultNamespace("std");
		for (const NumericRow& r : rows)
		{
			const std::string t = r.name;
			engine->RegisterGlobalFunction(("void swap(" + t + "&, " + t + "&)").c_str(), r.swap, asCALL_CDECL);
		}
		// The global namespace is restored so that registrations made after this call are not
		// placed in std.
		engine->SetDefaultNamespace("");
	}

	void RegisterArgSamplingRate(asIScriptEngine* engine)
	{
		engine->SetDefaultNamespace("Arg");
		// The property points at the zeroed word and is declared const, so scripts can only read
		// it; const_cast only meets the registration call's non-const pointer parameter.
		engine->RegisterGlobalProperty("const samplingRate_ samplingRate", const_cast<uint64*>(&SamplingRateTag));
		engine->RegisterObjectBehaviour("samplingRate_v", asBEHAVE_CONSTRUCT, "void f()", asFUNCTION(ConstructRate),
		                                asCALL_CDECL_OBJLAST);
		engine->RegisterObjectBehaviour("samplingRate_v", asBEHAVE_CONSTRUCT, "void f(const samplingRate_v& in)",
		                                asFUNCTION(CopyRate), asCALL_CDECL_OBJLAST);
		engine->RegisterObjectBehaviour("samplingRate_v", asBEHAVE_CONSTRUCT, "void f(uint32)",
		                                asFUNCTION(ConstructRateFrom), asCALL_CDECL_OBJLAST);
		// Declared const so that it can be called on the const global, with its result type
		// qualified as Arg::samplingRate_v.
		engine->RegisterObjectMethod("samplingRate_", "Arg::samplingRate_v opAssign(uint32) const",
		                             asFUNCTION(AssignRate), asCALL_CDECL_OBJLAST);
		engine->SetDefaultNamespace("");
	}
} // namespace orb
