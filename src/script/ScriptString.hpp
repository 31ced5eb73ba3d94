#pragma once
// The engine's String as the script string type, and the table behind string literals: one shared,
// reference-counted constant per distinct text while any compiled script still uses it.
#include "foundation/String.hpp"

namespace AngelScript
{
	class asIStringFactory;
}

namespace orb
{
	// References held on the constant of this text (0 when there is none).
	[[nodiscard]] int32 ScriptStringConstantReferences(const String& text);

	// The one factory the script engine gets for string literals.
	[[nodiscard]] AngelScript::asIStringFactory& ScriptStringFactory();
} // namespace orb
