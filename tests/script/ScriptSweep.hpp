#pragma once
// Calls every registered method, constructor and namespace function of chosen script types from generated
// scripts, with receivers and arguments taken from per-type sample tables (ordinary, zero, negative, NaN, huge).
// Each call sits in its own try/catch: it must compile and then return or raise, never crash. Run the suite
// built with sanitizers to make the sweep catch memory and undefined-behaviour faults too.
#include <angelscript.h>
#include <algorithm>
#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>
#include "script/ScriptBinding.hpp"

namespace orb::test
{
	// Script expressions per script type, as the script engine writes the type ("int", "uint", "Vec2"); a sample
	// in parentheses is a constructor's argument list, an empty one the default constructor.
	using SweepSamples = std::map<std::string, std::vector<std::string>>;

	// Samples of the primitive types; `SweepNaN` is a constant the sweep registers.
	inline SweepSamples PrimitiveSweepSamples()
	{
		return {
		    {"bool", {"false", "true"}},
		    {"int", {"0", "7", "-3", "2147483647", "-2147483647 - 1"}},
		    {"uint", {"0", "1", "300", "4294967295"}},
		    {"uint8", {"0", "1", "255"}},
		    {"int64", {"0", "-5", "9223372036854775807"}},
		    {"uint64", {"0", "1", "3", "18446744073709551615"}},
		    {"float", {"0.0f", "1.5f", "-2.25f", "float(SweepNaN)", "3e38f"}},
		    {"double", {"0.0", "1.5", "-2.25", "SweepNaN", "1e300", "-0.0"}},
		    {"String", {"''", "'#ff8000'", "'#1'", "'#FFFFFFFFF'"}},
		};
	}

	struct SweepScript
	{
		std::string function; // the declaration swept
		std::string code;     // a script whose "String Main()" makes every call
	};

	struct SweepPlan
	{
		std::vector<SweepScript> scripts;
		std::vector<std::string> unsampled; // declarations left out: a parameter type without samples
	};

	// How the bytes of a compared value divide into lanes.
	enum class SweepLanes
	{
		Bytes,   // integers, bytes and bools: every bit
		Doubles, // every 8 bytes a double
		Floats,  // every 4 bytes a float
	};
	using SweepByteTypes = std::map<std::string, SweepLanes>;

	struct SweepComparison
	{
		std::size_t compared = 0;             // calls made both ways and compared
		std::size_t raised = 0;               // script calls that raised (nothing to compare)
		std::vector<std::string> faults;      // disagreements, one line each
		std::vector<std::string> notCompared; // declarations left out, with the reason
	};

	class ScriptSweep
	{
	public:
		ScriptSweep(AngelScript::asIScriptEngine* engine, SweepSamples samples) : m_engine{engine}, m_samples{std::move(samples)}
		{
			// One sweep per script engine: the constant is registered once.
			static const double nan = std::numeric_limits<double>::quiet_NaN();
			m_engine->RegisterGlobalProperty("const double SweepNaN", const_cast<double*>(&nan));
		}

		// Scripts for the type's methods and constructors and the functions of the namespace of its name, except
		// the methods named in `skip`.
		SweepPlan plan(const std::string& type, const std::set<std::string>& skip = {}) const
		{
			SweepPlan plan;
			if (!visit(type, skip, [&](const AngelScript::asIScriptFunction* f, const Kind kind) { add(plan, f, kind, type); }))
			{
				plan.unsampled.push_back(type + " (no such type or namespace)");
			}
			return plan;
		}

		// Scripts for the global functions (no namespace) of the given names.
		SweepPlan planFunctions(const std::set<std::string>& names) const
		{
			SweepPlan plan;
			visitFunctions(names, [&](const AngelScript::asIScriptFunction* f) { add(plan, f, Kind::Function, ""); });
			return plan;
		}

