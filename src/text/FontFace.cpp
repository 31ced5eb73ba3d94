/*
 * Wraps one FreeType face and a HarfBuzz buffer: the constructor creates the buffer, open() sets
 * the face from a file, shape() runs HarfBuzz over UTF-32 text, and destroy(), also run by the
 * destructor, frees each handle still set and nulls it, so a second call does nothing.
 */
#include "FontFace.hpp"
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>
#include "foundation/Unicode.hpp"

namespace orb
{
	FontFace::FontFace() : hbBuffer{hb_buffer_create()} {}

	FontFace::~FontFace()
	{
		destroy();
	}

	bool FontFace::open(const FT_Library library, const StringView path)
	{
		FT_Face opened = nullptr;
		if (FT_New_Face(library, Unicode::Narrow(path).c_str(), 0, &opened) != 0)
		{
			return false;
		}
		face = opened;
		return true;
	}

	Array<uint32> FontFace::shape(const StringView text) const
	{
		Array<uint32> glyphs;
		if (!hbFont || !hbBuffer)
		{
			return glyphs;
		}
		// Every call reuses the one buffer, so the last call's text is cleared first.
		hb_buffer_reset(hbBuffer);
		hb_buffer_add_utf32(hbBuffer, reinterpret_cast<const uint32_t*>(text.data()), static_cast<int>(text.size()),
		                    0, static_cast<int>(text.size()));
		hb_buffer_guess_segment_properties(hbBuffer);
		hb_shape(hbFont, hbBuffer, nullptr, 0);
		unsigned int count = 0;
		const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(hbBuffer, &count);
		for (unsigned int i = 0; i < count; ++i)
		{
			// After hb_shape this field holds the glyph index, not the code point.
			glyphs.push_back(infos[i].codepoint);
		}
		return glyphs;
	}

	void FontFace::destroy()
	{
		if (hbFont)
		{
			hb_font_destroy(hbFont);
			hbFont = nullptr;
		}
		if (hbBuffer)
		{
			hb_buffer_destroy(hbBuffer);
			hbBuffer = nullptr;
		}
		if (face)
		{
			FT_Done_Face(face);
			face = nullptr;
		}
	}
} // namespace orb
