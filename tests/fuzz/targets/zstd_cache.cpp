// The engine cache's decompression: one zstd frame from a file into a cached copy. A copy appears exactly when
// the call succeeds, holds the declared size, and no temporary file is left either way.
#include <zstd.h>
#include <filesystem>
#include "FuzzSupport.hpp"
#include "foundation/Resource.hpp"
#include "foundation/Unicode.hpp"

namespace
{
	constexpr size_t MaxInput = size_t{1} << 16;
	// A frame may declare any size, and repeated blocks reach it from a few bytes: what the disk takes per input
	// is bounded here, not by the engine (its sources are its own build's files).
	constexpr unsigned long long MaxDeclared = 16ull << 20;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	using namespace orb;
	if (size > MaxInput)
	{
		return 0;
	}
	const unsigned long long declared = ZSTD_getFrameContentSize(data, size);
	if ((declared > MaxDeclared) && (declared != ZSTD_CONTENTSIZE_UNKNOWN) && (declared != ZSTD_CONTENTSIZE_ERROR))
	{
		return 0;
	}
	const fuzz::MemoryFile source{data, size};
	const std::filesystem::path folder = std::filesystem::path{fuzz::ScratchFolder()} / "cache";
	std::filesystem::create_directories(folder);
	const std::filesystem::path copy = folder / "copy";
	std::filesystem::remove(copy);

	const bool made = DecompressFile(source.path(), Unicode::FromUTF8(copy.string()));
	std::error_code error;
	const bool exists = std::filesystem::exists(copy, error);
	if (made != exists)
	{
		fuzz::Violated(made ? "success without a copy" : "a failed decompression left a copy");
	}
	if (made && (std::filesystem::file_size(copy) != declared))
	{
		fuzz::Violated("the copy is not the declared size");
	}
	for (const auto& entry : std::filesystem::directory_iterator{folder})
	{
		if (entry.path() != copy)
		{
			fuzz::Violated("a temporary file was left behind");
		}
	}
	return 0;
}
