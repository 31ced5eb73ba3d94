#include "ResourceLookup.hpp"

namespace orb::detail
{
	EmbeddedResource FindEmbeddedResource(const StringView name)
	{
		(void)name;
		return {};
	}

	bool IsResourcePath(const StringView path)
	{
		if (path.isEmpty() || path[0] != U'/')
		{
			return false;
		}
		if (path.length() >= 2 && path[1] == U'/')
		{
			return true;
		}
		return FindEmbeddedResource(path.substr(1)).found;
	}
} // namespace orb::detail
