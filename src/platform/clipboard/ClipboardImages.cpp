/*
 * Converts between the clipboard's own blocks and the forms passed between programs on X. BGRA
 * pixels become PNG or BMP files, PNG and BMP files become CF_DIB blocks, and text/uri-list text
 * converts to and from CF_HDROP blocks. PNG work goes through libpng, and the file-list block
 * layout is left to the shell32 FileList helpers. Images made here share TopDownHeader, so each
 * header written is 32-bit with a negative height. Decoding failures return an empty result.
 */
#include "platform/clipboard/ClipboardImages.hpp"
#include <png.h>
#include <csetjmp>
#include <cstring>
#include <sstream>
#include "platform/WideText.hpp"
#include "platform/gdi32/Gdi.hpp"
#include "platform/shell32/FileList.hpp"

namespace orb::platform::clipboard
{
	namespace
	{
		// Bound on a decoded PNG's width and height; at 8192 by 8192 the 32-bit pixels already
		// take 256 MiB.
		constexpr std::uint32_t MaxSide = 8192;

		// Appends the value's raw bytes in host byte order; header fields are written this way.
		template <class T> void Put(Bytes& out, const T& value)
		{
			const auto* p = reinterpret_cast<const std::uint8_t*>(&value);
			out.insert(out.end(), p, p + sizeof(T));
		}

