#include "ScriptNesting.hpp"
#include <angelscript.h>
#include <algorithm>
#include <cstdint>
#include <vector>

using namespace AngelScript;

namespace orb
{
	namespace
	{
		// Levels of nesting: every open bracket or block, every control statement chained at a level (else-if
		// chains, bodies without braces) and every conditional or assignment chained in an expression counts one.
		// The compiler takes up to about 5 KiB of stack a level (the parentheses of a call), so this many fit the
		// compiler's own thread (ScriptBuilder.cpp) several times over.
		constexpr int32 MaxDepth = 3000;
		// Operations in one expression (binary operators, conditionals, calls, constructions and indices), those
		// inside its parentheses and brackets included: the compiler's time grows with the square or the cube of
		// their count (chains mixing integers and floating-point constants take about a second at 750).
		constexpr int32 MaxExpressionOperators = 750;
		// The compiler's time for an expression grows with the square of its operations; short ones are cheap. Each
		// operation past the first 32 of its expression costs its count beyond them, and a module may spend this
		// much: about four expressions of the longest kind (under half a second each), or hundreds of 100-operation
		// ones.
		constexpr int32 FreeOperators = 32;
		constexpr uint64 MaxExpressionCost = 1'000'000;
		// 20,000 namespaces of one function each take the compiler seconds; this many take a fraction of one.
		constexpr int32 MaxNamespaces = 5000;
		// 16 levels parse in some tens of milliseconds; each further level doubles that.
		constexpr int32 MaxTemplateDepth = 16;
		// The compiler's time for template types, as measured on the development machine. The parser reads a
		// template argument list n levels deep 2^n times, again wherever the type is written, some 250 ns a read
		// (16 levels: 33 ms); lists of the first few levels are cheap. Each instance the compiler makes copies the
		// functions of its template (each method and constructor, a stub for each constructor and the list
		// constructor, each child funcdef: Array 46, Optional 17, Grid 13) at some 1.8 us each, and every type
		// written is found by a walk through all instances made before (30 ns more for each). A module may spend
		// about a second: some 6,500 instances of a mix of the three, 29 types 16 levels deep.
		constexpr int32 FreeTemplateDepth = 4;
		constexpr uint64 ListReadNanoseconds = 250;
		constexpr uint64 InstanceFunctionNanoseconds = 1'800;
		constexpr uint64 EarlierInstanceNanoseconds = 30;
		constexpr uint64 MaxTemplateNanoseconds = 1'000'000'000;
		// Each symbol looked up inside nested namespaces walks up through them, copying and finding each one's full
		// name: its cost grows with the square of the depth.
		constexpr int32 MaxNamespaceDepth = 16;
		constexpr int32 MaxLambdaDepth = 64;

		constexpr const char* TooDeep = "Code is nested too deeply";
		constexpr const char* TooLong = "Expression is too long";
		constexpr const char* TooMuchExpression = "Too many long expressions in the script";
		constexpr const char* TooManyNamespaces = "Too many namespaces in the script";
		constexpr const char* TemplatesTooDeep = "Template types are nested too deeply";
		constexpr const char* TooManyTemplates = "Too many template types in the script";
		constexpr const char* NamespacesTooDeep = "Namespaces are nested too deeply";
		constexpr const char* LambdasTooDeep = "Anonymous functions are nested too deeply";

		struct Level
		{
			char bracket = 0; // '(', '[' or '{'; 0 for the section itself
			bool list = false;   // an initialisation list, not a statement block
			bool lambda = false; // the body of an anonymous function
			bool nameSpace = false; // the body of a namespace
			std::size_t outerScope = 0; // the length of the enclosing namespace's name, for a namespace's body
			int32 statements = 0;  // control statements chained at this level
			int32 expressions = 0; // conditionals and assignments chained in the current expression
			int32 operators = 0;   // operations in the expression so far, those of the enclosing brackets included
			int32 base = 0;        // the operations of the enclosing expression when this bracket opened
		};

