#pragma once
#include "Format.hpp"

namespace orb::detail
{
	// "(" the values' texts joined by ", " ")": the text form shared by vectors, colours and shapes.
	template <class... Ts> void AppendTuple(FormatBuffer& buffer, const Ts&... values)
	{
		buffer.string.push_back(U'(');
		bool first = true;
		const auto one = [&](const auto& value)
		{
			if (!first) buffer.string += U", ";
			first = false;
			AppendFormatted(buffer, value);
		};
		(one(values), ...);
		buffer.string.push_back(U')');
	}
} // namespace orb::detail
