#pragma once
// Finds script code the script compiler cannot take. Its parser and compiler recurse once per level of
// parentheses, brackets, blocks, chained control statements (else-if chains, bodies without braces) and
// conditional or assignment chains, on the stack of the thread that builds; its time grows faster than the
// square of one expression's length; its parser reads each level of nested template arguments twice, so a type's
// parse time doubles with each level, every time the type is written; each symbol looked up inside nested
// namespaces costs the square of their depth; and it fails past 100 nested anonymous functions.
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>
#include "foundation/Types.hpp"

namespace AngelScript
{
	class asIScriptEngine;
}

namespace orb
{
	// What the sections of one module have spent of the limits on the whole module: the compiler's time grows with
	// the square of each long expression, with the square of the number of namespaces, with each template instance
	// it makes and with the parses of each deeply nested template type written.
	struct ScriptBudget
	{
		uint64 expressionCost = 0;
		int32 namespaces = 0;
		uint64 templateCost = 0;
		std::set<std::string> templateInstances; // as spelt, tokens separated by one space
	};

	struct NestingFault
	{
		uint64 position; // the byte where the limit was passed
		const char* message;
	};

	// The first place in the text past one of the limits, or nothing when the text stays within them all; `budget`
	// carries what earlier sections of the module spent and receives this one's. When given, `namespaceEnds`
	// receives the position of every namespace's closing brace, in order. `depth` receives the deepest nesting seen.
	[[nodiscard]] std::optional<NestingFault> FindExcessiveNesting(AngelScript::asIScriptEngine* engine,
	                                                               std::string_view text, ScriptBudget& budget,
	                                                               std::vector<uint64>* namespaceEnds = nullptr,
	                                                               int32* depth = nullptr);
} // namespace orb