		bool IsOneOf(const std::string_view word, std::initializer_list<std::string_view> words)
		{
			return std::find(words.begin(), words.end(), word) != words.end();
		}

		bool IsBinaryOperator(const std::string_view word)
		{
			return IsOneOf(word, {"+", "-", "*", "/", "%", "**", "<<", ">>", ">>>", "&", "|", "^", "&&", "||", "^^",
			                      "==", "!=", "<", "<=", ">", ">=", "and", "or", "xor", "is", "!is", "?"});
		}

		// Whether an operator after this token joins two operands (a minus after a name or a value does).
		bool EndsOperand(const int tokenClass, const std::string_view previous)
		{
			return (tokenClass == asTC_IDENTIFIER) || (tokenClass == asTC_VALUE) ||
			       IsOneOf(previous, {")", "]", "true", "false", "null", "this"});
		}

		// The functions the compiler makes for each instance of a template: a copy of each method, constructor
		// (factory) and child funcdef, and a stub for each constructor and for the list constructor.
		uint64 InstanceFunctions(const asITypeInfo& type)
		{
			uint64 functions = type.GetMethodCount() + uint64{2} * type.GetFactoryCount() + type.GetChildFuncdefCount();
			for (asUINT i = 0; i < type.GetBehaviourCount(); ++i)
			{
				asEBehaviours behaviour = asBEHAVE_CONSTRUCT;
				(void)type.GetBehaviourByIndex(i, &behaviour);
				functions += (behaviour == asBEHAVE_CONSTRUCT)                                                  ? 2
				             : ((behaviour == asBEHAVE_LIST_FACTORY) || (behaviour == asBEHAVE_LIST_CONSTRUCT)) ? 1
				                                                                                                : 0;
			}
			return functions;
		}

		// Calls f with each token of a spelling (tokens separated by one space) and whether a "::" qualifies it.
		template <class F> void ForEachToken(const std::string_view spelling, F&& f)
		{
			bool qualified = false;
			for (std::size_t pos = 0; pos < spelling.size();)
			{
				const std::size_t end = std::min(spelling.find(' ', pos), spelling.size());
				const std::string_view token = spelling.substr(pos, end - pos);
				f(token, qualified);
				qualified = (token == "::");
				pos = end + 1;
			}
		}

		// The value of a key in a map searched by views, made when missing.
		template <class Map> typename Map::mapped_type& Entry(Map& map, const std::string_view key)
		{
			auto found = map.find(key);
			if (found == map.end())
			{
				found = map.emplace(std::string{key}, typename Map::mapped_type{}).first;
			}
			return found->second;
		}

		class Scanner
		{
		public:
			Scanner(asIScriptEngine* engine, const std::string_view text, ScriptBudget& budget,
			        std::vector<uint64>* namespaceEnds)
			    : m_engine{engine}, m_text{text}, m_budget{budget}, m_namespaceEnds{namespaceEnds}
			{
				// The parser takes "<" for a template argument list only after the name of a template type.
				for (asUINT i = 0; i < engine->GetObjectTypeCount(); ++i)
				{
					const asITypeInfo* type = engine->GetObjectTypeByIndex(i);
					if (type && (type->GetFlags() & asOBJ_TEMPLATE))
					{
						m_templates.push_back({type->GetName(), InstanceFunctions(*type)});
					}
				}
			}

			std::optional<NestingFault> run()
			{
				for (uint64 pos = 0; pos < m_text.size();)
				{
					const auto [tokenClass, length] = token(pos);
					if ((tokenClass != asTC_COMMENT) && (tokenClass != asTC_WHITESPACE))
					{
						if (const char* fault = step(pos, tokenClass, m_text.substr(pos, length)))
						{
							return NestingFault{pos, fault};
						}
						m_previousClass = tokenClass;
						m_previous = m_text.substr(pos, length);
					}
					pos += length;
				}
				return std::nullopt;
			}

			[[nodiscard]] int32 deepest() const { return m_deepest; }

