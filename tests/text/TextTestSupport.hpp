#pragma once
// An engine context whose font, GUI and print components are set up as the engine's start-up does it, with
// its log captured and textured draws recorded (no GPU); and FreeType opened on the same cached font files for
// reference renders.
#include <gtest/gtest.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <fstream>
#include <iterator>
#include <string>
#include "foundation/Resource.hpp"
#include "foundation/Unicode.hpp"
#include "graphics/FakeDrawComponents.hpp"
#include "graphics/GraphicsTestSupport.hpp"
#include "runtime/EngineContext.hpp"
#include "text/CFont.hpp"
#include "text/CPrint.hpp"
#include "text/IOrbakGUI.hpp"
#include "text/IOrbakSDFFont.hpp"

namespace orb::test
{
	class FontEngine
	{
		// Installs the recording renderer and the fake textures for the context built next.
		struct FakeDrawing
		{
			FakeDrawing()
			{
				EngineContext::SetFactoryOverride(detail::ComponentSlot<IOrbakRenderer2D>::value,
				                                  []() -> void*
				                                  { return static_cast<IOrbakRenderer2D*>(new RecordingRenderer()); });
				EngineContext::SetFactoryOverride(detail::ComponentSlot<IOrbakTexture>::value,
				                                  []() -> void*
				                                  { return static_cast<IOrbakTexture*>(new FakeTextures()); });
			}
		};
		struct FakeDrawingDone
		{
			FakeDrawingDone()
			{
				EngineContext::SetFactoryOverride(detail::ComponentSlot<IOrbakRenderer2D>::value, nullptr);
				EngineContext::SetFactoryOverride(detail::ComponentSlot<IOrbakTexture>::value, nullptr);
			}
		};
		FakeDrawing m_fakes;

	public:
		LoggedEngine log;

	private:
		FakeDrawingDone m_fakesDone;

	public:
		FontEngine()
		{
			detail::Engine<IOrbakFont>()->init();
			detail::Engine<IOrbakSDFFont>()->init();
			detail::Engine<IOrbakGUI>()->init();
			detail::Engine<IOrbakPrint>()->init();
		}

		[[nodiscard]] CFont& font() const { return static_cast<CFont&>(*detail::Engine<IOrbakFont>()); }
		[[nodiscard]] CPrint& print() const { return static_cast<CPrint&>(*detail::Engine<IOrbakPrint>()); }
		[[nodiscard]] FontData& data(const AssetID id) const { return font().getFontDataForTest(id); }
		[[nodiscard]] RecordingRenderer& renderer() const
		{
			return *static_cast<RecordingRenderer*>(detail::Engine<IOrbakRenderer2D>());
		}
	};

	// The cached copy of a built-in font file, as the font component opens it.
	inline std::string CachedFont(const StringView name)
	{
		return Unicode::ToUTF8(EngineCacheDirectory() + U"font/" + name);
	}

	// A file of the text tests' own data (damaged faces and the like).
	inline String DataFile(const char* name)
	{
		return Unicode::Widen(std::string{ORB_SOURCE_DIR} + "/tests/text/data/" + name);
	}

	// The bytes of a font file, for making damaged variants of it: big-endian values and whole tables.
	struct FontBytes
	{
		std::string bytes;

		[[nodiscard]] static FontBytes Read(const String& path)
		{
			std::ifstream in{Unicode::ToUTF8(path), std::ios::binary};
			return FontBytes{std::string{std::istreambuf_iterator<char>{in}, {}}};
		}

		[[nodiscard]] uint32 get(const size_t at, const int size) const
		{
			uint32 value = 0;
			for (int i = 0; i < size; ++i)
			{
				value = (value << 8) | uint8(bytes.at(at + i));
			}
			return value;
		}
		void put(const size_t at, const uint32 value, const int size)
		{
			for (int i = 0; i < size; ++i)
			{
				bytes.at(at + i) = char(value >> (8 * (size - 1 - i)));
			}
		}
		// Where the table's directory record (tag, checksum, offset, length) lies.
		[[nodiscard]] size_t record(const char* tag) const
		{
			for (uint32 i = 0; i < get(4, 2); ++i)
			{
				if (bytes.compare(12 + 16 * i, 4, tag) == 0)
				{
					return 12 + 16 * i;
				}
			}
			ADD_FAILURE() << "no table " << tag;
			return 0;
		}
		[[nodiscard]] size_t table(const char* tag) const { return get(record(tag) + 8, 4); }
		// The table replaced by another, appended at the end.
		void replace(const char* tag, const std::string& table)
		{
			bytes.resize((bytes.size() + 3) / 4 * 4);
			put(record(tag) + 8, uint32(bytes.size()), 4);
			put(record(tag) + 12, uint32(table.size()), 4);
			bytes += table;
		}
	};

	// A FreeType face of its own on a font file, for comparing with what the engine rendered.
	class ReferenceFace
	{
	public:
		ReferenceFace(const std::string& path, const int pixelSize)
		{
			EXPECT_EQ(FT_Init_FreeType(&library), 0);
			EXPECT_EQ(FT_New_Face(library, path.c_str(), 0, &face), 0) << path;
			if (face && pixelSize > 0)
			{
				EXPECT_EQ(FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelSize)), 0);
			}
		}
		~ReferenceFace()
		{
			if (face)
			{
				FT_Done_Face(face);
			}
			FT_Done_FreeType(library);
		}
		ReferenceFace(const ReferenceFace&) = delete;
		ReferenceFace& operator=(const ReferenceFace&) = delete;

		// Loads and renders a code point's glyph; the slot, or null when FreeType refuses.
		FT_GlyphSlot render(const char32_t codePoint, const FT_Int32 flags = FT_LOAD_NO_BITMAP)
		{
			const FT_UInt index = FT_Get_Char_Index(face, codePoint);
			if (FT_Load_Glyph(face, index, flags) != 0)
			{
				return nullptr;
			}
			if (face->glyph->format != FT_GLYPH_FORMAT_BITMAP &&
			    FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0)
			{
				return nullptr;
			}
			return face->glyph;
		}

		FT_Library library = nullptr;
		FT_Face face = nullptr;
	};
} // namespace orb::test
