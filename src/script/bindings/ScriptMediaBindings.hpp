#pragma once
// Registration of sounds, notes and file dialogs for scripts, each called once by the script host's init at its
// place in the registration order.
namespace AngelScript
{
	class asIScriptEngine;
}

namespace orb::script
{
	void RegisterPianoKeyAndGMInstrument(AngelScript::asIScriptEngine* engine);
	void RegisterWave(AngelScript::asIScriptEngine* engine);
	void RegisterAudio(AngelScript::asIScriptEngine* engine);
	void RegisterDialog(AngelScript::asIScriptEngine* engine);
} // namespace orb::script