		private:
			std::pair<int, uint64> token(const uint64 pos) const
			{
				asUINT length = 0;
				const asETokenClass tokenClass = m_engine->ParseToken(m_text.data() + pos, m_text.size() - pos, &length);
				return {tokenClass, std::max<uint64>(length, 1)};
			}

			// The next token that is neither white space nor a comment.
			std::string_view nextWord(uint64 pos) const
			{
				while (pos < m_text.size())
				{
					const auto [tokenClass, length] = token(pos);
					if ((tokenClass != asTC_COMMENT) && (tokenClass != asTC_WHITESPACE))
					{
						return m_text.substr(pos, length);
					}
					pos += length;
				}
				return {};
			}

			const char* deeper(int32& part)
			{
				++part;
				++m_depth;
				m_deepest = std::max(m_deepest, m_depth);
				return (m_depth > MaxDepth) ? TooDeep : nullptr;
			}

			// One more operation of the expression at this level.
			const char* operation(Level& level)
			{
				if (++level.operators > MaxExpressionOperators)
				{
					return TooLong;
				}
				if (level.operators > FreeOperators)
				{
					m_budget.expressionCost += static_cast<uint64>(level.operators - FreeOperators);
					if (m_budget.expressionCost > MaxExpressionCost)
					{
						return TooMuchExpression;
					}
				}
				return nullptr;
			}

			// The current expression at this level ends (a statement, a list element, a declaration).
			void endExpression(Level& level)
			{
				m_depth -= level.expressions;
				level.expressions = 0;
				level.operators = level.base;
			}

			// A statement ended at the innermost level: its chain ends too, unless an else continues it.
			void endStatement(const uint64 after)
			{
				Level& level = m_levels.back();
				endExpression(level);
				m_lambdaAt = SIZE_MAX;
				if (nextWord(after) != "else")
				{
					m_depth -= level.statements;
					level.statements = 0;
				}
			}

			const char* step(const uint64 pos, const int tokenClass, const std::string_view word)
			{
				if (const char* fault = templates(tokenClass, word))
				{
					return fault;
				}
				if (const char* fault = declarations(tokenClass, word))
				{
					return fault;
				}
				if ((tokenClass != asTC_VALUE) && (word == "function"))
				{
					m_lambdaAt = m_levels.size();
				}
				if ((tokenClass == asTC_KEYWORD) && (word == "namespace"))
				{
					m_namespaceAt = m_levels.size();
					if (++m_budget.namespaces > MaxNamespaces)
					{
						return TooManyNamespaces;
					}
					if (m_namespaceDepth >= MaxNamespaceDepth)
					{
						return NamespacesTooDeep;
					}
				}
				if ((word == "(") || (word == "[") || (word == "{"))
				{
					// A call, a construction or an index is one more operation of the expression around it.
					if ((word != "{") && EndsOperand(m_previousClass, m_previous))
					{
						if (const char* fault = operation(m_levels.back()))
						{
							return fault;
						}
					}
					return open(word[0]);
				}
				if ((word == ")") || (word == "]") || (word == "}"))
				{
					close(pos + word.size());
					return nullptr;
				}
				Level& level = m_levels.back();
				if ((word == ";") || (word == ","))
				{
					if (word == ";")
					{
						endStatement(pos + 1);
					}
					else if (level.bracket == '{' || level.bracket == 0)
					{
						endExpression(level); // a list element or a declaration of several variables
					}
					else
					{
						m_depth -= level.expressions; // arguments of one call stay one expression
						level.expressions = 0;
					}
					return nullptr;
				}
				if (tokenClass != asTC_KEYWORD)
				{
					return nullptr;
				}
				if (IsOneOf(word, {"if", "for", "while", "do", "switch"}))
				{
					// A statement begins: the operations before it (a condition of the statement it is the body of)
					// belong to no expression of its own. Nested statements count in the nesting depth.
					level.operators = level.base;
					return deeper(level.statements);
				}
				if (IsBinaryOperator(word) && EndsOperand(m_previousClass, m_previous))
				{
					if (const char* fault = operation(level))
					{
						return fault;
					}
				}
				if (word == "?")
				{
					return deeper(level.expressions);
				}
				if (IsOneOf(word, {"=", "+=", "-=", "*=", "/=", "%=", "**=", "&=", "|=", "^=", "<<=", ">>=", ">>>="}))
				{
					return deeper(level.expressions);
				}
				return nullptr;
			}

