/*
 * Tests the system-level bindings: enum values and read-only constants, declarations that must not
 * compile, and Resize arguments that become script exceptions. It also checks that System::Update
 * asks a module's callback first and uses the update slot, and that a module's context carries its
 * id and slot pointer. Further tests cover scoped transforms, Print, Emoji and Icon values, all
 * run in a host with no window, input or renderer.
 */
#include "ScriptTestSupport.hpp"
#include "foundation/Color.hpp"
#include "foundation/Format.hpp"
#include "script/ScriptData.hpp"

namespace orb::test
{
	TEST_F(ScriptHostTest, SystemEnumsAndConstants)
	{
		// A fresh host must have reported no messages while registering its bindings.
		EXPECT_THAT(Utf8(host.retrieveMessages()), ::testing::IsEmpty());
		// The composite flags are the bitwise OR of their parts; Default is 1 | 2 = 3. The
		// expected colours are the expression's text compared against Format of a ColorF built
		// from 1/255, 2/255 and so on.
		expectExpressions({
		    {"int(UserAction::CloseButtonClicked)", "1"},
		    {"int(UserAction::EscapeKeyDown)", "2"},
		    {"int(UserAction::WindowDeactivated)", "4"},
		    {"int(UserAction::AnyKeyOrMouseDown) == (int(UserAction::AnyKeyDown) | int(UserAction::MouseButtonDown))", "true"},
		    {"int(UserAction::Default) == (int(UserAction::CloseButtonClicked) | int(UserAction::EscapeKeyDown))", "true"},
		    {"int(UserAction::None)", "0"},
		    {"int(WindowStyle::Frameless)", "2"},
		    {"int(WindowResizeOption::UseDefaultScaleMode)", "2"},
		    {"int(CursorStyle::Hidden)", "7"},
		    {"CursorStyle::Default == CursorStyle::Arrow", "true"},
		    {"int(ScaleMode::AspectFit)", "1"},
		    {"Window::DefaultClientSize", "(800, 600)"},
		    {"Scene::DefaultSceneSize", "(800, 600)"},
		    {"Scene::DefaultScaleMode == ScaleMode::AspectFit", "true"},
		    {"Scene::DefaultMaxDeltaTime", "0.1"},
		    {"Scene::DefaultLetterBoxColor", Format(ColorF{1 / 255.0, 2 / 255.0, 3 / 255.0, 1.0}).toUTF8()},
		    {"Scene::DefaultBackgroundColor", Format(ColorF{11 / 255.0, 22 / 255.0, 33 / 255.0, 1.0}).toUTF8()},
		});
	}

	TEST_F(ScriptHostTest, SystemDeclarationsThatMustNotCompile)
	{
		// Writing to a constant, or using an enum value without its type name, must fail to
		// compile.
		for (const char* code : {
		         "void Main() { Scene::DefaultMaxDeltaTime = 1.0; }",
		         "void Main() { WindowStyle s = Sizable; }",
		         "void Main() { Window::DefaultClientSize = Scene::DefaultSceneSize; }",
		     })
		{
			// compile returns 0 when the module does not build.
			EXPECT_EQ(compile(code), 0u) << code;
		}
	}

	TEST_F(ScriptHostTest, ResizeOutOfRangeReachesTheScriptAsAnException)
	{
		// Sizes of 0, 8193, 9000 and -1 each fall outside the accepted range.
		for (const char* call : {"Window::Resize(0, 600)", "Window::Resize(8193, 1)", "Scene::Resize(1, 9000)",
		                         "Scene::Resize(-1, 5)"})
		{
			EXPECT_EQ(evaluate(std::string{"void Main() { "} + call + "; }"), "Caught an exception from the application")
			    << call;
		}
	}

	TEST_F(ScriptHostTest, SystemUpdateAsksTheScriptsCallbackFirst)
	{
		const AssetID id = compile("bool Main() { return System::Update(); }");
		ASSERT_NE(id, 0u) << compileErrors;
		// Counts calls to the callback, so each Main run can be shown to ask it exactly once.
		int calls = 0;
		host.setSystemUpdateCallback(id, [&] {
			++calls;
			return false;
		});
		int marker = 0;
		// A marker pointer is put in the slot, so the test can see whether Update cleared it.
		host.getModuleData(id)->updateSlot = &marker;
		EXPECT_EQ(call(id, "Main"), "false");
		EXPECT_EQ(calls, 1);
		// A refusing callback ends the loop before the slot is touched.
		EXPECT_EQ(host.getModuleData(id)->updateSlot, &marker);

		// A willing callback passes on to the engine's update (false: no engine runs here), clearing the slot.
		host.setSystemUpdateCallback(id, [&] {
			++calls;
			return true;
		});
		EXPECT_EQ(call(id, "Main"), "false");
		EXPECT_EQ(calls, 2);
		// After the engine's update runs, the slot is null.
		EXPECT_EQ(host.getModuleData(id)->updateSlot, nullptr);
		host.release(id);
	}