		// The negative height marks rows as top to bottom, matching the bgra input. The size field
		// is width*height*4, e.g. 100 by 50 gives 20000.
		BITMAPINFOHEADER TopDownHeader(const int width, const int height)
		{
			return BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER),
			                        width,
			                        -height,
			                        1,
			                        32,
			                        BI_RGB,
			                        static_cast<DWORD>(width) * static_cast<DWORD>(height) * 4,
			                        0,
			                        0,
			                        0,
			                        0};
		}

		// libpng's write callback: the io pointer is the Bytes handed to png_set_write_fn in
		// EncodePng, and each chunk libpng emits is appended to it.
		void WriteToBytes(png_structp png, png_bytep data, const png_size_t length)
		{
			auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
			out->insert(out->end(), data, data + length);
		}

		// -1 lets LocalPath reject a '%' that is not followed by two hex digits.
		int HexValue(const char c)
		{
			return (c >= '0' && c <= '9')   ? c - '0'
			       : (c >= 'a' && c <= 'f') ? c - 'a' + 10
			       : (c >= 'A' && c <= 'F') ? c - 'A' + 10
			                                : -1;
		}

		// "file://host/path" or "file:/path" with %XX escapes; empty for other schemes.
		std::string LocalPath(const std::string& uri)
		{
			std::string rest;
			if (uri.rfind("file://", 0) == 0)
			{
				const auto slash = uri.find('/', 7);
				if (slash == std::string::npos)
				{
					return {};
				}
				rest = uri.substr(slash);
			}
			else if (uri.rfind("file:/", 0) == 0)
			{
				// Index 5 is the slash, so "file:/x" keeps "/x".
				rest = uri.substr(5);
			}
			else
			{
				return {};
			}
			std::string path;
			for (std::size_t i = 0; i < rest.size(); ++i)
			{
				// The bound check keeps both digits inside the string; a '%' without two hex
				// digits after it, as in a trailing "%4", is copied as it is.
				if (rest[i] == '%' && i + 2 < rest.size() && HexValue(rest[i + 1]) >= 0 && HexValue(rest[i + 2]) >= 0)
				{
					path.push_back(static_cast<char>(HexValue(rest[i + 1]) * 16 + HexValue(rest[i + 2])));
					i += 2;
				}
				else
				{
					path.push_back(rest[i]);
				}
			}
			// A path with a null in it cannot be one entry of a file list.
			return (path.find('\0') == std::string::npos) ? path : std::string{};
		}

		// "file://" and the path with every byte but the unreserved ones and the separators escaped.
		std::string FileUri(const std::string& path)
		{
			static constexpr char Hex[] = "0123456789ABCDEF";
			std::string uri = "file://";
			for (const char c : path)
			{
				const auto b = static_cast<unsigned char>(c);
				if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == '-' ||
				    b == '.' || b == '_' || b == '~' || b == '/')
				{
					uri.push_back(c);
				}
				else
				{
					// Each other byte becomes %XX in uppercase hex, e.g. a space gives "%20".
					uri += {'%', Hex[b >> 4], Hex[b & 15]};
				}
			}
			return uri;
		}
	} // namespace

	Bytes EncodePng(const int width, const int height, const Bytes& bgra)
	{
		Bytes out;
		png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
		png_infop info = png ? png_create_info_struct(png) : nullptr;
		if (!info)
		{
			png_destroy_write_struct(&png, nullptr);
			return {};
		}
		// libpng reports errors by longjmp to here; both structs are freed and the partial output
		// is dropped.
		if (setjmp(png_jmpbuf(png)))
		{
			png_destroy_write_struct(&png, &info);
			return {};
		}
		png_set_write_fn(png, &out, &WriteToBytes, nullptr);
		// Level 1 and the Sub filter trade file size for encoding speed.
		png_set_compression_level(png, 1);
		png_set_filter(png, 0, PNG_FILTER_SUB);
		png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
		             PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
		             PNG_FILTER_TYPE_DEFAULT);
		png_write_info(png, info);
		// Rows are supplied as BGRA; this swaps them into the file's RGBA order as each row is
		// written.
		png_set_bgr(png);
		for (int y = 0; y < height; ++y)
		{
			// bgra must hold width*height*4 bytes; row y starts at byte y*width*4.
			png_write_row(png, const_cast<png_bytep>(&bgra[static_cast<std::size_t>(y) * width * 4]));
		}
		png_write_end(png, info);
		png_destroy_write_struct(&png, &info);
		return out;
	}

	Bytes EncodeBmp(const int width, const int height, const Bytes& bgra)
	{
		Bytes out;
		const std::uint32_t pixelBytes = static_cast<std::uint32_t>(bgra.size());
		out.reserve(14 + 40 + pixelBytes);
		out.push_back('B');
		out.push_back('M');
		// The total file size is the 14-byte file header, the 40-byte info header and the pixels,
		// e.g. 2 by 2 pixels gives 54 + 16 = 70.
		Put(out, static_cast<std::uint32_t>(14 + 40 + pixelBytes));
		Put(out, std::uint32_t{0});
		// Pixels start right after both headers, at offset 54.
		Put(out, std::uint32_t{14 + 40});
		Put(out, TopDownHeader(width, height));
		out.insert(out.end(), bgra.begin(), bgra.end());
		return out;
	}

	Bytes DibFromPng(const Bytes& png)
	{
		png_image image{};
		image.version = PNG_IMAGE_VERSION;
		if (!png_image_begin_read_from_memory(&image, png.data(), png.size()))
		{
			return {};
		}
		if (image.width < 1 || image.height < 1 || image.width > MaxSide || image.height > MaxSide)
		{
			png_image_free(&image);
			return {};
		}
		// Asking for BGRA makes libpng convert any color type and bit depth into the 32-bit layout
		// the header declares.
		image.format = PNG_FORMAT_BGRA;
		Bytes dib;
		Put(dib, TopDownHeader(static_cast<int>(image.width), static_cast<int>(image.height)));
		const std::size_t offset = dib.size();
		// With the BGRA format this is width*4*height bytes, placed right after the 40-byte
		// header.
		dib.resize(offset + PNG_IMAGE_SIZE(image));
		// A row stride of 0 means packed rows, first row first, which matches the header's
		// negative height.
		if (!png_image_finish_read(&image, nullptr, dib.data() + offset, 0, nullptr))
		{
			png_image_free(&image);
			return {};
		}
		return dib;
	}

	Bytes DibFromBmp(const Bytes& bmp)
	{
		if (bmp.size() < 14 + 40 || bmp[0] != 'B' || bmp[1] != 'M')
		{
			return {};
		}
		// What is left after the file header, the info header and the pixels, is the CF_DIB
		// layout.
		return Bytes(bmp.begin() + 14, bmp.end());
	}

	Bytes HdropFromUriList(const std::string& uriList)
	{
		std::vector<std::u16string> paths;
		std::istringstream in{uriList};
		for (std::string line; std::getline(in, line);)
		{
			// getline removes only the LF of a CR LF line end.
			if (!line.empty() && line.back() == '\r')
			{
				line.pop_back();
			}
			// '#' starts a comment line in a uri-list.
			if (line.empty() || line[0] == '#')
			{
				continue;
			}
			const std::string path = LocalPath(line);
			// Non-file URIs and ones LocalPath rejects come back empty and are skipped.
			if (!path.empty())
			{
				paths.push_back(Utf8ToUtf16(path));
			}
		}
		return paths.empty() ? Bytes{} : orb::platform::shell32::FileListBlock(paths);
	}

	std::string UriListFromHdrop(const std::uint8_t* block, const std::size_t size)
	{
		std::string list;
		for (const auto& name : orb::platform::shell32::FileListPaths(block, size))
		{
			// Only absolute paths name a file without a working directory to resolve them in.
			if (const std::string path = Utf16ToUtf8(name); path[0] == '/')
			{
				// Every entry, the last one too, ends with CR LF.
				list += FileUri(path) + "\r\n";
			}
		}
		return list;
	}
} // namespace orb::platform::clipboard