		// The same calls made from scripts and directly on the engine function kept with each registration, on
		// the same sample bits; results (and the object and arguments after the call) compared byte for byte.
		// `byteTypes` are the script object types all of whose bytes are members (no padding, no pointers), with
		// the lanes they are made of. A NaN matches any NaN: the compiler need not keep a NaN's sign or payload
		// (it may fold `a - -b` into `a + b`), so two inlinings of one formula can differ there.
		// Declarations are checked against the engine function's parameters too: a script reference must
		// meet a C++ reference, a primitive by value a primitive by value, of the same size.
		SweepComparison compare(const std::string& type, const std::set<std::string>& skip,
		                        const SweepByteTypes& byteTypes) const
		{
			SweepComparison out;
			visit(type, skip, [&](const AngelScript::asIScriptFunction* f, const Kind kind) { compareOne(out, f, kind, type, byteTypes); });
			return out;
		}

		SweepComparison compareFunctions(const std::set<std::string>& names, const SweepByteTypes& byteTypes) const
		{
			SweepComparison out;
			visitFunctions(names, [&](const AngelScript::asIScriptFunction* f) { compareOne(out, f, Kind::Function, "", byteTypes); });
			return out;
		}

	private:
		// A variable of the sample: "T v = sample;", or for a sample in parentheses (types without a copy,
		// Stopwatch) "T v(arguments);", and for an empty sample the default "T v;".
		static std::string Declare(const std::string& type, const std::string& name, const std::string& sample)
		{
			if (sample.empty())
			{
				return type + " " + name + ";\n";
			}
			return type + " " + name + (sample.front() == '(' ? sample : " = " + sample) + ";\n";
		}

		enum class Kind
		{
			Method,
			Constructor,
			Function,
		};

		template <class Visit> bool visit(const std::string& type, const std::set<std::string>& skip, Visit&& visitor) const
		{
			// A namespace without a type of its name (Periodic) has its functions only.
			const AngelScript::asITypeInfo* info = m_engine->GetTypeInfoByName(type.c_str());
			bool found = info != nullptr;
			for (AngelScript::asUINT i = 0; info && i < info->GetMethodCount(); ++i)
			{
				const AngelScript::asIScriptFunction* f = info->GetMethodByIndex(i);
				if (!skip.contains(f->GetName()))
				{
					visitor(f, Kind::Method);
				}
			}
			for (AngelScript::asUINT i = 0; info && i < info->GetBehaviourCount(); ++i)
			{
				AngelScript::asEBehaviours behaviour{};
				const AngelScript::asIScriptFunction* f = info->GetBehaviourByIndex(i, &behaviour);
				if (behaviour == AngelScript::asBEHAVE_CONSTRUCT)
				{
					visitor(f, Kind::Constructor);
				}
			}
			for (AngelScript::asUINT i = 0; i < m_engine->GetGlobalFunctionCount(); ++i)
			{
				const AngelScript::asIScriptFunction* f = m_engine->GetGlobalFunctionByIndex(i);
				if (type == f->GetNamespace() && !skip.contains(f->GetName()))
				{
					visitor(f, Kind::Function);
					found = true;
				}
			}
			return found;
		}

		template <class Visit> void visitFunctions(const std::set<std::string>& names, Visit&& visitor) const
		{
			for (AngelScript::asUINT i = 0; i < m_engine->GetGlobalFunctionCount(); ++i)
			{
				const AngelScript::asIScriptFunction* f = m_engine->GetGlobalFunctionByIndex(i);
				if (std::string{f->GetNamespace()}.empty() && names.contains(f->GetName()))
				{
					visitor(f);
				}
			}
		}

		// The shape the script engine gives a value of this type (a reference parameter or result aside).
		script::ValueShape scriptShape(const int typeId) const
		{
			using namespace AngelScript;
			if (typeId == asTYPEID_VOID)
			{
				return {};
			}
			if (typeId & asTYPEID_OBJHANDLE)
			{
				return {sizeof(void*), script::ValueKind::Handle};
			}
			if (typeId == asTYPEID_BOOL)
			{
				return {1, script::ValueKind::Boolean};
			}
			if (typeId == asTYPEID_FLOAT || typeId == asTYPEID_DOUBLE)
			{
				return {static_cast<std::size_t>(m_engine->GetSizeOfPrimitiveType(typeId)), script::ValueKind::Floating};
			}
			if (!(typeId & asTYPEID_MASK_OBJECT))
			{
				return {static_cast<std::size_t>(m_engine->GetSizeOfPrimitiveType(typeId)), script::ValueKind::Integer};
			}
			const asITypeInfo* info = m_engine->GetTypeInfoById(typeId);
			return {info ? info->GetSize() : 0,
			        (info && (info->GetFlags() & asOBJ_POD)) ? script::ValueKind::Object : script::ValueKind::OwningObject};
		}

