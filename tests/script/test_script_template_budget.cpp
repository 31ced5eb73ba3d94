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

		constexpr const char* MainReturnsOne = "int Main() { return 1; }\n";
	} // namespace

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
		     "[error] main.as(3270): " + tooMany},
		    {"one global class's four instances in 2,000 namespaces",
		     "class C {}\n" + EachNamespace(2000, uses) + MainReturnsOne, "", ""},
		    {"2,000 namespaces each using its own class", EachNamespace(2000, "class C {}\n" + uses) + MainReturnsOne,
		     "", "[error] main.as(6539): " + tooMany},
		    {"2,000 namespaces each using its own class declared after",
		     EachNamespace(2000, uses + "class C {}\n") + MainReturnsOne, "", "[error] main.as(6535): " + tooMany},
		    {"2,000 namespaces each using the class of the namespace around",
		     EachNamespace(2000, "class C {}\nnamespace Inner {\n" + uses + "}\n") + MainReturnsOne, "",
		     "[error] main.as(9808): " + tooMany},
		    {"2,000 namespaces each using its own enum and funcdef",
		     EachNamespace(2000, "enum E { A }\nfuncdef void F();\n"
		                         "void f() { Array<E> a; Grid<E> g; Array<F@> b; Optional<F@> o; }\n") +
		         MainReturnsOne,
		     "", "[error] main.as(8174): " + tooMany},
		    {"2,000 namespaces each using its own class declared in an included file",
		     "#include \"types.as\"\n" + EachNamespace(2000, uses) + MainReturnsOne,
		     EachNamespace(2000, "class C {}\n"), "[error] types.as(4901): " + tooMany},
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

	// Near the bound the budget alone decides (the modules within it take the compiler about a second to build).
	TEST_F(ScriptHostTest, TemplateBudgetBoundsAboutASecondOfTheCompilersTime)
	{
		const struct
		{
			const char* what;
			std::string code;
			bool within;
		} cases[] = {
		    {"1,600 classes as four instances each", ClassesOfFourInstances(1600), true},
		    {"1,650 classes as four instances each", ClassesOfFourInstances(1650), false},
		    {"1,600 namespaces each using its own class", EachNamespace(1600, "class C {}\n" + FourInstances("C", "f")),
		     true},
		    {"1,650 namespaces each using its own class", EachNamespace(1650, "class C {}\n" + FourInstances("C", "f")),
		     false},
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
