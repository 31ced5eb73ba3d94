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
		// The parser reads a template argument list n levels deep 2^n times, again wherever the type is written
		// (16 levels: some 50 ms), and each template instance the compiler makes costs about as much as 1,024 such
		// reads (a few tenths of a millisecond: it copies the template's methods). A module may spend this much on
		// instances and on the lists deeper than the first few: about 500 distinct instances, or three types 16
		// levels deep, in a quarter of a second.
		constexpr int32 FreeTemplateDepth = 4;
		constexpr uint64 TemplateInstanceCost = 1024;
		constexpr uint64 MaxTemplateCost = uint64{1} << 19;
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
						m_templateNames.emplace_back(type->GetName());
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
				if ((word == "<") && (m_previousClass == asTC_IDENTIFIER) &&
				    (std::find(m_templateNames.begin(), m_templateNames.end(), m_previous) != m_templateNames.end()))
				{
					m_templateStarts.push_back(static_cast<uint64>(m_previous.data() - m_text.data()));
					const auto depth = static_cast<int32>(m_templateStarts.size());
					if (depth > MaxTemplateDepth)
					{
						return TemplatesTooDeep;
					}
					return (depth > FreeTemplateDepth) ? spend(uint64{1} << depth) : nullptr;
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
						std::string spelling = spell(m_templateStarts.back(), end) + std::string(closed, '>');
						m_templateStarts.pop_back();
						if (m_budget.templateInstances.insert(std::move(spelling)).second)
						{
							if (const char* fault = spend(TemplateInstanceCost))
							{
								return fault;
							}
						}
					}
				}
				else if ((tokenClass == asTC_VALUE) || IsOneOf(word, {";", "{", "}", "(", ")", "="}))
				{
					m_templateStarts.clear();
				}
				return nullptr;
			}

			const char* spend(const uint64 cost)
			{
				m_budget.templateCost += cost;
				return (m_budget.templateCost > MaxTemplateCost) ? TooManyTemplates : nullptr;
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
			std::vector<std::string_view> m_templateNames;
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
