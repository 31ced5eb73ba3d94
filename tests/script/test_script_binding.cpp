/*
 * Checks that the script::Generic and script::ObjectLast wrappers let scripts call native free
 * functions and Mixed's methods with the right arguments and results. Mixed is registered as a
 * plain value type, and both of its fields are exposed to scripts. The wrapped functions come from
 * Binding tables and are registered under the generic convention. One method is then registered
 * under the object-last convention. expectScripts runs each Main and compares its printed result.
 */
#include "ScriptTestSupport.hpp"
#include "script/ScriptBinding.hpp"

namespace orb::test
{
	namespace
	{
		// Integer and floating members in one struct of 8 bytes: returned in two kinds of register, which the
		// native convention cannot be told about.
		struct Mixed
		{
			int32 i;
			float f;

			[[nodiscard]] float sum() const { return static_cast<float>(i) + f; }
			[[nodiscard]] Mixed scaled(const int32 by) const { return {i * by, f * static_cast<float>(by)}; }
			// Returns *this so that calls chain. Passing the object itself doubles both fields.
			Mixed& add(const Mixed& other)
			{
				i += other.i;
				f += other.f;
				return *this;
			}
		};

		Mixed MakeMixed(const int32 i, const float f) { return {i, f}; }
		String Describe(const Mixed& m, const String& prefix) { return prefix + Format(m.i, U"/", m.f); }
	} // namespace

	TEST_F(ScriptHostTest, BindingHelpersDeriveCallsFromEngineFunctions)
	{
		using namespace AngelScript;
		asIScriptEngine* engine = host.getEngine();
		// The type must register first, since every later property and method declaration names
		// Mixed.
		ASSERT_GE(engine->RegisterObjectType("Mixed", sizeof(Mixed), script::TypeFlags<Mixed>(asOBJ_VALUE | asOBJ_POD)), 0);
		engine->RegisterObjectProperty("Mixed", "int i", asOFFSET(Mixed, i));
		engine->RegisterObjectProperty("Mixed", "float f", asOFFSET(Mixed, f));
		const script::Binding functions[] = {
		    {"Mixed MakeMixed(int, float)", script::Generic<&MakeMixed>()},
		    {"String Describe(const Mixed& in, const String& in)", script::Generic<&Describe>()},
		};
		for (const auto& row : functions)
		{
			ASSERT_GE(engine->RegisterGlobalFunction(row.declaration, row.function, asCALL_GENERIC), 0) << row.declaration;
		}
		const script::Binding methods[] = {
		    {"float sum() const", script::Generic<&Mixed::sum>()},
		    {"Mixed scaled(int) const", script::Generic<&Mixed::scaled>()},
		    {"Mixed& add(const Mixed& in)", script::Generic<&Mixed::add>()},
		};
		for (const auto& row : methods)
		{
			ASSERT_GE(engine->RegisterObjectMethod("Mixed", row.declaration, row.function, asCALL_GENERIC), 0)
			    << row.declaration;
		}
		// total reuses sum through a wrapper that takes the object as its last argument, so the
		// convention given here must be asCALL_CDECL_OBJLAST.
		ASSERT_GE(engine->RegisterObjectMethod("Mixed", "float total() const", script::ObjectLast<&Mixed::sum>(),
		                                       asCALL_CDECL_OBJLAST),
		          0);
		// Third case: m starts as (1, 1), adding (2, 0.5) makes (3, 1.5), and adding itself makes
		// (6, 3), so the result is "m=6/3".
		expectScripts({
		    {"float Main() { return MakeMixed(2, 0.5f).sum(); }", "2.5"},
		    {"String Main() { Mixed m = MakeMixed(3, 0.25f).scaled(2); return Format(m.i, ' ', m.f); }", "6 0.5"},
		    {"String Main() { Mixed m = MakeMixed(1, 1); m.add(MakeMixed(2, 0.5f)).add(m); return Describe(m, 'm='); }",
		     "m=6/3"},
		    {"float Main() { return MakeMixed(4, 0.75f).total(); }", "4.75"},
		});
	}
} // namespace orb::test
