#pragma once
// Registration of GPU textures, their regions and the textured shapes for scripts, each called once by the
// script host's init at its place in the registration order.
namespace AngelScript
{
	class asIScriptEngine;
}

namespace orb::script
{
	void RegisterTextureFormat(AngelScript::asIScriptEngine* engine);
	void RegisterTexture(AngelScript::asIScriptEngine* engine);
	void RegisterTextureRegion(AngelScript::asIScriptEngine* engine);
	void RegisterTexturedQuad(AngelScript::asIScriptEngine* engine);
	void RegisterTexturedCircle(AngelScript::asIScriptEngine* engine);
	void RegisterTexturedRoundRect(AngelScript::asIScriptEngine* engine);
	void RegisterDynamicTexture(AngelScript::asIScriptEngine* engine);
} // namespace orb::script
