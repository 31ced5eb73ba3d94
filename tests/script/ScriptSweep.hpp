#pragma once
// Calls every registered method, constructor and namespace function of chosen script types from generated
// scripts, with receivers and arguments taken from per-type sample tables (ordinary, zero, negative, NaN, huge).
// Each call sits in its own try/catch: it must compile and then return or raise, never crash. Run the suite
// built with sanitizers to make the sweep catch memory and undefined-behaviour faults too.
#include <angelscript.h>
#include <algorithm>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace orb::test
{
	// Script expressions per script type, as the script engine writes the type ("int", "uint", "Vec2").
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
			const AngelScript::asITypeInfo* info = m_engine->GetTypeInfoByName(type.c_str());
			if (!info)
			{
				plan.unsampled.push_back(type + " (no such type)");
				return plan;
			}
			for (AngelScript::asUINT i = 0; i < info->GetMethodCount(); ++i)
			{
				const AngelScript::asIScriptFunction* f = info->GetMethodByIndex(i);
				if (!skip.contains(f->GetName()))
				{
					add(plan, f, Kind::Method, type);
				}
			}
			for (AngelScript::asUINT i = 0; i < info->GetBehaviourCount(); ++i)
			{
				AngelScript::asEBehaviours behaviour{};
				const AngelScript::asIScriptFunction* f = info->GetBehaviourByIndex(i, &behaviour);
				if (behaviour == AngelScript::asBEHAVE_CONSTRUCT)
				{
					add(plan, f, Kind::Constructor, type);
				}
			}
			for (AngelScript::asUINT i = 0; i < m_engine->GetGlobalFunctionCount(); ++i)
			{
				const AngelScript::asIScriptFunction* f = m_engine->GetGlobalFunctionByIndex(i);
				if (type == f->GetNamespace())
				{
					add(plan, f, Kind::Function, type);
				}
			}
			return plan;
		}

		// Scripts for the global functions (no namespace) of the given names.
		SweepPlan planFunctions(const std::set<std::string>& names) const
		{
			SweepPlan plan;
			for (AngelScript::asUINT i = 0; i < m_engine->GetGlobalFunctionCount(); ++i)
			{
				const AngelScript::asIScriptFunction* f = m_engine->GetGlobalFunctionByIndex(i);
				if (std::string{f->GetNamespace()}.empty() && names.contains(f->GetName()))
				{
					add(plan, f, Kind::Function, "");
				}
			}
			return plan;
		}

	private:
		enum class Kind
		{
			Method,
			Constructor,
			Function,
		};

		const std::vector<std::string>* samplesOf(const int typeId) const
		{
			const char* declaration = m_engine->GetTypeDeclaration(typeId, true);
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
			std::string code = "String Main() {\n";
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
					body += std::string{m_engine->GetTypeDeclaration(typeId, true)} + " " + name + " = " +
					        s[(k + p) % s.size()] + ";\n";
					arguments += (p ? ", " : "") + name;
				}
				switch (kind)
				{
				case Kind::Method:
				{
					const std::vector<std::string>& s = typeSamples->second;
					body += type + " self = " + s[k % s.size()] + ";\n";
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
				code += "try {\n" + body + "} catch {}\n";
			}
			code += "return 'done'; }\n";
			plan.scripts.push_back({declaration, code});
		}

		AngelScript::asIScriptEngine* m_engine;
		SweepSamples m_samples;
	};
} // namespace orb::test
