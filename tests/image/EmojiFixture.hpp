#pragma once
// Pictures of colour emoji for the detection tests, rendered with FreeType from the engine's embedded face.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <algorithm>
#include <filesystem>
#include <string>
#include <unistd.h>
#include "foundation/Resource.hpp"
#include "foundation/Unicode.hpp"
#include "image/Image.hpp"

namespace orb::test
{
	// The emoji composited over white, with a white border of the given width; empty when the face is missing.
	inline Image EmojiOnWhite(const char32_t codePoint, const uint32 border = 64)
	{
		const std::string path =
		    (std::filesystem::temp_directory_path() / ("orbak-emoji-" + std::to_string(::getpid()) + ".ttf")).string();
		if (!std::filesystem::exists(path) &&
		    !DecompressFile(Resource(U"engine/font/noto/NotoColorEmoji.ttf.zstdcmp"), Unicode::FromUTF8(path)))
		{
			return {};
		}
		FT_Library library = nullptr;
		FT_Face face = nullptr;
		Image out;
		if ((FT_Init_FreeType(&library) == 0) && (FT_New_Face(library, path.c_str(), 0, &face) == 0) &&
		    (FT_Select_Size(face, 0) == 0) &&
		    (FT_Load_Glyph(face, FT_Get_Char_Index(face, FT_ULong(codePoint)), FT_LOAD_COLOR) == 0) &&
		    (face->glyph->bitmap.pixel_mode == FT_PIXEL_MODE_BGRA))
		{
			const FT_Bitmap& bitmap = face->glyph->bitmap;
			out = Image(bitmap.width + 2 * border, bitmap.rows + 2 * border, Color{255, 255, 255, 255});
			for (uint32 y = 0; y < bitmap.rows; ++y)
			{
				const uint8* row = bitmap.buffer + ptrdiff_t(y) * bitmap.pitch;
				for (uint32 x = 0; x < bitmap.width; ++x)
				{
					// Premultiplied blue, green, red, alpha over white.
					const uint8* p = row + 4 * x;
					const uint32 rest = 255 - p[3];
					out(x + border, y + border) =
					    Color{uint8(p[2] + rest), uint8(p[1] + rest), uint8(p[0] + rest), 255};
				}
			}
		}
		if (face)
		{
			FT_Done_Face(face);
		}
		if (library)
		{
			FT_Done_FreeType(library);
		}
		std::filesystem::remove(path);
		return out;
	}
} // namespace orb::test