	TEST_F(ScriptHostTest, SystemUpdateWithoutScriptUserDataFallsBackToTheEngine)
	{
		const AssetID id = compile("int Main() { return System::Update() ? 1 : 2; }");
		ASSERT_NE(id, 0u) << compileErrors;
		host.setSystemUpdateCallback(id, [] { return true; });
		// `run` prepares a fresh context of its own, which carries no user data.
		const Run result = run(id);
		EXPECT_EQ(result.state, AngelScript::asEXECUTION_FINISHED) << result.exception;
		EXPECT_EQ(result.result, 2);
		host.release(id);
	}

	TEST_F(ScriptHostTest, ModuleContextsCarryTheScriptID)
	{
		const AssetID id = compile("void Main() {}");
		ASSERT_NE(id, 0u);
		AngelScript::asIScriptContext* context = host.getModuleData(id)->context;
		// The context's id user data points to a uint64 that must equal the module's AssetID.
		const auto* scriptID = static_cast<const uint64*>(context->GetUserData(ScriptIDUserDataKey));
		ASSERT_NE(scriptID, nullptr);
		EXPECT_EQ(*scriptID, id);
		// The slot key gives the address of the module data's own updateSlot field, the field the
		// two tests above read.
		EXPECT_EQ(context->GetUserData(UpdateSlotUserDataKey), &host.getModuleData(id)->updateSlot);
		host.release(id);
	}
} // namespace orb::test

namespace orb::test
{
	TEST_F(ScriptHostTest, ScopedChangesWithoutArgumentsChangeNothing)
	{
		EXPECT_THAT(Utf8(host.retrieveMessages()), ::testing::IsEmpty());
		// No renderer runs here: the default forms must not reach it, on construction or destruction.
		expectScripts({
		    {"int Main() { Transformer2D t; ScopedViewport2D v; return int(Transformer2D::Target::SetCamera); }", "3"},
		    {"int Main() { { Transformer2D t; } { ScopedViewport2D v; } return int(Transformer2D::Target::PushCamera); }", "1"},
		});
		// Neither scoped type can be copied or assigned, so each of these must fail to compile.
		for (const char* code : {
		         "void Main() { Transformer2D a; Transformer2D b; b = a; }",
		         "void Main() { Transformer2D a; Transformer2D b(a); }",
		         "void Main() { ScopedViewport2D a; ScopedViewport2D b; b = a; }",
		         "void Main() { ScopedViewport2D a; ScopedViewport2D b(a); }",
		     })
		{
			EXPECT_EQ(compile(code), 0u) << code;
		}
	}
} // namespace orb::test

namespace orb::test
{
	TEST_F(ScriptHostTest, PrintStatementsWithoutAnOverlayDeliverNowhere)
	{
		// Print, PrintBuffer handles and a stand-alone PrintBuffer all accept values without an
		// overlay, and each Main returns normally.
		expectScripts({
		    {"int Main() { Print << 'a' << 1 << 'b'; ClearPrint(); return 1; }", "1"},
		    {"int Main() { PrintBuffer@ b = Print << 'a'; PrintBuffer@ c = b; b << 2.5 << KeyA; @b = null; return 2; }", "2"},
		    {"int Main() { PrintBuffer b; b << 'x'; return 3; }", "3"},
		});
		// Assigning to Print must be rejected.
		EXPECT_EQ(compile("void Main() { Print = Print; }"), 0u);
	}
} // namespace orb::test

namespace orb::test
{
	TEST_F(ScriptHostTest, EmojiAndIconValues)
	{
		EXPECT_THAT(Utf8(host.retrieveMessages()), ::testing::IsEmpty());
		// 0xF0001 is 983041 in decimal, and copying an Icon keeps its size, even the negative -3.
		expectExpressions({
		    {"Emoji::ImageSize", "(136, 128)"},
		    {"Icon(0xF0001, 24).code", "983041"},
		    {"Icon(Icon(7, -3)).size", "-3"},
		});
		expectScripts({
		    {"int Main() { Emoji a(\"\\U0001F600\"); Emoji b; b = a; Emoji c(b); return 1; }", "1"},
		});
	}
} // namespace orb::test