			const char* open(const char bracket)
			{
				Level level{bracket};
				if (bracket == '{')
				{
					// A list follows a value's start; a block follows a statement's or a declaration's end.
					level.list = m_levels.back().list || IsOneOf(m_previous, {"=", "(", ",", "["});
					level.nameSpace = (m_namespaceAt == m_levels.size());
					m_namespaceDepth += level.nameSpace ? 1 : 0;
					m_namespaceAt = SIZE_MAX;
					if (level.nameSpace)
					{
						// "namespace A::B {" opens B inside A.
						level.outerScope = m_scope.size();
						for (const std::string_view name : m_namespaceNames)
						{
							if (const char* fault = declare(name))
							{
								return fault;
							}
							if (!m_scope.empty())
							{
								m_scope += "::";
							}
							m_scope += name;
						}
					}
					m_namespaceNames.clear();
					if (m_lambdaAt == m_levels.size())
					{
						level.lambda = true;
						m_lambdaAt = SIZE_MAX;
						if (++m_lambdaDepth > MaxLambdaDepth)
						{
							return LambdasTooDeep;
						}
					}
				}
				if (bracket != '{')
				{
					// Parentheses and brackets are part of the expression around them.
					level.base = level.operators = m_levels.back().operators;
				}
				m_levels.push_back(level);
				++m_depth;
				m_deepest = std::max(m_deepest, m_depth);
				return (m_depth > MaxDepth) ? TooDeep : nullptr;
			}

			void close(const uint64 after)
			{
				if (m_levels.size() == 1)
				{
					return; // unbalanced: the compiler reports it
				}
				const Level level = m_levels.back();
				m_levels.pop_back();
				m_depth -= 1 + level.statements + level.expressions;
				m_lambdaDepth -= level.lambda ? 1 : 0;
				m_namespaceDepth -= level.nameSpace ? 1 : 0;
				if (level.nameSpace)
				{
					m_scope.resize(level.outerScope);
				}
				if (level.nameSpace && m_namespaceEnds)
				{
					m_namespaceEnds->push_back(after - 1);
				}
				if (level.bracket != '{')
				{
					m_levels.back().operators = level.operators;
				}
				// An anonymous function's body ends inside an expression, a block ends a statement.
				if ((level.bracket == '{') && !level.list && !level.lambda)
				{
					endStatement(after);
				}
			}

			// A template type's name and "<" open an argument list, which holds types separated by commas
			// ("A<int, B<C<int>>>") up to its ">" (or the ">>" or ">>>" that closes several); a token no type holds
			// ends them all.
			const char* templates(const int tokenClass, const std::string_view word)
			{
				if ((word == "<") && (m_previousClass == asTC_IDENTIFIER) && findTemplate(m_previous))
				{
					m_templateStarts.push_back(static_cast<uint64>(m_previous.data() - m_text.data()));
					const auto depth = static_cast<int32>(m_templateStarts.size());
					if (depth > MaxTemplateDepth)
					{
						return TemplatesTooDeep;
					}
					return (depth > FreeTemplateDepth) ? spend(ListReadNanoseconds << depth) : nullptr;
				}
				if (m_templateStarts.empty())
				{
					return nullptr;
				}
				if (IsOneOf(word, {">", ">>", ">>>"}))
				{
					// Each list closed completes an instance, spelt from its template's name.
					const uint64 end = static_cast<uint64>(word.data() - m_text.data());
					for (std::size_t closed = 1; (closed <= word.size()) && !m_templateStarts.empty(); ++closed)
					{
						const std::string spelling = spell(m_templateStarts.back(), end) + std::string(closed, '>');
						m_templateStarts.pop_back();
						// What a spelling written again means changes only where a name is declared (declare).
						const bool again =
						    m_scope.empty() ? m_budget.templateInstances.contains(spelling) : !remember(spelling);
						if (const char* fault = again ? nullptr : instance(m_scope, spelling))
						{
							return fault;
						}
					}
				}
				else if ((tokenClass == asTC_VALUE) || IsOneOf(word, {";", "{", "}", "(", ")", "="}))
				{
					m_templateStarts.clear();
				}
				return nullptr;
			}