		static bool sameKind(const script::ValueKind a, const script::ValueKind b)
		{
			const auto object = [](const script::ValueKind k) {
				return k == script::ValueKind::Object || k == script::ValueKind::OwningObject;
			};
			return a == b || (object(a) && object(b));
		}

		static std::string hex(const unsigned char* bytes, const std::size_t size)
		{
			static const char digits[] = "0123456789abcdef";
			std::string text;
			for (std::size_t i = 0; i < size; ++i)
			{
				text += digits[bytes[i] >> 4];
				text += digits[bytes[i] & 15];
			}
			return text;
		}

		// Declaration against the engine function: one line per disagreement.
		std::vector<std::string> signatureFaults(const AngelScript::asIScriptFunction* f, const script::DirectCall& direct,
		                                         const Kind kind) const
		{
			std::vector<std::string> faults;
			const auto check = [&](const std::string& what, const int typeId, const bool scriptReference,
			                       const script::ValueShape& engine) {
				const script::ValueShape shape = scriptShape(typeId);
				if (shape.size != engine.size || !sameKind(shape.kind, engine.kind))
				{
					faults.push_back(what + ": the script's " + std::to_string(shape.size) + " bytes of kind " +
					                 std::to_string(static_cast<int>(shape.kind)) + ", the engine function's " +
					                 std::to_string(engine.size) + " bytes of kind " + std::to_string(static_cast<int>(engine.kind)));
				}
				// Through the generic interface an object parameter is read by address either way.
				const bool objectValue = !direct.native && !engine.reference &&
				                         (engine.kind == script::ValueKind::Object || engine.kind == script::ValueKind::OwningObject);
				if (scriptReference != engine.reference && !objectValue)
				{
					faults.push_back(what + (scriptReference ? ": a script reference meets a value" : ": a script value meets a reference"));
				}
			};
			if (f->GetParamCount() != direct.argumentCount)
			{
				faults.push_back("parameter count " + std::to_string(f->GetParamCount()) + " vs " + std::to_string(direct.argumentCount));
				return faults;
			}
			for (AngelScript::asUINT p = 0; p < f->GetParamCount(); ++p)
			{
				int typeId = 0;
				AngelScript::asDWORD flags = 0;
				f->GetParam(p, &typeId, &flags);
				check("parameter " + std::to_string(p), typeId, (flags & AngelScript::asTM_INOUTREF) != 0, direct.arguments[p]);
			}
			if (kind == Kind::Constructor)
			{
				check("constructed value", f->GetObjectType()->GetTypeId(), false, direct.result);
				return faults;
			}
			AngelScript::asDWORD flags = 0;
			const int returnId = f->GetReturnTypeId(&flags);
			check("result", returnId, (flags & AngelScript::asTM_INOUTREF) != 0, direct.result);
			if (kind == Kind::Method)
			{
				check("object", f->GetObjectType()->GetTypeId(), false, direct.object);
			}
			return faults;
		}

		// The lanes of a value of the type; none for a type not compared byte for byte.
		std::optional<SweepLanes> lanesOf(const int typeId, const SweepByteTypes& byteTypes) const
		{
			if (typeId == AngelScript::asTYPEID_DOUBLE)
			{
				return SweepLanes::Doubles;
			}
			if (typeId == AngelScript::asTYPEID_FLOAT)
			{
				return SweepLanes::Floats;
			}
			if (!(typeId & AngelScript::asTYPEID_MASK_OBJECT))
			{
				return SweepLanes::Bytes;
			}
			const char* name = m_engine->GetTypeDeclaration(typeId, true);
			const auto it = (name && !(typeId & AngelScript::asTYPEID_OBJHANDLE)) ? byteTypes.find(name) : byteTypes.end();
			return (it == byteTypes.end()) ? std::nullopt : std::optional{it->second};
		}

