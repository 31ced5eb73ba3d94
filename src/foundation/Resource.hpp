#pragma once
#include "String.hpp"

namespace orb
{
	// The resource path of an engine file: "/" + name, or the name itself when it already is one.
	[[nodiscard]] String Resource(StringView name);

	// The per-version cache of decompressed engine files, under the local application data folder.
	[[nodiscard]] String EngineCacheDirectory();

	// Decompresses one zstd frame from a file or resource into a file. The source must be exactly one current
	// frame that declares its content size, with a window no larger than the engine's own files use. The copy
	// is written under a temporary name and renamed into place only when the whole frame decoded to its
	// declared size and was written, so a damaged source or an interrupted run leaves no target behind.
	bool DecompressFile(StringView sourcePath, StringView targetPath);

	[[nodiscard]] String AppLicensePagePath(StringView applicationName);
	[[nodiscard]] String EngineLicensePagePath();

	namespace detail
	{
		// The cache rule: decompresses `source` into `copy` only when the copy does not exist and the source
		// does. False only when a decompression was needed and failed.
		bool PrepareCachedCopy(StringView source, StringView copy);
	} // namespace detail
} // namespace orb
