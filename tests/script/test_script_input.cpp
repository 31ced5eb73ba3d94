/*
 * Checks the script bindings for input: that the Key type and its constants are registered, that
 * key values compare, convert and name as expected, and that scroll given to the engine's mouse
 * before an update reaches scripts for that frame only.
 */
#include "ScriptTestSupport.hpp"
#include "runtime/EngineContext.hpp"
#include "window/IOrbakMouse.hpp"

namespace orb::test
{
	TEST_F(ScriptHostTest, KeyConstantsAreAllRegistered)
	{
		// Init must have left no messages before the registrations are counted.
		EXPECT_THAT(Utf8(host.retrieveMessages()), ::testing::IsEmpty());
		AngelScript::asIScriptEngine* engine = host.getEngine();
		const int keyType = engine->GetTypeIdByDecl("Key");
		int keys = 0;
		for (AngelScript::asUINT i = 0; i < engine->GetGlobalPropertyCount(); ++i)
		{
			int typeId = 0;
			bool isConst = false;
			engine->GetGlobalPropertyByIndex(i, nullptr, nullptr, &typeId, &isConst);
			// A global counts as a key constant only when its type is Key and it is const.
			keys += ((typeId == keyType) && isConst) ? 1 : 0;
		}
		EXPECT_EQ(keys, 136);
		EXPECT_EQ(engine->GetTypeInfoByName("Key")->GetMethodCount(), 9u);
	}

	TEST_F(ScriptHostTest, KeyExpressions)
	{
		expectExpressions({
		    {"KeyA.asUint32() == 0x01004100", "true"},
		    {"MouseR.asUint32() == 0x02000100", "true"},
		    {"KeyA.opCmp(KeyB)", "1"},
		    {"KeyB.opCmp(KeyA)", "-1"},
		    {"KeyA.opCmp(KeyA)", "0"},
		    {"KeyA.opCmp(MouseL)", "-1"},
		    {"KeyA < KeyB", "false"},
		    {"KeyB < KeyA", "true"},
		    {"KeySemicolon_US == KeyColon_JIS", "true"},
		    {"KeyYen_JIS == KeyBackslash_US", "true"},
		    {"KeyA == KeyB", "false"},
		    {"Key().code()", "0"},
		    {"Key().userIndex()", "0"},
		    {"Key().asUint32()", "0"},
		    {"Key(KeyF24).code()", "135"},
		    {"KeKeyNumDividey.code()", "111"},
		    {"KeyUnderscore_JIS.code()", "226"},
		    {"MouseX5.code()", "7"},
		    {"KeyA.name()", "A"},
		    // No input runs here: nothing is down.
		    {"KeyA.down() || KeyA.pressed() || KeyA.up()", "false"},
		    {"Mouse::Wheel() + Mouse::WheelH()", "0"},
		});
	}

	TEST_F(ScriptHostTest, TheFramesWheelReachesTheScript)
	{
		const EngineContext engine;
		IOrbakMouse* mouse = detail::Engine<IOrbakMouse>();
		ASSERT_NE(mouse, nullptr);
		// Notches toward the user and to the left, received before the frame.
		mouse->onScroll(2.0, -1.0);
		mouse->onScroll(0.5, 0.0);
		// The update makes the scroll received since the last one the frame's value, so both calls
		// add up: 2.0 + 0.5 gives 2.5 vertically and -1 horizontally.
		mouse->update();
		expectExpressions({{"Mouse::Wheel()", "2.5"}, {"Mouse::WheelH()", "-1"}});
		// A second update with no scroll in between gives 0 on both axes.
		mouse->update();
		expectExpressions({{"Mouse::Wheel(), ' ', Mouse::WheelH()", "0 0"}});
	}
} // namespace orb::test