		static bool sameValue(const void* a, const void* b, const std::size_t size, const SweepLanes lanes)
		{
			const auto lanesMatch = [&]<class F>(F) {
				for (std::size_t at = 0; at + sizeof(F) <= size; at += sizeof(F))
				{
					F x;
					F y;
					std::memcpy(&x, static_cast<const unsigned char*>(a) + at, sizeof(F));
					std::memcpy(&y, static_cast<const unsigned char*>(b) + at, sizeof(F));
					if (std::memcmp(&x, &y, sizeof(F)) != 0 && !(x != x && y != y))
					{
						return false;
					}
				}
				return true;
			};
			switch (lanes)
			{
			case SweepLanes::Doubles:
				return lanesMatch(0.0);
			case SweepLanes::Floats:
				return lanesMatch(0.0f);
			case SweepLanes::Bytes:
				break;
			}
			return std::memcmp(a, b, size) == 0;
		}

		bool bytewise(const int typeId, const SweepByteTypes& byteTypes) const
		{
			return typeId == AngelScript::asTYPEID_VOID || lanesOf(typeId, byteTypes).has_value();
		}

		// Bytes of a value, kept 16-byte aligned for the direct call.
		struct Bytes
		{
			explicit Bytes(const std::size_t n) : blocks((n + 15) / 16 + 1), size{n} {}
			Bytes(const void* from, const std::size_t n) : Bytes{n} { std::memcpy(data(), from, n); }
			unsigned char* data() { return reinterpret_cast<unsigned char*>(blocks.data()); }
			struct alignas(16) Block
			{
				unsigned char b[16];
			};
			std::vector<Block> blocks;
			std::size_t size;
		};

