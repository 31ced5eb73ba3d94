#pragma once
// Finds script code the script compiler cannot take. Its parser and compiler recurse once per level of
// parentheses, brackets, blocks, chained control statements (else-if chains, bodies without braces) and
// conditional or assignment chains, on the stack of the thread that builds; its time grows faster than the
// square of one expression's length; its parser reads each level of nested template arguments twice, so a type's
// parse time doubles with each level, every time the type is written; each template instance it makes copies the
// template's functions and is looked up among all those made before; each class gets a copy of every method and
// property of the classes it derives from, the interfaces it implements and the mixins it includes, whose bodies it
// compiles again; each symbol looked up inside nested namespaces costs the square of their depth; each name the
// module declares is checked against all those declared before it, each member against its class's others, each
// local variable and each name used in a function against the function's variables; and it fails past 100 nested
// anonymous functions.
#include <array>
#include <map>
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
	// A class, interface or mixin of the module, as the compiler copies it into those that derive from it.
	struct ScriptClassShape
	{
		std::string scope;              // the namespace it is declared in, "A::B"
		std::vector<std::string> bases; // as written after its ":" ("B", "N::B", "::B")
		bool isInterface = false;
		bool isMixin = false;
		uint64 methods = 0;
		uint64 properties = 0;
		// What its body holds: each class that includes a mixin compiles the mixin's body again.
		uint64 tokens = 0;
		uint64 expressionCost = 0; // its long expressions, as ScriptBudget::expressionCost counts them
		uint64 lambdas = 0;        // its anonymous functions: each class including a mixin declares them again
		std::vector<std::string> defaulted; // the names of its methods that take default arguments
		std::map<std::string, uint32, std::less<>> methodNames; // how many of its methods have each name
	};

	// What the compiler walks once for each name a module declares: the declarations of each kind before it.
	enum class ScriptDeclaration : uint8
	{
		Type,     // an enum, a typedef, an interface or a mixin
		Class,    // a class, with the constructor and factory the compiler gives it
		Funcdef,
		Function, // a global function
		Method,
		Lambda,   // an anonymous function
		Global,   // a global variable
		Count
	};

	// What the sections of one module have spent of the limits on the whole module: the compiler's time grows with
	// the square of each long expression, with the square of the number of namespaces, with the template instances
	// it makes, with the parses of each deeply nested template type written, with the members each class copies and
	// with the square of the names the module, each of its classes and each of its functions declare.
	struct ScriptBudget
	{
		uint64 expressionCost = 0;
		int32 namespaces = 0;
		uint64 templateNanoseconds = 0; // the compiler's time for the template types, as estimated
		// The instances the compiler makes, as it resolves them: tokens separated by one space, each name as its
		// full name, however written ("Array < N::C >" for N::C, ::N::C, or C inside N).
		std::set<std::string, std::less<>> templateInstances;
		// By namespace ("A::B"), the names of the types and namespaces the module declares in it.
		std::map<std::string, std::set<std::string, std::less<>>, std::less<>> declaredNames;
		// The instances written inside namespaces, as spelt, by each name they hold (qualified as written, "N::C")
		// and by the namespace written in: a name declared later, in that namespace or one around it, makes them
		// other instances.
		std::map<std::string, std::map<std::string, std::set<std::string>, std::less<>>, std::less<>> writtenByName;
		// By full name ("A::B::C"), the classes, interfaces and mixins declared so far, and the order they came in:
		// a class may derive from one declared later, in any section.
		std::map<std::string, ScriptClassShape, std::less<>> classes;
		std::vector<const ScriptClassShape*> classOrder;
		// The declarations so far, by kind, and the compiler's time for them, as estimated.
		std::array<uint64, static_cast<std::size_t>(ScriptDeclaration::Count)> declared{};
		uint64 declarationPicoseconds = 0;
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
