#pragma once
// The forms clipboard images and file lists take between programs on X: PNG and BMP files for images (made from
// and turned into CF_DIB blocks), URI lists for files.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace orb::platform::clipboard
{
	using Bytes = std::vector<std::uint8_t>;

	// Blue-green-red-alpha pixels, rows top to bottom. PNG with the fastest compression.
	[[nodiscard]] Bytes EncodePng(int width, int height, const Bytes& bgra);
	[[nodiscard]] Bytes EncodeBmp(int width, int height, const Bytes& bgra);
	// A CF_DIB block (BITMAPINFOHEADER and 32-bit top-down pixels) from a PNG file; empty when it does not decode
	// or is larger than 8192 on a side.
	[[nodiscard]] Bytes DibFromPng(const Bytes& png);
	// A CF_DIB block from a BMP file: the file without its 14-byte file header; empty when that is not a BMP.
	[[nodiscard]] Bytes DibFromBmp(const Bytes& bmp);
	// A CF_HDROP block (DROPFILES and the wide paths) of the local files of a text/uri-list; empty when none.
	[[nodiscard]] Bytes HdropFromUriList(const std::string& uriList);
	// The text/uri-list of the absolute paths of a CF_HDROP block (file URIs, bytes outside the unreserved ones
	// escaped, each line ended by CR LF); the block's size bounds every read. Empty when it names none.
	[[nodiscard]] std::string UriListFromHdrop(const std::uint8_t* block, std::size_t size);
} // namespace orb::platform::clipboard
