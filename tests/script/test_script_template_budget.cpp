// The module's budget on template types counts the instances the compiler makes: a name inside a namespace means
// that namespace's own type when it (or one around it) declares one, wherever in the module it is declared, and
// each instance costs the functions its template copies.
#include "ScriptTestSupport.hpp"
#include "script/ScriptNesting.hpp"

namespace orb::test
{
	namespace
	{
		// The four instances of one class, in a function of its own.
		std::string FourInstances(const std::string& c, const std::string& function)
		{
			return "void " + function + "() { Array<" + c + "> a; Array<" + c + "@> b; Optional<" + c + "> o; Grid<" +
			       c + "@> g; }\n";
		}

		// Each of `count` classes on a row, its four instances on the next.
		std::string ClassesOfFourInstances(const int count)
		{
			std::string s;
			for (int i = 0; i < count; ++i)
			{
				const std::string c = "C" + std::to_string(i);
				s += "class " + c + " {}\n" + FourInstances(c, "f" + std::to_string(i));
			}
			return s;
		}

		// `count` namespaces N0, N1, ... each holding `body` (its rows after the namespace's own).
		std::string EachNamespace(const int count, const std::string& body)
		{
			std::string s;
			for (int i = 0; i < count; ++i)
			{
				s += "namespace N" + std::to_string(i) + " {\n" + body + "}\n";
			}
			return s;
		}

		// Each of `count` classes as an Array of Arrays of it and as an Array of it spelt from the global namespace.
		std::string ScopedArraysOfClasses(const int count)
		{
			std::string s;
			for (int i = 0; i < count; ++i)
			{
				const std::string n = std::to_string(i);
				s += "class C" + n + " {} Array<Array<C" + n + ">> a" + n + "; Array< ::C" + n + "> b" + n + ";\n";
			}
			return s;
		}

		constexpr const char* MainReturnsOne = "int Main() { return 1; }\n";
	} // namespace

	// A type is one instance however its names are written: plain, from the global namespace ("::C"), qualified
	// by their namespace ("N::C", "::N::C"), inside that namespace or outside it.
	TEST_F(ScriptHostTest, TemplateInstancesAreCountedOnceHoweverSpelt)
	{
		const struct
		{
			const char* what;
			std::string code;
			std::size_t instances;
		} cases[] = {
		    {"a global class, plain and from the global namespace", "class C {} void f() { Array<C> a; Array< ::C> b; }",
		     1},
		    {"the same with a comment inside", "class C {} void f() { Array<C> a; Array< /* c */ :: C > b; }", 1},
		    {"an instance inside another", "class C {} void f() { Array<Array<C>> a; Array<Array< ::C>> b; Array<C> c; }",
		     2},
		    {"a namespace's class from outside it",
		     "namespace N { class C {} } void f() { Array<N::C> a; Array< ::N::C> b; }", 1},
		    {"a namespace's class from inside and outside it",
		     "namespace N { class C {} void f() { Array<C> a; Array<N::C> b; Array< ::N::C> c; } } "
		     "void g() { Array<N::C> d; }",
		     1},
		    {"a class two namespaces deep, from the outer one and from outside",
		     "namespace A { namespace B { class C {} } void f() { Array<B::C> a; Array<A::B::C> b; } } "
		     "void g() { Array<A::B::C> c; Array< ::A::B::C> d; }",
		     1},
		    {"a namespace's class and a global one of the same name",
		     "namespace N { class C {} } class C {} void f() { Array<C> a; Array<N::C> b; }", 2},
		    {"the same inside the namespace, plain and from the global namespace",
		     "namespace N { class C {} void f() { Array<C> a; Array< ::C> b; } } class C {}", 2},
		    {"a class of a namespace inside another and one of the same name outside",
		     "namespace A { namespace N { class C {} } void f() { Array<N::C> a; } } namespace N { class C {} } "
		     "void g() { Array<N::C> b; }",
		     2},
		    {"a class and a handle to it", "class C {} void f() { Array<C> a; Array<C@> b; Array< ::C@> c; }", 2},
		};
		for (const auto& c : cases)
		{
			SCOPED_TRACE(c.what);
			ScriptBudget budget;
			ASSERT_FALSE(FindExcessiveNesting(host.getEngine(), c.code, budget));
			EXPECT_EQ(budget.templateInstances.size(), c.instances)
			    << ::testing::PrintToString(std::vector<std::string>(budget.templateInstances.begin(),
			                                                         budget.templateInstances.end()));
		}
	}

