#pragma once
// One FreeType face with its HarfBuzz objects. The FreeType and HarfBuzz types are only named here, so that
// their headers stay in the .cpp files that use them.
#include "foundation/Array.hpp"
#include "foundation/String.hpp"
#include "foundation/Uncopyable.hpp"

typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;
typedef struct FT_GlyphSlotRec_* FT_GlyphSlot;
typedef struct hb_font_t hb_font_t;
typedef struct hb_buffer_t hb_buffer_t;

namespace orb
{
	struct FontFace : Uncopyable
	{
		// Loaded exactly when not null.
		FT_Face face = nullptr;
		hb_font_t* hbFont = nullptr;
		hb_buffer_t* hbBuffer = nullptr;

		FontFace();
		~FontFace();

		[[nodiscard]] bool isLoaded() const noexcept { return face != nullptr; }

		// Opens a font file; false (and nothing loaded) when FreeType cannot.
		bool open(FT_Library library, StringView path);

		// Shapes the text with the face's HarfBuzz font: the glyph indices, one per output glyph; empty
		// without a HarfBuzz font.
		[[nodiscard]] Array<uint32> shape(StringView text) const;

		void destroy();
	};
} // namespace orb
