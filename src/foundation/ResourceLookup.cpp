/*
 * Looks up "FILE" resources linked into the running executable by name, and treats a path starting
 * with '/' as a resource path when such a resource exists.
 */
#include "ResourceLookup.hpp"
#include "Unicode.hpp"
#include "platform/kernel32/Resources.hpp"

namespace orb::detail
{
	EmbeddedResource FindEmbeddedResource(const StringView name)
	{
		const std::u16string wideName = Unicode::ToWstring(name);
		// A null module handle searches the executable that started the process.
		const HRSRC resource = FindResourceW(nullptr, wideName.c_str(), u"FILE");
		if (!resource)
		{
			return {};
		}
		const HGLOBAL loaded = LoadResource(nullptr, resource);
		const auto* data = static_cast<const uint8*>(LockResource(loaded));
		if (!data)
		{
			return {};
		}
		return {data, static_cast<int64>(SizeofResource(nullptr, resource)), true};
	}

	bool IsResourcePath(const StringView path)
	{
		if (path.isEmpty() || path[0] != U'/')
		{
			return false;
		}
		// "//name" returns true here without any lookup, so it never falls through to a file path.
		if (path.length() >= 2 && path[1] == U'/')
		{
			return true;
		}
		return FindEmbeddedResource(path.substr(1)).found;
	}
}