		void compareOne(SweepComparison& out, const AngelScript::asIScriptFunction* f, const Kind kind, const std::string& type,
		                const SweepByteTypes& byteTypes) const
		{
			using namespace AngelScript;
			const std::string declaration = f->GetDeclaration(true, true, true);
			const auto* direct = static_cast<const script::DirectCall*>(f->GetUserData(script::DirectCallUserDataKey));
			if (!direct)
			{
				out.notCompared.push_back(declaration + " (no direct call)");
				return;
			}
			const std::vector<std::string> mismatched = signatureFaults(f, *direct, kind);
			for (const std::string& fault : mismatched)
			{
				out.faults.push_back(declaration + ": " + fault);
			}
			if (!mismatched.empty())
			{
				return;
			}
			asDWORD returnFlags = 0;
			const int returnId = (kind == Kind::Constructor) ? f->GetObjectType()->GetTypeId() : f->GetReturnTypeId(&returnFlags);
			const bool returnsValue = (returnId != asTYPEID_VOID) && !(returnFlags & asTM_INOUTREF);
			std::vector<int> types;
			for (asUINT p = 0; p < f->GetParamCount(); ++p)
			{
				int typeId = 0;
				f->GetParam(p, &typeId);
				types.push_back(typeId);
			}
			const int selfId = (kind == Kind::Method) ? f->GetObjectType()->GetTypeId() : asTYPEID_VOID;
			bool comparable = bytewise(returnsValue ? returnId : asTYPEID_VOID, byteTypes) && bytewise(selfId, byteTypes);
			std::size_t rounds = 1;
			std::vector<const std::vector<std::string>*> samples;
			for (const int typeId : types)
			{
				comparable = comparable && bytewise(typeId, byteTypes);
				samples.push_back(samplesOf(typeId));
				comparable = comparable && samples.back();
				rounds = std::max(rounds, samples.back() ? samples.back()->size() : 0);
			}
			const std::vector<std::string>* selfSamples = (kind == Kind::Method) ? samplesOf(selfId) : nullptr;
			if (kind == Kind::Method)
			{
				comparable = comparable && selfSamples;
				rounds = std::max(rounds, selfSamples ? selfSamples->size() : 0);
			}
			if (!comparable)
			{
				out.notCompared.push_back(declaration + " (values not comparable byte for byte, or without samples)");
				return;
			}
			const std::string resultType = returnsValue ? m_engine->GetTypeDeclaration(returnId, true) : "void";
			std::string code;
			for (std::size_t k = 0; k < rounds; ++k)
			{
				const std::string r = std::to_string(k);
				std::string arguments;
				for (std::size_t p = 0; p < types.size(); ++p)
				{
					const std::vector<std::string>& s = *samples[p];
					const std::string name = "a" + r + "_" + std::to_string(p);
					code += Declare(m_engine->GetTypeDeclaration(types[p], true), name, s[(k + p) % s.size()]);
					arguments += (p ? ", " : "") + name;
				}
				std::string call;
				switch (kind)
				{
				case Kind::Method:
					code += Declare(type, "self" + r, (*selfSamples)[k % selfSamples->size()]);
					call = (std::string{f->GetName()} == "opImplConv") ? "self" + r
					                                                   : "self" + r + "." + f->GetName() + "(" + arguments + ")";
					break;
				case Kind::Constructor:
					call = type + "(" + arguments + ")";
					break;
				case Kind::Function:
				{
					const std::string space = f->GetNamespace();
					call = (space.empty() ? "" : space + "::") + f->GetName() + "(" + arguments + ")";
					break;
				}
				}
				code += resultType + " Run" + r + "() { " +
				        (returnsValue ? resultType + " result = " + call + "; return result; }\n" : call + "; }\n");
			}
			asIScriptModule* module = m_engine->GetModule("SweepComparison", asGM_ALWAYS_CREATE);
			module->AddScriptSection("comparison", code.c_str(), code.size());
			if (module->Build() < 0)
			{
				out.faults.push_back(declaration + ": does not compile\n" + code);
				module->Discard();
				return;
			}
			asIScriptContext* context = m_engine->CreateContext();
			const auto global = [&](const std::string& name) {
				return module->GetAddressOfGlobalVar(static_cast<asUINT>(module->GetGlobalVarIndexByName(name.c_str())));
			};
			for (std::size_t k = 0; k < rounds; ++k)
			{
				const std::string r = std::to_string(k);
				// The inputs' bytes before the script call changes any of them.
				std::vector<Bytes> inputs;
				std::vector<void*> addresses;
				for (std::size_t p = 0; p < types.size(); ++p)
				{
					inputs.emplace_back(global("a" + r + "_" + std::to_string(p)), scriptShape(types[p]).size);
				}
				std::optional<Bytes> self;
				if (kind == Kind::Method)
				{
					self.emplace(global("self" + r), scriptShape(selfId).size);
				}
				context->Prepare(module->GetFunctionByName(("Run" + r).c_str()));
				if (context->Execute() != asEXECUTION_FINISHED)
				{
					++out.raised;
					continue;
				}
				for (Bytes& input : inputs)
				{
					addresses.push_back(input.data());
				}
				const std::size_t resultSize = returnsValue ? scriptShape(returnId).size : 0;
				Bytes result{std::max(resultSize, direct->result.size)};
				direct->call(self ? self->data() : nullptr, addresses.data(), result.data());
				const std::string where = declaration + ", samples of round " + r + " in\n" + code + ": ";
				if (resultSize && !sameValue(context->GetAddressOfReturnValue(), result.data(), resultSize, *lanesOf(returnId, byteTypes)))
				{
					out.faults.push_back(where + "script result " +
					                     hex(static_cast<const unsigned char*>(context->GetAddressOfReturnValue()), resultSize) +
					                     ", engine function " + hex(result.data(), resultSize));
				}
				if (self && !sameValue(global("self" + r), self->data(), self->size, *lanesOf(selfId, byteTypes)))
				{
					out.faults.push_back(where + "object after the script call " +
					                     hex(static_cast<const unsigned char*>(global("self" + r)), self->size) +
					                     ", after the direct call " + hex(self->data(), self->size));
				}
				for (std::size_t p = 0; p < types.size(); ++p)
				{
					if (!sameValue(global("a" + r + "_" + std::to_string(p)), inputs[p].data(), inputs[p].size, *lanesOf(types[p], byteTypes)))
					{
						out.faults.push_back(where + "argument " + std::to_string(p) + " differs after the call");
					}
				}
				++out.compared;
			}
			context->Release();
			module->Discard();
		}