			// The names of the types a section declares (classes, interfaces, enums and funcdefs) and of the
			// namespaces it opens, each in the namespace around it. A typedef names a primitive type, the same one
			// everywhere.
			const char* declarations(const int tokenClass, const std::string_view word)
			{
				if (tokenClass == asTC_IDENTIFIER)
				{
					if (m_namespaceAt == m_levels.size())
					{
						m_namespaceNames.push_back(word);
					}
					else if (m_declaring == Declaring::Next)
					{
						m_declaring = Declaring::Nothing;
						return declare(word);
					}
					return nullptr;
				}
				if (tokenClass != asTC_KEYWORD)
				{
					return nullptr;
				}
				if (IsOneOf(word, {"class", "interface", "enum"}))
				{
					m_declaring = Declaring::Next;
				}
				else if (word == "funcdef")
				{
					m_declaring = Declaring::BeforeParenthesis;
				}
				else if (IsOneOf(word, {"(", ";", "{", "}"}))
				{
					const bool named = (word == "(") && (m_declaring == Declaring::BeforeParenthesis);
					m_declaring = Declaring::Nothing;
					if (named && (m_previousClass == asTC_IDENTIFIER))
					{
						return declare(m_previous);
					}
				}
				return nullptr;
			}

			// A name declared in the current namespace: what was written inside it before may now mean other
			// instances. Outside namespaces, a name means what it would mean anyway.
			const char* declare(const std::string_view name)
			{
				if (m_scope.empty())
				{
					return nullptr;
				}
				if (!Entry(m_budget.declaredNames, m_scope).emplace(name).second)
				{
					return nullptr;
				}
				const auto written = m_budget.writtenByName.find(name);
				if (written == m_budget.writtenByName.end())
				{
					return nullptr;
				}
				// The spellings written in this namespace, then in those inside it.
				const auto& byScope = written->second;
				const std::string inner = m_scope + "::";
				if (const auto scope = byScope.find(m_scope); scope != byScope.end())
				{
					if (const char* fault = instances(scope->first, scope->second))
					{
						return fault;
					}
				}
				for (auto scope = byScope.lower_bound(inner);
				     (scope != byScope.end()) && std::string_view{scope->first}.starts_with(inner); ++scope)
				{
					if (const char* fault = instances(scope->first, scope->second))
					{
						return fault;
					}
				}
				return nullptr;
			}

			const char* instances(const std::string_view scope, const std::set<std::string>& spellings)
			{
				for (const std::string& spelling : spellings)
				{
					if (const char* fault = instance(scope, spelling))
					{
						return fault;
					}
				}
				return nullptr;
			}

			// A spelling written inside the current namespace, under each name it holds; false when it was already.
			bool remember(const std::string& spelling)
			{
				const std::string_view templateName = std::string_view{spelling}.substr(0, spelling.find(' '));
				if (Entry(Entry(m_budget.writtenByName, templateName), m_scope).contains(spelling))
				{
					return false;
				}
				ForEachToken(spelling, [&](const std::string_view token, const bool qualified) {
					if (!qualified && isName(token))
					{
						Entry(Entry(m_budget.writtenByName, token), m_scope).insert(spelling);
					}
				});
				return true;
			}

