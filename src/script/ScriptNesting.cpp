#include "ScriptNesting.hpp"
#include <angelscript.h>
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <unordered_map>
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
		// 0.7 s of it: with the classes its instances name and the module's release, which the estimate leaves
		// out, one at the limit takes up to about 1.5 s (some 4,600 Arrays, each of a class of its own; 5,200
		// instances of a mix of the three; 20 types 16 levels deep).
		constexpr int32 FreeTemplateDepth = 4;
		constexpr uint64 ListReadNanoseconds = 250;
		constexpr uint64 InstanceFunctionNanoseconds = 1'800;
		constexpr uint64 EarlierInstanceNanoseconds = 30;
		constexpr uint64 MaxTemplateNanoseconds = 700'000'000;
		// Each symbol looked up inside nested namespaces walks up through them, copying and finding each one's full
		// name: its cost grows with the square of the depth.
		constexpr int32 MaxNamespaceDepth = 16;
		// The compiler's time for the members each class copies from what it derives from, as measured on the
		// development machine: some 120 ns for each method and 450 ns for each property copied (the property's
		// initialisation is compiled again in each class), 30 ns to compare each method copied with each of the
		// class's own. A copied method that takes default arguments, or one that shares its name with a method
		// of the class's that does, is compared with every method of the class (12 ns each), and each interface
		// method with them all (2 ns each). A module may spend about a second: a chain of some 3,600 classes
		// adding one method each.
		constexpr uint64 CopiedMethodNanoseconds = 120;
		constexpr uint64 CopiedPropertyNanoseconds = 450;
		constexpr uint64 OwnMethodNanoseconds = 30;
		constexpr uint64 ClassMethodNanoseconds = 12;
		constexpr uint64 InterfaceMethodNanoseconds = 2;
		// Each ancestor is copied once per class however many paths reach it, but interfaces cost more than their
		// members. Each interface gets the list of all it extends: for each interface in that list, it looks up
		// each of that one's interfaces in its own list (some 0.25 ns a comparison) and each of that one's methods
		// among its own methods so far (3-4 ns a comparison), so a chain of n interfaces takes the fourth power of
		// n (300 of a method each: 3 s). A class looks up each interface it reaches, and each of its base class's,
		// in its own list. Before all that, the interfaces are put after those they extend by comparing each that
		// extends others with each declared after it (some 20 ns a pair: 16,000 in chains of four take 1-2 s).
		constexpr uint64 InterfacePairsPerNanosecond = 2;
		constexpr uint64 InheritedSignatureNanoseconds = 4;
		constexpr uint64 InterfaceOrderNanoseconds = 20;
		// A class that includes a mixin gets its own copy of the mixin's methods and properties, compiled again: some
		// 450-1,100 ns for each token of the mixin's body (calls of overloaded functions are the dearest), and its
		// long expressions some 1.5 us for each unit of their cost (ScriptBudget::expressionCost). Each method copied
		// is first looked up among the module's distinct method signatures (two for each type declared before the
		// class, and at most each method of the module: some 4 ns each) and among the class's methods (10 ns each).
		constexpr uint64 MixinTokenNanoseconds = 1'000;
		constexpr uint64 ExpressionUnitNanoseconds = 1'600;
		constexpr uint64 SignaturesPerType = 2;
		constexpr uint64 SignatureNanoseconds = 4;
		constexpr uint64 RegisteredMethodNanoseconds = 10;
		constexpr uint64 MaxInheritanceNanoseconds = 1'000'000'000;
		// The sets of interfaces and mixins the classes reach hold at most this many entries in all. A module within
		// the budget holds fewer (a set of n costs the compiler some n squared comparisons, which are priced); this
		// bounds the scan of one past it whose most derived types come first, found before any is priced.
		constexpr uint64 MaxAncestorEntries = uint64{1} << 24;
		constexpr int32 MaxLambdaDepth = 64;
		// The compiler checks each name a module declares against those declared before it: a type, funcdef, global
		// function, global variable or anonymous function is compared by name with every type and funcdef and with
		// every function, each function's signature with the module's others (a class brings its constructor and
		// factory), each funcdef with every funcdef, and releasing the module takes the square of its global variables.
		// The picoseconds a declaration of each kind costs for each declared before it, by kind (ScriptDeclaration's
		// order), as measured on the development machine: pairs of kinds 8,000 of each, a kind alone 16,000 (a walk
		// through more of them costs more each), methods of other classes 64,000. Anonymous functions beside classes
		// and methods are the dearest pair.
		constexpr std::size_t Kinds = static_cast<std::size_t>(ScriptDeclaration::Count);
		constexpr uint64 DeclarationPairPicoseconds[Kinds][Kinds] = {
		    // type  class  funcdef function method lambda global
		    {32'000, 18'000, 15'000, 9'000, 1'000, 12'000, 14'000}, // type
		    {18'000, 25'000, 8'000, 21'000, 3'000, 40'000, 9'000},  // class
		    {15'000, 8'000, 48'000, 6'000, 13'000, 9'000, 2'000},   // funcdef
		    {9'000, 21'000, 6'000, 17'000, 2'000, 13'000, 6'000},   // function
		    {1'000, 3'000, 13'000, 2'000, 300, 37'000, 1'000},      // method (of another class)
		    {12'000, 40'000, 9'000, 13'000, 37'000, 17'000, 1'000}, // lambda
		    {14'000, 9'000, 2'000, 6'000, 1'000, 1'000, 500},       // global
		};
		// Each member of a class is checked against the class's members before it (a method's check dearer than a
		// property's), and each local variable of a function looked for a slot among the function's others, and so
		// is each name used in the function (a function of 2,000 local variables and 200,000 statements using two of
		// them took 10 s).
		constexpr uint64 OwnMethodPicoseconds = 34'000;
		constexpr uint64 OwnPropertyPicoseconds = 17'000;
		constexpr uint64 LocalPicoseconds = 36'000;
		constexpr uint64 LocalUsePicoseconds = 14'000;
		// A module may spend 1.5 s of it: some 11,000 empty classes, 13,000 anonymous functions, 13,000 global
		// functions, a class of 9,000 methods, a function of 9,000 local variables, or one of 2,000 and 25,000
		// statements using two of them.
		constexpr uint64 MaxDeclarationPicoseconds = 1'500'000'000'000;

		constexpr const char* TooDeep = "Code is nested too deeply";
		constexpr const char* TooLong = "Expression is too long";
		constexpr const char* TooMuchExpression = "Too many long expressions in the script";
		constexpr const char* TooManyNamespaces = "Too many namespaces in the script";
		constexpr const char* TemplatesTooDeep = "Template types are nested too deeply";
		constexpr const char* TooManyTemplates = "Too many template types in the script";
		constexpr const char* NamespacesTooDeep = "Namespaces are nested too deeply";
		constexpr const char* TooMuchInherited = "Too many inherited members in the script";
		constexpr const char* LambdasTooDeep = "Anonymous functions are nested too deeply";
		constexpr const char* TooManyDeclarations = "Too many declarations in the script";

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
			ScriptClassShape* shape = nullptr; // the class whose body this is
			uint64 tokensBefore = 0;           // the section's tokens and the module's expression cost before it
			uint64 expressionCostBefore = 0;
			uint64 lambdasBefore = 0;
			bool parameters = false; // the parameters of one of the class's methods
			bool function = false;   // the body of a function: its local variables are counted
			bool declaring = false;  // the current statement declares local variables ("int a, b")
		};

		// Sums and products of costs, kept from wrapping.
		uint64 Sum(const uint64 a, const uint64 b)
		{
			uint64 sum = 0;
			return __builtin_add_overflow(a, b, &sum) ? UINT64_MAX : sum;
		}

		uint64 Product(const uint64 a, const uint64 b)
		{
			uint64 product = 0;
			return __builtin_mul_overflow(a, b, &product) ? UINT64_MAX : product;
		}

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

		bool IsWord(const std::string_view token)
		{
			return !token.empty() && ((std::isalpha(static_cast<unsigned char>(token[0])) != 0) || (token[0] == '_'));
		}

		// A name as written in a spelling, its qualifiers joined ("A::B"); a "::" before it makes it global. Any
		// other token is a name of its own, unqualified.
		struct WrittenName
		{
			std::string path;
			std::string_view name;
			bool global = false;
		};

		// Calls f with each name of a spelling (tokens separated by one space), a qualified one as one.
		template <class F> void ForEachName(const std::string_view spelling, F&& f)
		{
			std::vector<std::string_view> tokens;
			for (std::size_t pos = 0; pos < spelling.size();)
			{
				const std::size_t end = std::min(spelling.find(' ', pos), spelling.size());
				tokens.push_back(spelling.substr(pos, end - pos));
				pos = end + 1;
			}
			for (std::size_t i = 0; i < tokens.size(); ++i)
			{
				WrittenName written;
				if ((tokens[i] == "::") && (i + 1 < tokens.size()) && IsWord(tokens[i + 1]))
				{
					written.global = true;
					++i;
				}
				for (; IsWord(tokens[i]) && (i + 2 < tokens.size()) && (tokens[i + 1] == "::") && IsWord(tokens[i + 2]);
				     i += 2)
				{
					written.path.append(written.path.empty() ? "" : "::").append(tokens[i]);
				}
				written.name = tokens[i];
				f(written);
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

		// The class a base's name means, written in a class of `scope`: the nearest namespace out from there that
		// declares it, or none (an application's type, or a name the compiler reports).
		const ScriptClassShape* FindClass(const ScriptBudget& budget, std::string_view scope, const std::string_view written)
		{
			if (written.starts_with("::"))
			{
				scope = {};
			}
			const std::string_view name = written.starts_with("::") ? written.substr(2) : written;
			for (;;)
			{
				const std::string full = scope.empty() ? std::string{name} : std::string{scope} + "::" + std::string{name};
				if (const auto found = budget.classes.find(full); found != budget.classes.end())
				{
					return &found->second;
				}
				if (scope.empty())
				{
					return nullptr;
				}
				const std::size_t up = scope.rfind("::");
				scope = (up == std::string_view::npos) ? std::string_view{} : scope.substr(0, up);
			}
		}

		// The classes, interfaces and mixins of a module as the compiler relates them, each counted once per type
		// however many paths reach it (an interface lattice reaches its roots by exponentially many). A class has one
		// chain of base classes, whose members are summed; the interfaces and mixins a type reaches form a set, an
		// interface's or mixin's own set holding itself too. Sets are shared: a class that reaches nothing more than
		// one of its bases holds that base's, so a chain of classes holds one.
		class Ancestry
		{
		public:
			// A type with all it derives from: its methods and properties, the types among them, their methods that
			// take default arguments, and their interfaces' methods and interfaces.
			struct Lineage
			{
				uint64 methods = 0;
				uint64 properties = 0;
				uint64 ancestors = 0;
				uint64 defaulted = 0;
				uint64 interfaceItems = 0;
			};

			// The interfaces and mixins a type derives from, and what the compiler walks through for them.
			struct Reach
			{
				uint64 count = 0;     // the interfaces and mixins
				uint64 bases = 0;     // the types the type names as its bases
				uint64 edges = 0;     // the types each of them names as its bases
				uint64 reached = 0;   // the interfaces and mixins each of them derives from
				uint64 inherited = 0; // the methods each of them holds with all it derives from
			};

			// The mixins a class names, each as often as it is named: the compiler copies their methods into the class
			// for each name and compiles those the class does not have yet.
			struct Included
			{
				uint64 methods = 0;
				uint64 tokens = 0;
				uint64 expressionCost = 0;
				uint64 lambdas = 0;
			};

			// Each type of the module, its bases found once.
			explicit Ancestry(const ScriptBudget& budget) : m_nodes(budget.classOrder.size()), m_mark(m_nodes.size(), 0)
			{
				std::unordered_map<const ScriptClassShape*, uint32> index;
				for (uint32 i = 0; i < m_nodes.size(); ++i)
				{
					index.emplace(budget.classOrder[i], i);
					m_nodes[i].shape = budget.classOrder[i];
					m_moduleMethods = Sum(m_moduleMethods, budget.classOrder[i]->methods);
				}
				for (Node& node : m_nodes)
				{
					for (const std::string& written : node.shape->bases)
					{
						const ScriptClassShape* base = FindClass(budget, node.shape->scope, written);
						if (base && (base != node.shape))
						{
							node.bases.push_back(index.at(base));
						}
					}
				}
				m_sets.emplace_back(); // the empty set, of a type without interfaces and mixins
			}

			// Finds what a type and those it derives from reach, the bases first; false when the sets grow past
			// their bound. A base that derives from the type itself (the compiler reports it) adds nothing.
			bool find(const uint32 type)
			{
				if (m_nodes[type].state == State::Done)
				{
					return true;
				}
				std::vector<std::pair<uint32, std::size_t>> stack{{type, 0}};
				m_nodes[type].state = State::Open;
				while (!stack.empty())
				{
					auto& [current, next] = stack.back();
					Node& node = m_nodes[current];
					if (next < node.bases.size())
					{
						const uint32 b = node.bases[next++];
						if (m_nodes[b].state == State::New)
						{
							m_nodes[b].state = State::Open;
							stack.emplace_back(b, 0);
						}
						continue;
					}
					if (!join(current))
					{
						return false;
					}
					node.state = State::Done;
					stack.pop_back();
				}
				return true;
			}

			const ScriptClassShape& shape(const uint32 type) const { return *m_nodes[type].shape; }

			// Of a type found.
			Lineage lineage(const uint32 type) const
			{
				const Node& node = m_nodes[type];
				const Set& set = m_sets[node.set];
				return {Methods(node), Sum(node.properties, set.properties), Derived(node), Sum(node.defaulted, set.defaulted),
				        set.interfaceItems};
			}

			Included included(const uint32 type) const
			{
				Included mixins;
				if (IsMember(m_nodes[type]))
				{
					return mixins; // an interface or a mixin naming a mixin: the compiler refuses it
				}
				for (const uint32 b : m_nodes[type].bases)
				{
					const ScriptClassShape& mixin = *m_nodes[b].shape;
					if (mixin.isMixin)
					{
						mixins.methods = Sum(mixins.methods, mixin.methods);
						mixins.tokens = Sum(mixins.tokens, mixin.tokens);
						mixins.expressionCost = Sum(mixins.expressionCost, mixin.expressionCost);
						mixins.lambdas = Sum(mixins.lambdas, mixin.lambdas);
					}
				}
				return mixins;
			}

			// The methods of all the module's types: the most distinct signatures a module's methods have.
			[[nodiscard]] uint64 moduleMethods() const { return m_moduleMethods; }

			Reach reach(const uint32 type) const
			{
				const Node& node = m_nodes[type];
				const Set& set = m_sets[node.set];
				if (!IsMember(node))
				{
					return {set.members.size(), node.bases.size(), set.edges, set.reached, set.inherited};
				}
				// The set holds the type itself.
				return {set.members.size() - 1, node.bases.size(), set.edges - node.bases.size(),
				        set.reached - Derived(node), set.inherited - Methods(node)};
			}

			// How many methods of the types a type derives from bear a name.
			uint64 inheritedNamed(const uint32 type, const std::string_view name)
			{
				uint64 named = 0;
				const auto count = [&](const uint32 t) {
					const auto found = m_nodes[t].shape->methodNames.find(name);
					named += ((t == type) || (found == m_nodes[t].shape->methodNames.end())) ? 0 : found->second;
				};
				for (const uint32 member : m_sets[m_nodes[type].set].members)
				{
					count(member);
				}
				++m_epoch;
				for (std::vector<uint32> pending{type}; !pending.empty();)
				{
					const Node& node = m_nodes[pending.back()];
					pending.pop_back();
					for (const uint32 b : node.bases)
					{
						if (!IsMember(m_nodes[b]) && (m_mark[b] != m_epoch))
						{
							m_mark[b] = m_epoch;
							count(b);
							pending.push_back(b);
						}
					}
				}
				return named;
			}

		private:
			enum class State : uint8
			{
				New,
				Open,
				Done
			};

			struct Node
			{
				const ScriptClassShape* shape = nullptr;
				std::vector<uint32> bases;
				State state = State::New;
				// A class with its chain of base classes (an interface or a mixin: those it names, which the compiler
				// refuses).
				uint64 methods = 0;
				uint64 properties = 0;
				uint64 defaulted = 0;
				uint64 chain = 0;
				uint32 set = 0; // the interfaces and mixins it reaches
			};

			// Interfaces and mixins, sorted, each holding what it reaches, with what the compiler walks for them.
			struct Set
			{
				std::vector<uint32> members;
				uint64 methods = 0;
				uint64 properties = 0;
				uint64 defaulted = 0;
				uint64 interfaceItems = 0;
				uint64 edges = 0;
				uint64 reached = 0;
				uint64 inherited = 0;
			};

			static bool IsMember(const Node& node) { return node.shape->isInterface || node.shape->isMixin; }

			// The types a type derives from: its chain and its set hold it once.
			uint64 Derived(const Node& node) const { return Sum(node.chain, m_sets[node.set].members.size()) - 1; }

			// The methods a type holds with all it derives from.
			uint64 Methods(const Node& node) const { return Sum(node.methods, m_sets[node.set].methods); }

			// What a type reaches, once its bases are found.
			bool join(const uint32 type)
			{
				Node& node = m_nodes[type];
				const ScriptClassShape& shape = *node.shape;
				const bool member = IsMember(node);
				node.methods = member ? 0 : shape.methods;
				node.properties = member ? 0 : shape.properties;
				node.defaulted = member ? 0 : shape.defaulted.size();
				node.chain = member ? 0 : 1;
				uint32 largest = 0;
				for (const uint32 b : node.bases)
				{
					const Node& base = m_nodes[b];
					if (base.state == State::Done)
					{
						node.methods = Sum(node.methods, base.methods);
						node.properties = Sum(node.properties, base.properties);
						node.defaulted = Sum(node.defaulted, base.defaulted);
						node.chain = Sum(node.chain, base.chain);
						largest = (m_sets[base.set].members.size() > m_sets[largest].members.size()) ? base.set : largest;
					}
				}
				// What the largest set holds, it holds with all that reaches (each set is closed).
				const std::vector<uint32>& within = m_sets[largest].members;
				const auto holds = [&](const uint32 t) { return std::binary_search(within.begin(), within.end(), t); };
				std::vector<uint32> added;
				++m_epoch;
				const auto add = [&](const uint32 t) {
					if ((m_mark[t] != m_epoch) && !holds(t))
					{
						m_mark[t] = m_epoch;
						added.push_back(t);
					}
				};
				if (member)
				{
					add(type);
				}
				for (const uint32 b : node.bases)
				{
					const Node& base = m_nodes[b];
					if ((base.state == State::Done) && (base.set != largest) && !(IsMember(base) && holds(b)))
					{
						for (const uint32 t : m_sets[base.set].members)
						{
							add(t);
						}
					}
				}
				node.set = largest;
				return added.empty() || grow(node, std::move(added));
			}

			// A set of the largest of a type's bases and what the others add.
			bool grow(Node& node, std::vector<uint32> added)
			{
				const Set& from = m_sets[node.set];
				m_entries += from.members.size() + added.size();
				if (m_entries > MaxAncestorEntries)
				{
					return false;
				}
				Set set = from;
				std::sort(added.begin(), added.end());
				set.members.insert(set.members.end(), added.begin(), added.end());
				std::inplace_merge(set.members.begin(), set.members.end() - static_cast<std::ptrdiff_t>(added.size()),
				                   set.members.end());
				for (const uint32 t : added)
				{
					const Node& m = m_nodes[t];
					const ScriptClassShape& shape = *m.shape;
					set.methods = Sum(set.methods, shape.methods);
					set.properties = Sum(set.properties, shape.properties);
					set.defaulted = Sum(set.defaulted, shape.defaulted.size());
					set.interfaceItems = Sum(set.interfaceItems, shape.isInterface ? 1 + shape.methods : 0);
					set.edges = Sum(set.edges, m.bases.size());
					// The type whose set this becomes is still being joined: its own sums are the set's.
					if (&m != &node)
					{
						set.reached = Sum(set.reached, Derived(m));
						set.inherited = Sum(set.inherited, Methods(m));
					}
				}
				node.set = static_cast<uint32>(m_sets.size());
				m_sets.push_back(std::move(set));
				if (IsMember(node))
				{
					m_sets.back().reached = Sum(m_sets.back().reached, Derived(node));
					m_sets.back().inherited = Sum(m_sets.back().inherited, Methods(node));
				}
				return true;
			}

			std::vector<Node> m_nodes;
			std::vector<Set> m_sets;
			std::vector<uint32> m_mark; // the join or walk that last reached each type
			uint32 m_epoch = 0;
			uint64 m_entries = 0;
			uint64 m_moduleMethods = 0;
		};

		// The compiler's time for `copies` more declarations of a kind, each beside those `declared` before it and
		// the copies before it.
		uint64 DeclarationsPrice(const std::array<uint64, Kinds>& declared, const ScriptDeclaration kind,
		                         const uint64 copies)
		{
			const auto k = static_cast<std::size_t>(kind);
			uint64 each = 0;
			for (std::size_t other = 0; other < Kinds; ++other)
			{
				each = Sum(each, Product(declared[other], DeclarationPairPicoseconds[k][other]));
			}
			const uint64 pairs = (copies % 2 == 0) ? Product(copies / 2, copies - ((copies > 0) ? 1 : 0))
			                                       : Product(copies, copies / 2); // copies (copies - 1) / 2
			return Sum(Product(copies, each), Product(pairs, DeclarationPairPicoseconds[k][k]));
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
						++m_tokens;
						m_position = pos;
						if (const char* fault = step(pos, tokenClass, m_text.substr(pos, length)))
						{
							return NestingFault{m_declarationsPassed.value_or(pos),
							                    m_declarationsPassed ? TooManyDeclarations : fault};
						}
						m_typeEnd = endsType(tokenClass, m_text.substr(pos, length));
						m_previousClass = tokenClass;
						m_previous = m_text.substr(pos, length);
					}
					pos += length;
				}
				if (m_declarationsPassed)
				{
					return NestingFault{*m_declarationsPassed, TooManyDeclarations};
				}
				return std::nullopt;
			}

			[[nodiscard]] int32 deepest() const { return m_deepest; }

			// The first class of this section past the module's budget on inheritance, the classes of every section
			// counted in the order they came in: a class of this section may be the base that makes an earlier one
			// dear, and then the error is at this section's first class.
			std::optional<NestingFault> inheritance() const
			{
				if (m_sectionClasses.empty())
				{
					return std::nullopt;
				}
				Ancestry ancestry{m_budget};
				uint64 interfacesAfter = 0;
				for (const ScriptClassShape* shape : m_budget.classOrder)
				{
					interfacesAfter += shape->isInterface ? 1 : 0;
				}
				uint64 spent = 0;
				// A class including a mixin declares the mixin's anonymous functions again.
				auto declared = m_budget.declared;
				uint64 declarations = m_budget.declarationPicoseconds;
				const bool declarationsWithin = (declarations <= MaxDeclarationPicoseconds); // else the scan says so
				for (uint32 type = 0; type < m_budget.classOrder.size(); ++type)
				{
					const ScriptClassShape* shape = m_budget.classOrder[type];
					interfacesAfter -= shape->isInterface ? 1 : 0;
					spent = ancestry.find(type) ? Sum(spent, price(ancestry, type)) : UINT64_MAX;
					if (shape->isInterface && !shape->bases.empty())
					{
						spent = Sum(spent, Product(interfacesAfter, InterfaceOrderNanoseconds));
					}
					const uint64 copies = ancestry.included(type).lambdas;
					declarations = Sum(declarations, DeclarationsPrice(declared, ScriptDeclaration::Lambda, copies));
					declared[static_cast<std::size_t>(ScriptDeclaration::Lambda)] += copies;
					const bool tooManyDeclared = declarationsWithin && (declarations > MaxDeclarationPicoseconds);
					if ((spent > MaxInheritanceNanoseconds) || tooManyDeclared)
					{
						const auto here = m_sectionClasses.find(shape);
						return NestingFault{(here != m_sectionClasses.end()) ? here->second : firstClass(),
						                    (spent > MaxInheritanceNanoseconds) ? TooMuchInherited : TooManyDeclarations};
					}
				}
				return std::nullopt;
			}

		private:
			// The compiler's time for what a type copies and looks up from all it derives from.
			static uint64 price(Ancestry& ancestry, const uint32 type)
			{
				const ScriptClassShape& shape = ancestry.shape(type);
				const Ancestry::Lineage all = ancestry.lineage(type);
				const Ancestry::Reach reach = ancestry.reach(type);
				const uint64 methods = all.methods - shape.methods;
				const uint64 defaulted = all.defaulted - shape.defaulted.size();
				uint64 spent = Product(methods, CopiedMethodNanoseconds);
				spent = Sum(spent, Product(all.properties - shape.properties, CopiedPropertyNanoseconds));
				spent = Sum(spent, Product(Product(methods, shape.methods), OwnMethodNanoseconds));
				spent = Sum(spent, Product(all.methods, Sum(Product(defaulted, ClassMethodNanoseconds),
				                                            Product(all.interfaceItems, InterfaceMethodNanoseconds))));
				// Finding the methods a class's own with default arguments share their names with walks its bases.
				spent = Sum(spent, Product(Product(shape.defaulted.size(), all.ancestors), ClassMethodNanoseconds));
				for (const std::string& name : shape.defaulted)
				{
					if (spent <= MaxInheritanceNanoseconds)
					{
						spent = Sum(spent, Product(Product(ancestry.inheritedNamed(type, name), all.methods),
						                           ClassMethodNanoseconds));
					}
				}
				// The mixins it names, compiled again in it, their methods registered one by one.
				const Ancestry::Included mixins = ancestry.included(type);
				spent = Sum(spent, Product(mixins.tokens, MixinTokenNanoseconds));
				spent = Sum(spent, Product(mixins.expressionCost, ExpressionUnitNanoseconds));
				const uint64 signatures = Sum(Product(type, SignaturesPerType), ancestry.moduleMethods());
				spent = Sum(spent, Product(Product(mixins.methods, signatures), SignatureNanoseconds));
				spent = Sum(spent, Product(Product(mixins.methods, mixins.methods) / 2, RegisteredMethodNanoseconds));
				if (shape.isInterface)
				{
					// Each interface it reaches brings its own list of interfaces and of methods to look up.
					spent = Sum(spent, Product(reach.count, Sum(reach.bases, reach.reached)) / InterfacePairsPerNanosecond);
					spent = Sum(spent, Product(Product(all.methods, reach.inherited), InheritedSignatureNanoseconds));
				}
				else
				{
					// Each interface its bases name, and each of its base class's, is looked up in its list.
					spent = Sum(spent, Product(reach.count, Sum(Sum(reach.bases, reach.edges), reach.count)) /
					                       InterfacePairsPerNanosecond);
				}
				return spent;
			}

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
				classes(pos, tokenClass, word);
				if (m_levels.back().shape && ((word == ";") || (word == ",")))
				{
					++m_members; // a property, or a method declared without a body
				}
				if ((word == "=") && m_levels.back().parameters)
				{
					m_defaulted = true;
				}
				if (const char* fault = templates(tokenClass, word))
				{
					return fault;
				}
				if (const char* fault = declarations(tokenClass, word))
				{
					return fault;
				}
				names(tokenClass, word);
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
				if (ScriptClassShape* shape = m_levels.back().shape)
				{
					// A method's parameters follow its name; a block is a method's body or a property's accessors.
					level.parameters = (bracket == '(') && (m_previousClass == asTC_IDENTIFIER) &&
					                   (m_levels.back().expressions == 0);
					if (level.parameters)
					{
						count(ScriptDeclaration::Method, shape->methods - m_methodsBefore);
						++shape->methods;
						++Entry(shape->methodNames, m_previous);
						m_method = m_previous;
						m_defaulted = false;
					}
					m_members += (bracket == '{') ? 1 : 0;
				}
				const Level& outer = m_levels.back();
				const bool outerTop = (outer.bracket == 0) || outer.nameSpace;
				if ((bracket == '(') && outerTop && (m_previousClass == asTC_IDENTIFIER) && (outer.expressions == 0) &&
				    !m_notVariable)
				{
					m_notVariable = true; // a global function's parameters
					count(ScriptDeclaration::Function);
				}
				if ((bracket == '{') && m_head.bodyNext)
				{
					level.shape = &openClass();
					level.tokensBefore = m_tokens;
					level.expressionCostBefore = m_budget.expressionCost;
					level.lambdasBefore = m_budget.declared[static_cast<std::size_t>(ScriptDeclaration::Lambda)];
				}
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
						count(ScriptDeclaration::Lambda);
					}
					// A block right inside a namespace or a class (a function's, a method's or an accessor's) or an
					// anonymous function's is a function's body.
					level.function = !level.list && !level.nameSpace && !level.shape &&
					                 (level.lambda || outerTop || (outer.shape != nullptr));
					if (level.function)
					{
						m_locals.push_back(0);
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
				if (level.parameters && m_defaulted)
				{
					m_levels.back().shape->defaulted.emplace_back(m_method);
				}
				uint64 spent = 0;
				if (level.shape)
				{
					// Each member is a method or a property: a method's body or ";" counts it once.
					const uint64 methods = level.shape->methods - m_methodsBefore;
					const uint64 properties = (m_members > methods) ? m_members - methods : 0;
					level.shape->properties += properties;
					level.shape->tokens += m_tokens - level.tokensBefore;
					level.shape->expressionCost += m_budget.expressionCost - level.expressionCostBefore;
					level.shape->lambdas +=
					    m_budget.declared[static_cast<std::size_t>(ScriptDeclaration::Lambda)] - level.lambdasBefore;
					spent = Product(Sum(Product(methods, OwnMethodPicoseconds), Product(properties, OwnPropertyPicoseconds)),
					                methods + properties) /
					        2;
				}
				if (level.function)
				{
					m_locals.pop_back();
				}
				if ((m_levels.back().bracket == 0) || m_levels.back().nameSpace)
				{
					m_notVariable = false; // a declaration with a body ended
					m_statementNamed = false;
				}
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
				spendDeclarations(spent);
			}

			// The names a section declares outside classes' bodies (types, funcdefs, global and local variables), each
			// priced by what the compiler walks for it.
			void names(const int tokenClass, const std::string_view word)
			{
				Level& level = m_levels.back();
				// The tokenizer takes punctuation for keywords too: only words are looked for among these.
				const bool keyword = (tokenClass == asTC_KEYWORD) && IsWord(word);
				if (keyword && IsOneOf(word, {"class", "interface", "enum", "typedef", "funcdef"}))
				{
					m_notVariable = true;
					count((word == "funcdef")                               ? ScriptDeclaration::Funcdef
					      : ((word == "class") && (m_previous != "mixin")) ? ScriptDeclaration::Class
					                                                        : ScriptDeclaration::Type);
					return;
				}
				if ((level.bracket == 0) || level.nameSpace)
				{
					// A global variable's declaration ends at each name's ";" or ","; a statement without a name
					// ("};") declares none.
					const bool variable = m_statementNamed && !m_notVariable && ((word == ";") || (word == ","));
					m_statementNamed = (m_statementNamed || (tokenClass == asTC_IDENTIFIER)) && (word != ";");
					m_notVariable = m_notVariable && (word != ";");
					if (variable)
					{
						count(ScriptDeclaration::Global);
					}
					return;
				}
				level.declaring = level.declaring && (word != ";");
				if ((tokenClass != asTC_IDENTIFIER) || m_locals.empty())
				{
					return;
				}
				// A name after a type in a function declares a local variable, and so does one after a "," of a
				// statement that declared one; any other may be one used.
				if (!level.list && (m_typeEnd || (level.declaring && (m_previous == ","))))
				{
					level.declaring = true;
					const uint64 before = m_locals.back()++;
					spendDeclarations(Product(before, LocalPicoseconds));
				}
				else
				{
					spendDeclarations(Product(m_locals.back(), LocalUsePicoseconds));
				}
			}

			// Whether this token ends a type, so that a name after it is declared ("int a", "Array<C@>@ b", "C[] c").
			bool endsType(const int tokenClass, const std::string_view word) const
			{
				return (tokenClass == asTC_IDENTIFIER) || m_closedTemplate || ((word == "@") && m_typeEnd) ||
				       ((word == "]") && (m_previous == "[")) ||
				       ((tokenClass == asTC_KEYWORD) && IsWord(word) &&
				        IsOneOf(word, {"bool", "int", "int8", "int16", "int32", "int64", "uint", "uint8", "uint16", "uint32",
				                       "uint64", "float", "double", "auto"}));
			}

			// One more declaration of a kind, less the methods before it in its own class (`sameClass`), which are
			// priced as the class's members.
			void count(const ScriptDeclaration kind, const uint64 sameClass = 0)
			{
				const auto k = static_cast<std::size_t>(kind);
				uint64 spent = DeclarationsPrice(m_budget.declared, kind, 1);
				spent -= std::min(spent, Product(sameClass, DeclarationPairPicoseconds[k][k]));
				++m_budget.declared[k];
				spendDeclarations(spent);
			}

			// Past the budget the scan goes on: classes after there may pass the budget on inheritance before it.
			void spendDeclarations(const uint64 picoseconds)
			{
				m_budget.declarationPicoseconds = Sum(m_budget.declarationPicoseconds, picoseconds);
				if ((m_budget.declarationPicoseconds > MaxDeclarationPicoseconds) && !m_declarationsPassed)
				{
					m_declarationsPassed = m_position;
				}
			}

			// A class's or interface's head: its name, then the names of what it derives from after ":", up to the
			// "{" of its body ("class C : B, N::I {"). A mixin's head is a class's.
			void classes(const uint64 pos, const int tokenClass, const std::string_view word)
			{
				if ((tokenClass == asTC_KEYWORD) && IsOneOf(word, {"class", "interface"}))
				{
					m_head = ClassHead{};
					m_head.reading = true;
					m_head.isInterface = (word == "interface");
					m_head.isMixin = (m_previous == "mixin");
					return;
				}
				if (!m_head.reading)
				{
					return;
				}
				if (m_head.name.empty() && (tokenClass == asTC_IDENTIFIER))
				{
					m_head.name = word;
					m_head.position = pos;
				}
				else if (!m_head.name.empty() && (word == "{"))
				{
					m_head.bodyNext = true;
					m_head.reading = false;
				}
				else if (!m_head.name.empty() && (word == ":" || word == ","))
				{
					m_head.bases.emplace_back();
				}
				else if (!m_head.bases.empty() && ((tokenClass == asTC_IDENTIFIER) || (word == "::")))
				{
					m_head.bases.back() += word;
				}
				else
				{
					m_head.reading = false; // a declaration without a body, or no class
				}
			}

			// The class whose body opens, as the module knows it; a name declared twice adds to the first.
			ScriptClassShape& openClass()
			{
				const std::string name = m_scope.empty() ? m_head.name : m_scope + "::" + m_head.name;
				auto [found, made] = m_budget.classes.try_emplace(name);
				ScriptClassShape& shape = found->second;
				if (made)
				{
					shape.scope = m_scope;
					shape.isInterface = m_head.isInterface;
					shape.isMixin = m_head.isMixin;
					m_budget.classOrder.push_back(&shape);
				}
				for (std::string& base : m_head.bases)
				{
					shape.bases.push_back(std::move(base));
				}
				m_sectionClasses.emplace(&shape, m_head.position);
				m_members = 0;
				m_methodsBefore = shape.methods;
				m_head = ClassHead{};
				return shape;
			}

			uint64 firstClass() const
			{
				uint64 first = UINT64_MAX;
				for (const auto& [shape, position] : m_sectionClasses)
				{
					first = std::min(first, position);
				}
				return first;
			}

			// A template type's name and "<" open an argument list, which holds types separated by commas
			// ("A<int, B<C<int>>>") up to its ">" (or the ">>" or ">>>" that closes several); a token no type holds
			// ends them all.
			const char* templates(const int tokenClass, const std::string_view word)
			{
				m_closedTemplate = false;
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
					m_closedTemplate = true;
					for (std::size_t closed = 1; (closed <= word.size()) && !m_templateStarts.empty(); ++closed)
					{
						const std::string spelling = spell(m_templateStarts.back(), end) + std::string(closed, '>');
						m_templateStarts.pop_back();
						// What a spelling written again means changes only where a name is declared (declare).
						const bool again =
						    m_scope.empty() ? m_budget.templateInstances.contains(resolve({}, spelling)) : !remember(spelling);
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
				// "C" written in this namespace or one inside it, "N::C" written in the namespace around this one (N)
				// or one inside that, and so on out to the outermost; outside all namespaces "N::C" means N::C anyway.
				std::string written{name};
				for (std::string_view outer = m_scope; !outer.empty();)
				{
					if (const char* fault = recount(written, outer))
					{
						return fault;
					}
					const std::size_t up = outer.rfind("::");
					const std::string_view last = (up == std::string_view::npos) ? outer : outer.substr(up + 2);
					written = std::string{last} + "::" + written;
					outer = (up == std::string_view::npos) ? std::string_view{} : outer.substr(0, up);
				}
				return nullptr;
			}

			// The instances written as `name` (qualified as written) in a namespace or one inside it.
			const char* recount(const std::string_view name, const std::string_view outer)
			{
				const auto written = m_budget.writtenByName.find(name);
				if (written == m_budget.writtenByName.end())
				{
					return nullptr;
				}
				const auto& byScope = written->second;
				const std::string inner = std::string{outer} + "::";
				if (const auto scope = byScope.find(outer); scope != byScope.end())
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
				ForEachName(spelling, [&](const WrittenName& written) {
					if (!written.global && isName(written.name))
					{
						const std::string key = written.path.empty() ? std::string{written.name}
						                                             : written.path + "::" + std::string{written.name};
						Entry(Entry(m_budget.writtenByName, key), m_scope).insert(spelling);
					}
				});
				return true;
			}

			// The instance a spelling written in a namespace means, each name as its full name ("Array < N::C >"):
			// a name (or "N::C") is that of the namespace written in, or the nearest one around it, that declares
			// it; a leading "::" or no such namespace leaves it as written.
			std::string resolve(const std::string_view scope, const std::string_view spelling) const
			{
				std::string resolved;
				ForEachName(spelling, [&](const WrittenName& written) {
					for (std::string_view outer = written.global ? std::string_view{} : scope; IsWord(written.name);)
					{
						const std::string space =
						    written.path.empty() ? std::string{outer}
						                         : (outer.empty() ? written.path : std::string{outer} + "::" + written.path);
						const auto names = m_budget.declaredNames.find(space);
						if ((names != m_budget.declaredNames.end()) && names->second.contains(written.name))
						{
							resolved.append(space) += "::";
							break;
						}
						if (outer.empty())
						{
							resolved.append(written.path).append(written.path.empty() ? "" : "::");
							break;
						}
						const std::size_t up = outer.rfind("::");
						outer = (up == std::string_view::npos) ? std::string_view{} : outer.substr(0, up);
					}
					resolved.append(written.name) += ' ';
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
			struct ClassHead
			{
				bool reading = false;
				bool bodyNext = false; // the next "{" opens its body
				bool isInterface = false;
				bool isMixin = false;
				std::string name;
				uint64 position = 0;
				std::vector<std::string> bases;
			} m_head;
			std::map<const ScriptClassShape*, uint64> m_sectionClasses; // this section's classes, where each is named
			uint64 m_members = 0;       // members of the class whose body is open
			uint64 m_methodsBefore = 0; // its methods before this body (a name declared again)
			std::string m_method;       // the method whose parameters are open
			bool m_defaulted = false;   // one of them has a default argument
			int m_previousClass = asTC_UNKNOWN;
			std::string_view m_previous;
			uint64 m_tokens = 0; // the section's tokens so far, white space and comments left out
			bool m_closedTemplate = false; // the token closed a template argument list
			bool m_typeEnd = false;        // the previous token ended a type
			std::vector<uint64> m_locals;  // the local variables of each function whose body is open
			bool m_statementNamed = false; // the declaration at the namespace's level holds a name
			bool m_notVariable = false;    // it declares a function or a type, not a variable
			uint64 m_position = 0;                      // the current token's
			std::optional<uint64> m_declarationsPassed; // where the declarations passed their budget
		};
	} // namespace

	std::optional<NestingFault> FindExcessiveNesting(asIScriptEngine* engine, const std::string_view text,
	                                                 ScriptBudget& budget, std::vector<uint64>* namespaceEnds,
	                                                 int32* depth)
	{
		Scanner scanner{engine, text, budget, namespaceEnds};
		std::optional<NestingFault> fault = scanner.run();
		// The scan goes on past where the declarations pass their budget, so that inheritance is priced over the
		// whole module as ever: the earlier of the two is the fault.
		if (!fault || (fault->message == TooManyDeclarations))
		{
			const std::optional<NestingFault> inherited = scanner.inheritance();
			if (inherited && (!fault || (inherited->position < fault->position)))
			{
				fault = inherited;
			}
		}
		if (depth)
		{
			*depth = scanner.deepest();
		}
		return fault;
	}
} // namespace orb
