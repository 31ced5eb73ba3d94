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
		// Stack the script compiler spends per level, in KiB, a little above what it was measured to take: about
		// 5 KiB for the parentheses of a call or constructor, under 1 KiB for a control statement or an
		// assignment, 1.6 KiB for a conditional, a quarter of that for a block.
		constexpr int32 BracketCost = 6;
		constexpr int32 BlockCost = 1;
		constexpr int32 StatementCost = 1;
		constexpr int32 ConditionalCost = 2;
		constexpr int32 AssignmentCost = 1;
		// 1 MiB in all: a build then fits a 2 MiB thread stack (a thread's default when the stack limit is
		// unlimited) beside its callers; a bracket depth of 170, 512 else-if links, 1024 blocks.
		constexpr int32 MaxCost = 1024;
		// 16 levels parse in some tens of milliseconds; each further level doubles that.
		constexpr int32 MaxTemplateDepth = 16;
		constexpr int32 MaxLambdaDepth = 64;

		constexpr const char* TooDeep = "Code is nested too deeply";
		constexpr const char* TemplatesTooDeep = "Template types are nested too deeply";
		constexpr const char* LambdasTooDeep = "Anonymous functions are nested too deeply";

		struct Level
		{
			char bracket = 0; // '(', '[' or '{'; 0 for the section itself
			bool list = false;   // an initialisation list, not a statement block
			bool lambda = false; // the body of an anonymous function
			int32 statements = 0;  // control statements chained at this level
			int32 expressions = 0; // the cost of conditionals and assignments chained in the current expression
		};

		bool IsOneOf(const std::string_view word, std::initializer_list<std::string_view> words)
		{
			return std::find(words.begin(), words.end(), word) != words.end();
		}

		class Scanner
		{
		public:
			Scanner(asIScriptEngine* engine, const std::string_view text) : m_engine{engine}, m_text{text} {}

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

			const char* add(int32& part, const int32 cost)
			{
				part += cost;
				m_cost += cost;
				return (m_cost > MaxCost) ? TooDeep : nullptr;
			}

			// A statement ended at the innermost level: its chain ends too, unless an else continues it.
			void endStatement(const uint64 after)
			{
				Level& level = m_levels.back();
				m_cost -= level.expressions;
				level.expressions = 0;
				m_lambdaAt = SIZE_MAX;
				if (nextWord(after) != "else")
				{
					m_cost -= level.statements * StatementCost;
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
				if ((word == "(") || (word == "[") || (word == "{"))
				{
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
					else
					{
						m_cost -= level.expressions;
						level.expressions = 0;
					}
					return nullptr;
				}
				if (tokenClass != asTC_KEYWORD)
				{
					return nullptr;
				}
				if (IsOneOf(word, {"if", "else", "for", "while", "do", "switch"}))
				{
					return add(level.statements, StatementCost);
				}
				if (word == "?")
				{
					return add(level.expressions, ConditionalCost);
				}
				if (IsOneOf(word, {"=", "+=", "-=", "*=", "/=", "%=", "**=", "&=", "|=", "^=", "<<=", ">>=", ">>>="}))
				{
					return add(level.expressions, AssignmentCost);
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
				m_levels.push_back(level);
				int32 ignored = 0;
				return add(ignored, (bracket == '{') ? BlockCost : BracketCost);
			}

			void close(const uint64 after)
			{
				if (m_levels.size() == 1)
				{
					return; // unbalanced: the compiler reports it
				}
				const Level level = m_levels.back();
				m_levels.pop_back();
				m_cost -= ((level.bracket == '{') ? BlockCost : BracketCost) + level.statements * StatementCost +
				          level.expressions;
				m_lambdaDepth -= level.lambda ? 1 : 0;
				// An anonymous function's body ends inside an expression, a block ends a statement.
				if ((level.bracket == '{') && !level.list && !level.lambda)
				{
					endStatement(after);
				}
			}

			// Only a run of names, each followed by "<", nests template arguments ("A<B<C<int>>>"); anything else
			// ends the run.
			const char* templates(const int tokenClass, const std::string_view word)
			{
				if ((word == "<") && (m_previousClass == asTC_IDENTIFIER))
				{
					m_templateDepth = m_inTemplateRun ? (m_templateDepth + 1) : 1;
					m_inTemplateRun = true;
					return (m_templateDepth > MaxTemplateDepth) ? TemplatesTooDeep : nullptr;
				}
				if ((tokenClass != asTC_IDENTIFIER) && (word != "::") && (word != "const"))
				{
					m_inTemplateRun = false;
				}
				return nullptr;
			}

			asIScriptEngine* m_engine;
			std::string_view m_text;
			std::vector<Level> m_levels{Level{}};
			int32 m_cost = 0;
			int32 m_lambdaDepth = 0;
			std::size_t m_lambdaAt = SIZE_MAX; // the level whose next block is an anonymous function's body
			int32 m_templateDepth = 0;
			bool m_inTemplateRun = false;
			int m_previousClass = asTC_UNKNOWN;
			std::string_view m_previous;
		};
	} // namespace

	std::optional<NestingFault> FindExcessiveNesting(asIScriptEngine* engine, const std::string_view text)
	{
		return Scanner{engine, text}.run();
	}
} // namespace orb
