#pragma once
#include "String.hpp"

namespace orb::detail
{
	struct EmbeddedResource
	{
		const uint8* data = nullptr;
		int64 size = 0;
		bool found = false;
	};

	// Looks up a "FILE" resource of the executable by name (without the leading '/'), ignoring case.
	[[nodiscard]] EmbeddedResource FindEmbeddedResource(StringView name);

	// A path that starts with '/' is a resource path when the rest names a resource; "//name" is a missing
	// resource and never a file. Anything else is a file path.
	[[nodiscard]] bool IsResourcePath(StringView path);
} // namespace orb::detail
