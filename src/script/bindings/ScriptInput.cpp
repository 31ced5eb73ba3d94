// Input keys and the mouse wheel for scripts.
#include <angelscript.h>
#include <iterator>
#include <new>
#include <string>
#include "ScriptSystemBindings.hpp"
#include "script/ScriptBinding.hpp"
#include "window/Key.hpp"
#include "window/Mouse.hpp"

using namespace AngelScript;

namespace orb::script
{
	namespace
	{
		// Pairs the identifier a script uses for a global key constant with the Key value that the
		// global exposes.
		struct KeyConstant
		{
			// Becomes the global's identifier, appended to "const Key " to form the declaration.
			const char* name;
			Key key;
		};

		// Registered in this order; the Japanese and US names of one key share its code. The table is the
		// constants' read-only storage.
		constexpr KeyConstant KeyConstants[] = {
		    {"MouseL", Key{InputDeviceType::Mouse, 0}},
		    {"MouseR", Key{InputDeviceType::Mouse, 1}},
		    {"MouseM", Key{InputDeviceType::Mouse, 2}},
		    {"MouseX1", Key{InputDeviceType::Mouse, 3}},
		    {"MouseX2", Key{InputDeviceType::Mouse, 4}},
		    {"MouseX3", Key{InputDeviceType::Mouse, 5}},
		    {"MouseX4", Key{InputDeviceType::Mouse, 6}},
		    {"MouseX5", Key{InputDeviceType::Mouse, 7}},
		    {"KeyCancel", Key{InputDeviceType::Keyboard, 0x03}},
		    {"KeyBackspace", Key{InputDeviceType::Keyboard, 0x08}},
		    {"KeyTab", Key{InputDeviceType::Keyboard, 0x09}},
		    {"KeyClear", Key{InputDeviceType::Keyboard, 0x0C}},
		    {"KeyEnter", Key{InputDeviceType::Keyboard, 0x0D}},
		    {"KeyShift", Key{InputDeviceType::Keyboard, 0x10}},
		    {"KeyControl", Key{InputDeviceType::Keyboard, 0x11}},
		    {"KeyAlt", Key{InputDeviceType::Keyboard, 0x12}},
		    {"KeyPause", Key{InputDeviceType::Keyboard, 0x13}},
		    {"KeyEscape", Key{InputDeviceType::Keyboard, 0x1B}},
		    {"KeySpace", Key{InputDeviceType::Keyboard, 0x20}},
		    {"KeyPageUp", Key{InputDeviceType::Keyboard, 0x21}},
		    {"KeyPageDown", Key{InputDeviceType::Keyboard, 0x22}},
		    {"KeyEnd", Key{InputDeviceType::Keyboard, 0x23}},
		    {"KeyHome", Key{InputDeviceType::Keyboard, 0x24}},
		    {"KeyLeft", Key{InputDeviceType::Keyboard, 0x25}},
		    {"KeyUp", Key{InputDeviceType::Keyboard, 0x26}},
		    {"KeyRight", Key{InputDeviceType::Keyboard, 0x27}},
		    {"KeyDown", Key{InputDeviceType::Keyboard, 0x28}},
		    {"KeyPrintScreen", Key{InputDeviceType::Keyboard, 0x2C}},
		    {"KeyInsert", Key{InputDeviceType::Keyboard, 0x2D}},
		    {"KeyDelete", Key{InputDeviceType::Keyboard, 0x2E}},
		    {"Key0", Key{InputDeviceType::Keyboard, 0x30}},
		    {"Key1", Key{InputDeviceType::Keyboard, 0x31}},
		    {"Key2", Key{InputDeviceType::Keyboard, 0x32}},
		    {"Key3", Key{InputDeviceType::Keyboard, 0x33}},
		    {"Key4", Key{InputDeviceType::Keyboard, 0x34}},
		    {"Key5", Key{InputDeviceType::Keyboard, 0x35}},
		    {"Key6", Key{InputDeviceType::Keyboard, 0x36}},
		    {"Key7", Key{InputDeviceType::Keyboard, 0x37}},
		    {"Key8", Key{InputDeviceType::Keyboard, 0x38}},
		    {"Key9", Key{InputDeviceType::Keyboard, 0x39}},
		    {"KeyA", Key{InputDeviceType::Keyboard, 0x41}},
		    {"KeyB", Key{InputDeviceType::Keyboard, 0x42}},
		    {"KeyC", Key{InputDeviceType::Keyboard, 0x43}},
		    {"KeyD", Key{InputDeviceType::Keyboard, 0x44}},
		    {"KeyE", Key{InputDeviceType::Keyboard, 0x45}},
		    {"KeyF", Key{InputDeviceType::Keyboard, 0x46}},
		    {"KeyG", Key{InputDeviceType::Keyboard, 0x47}},
		    {"KeyH", Key{InputDeviceType::Keyboard, 0x48}},
		    {"KeyI", Key{InputDeviceType::Keyboard, 0x49}},
		    {"KeyJ", Key{InputDeviceType::Keyboard, 0x4A}},
		    {"KeyK", Key{InputDeviceType::Keyboard, 0x4B}},
		    {"KeyL", Key{InputDeviceType::Keyboard, 0x4C}},
		    {"KeyM", Key{InputDeviceType::Keyboard, 0x4D}},
		    {"KeyN", Key{InputDeviceType::Keyboard, 0x4E}},
		    {"KeyO", Key{InputDeviceType::Keyboard, 0x4F}},
		    {"KeyP", Key{InputDeviceType::Keyboard, 0x50}},
		    {"KeyQ", Key{InputDeviceType::Keyboard, 0x51}},
		    {"KeyR", Key{InputDeviceType::Keyboard, 0x52}},
		    {"KeyS", Key{InputDeviceType::Keyboard, 0x53}},
		    {"KeyT", Key{InputDeviceType::Keyboard, 0x54}},
		    {"KeyU", Key{InputDeviceType::Keyboard, 0x55}},
		    {"KeyV", Key{InputDeviceType::Keyboard, 0x56}},
		    {"KeyW", Key{InputDeviceType::Keyboard, 0x57}},
		    {"KeyX", Key{InputDeviceType::Keyboard, 0x58}},
		    {"KeyY", Key{InputDeviceType::Keyboard, 0x59}},
		    {"KeyZ", Key{InputDeviceType::Keyboard, 0x5A}},
		    {"KeyNum0", Key{InputDeviceType::Keyboard, 0x60}},
		    {"KeyNum1", Key{InputDeviceType::Keyboard, 0x61}},
		    {"KeyNum2", Key{InputDeviceType::Keyboard, 0x62}},
		    {"KeyNum3", Key{InputDeviceType::Keyboard, 0x63}},
		    {"KeyNum4", Key{InputDeviceType::Keyboard, 0x64}},
		    {"KeyNum5", Key{InputDeviceType::Keyboard, 0x65}},
		    {"KeyNum6", Key{InputDeviceType::Keyboard, 0x66}},
		    {"KeyNum7", Key{InputDeviceType::Keyboard, 0x67}},
		    {"KeyNum8", Key{InputDeviceType::Keyboard, 0x68}},
		    {"KeyNum9", Key{InputDeviceType::Keyboard, 0x69}},
		    {"KeyNumMultiply", Key{InputDeviceType::Keyboard, 0x6A}},
		    {"KeyNumAdd", Key{InputDeviceType::Keyboard, 0x6B}},
		    {"KeyNumEnter", Key{InputDeviceType::Keyboard, 0x6C}},
		    {"KeyNumSubtract", Key{InputDeviceType::Keyboard, 0x6D}},
		    {"KeyNumDecimal", Key{InputDeviceType::Keyboard, 0x6E}},
		    {"KeKeyNumDividey", Key{InputDeviceType::Keyboard, 0x6F}},
		    {"KeyF1", Key{InputDeviceType::Keyboard, 0x70}},
		    {"KeyF2", Key{InputDeviceType::Keyboard, 0x71}},
		    {"KeyF3", Key{InputDeviceType::Keyboard, 0x72}},
		    {"KeyF4", Key{InputDeviceType::Keyboard, 0x73}},
		    {"KeyF5", Key{InputDeviceType::Keyboard, 0x74}},
		    {"KeyF6", Key{InputDeviceType::Keyboard, 0x75}},
		    {"KeyF7", Key{InputDeviceType::Keyboard, 0x76}},
		    {"KeyF8", Key{InputDeviceType::Keyboard, 0x77}},
		    {"KeyF9", Key{InputDeviceType::Keyboard, 0x78}},
		    {"KeyF10", Key{InputDeviceType::Keyboard, 0x79}},
		    {"KeyF11", Key{InputDeviceType::Keyboard, 0x7A}},
		    {"KeyF12", Key{InputDeviceType::Keyboard, 0x7B}},
		    {"KeyF13", Key{InputDeviceType::Keyboard, 0x7C}},
		    {"KeyF14", Key{InputDeviceType::Keyboard, 0x7D}},
		    {"KeyF15", Key{InputDeviceType::Keyboard, 0x7E}},
		    {"KeyF16", Key{InputDeviceType::Keyboard, 0x7F}},
		    {"KeyF17", Key{InputDeviceType::Keyboard, 0x80}},
		    {"KeyF18", Key{InputDeviceType::Keyboard, 0x81}},
		    {"KeyF19", Key{InputDeviceType::Keyboard, 0x82}},
		    {"KeyF20", Key{InputDeviceType::Keyboard, 0x83}},
		    {"KeyF21", Key{InputDeviceType::Keyboard, 0x84}},
		    {"KeyF22", Key{InputDeviceType::Keyboard, 0x85}},
		    {"KeyF23", Key{InputDeviceType::Keyboard, 0x86}},
		    {"KeyF24", Key{InputDeviceType::Keyboard, 0x87}},
		    {"KeyNumLock", Key{InputDeviceType::Keyboard, 0x90}},
		    {"KeyLShift", Key{InputDeviceType::Keyboard, 0xA0}},
		    {"KeyRShift", Key{InputDeviceType::Keyboard, 0xA1}},
		    {"KeyLControl", Key{InputDeviceType::Keyboard, 0xA2}},
		    {"KeyRControl", Key{InputDeviceType::Keyboard, 0xA3}},
		    {"KeyLAlt", Key{InputDeviceType::Keyboard, 0xA4}},
		    {"KeyRAlt", Key{InputDeviceType::Keyboard, 0xA5}},
		    {"KeyNextTrack", Key{InputDeviceType::Keyboard, 0xB0}},
		    {"KeyPreviousTrack", Key{InputDeviceType::Keyboard, 0xB1}},
		    {"KeyStopMedia", Key{InputDeviceType::Keyboard, 0xB2}},
		    {"KeyPlayPauseMedia", Key{InputDeviceType::Keyboard, 0xB3}},
		    {"KeyColon_JIS", Key{InputDeviceType::Keyboard, 0xBA}},
		    {"KeySemicolon_US", Key{InputDeviceType::Keyboard, 0xBA}},
		    {"KeySemicolon_JIS", Key{InputDeviceType::Keyboard, 0xBB}},
		    {"KeyEqual_US", Key{InputDeviceType::Keyboard, 0xBB}},
		    {"KeyComma", Key{InputDeviceType::Keyboard, 0xBC}},
		    {"KeyMinus", Key{InputDeviceType::Keyboard, 0xBD}},
		    {"KeyPeriod", Key{InputDeviceType::Keyboard, 0xBE}},
		    {"KeySlash", Key{InputDeviceType::Keyboard, 0xBF}},
		    {"KeyGraveAccent", Key{InputDeviceType::Keyboard, 0xC0}},
		    {"KeyCommand", Key{InputDeviceType::Keyboard, 0xD8}},
		    {"KeyLeftCommand", Key{InputDeviceType::Keyboard, 0xD9}},
		    {"KeyRightCommand", Key{InputDeviceType::Keyboard, 0xDA}},
		    {"KeyLBracket", Key{InputDeviceType::Keyboard, 0xDB}},
		    {"KeyYen_JIS", Key{InputDeviceType::Keyboard, 0xDC}},
		    {"KeyBackslash_US", Key{InputDeviceType::Keyboard, 0xDC}},
		    {"KeyRBracket", Key{InputDeviceType::Keyboard, 0xDD}},
		    {"KeyCaret_JIS", Key{InputDeviceType::Keyboard, 0xDE}},
		    {"KeyApostrophe_US", Key{InputDeviceType::Keyboard, 0xDE}},
		    {"KeyUnderscore_JIS", Key{InputDeviceType::Keyboard, 0xE2}},
		};
		// Compile-time guard on the table length: adding or removing a row without updating the
		// number stops the build.
		static_assert(std::size(KeyConstants) == 136);

