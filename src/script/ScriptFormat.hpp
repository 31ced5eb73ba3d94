#pragma once
// The text forms of script values given as (address, script type id) pairs: what Format, Print, Say and the
// font call operators show for any value a script passes.
#include <cstddef>
#include "foundation/String.hpp"

namespace AngelScript
{
	class asIScriptEngine;
}

namespace orb
{
	// The texts of the values one after the other, without separators. Types without a text form give
	// "[<name> value (Format not implemented)]", the name taken from the running script's engine or, for a
	// native caller, the script host's.
	[[nodiscard]] String FormatScriptValue(const void* const* addresses, const int32* typeIds, std::size_t count);

	void RegisterFormat(AngelScript::asIScriptEngine* engine);
} // namespace orb