		// Samples of a declared type; none for a variable type (`?&in`), which the script engine cannot name.
		const std::vector<std::string>* samplesOf(const int typeId) const
		{
			using namespace AngelScript;
			const bool named = (typeId >= asTYPEID_BOOL && typeId <= asTYPEID_DOUBLE) || m_engine->GetTypeInfoById(typeId);
			const char* declaration = named ? m_engine->GetTypeDeclaration(typeId, true) : nullptr;
			const auto it = declaration ? m_samples.find(declaration) : m_samples.end();
			return it == m_samples.end() ? nullptr : &it->second;
		}

		void add(SweepPlan& plan, const AngelScript::asIScriptFunction* f, const Kind kind, const std::string& type) const
		{
			const std::string declaration = f->GetDeclaration(true, true, true);
			std::vector<const std::vector<std::string>*> parameters;
			std::size_t rounds = 1;
			for (AngelScript::asUINT p = 0; p < f->GetParamCount(); ++p)
			{
				int typeId = 0;
				f->GetParam(p, &typeId);
				const std::vector<std::string>* samples = samplesOf(typeId);
				if (!samples)
				{
					plan.unsampled.push_back(declaration);
					return;
				}
				parameters.push_back(samples);
				rounds = std::max(rounds, samples->size());
			}
			const auto typeSamples = m_samples.find(type);
			if (kind == Kind::Method)
			{
				if (typeSamples == m_samples.end())
				{
					plan.unsampled.push_back(declaration);
					return;
				}
				rounds = std::max(rounds, typeSamples->second.size());
			}
			// One function per round: the script engine (2.35.1) skips destroying a value declared in a try block
			// when it raises, if an earlier block of the same function used that stack slot for a variable
			// declared before the try (its catch-time cleanup takes the slot's first declaration).
			std::string code;
			std::string main = "String Main() {\n";
			for (std::size_t k = 0; k < rounds; ++k)
			{
				std::string arguments;
				std::string body;
				for (std::size_t p = 0; p < parameters.size(); ++p)
				{
					int typeId = 0;
					f->GetParam(static_cast<AngelScript::asUINT>(p), &typeId);
					const std::vector<std::string>& s = *parameters[p];
					const std::string name = "a" + std::to_string(p);
					body += Declare(m_engine->GetTypeDeclaration(typeId, true), name, s[(k + p) % s.size()]);
					arguments += (p ? ", " : "") + name;
				}
				switch (kind)
				{
				case Kind::Method:
				{
					const std::vector<std::string>& s = typeSamples->second;
					body += Declare(type, "self", s[k % s.size()]);
					const std::string name = f->GetName();
					if (name == "opImplConv")
					{
						body += std::string{m_engine->GetTypeDeclaration(f->GetReturnTypeId(), true)} + " r = self;\n";
					}
					else
					{
						body += "self." + name + "(" + arguments + ");\n";
					}
					break;
				}
				case Kind::Constructor:
					body += type + (arguments.empty() ? " made;\n" : " made(" + arguments + ");\n");
					break;
				case Kind::Function:
				{
					const std::string space = f->GetNamespace();
					body += (space.empty() ? "" : space + "::") + f->GetName() + "(" + arguments + ");\n";
					break;
				}
				}
				code += "void Round" + std::to_string(k) + "() {\ntry {\n" + body + "} catch {}\n}\n";
				main += "Round" + std::to_string(k) + "();\n";
			}
			code += main + "return 'done'; }\n";
			plan.scripts.push_back({declaration, code});
		}

		AngelScript::asIScriptEngine* m_engine;
		SweepSamples m_samples;
	};
} // namespace orb::test