		// Packs a key into one word: device type in bits 24 to 31, user index in bits 16 to 23,
		// code in bits 8 to 15, and the low byte left at 0. For example, device type value 1, user
		// index 0 and code 0x41 give 0x01004100.
		uint32 AsUint32(const Key* self)
		{
			return (static_cast<uint32>(self->deviceType) << 24) | (static_cast<uint32>(self->userIndex) << 16) |
			       (static_cast<uint32>(self->code) << 8);
		}

		// The operand against this key, byte by byte from the low end of the packed value: code, then user
		// index, then device type. Scripts therefore see keys in reverse order under < and >.
		int32 CompareKeys(const Key& operand, const Key* self)
		{
			// a comes from the right-hand operand of a script comparison, and b from the key the
			// method is called on.
			const uint32 a = AsUint32(&operand);
			const uint32 b = AsUint32(self);
			// The pass at shift 0 compares the low byte, which AsUint32 always leaves at 0, so the
			// first byte that can differ is the code at shift 8.
			for (int shift = 0; shift < 32; shift += 8)
			{
				const uint32 x = (a >> shift) & 0xFF;
				const uint32 y = (b >> shift) & 0xFF;
				if (x != y)
				{
					// Returns on the first byte that differs. For example, an operand with code
					// 0x41 against a key with code 0x42, all other bytes equal, gives -1.
					return (x < y) ? -1 : 1;
				}
			}
			// Identical packed values mean equal device type, user index and code.
			return 0;
		}
	} // namespace