	TEST_F(ScriptHostTest, TemplateInstancesAreCountedAsTheCompilerMakesThem)
	{
		const std::string tooMany = "Too many template types in the script";
		const std::string uses = FourInstances("C", "f");
		const struct
		{
			const char* what;
			std::string main;
			std::string types;   // included by main.as when not empty
			std::string message; // empty: it builds and Main returns 1
		} cases[] = {
		    {"200 classes as four instances each", ClassesOfFourInstances(200) + MainReturnsOne, "", ""},
		    {"1,700 classes as four instances each", ClassesOfFourInstances(1700) + MainReturnsOne, "",
		     "[error] main.as(2622): " + tooMany},
		    {"one global class's four instances in 2,000 namespaces",
		     "class C {}\n" + EachNamespace(2000, uses) + MainReturnsOne, "", ""},
		    {"2,000 namespaces each using its own class", EachNamespace(2000, "class C {}\n" + uses) + MainReturnsOne,
		     "", "[error] main.as(5243): " + tooMany},
		    {"2,000 namespaces each using its own class declared after",
		     EachNamespace(2000, uses + "class C {}\n") + MainReturnsOne, "", "[error] main.as(5239): " + tooMany},
		    {"2,000 namespaces each using the class of the namespace around",
		     EachNamespace(2000, "class C {}\nnamespace Inner {\n" + uses + "}\n") + MainReturnsOne, "",
		     "[error] main.as(7864): " + tooMany},
		    {"2,000 namespaces each using its own enum and funcdef",
		     EachNamespace(2000, "enum E { A }\nfuncdef void F();\n"
		                         "void f() { Array<E> a; Grid<E> g; Array<F@> b; Optional<F@> o; }\n") +
		         MainReturnsOne,
		     "", "[error] main.as(6554): " + tooMany},
		    {"2,000 namespaces each using its own class declared in an included file",
		     "#include \"types.as\"\n" + EachNamespace(2000, uses) + MainReturnsOne,
		     EachNamespace(2000, "class C {}\n"), "[error] types.as(3929): " + tooMany},
		};
		for (const auto& c : cases)
		{
			SCOPED_TRACE(c.what);
			if (!c.types.empty())
			{
				write("types.as", c.types);
			}
			const AssetID id = host.createFromFile(U32(write("main.as", c.main)), 0);
			ASSERT_NE(id, 0u);
			EXPECT_EQ(Utf8(host.getMessages(id)),
			          c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
			EXPECT_EQ(host.isCompiled(id), c.message.empty());
			if (host.isCompiled(id))
			{
				EXPECT_EQ(run(id).result, 1);
			}
			host.release(id);
		}
	}

	// Near the bound the budget alone decides (a module within it builds, and is released, in about a second).
	TEST_F(ScriptHostTest, TemplateBudgetBoundsAboutASecondOfTheCompilersTime)
	{
		const struct
		{
			const char* what;
			std::string code;
			bool within;
		} cases[] = {
		    {"1,300 classes as four instances each", ClassesOfFourInstances(1300), true},
		    {"1,350 classes as four instances each", ClassesOfFourInstances(1350), false},
		    {"1,300 namespaces each using its own class", EachNamespace(1300, "class C {}\n" + FourInstances("C", "f")),
		     true},
		    {"1,350 namespaces each using its own class", EachNamespace(1350, "class C {}\n" + FourInstances("C", "f")),
		     false},
		    {"2,000 classes each as Array<Array<C>> and Array< ::C>", ScopedArraysOfClasses(2000), true},
		};
		for (const auto& c : cases)
		{
			SCOPED_TRACE(c.what);
			ScriptBudget budget;
			const std::optional<NestingFault> fault = FindExcessiveNesting(host.getEngine(), c.code, budget);
			EXPECT_EQ(!fault, c.within) << (fault ? fault->message : "");
		}
	}
} // namespace orb::test