			// The instance a spelling written in a namespace means: each name that namespace or one around it
			// declares is that one's.
			std::string resolve(const std::string_view scope, const std::string_view spelling) const
			{
				if (scope.empty())
				{
					return std::string{spelling};
				}
				std::string resolved;
				ForEachToken(spelling, [&](const std::string_view token, const bool qualified) {
					std::string_view outer = qualified ? std::string_view{} : scope;
					while (!outer.empty())
					{
						const auto names = m_budget.declaredNames.find(outer);
						if ((names != m_budget.declaredNames.end()) && names->second.contains(token))
						{
							resolved.append(outer) += "::";
							break;
						}
						const std::size_t up = outer.rfind("::");
						outer = (up == std::string_view::npos) ? std::string_view{} : outer.substr(0, up);
					}
					resolved.append(token) += ' ';
				});
				resolved.pop_back();
				return resolved;
			}

			// A spelling written in a namespace; a new instance costs its functions' copies and the walks through
			// those made before.
			const char* instance(const std::string_view scope, const std::string_view spelling)
			{
				if (!m_budget.templateInstances.insert(resolve(scope, spelling)).second)
				{
					return nullptr;
				}
				const Template* made = findTemplate(spelling.substr(0, spelling.find(' ')));
				const uint64 earlier = m_budget.templateInstances.size() - 1;
				return spend((made ? made->functions : 0) * InstanceFunctionNanoseconds +
				             earlier * EarlierInstanceNanoseconds);
			}

			const char* spend(const uint64 nanoseconds)
			{
				m_budget.templateNanoseconds += nanoseconds;
				return (m_budget.templateNanoseconds > MaxTemplateNanoseconds) ? TooManyTemplates : nullptr;
			}

			struct Template
			{
				std::string_view name;
				uint64 functions; // made for each instance
			};

			const Template* findTemplate(const std::string_view name) const
			{
				const auto found = std::find_if(m_templates.begin(), m_templates.end(),
				                                [&](const Template& t) { return t.name == name; });
				return (found == m_templates.end()) ? nullptr : &*found;
			}

			bool isName(const std::string_view token) const
			{
				asUINT length = 0;
				return (m_engine->ParseToken(token.data(), token.size(), &length) == asTC_IDENTIFIER) &&
				       (length == token.size());
			}

			// The tokens from begin to end, white space and comments left out, one space between them.
			std::string spell(uint64 pos, const uint64 end) const
			{
				std::string spelling;
				while (pos < end)
				{
					const auto [tokenClass, length] = token(pos);
					if ((tokenClass != asTC_COMMENT) && (tokenClass != asTC_WHITESPACE))
					{
						spelling.append(m_text.substr(pos, length)) += ' ';
					}
					pos += length;
				}
				return spelling;
			}

			enum class Declaring
			{
				Nothing,
				Next,              // the next name (class, interface, enum)
				BeforeParenthesis, // the name before the next "(" (funcdef)
			};

			asIScriptEngine* m_engine;
			std::string_view m_text;
			ScriptBudget& m_budget;
			std::vector<Level> m_levels{Level{}};
			int32 m_depth = 0;
			int32 m_deepest = 0;
			int32 m_lambdaDepth = 0;
			std::size_t m_lambdaAt = SIZE_MAX; // the level whose next block is an anonymous function's body
			std::size_t m_namespaceAt = SIZE_MAX; // the level whose next block is a namespace's body
			std::vector<uint64>* m_namespaceEnds;
			int32 m_namespaceDepth = 0;
			std::vector<Template> m_templates;
			std::string m_scope; // the namespace, "A::B"
			std::vector<std::string_view> m_namespaceNames; // named after the keyword, before its block
			Declaring m_declaring = Declaring::Nothing;
			std::vector<uint64> m_templateStarts; // where each open template argument list's type name begins
			int m_previousClass = asTC_UNKNOWN;
			std::string_view m_previous;
		};
	} // namespace

	std::optional<NestingFault> FindExcessiveNesting(asIScriptEngine* engine, const std::string_view text,
	                                                 ScriptBudget& budget, std::vector<uint64>* namespaceEnds,
	                                                 int32* depth)
	{
		Scanner scanner{engine, text, budget, namespaceEnds};
		std::optional<NestingFault> fault = scanner.run();
		if (depth)
		{
			*depth = scanner.deepest();
		}
		return fault;
	}
} // namespace orb
