#pragma once
// The methods by which points, shapes and texts paint themselves onto a script Image; part of the Image
// registration.
namespace AngelScript
{
	class asIScriptEngine;
}

namespace orb::script
{
	void RegisterImagePainting(AngelScript::asIScriptEngine* engine);
}