	// Registers constructors, methods and comparisons on the script type Key, then one global
	// constant per table row. The Key object type must already be registered before this runs.
	void RegisterKey(asIScriptEngine* engine)
	{
		// Constructs in the memory the engine supplies; Key's own default constructor decides the
		// value. Both constructors take the object pointer last.
		engine->RegisterObjectBehaviour("Key", asBEHAVE_CONSTRUCT, "void f()",
		                                asFUNCTION(+[](Key* self) { new (self) Key(); }), asCALL_CDECL_OBJLAST);
		// Copy constructor, so scripts can copy keys and pass them by value.
		engine->RegisterObjectBehaviour("Key", asBEHAVE_CONSTRUCT, "void f(const Key &in)",
		                                asFUNCTION(+[](const Key& other, Key* self) { new (self) Key(other); }),
		                                asCALL_CDECL_OBJLAST);
		const Binding methods[] = {
		    {"bool down() const", asMETHOD(Key, down)},
		    {"bool pressed() const", asMETHOD(Key, pressed)},
		    {"bool up() const", asMETHOD(Key, up)},
		};
		for (const Binding& row : methods)
		{
			// down, pressed and up are Key members called directly through asCALL_THISCALL.
			engine->RegisterObjectMethod("Key", row.declaration, row.function, asCALL_THISCALL);
		}
		// Field reads and the packed form. As free functions, they take the Key pointer last,
		// hence asCALL_CDECL_OBJLAST.
		const Binding adapters[] = {
		    {"uint8 code() const", asFUNCTION(+[](const Key* self) { return self->code; })},
		    {"uint8 userIndex() const", asFUNCTION(+[](const Key* self) { return self->userIndex; })},
		    {"uint32 asUint32() const", asFUNCTION(AsUint32)},
		};
		for (const Binding& row : adapters)
		{
			engine->RegisterObjectMethod("Key", row.declaration, row.function, asCALL_CDECL_OBJLAST);
		}
		engine->RegisterObjectMethod("Key", "String name() const", asMETHOD(Key, name), asCALL_THISCALL);
		// Script == defers to Key's own operator==, while opCmp below orders keys by their packed
		// bytes instead.
		engine->RegisterObjectMethod("Key", "bool opEquals(const Key& in) const",
		                             asFUNCTION(+[](const Key& other, const Key* self) { return *self == other; }),
		                             asCALL_CDECL_OBJLAST);
		// Scripts derive <, <=, > and >= from the sign that CompareKeys returns.
		engine->RegisterObjectMethod("Key", "int32 opCmp(const Key& in) const", asFUNCTION(CompareKeys), asCALL_CDECL_OBJLAST);
		// Each global points straight at its row in the table, so the table must outlive the
		// engine. As a namespace-scope constexpr array, it lasts for the whole program.
		for (const KeyConstant& constant : KeyConstants)
		{
			const std::string declaration = std::string{"const Key "} + constant.name;
			// The const in the script declaration stops scripts from assigning to these globals.
			// The const_cast only fits the pointer to RegisterGlobalProperty's non-const
			// parameter.
			engine->RegisterGlobalProperty(declaration.c_str(), const_cast<Key*>(&constant.key));
		}
	}

	// Exposes the wheel readings to scripts as Mouse::Wheel() and Mouse::WheelH(), as plain
	// functions under asCALL_CDECL.
	void RegisterMouse(asIScriptEngine* engine)
	{
		// Every global registered until the reset below goes into the Mouse namespace.
		engine->SetDefaultNamespace("Mouse");
		engine->RegisterGlobalFunction("double Wheel()", asFUNCTION(Mouse::Wheel), asCALL_CDECL);
		engine->RegisterGlobalFunction("double WheelH()", asFUNCTION(Mouse::WheelH), asCALL_CDECL);
		// Restores the global namespace, so registrations made after this function are not placed
		// under Mouse.
		engine->SetDefaultNamespace("");
	}
} // namespace orb::script
