// The glyph cache of distance-field fonts: the JSON the writer emits, a round trip, every reason a cache is
// refused, and caches whose parts are missing or name what is not there.
#include <gtest/gtest.h>
#include "TextTestSupport.hpp"
#include "foundation/FilesTestSupport.hpp"
#include "foundation/JSON.hpp"
#include "image/IOrbakImageFormat.hpp"
#include "image/Image.hpp"
#include "text/CSDFFont.hpp"

using namespace orb;

namespace
{
	CSDFFont& SDFComponent()
	{
		return static_cast<CSDFFont&>(*detail::Engine<IOrbakSDFFont>());
	}

	std::string Replaced(std::string text, const std::string& from, const std::string& to)
	{
		const size_t at = text.find(from);
		EXPECT_NE(at, std::string::npos) << from;
		if (at != std::string::npos)
		{
			text.replace(at, from.size(), to);
		}
		return text;
	}

	// An engine with fonts and image files, and a cache saved by a 32-pixel regular font after "AB".
	struct SavedCache
	{
		TempFolder tmp;
		test::FontEngine engine;
		std::string json;
		Point penPos;

		SavedCache()
		{
			detail::Engine<IOrbakImageFormat>()->init();
			const AssetID id = SDFComponent().create(Typeface::Regular, 32, FontStyle::Default);
			EXPECT_TRUE(SDFComponent().preload(id, U"AB"));
			EXPECT_TRUE(SDFComponent().saveGlyphs(id, tmp.path("atlas.png"), tmp.path("glyphs.json")));
			json = tmp.read("glyphs.json");
			penPos = SDFComponent().getFontDataForTest(id).getPenPos();
			SDFComponent().release(id);
		}

		// A font made from the saved atlas and the JSON text, or ID 0.
		AssetID load(const std::string& jsonText, const int32 baseSize = 32) const
		{
			tmp.write("variant.json", jsonText);
			return SDFComponent().create(MSDFFontCache{tmp.path("atlas.png"), tmp.path("variant.json")},
			                             Typeface::Regular, baseSize, FontStyle::Default);
		}
	};
} // namespace

TEST(MSDFFontCache, TheJSONDescribesTheFontAndEveryGlyph)
{
	SavedCache cache;
	const std::string& json = cache.json;
	ASSERT_GE(json.size(), 3u);
	EXPECT_EQ(json.substr(0, 3), "\xEF\xBB\xBF");
	EXPECT_EQ(json.substr(json.size() - 2), "\r\n");
	EXPECT_EQ(json.find('\n'), json.find("\r\n") + 1);
	EXPECT_LT(json.find("\"format\""), json.find("\"version\""));
	EXPECT_LT(json.find("\"version\""), json.find("\"Property\""));
	EXPECT_LT(json.find("\"Property\""), json.find("\"CodePoints\""));
	EXPECT_LT(json.find("\"CodePoints\""), json.find("\"Glyphs\""));

	const JSONDocument document{cache.tmp.path("glyphs.json")};
	ASSERT_TRUE(document.isLoaded());
	const JSONValue root = document.root();
	EXPECT_EQ(root[U"format"].getString(), String{U"Tolvane MSDF Font"});
	EXPECT_EQ(root[U"version"].getInt32(), Optional<int32>{1});
	EXPECT_EQ(root[U"Property.familyName"].getString(), String{U"M PLUS 1"});
	EXPECT_EQ(root[U"Property.baseSize"].getInt32(), Optional<int32>{32});
	EXPECT_EQ(root[U"Property.penPos"].getString(), Format(cache.penPos));
	EXPECT_TRUE(root[U"Property.nullCharacterIndex"].isNull());
	EXPECT_EQ(root[U"CodePoints.65"].getUint32(), Optional<uint32>{0});
	EXPECT_EQ(root[U"CodePoints.66"].getUint32(), Optional<uint32>{1});
	int members = 0;
	for (const JSONMember& member : root[U"CodePoints"].objectView())
	{
		++members;
		EXPECT_TRUE(member.key == U"65" || member.key == U"66");
	}
	EXPECT_EQ(members, 2);
	int index = 0;
	for (const JSONValue& glyph : root[U"Glyphs"].arrayView())
	{
		EXPECT_EQ(glyph[U"index"].getUint32(), Optional<uint32>(uint32(index)));
		const String rect = glyph[U"bitmapRect"].getString();
		// Whole numbers, written without a point.
		EXPECT_EQ(Unicode::ToUTF8(rect).find('.'), std::string::npos) << Unicode::ToUTF8(rect);
		if (index == 0)
		{
			EXPECT_EQ(rect.substr(0, 7), String{U"(1, 1, "});
		}
		EXPECT_TRUE(glyph[U"xAdvance"].getDouble().has_value());
		++index;
	}
	EXPECT_EQ(index, 2);
}

TEST(MSDFFontCache, ARoundTripGivesTheSameFontWithoutRenderingAgain)
{
	SavedCache cache;
	const AssetID original = SDFComponent().create(Typeface::Regular, 32, FontStyle::Default);
	ASSERT_TRUE(SDFComponent().preload(original, U"AB"));
	const SDFFontData& made = SDFComponent().getFontDataForTest(original);

	const AssetID id = cache.load(cache.json);
	ASSERT_NE(id, 0u);
	SDFFontData& loaded = SDFComponent().getFontDataForTest(id);
	ASSERT_EQ(loaded.getAtlas().size(), made.getAtlas().size());
	EXPECT_TRUE(std::equal(loaded.getAtlas().begin(), loaded.getAtlas().end(), made.getAtlas().begin()));
	EXPECT_EQ(loaded.getTexture().size(), made.getAtlas().size());
	EXPECT_EQ(loaded.getPenPos(), made.getPenPos());
	EXPECT_FALSE(loaded.getNullCharacterIndex());
	for (const char32 c : {U'A', U'B'})
	{
		ASSERT_NE(loaded.findGlyph(c), nullptr);
		EXPECT_EQ(loaded.findGlyph(c)->bitmapRect, made.findGlyph(c)->bitmapRect);
		EXPECT_NEAR(loaded.findGlyph(c)->offset.x, made.findGlyph(c)->offset.x, 1e-5);
		EXPECT_NEAR(loaded.findGlyph(c)->offset.y, made.findGlyph(c)->offset.y, 1e-5);
		EXPECT_DOUBLE_EQ(loaded.findGlyph(c)->xAdvance, made.findGlyph(c)->xAdvance);
		EXPECT_DOUBLE_EQ(loaded.findGlyph(c)->bearingY, made.findGlyph(c)->bearingY);
	}
	// Cached code points render nothing; a new one continues at the saved cursor.
	const auto before = cache.engine.log.lines.size();
	EXPECT_TRUE(loaded.preload(U"BA"));
	EXPECT_EQ(loaded.getGlyphInfos().size(), 2u);
	EXPECT_EQ(cache.engine.log.lines.size(), before);
	EXPECT_TRUE(loaded.preload(U"C"));
	EXPECT_EQ(loaded.findGlyph(U'C')->bitmapRect.x, cache.penPos.x + 1);
	EXPECT_EQ(loaded.findGlyph(U'C')->bitmapRect.y, cache.penPos.y);
	// A cache without a version is of version 0.
	EXPECT_NE(cache.load(Replaced(cache.json, "\"version\": 1,", "")), 0u);
}

TEST(MSDFFontCache, AnAtlasLoadsHoweverItWasCodedAndKeepsTheFormatOfItsName)
{
	SavedCache cache;
	const AssetID original = SDFComponent().create(Typeface::Regular, 32, FontStyle::Default);
	ASSERT_TRUE(SDFComponent().preload(original, U"AB"));
	const Image& atlas = SDFComponent().getFontDataForTest(original).getAtlas();
	// Caches written before PNG atlases were coded for quick decoding have the plain encoder's file.
	ASSERT_TRUE(atlas.save(cache.tmp.path("plain.png")));
	// The cache codes its PNG atlas for quick decoding, not as the plain encoder does.
	EXPECT_NE(cache.tmp.read("atlas.png"), cache.tmp.read("plain.png"));
	ASSERT_TRUE(SDFComponent().saveGlyphs(original, cache.tmp.path("atlas.tga"), cache.tmp.path("tga.json")));
	const struct
	{
		const char* file;
		bool png;
	} cases[] = {{"atlas.png", true}, {"plain.png", true}, {"atlas.tga", false}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.file);
		EXPECT_EQ(cache.tmp.read(c.file).substr(0, 4) == "\x89PNG", c.png);
		const AssetID id = SDFComponent().create(MSDFFontCache{cache.tmp.path(c.file), cache.tmp.path("glyphs.json")},
		                                         Typeface::Regular, 32, FontStyle::Default);
		ASSERT_NE(id, 0u);
		const Image& loaded = SDFComponent().getFontDataForTest(id).getAtlas();
		ASSERT_EQ(loaded.size(), atlas.size());
		EXPECT_TRUE(std::equal(loaded.begin(), loaded.end(), atlas.begin()));
		SDFComponent().release(id);
	}
}

TEST(MSDFFontCache, CachesThatDoNotBelongToTheFontAreRefused)
{
	SavedCache cache;
	cache.tmp.write("garbage.png", "not an image");
	const struct
	{
		const char* what;
		MSDFFontCache files;
		std::string json;
		int32 baseSize;
	} cases[] = {
	    {"no image path", {U"", cache.tmp.path("glyphs.json")}, "", 32},
	    {"no JSON path", {cache.tmp.path("atlas.png"), U""}, "", 32},
	    {"missing image", {cache.tmp.path("none.png"), cache.tmp.path("glyphs.json")}, "", 32},
	    {"unreadable image", {cache.tmp.path("garbage.png"), cache.tmp.path("glyphs.json")}, "", 32},
	    {"missing JSON", {cache.tmp.path("atlas.png"), cache.tmp.path("none.json")}, "", 32},
	    {"JSON that does not parse", {}, cache.json.substr(0, cache.json.size() / 2), 32},
	    {"another format", {}, Replaced(cache.json, "Tolvane MSDF Font", "Tolvane MSDF Fonts"), 32},
	    {"version 2", {}, Replaced(cache.json, "\"version\": 1", "\"version\": 2"), 32},
	    {"another family", {}, Replaced(cache.json, "\"M PLUS 1\"", "\"M PLUS 2\""), 32},
	    {"another style", {}, Replaced(cache.json, "\"Regular\"", "\"Bold\""), 32},
	    {"another base size", {}, cache.json, 33},
	    {"no base size", {}, Replaced(cache.json, "\"baseSize\": 32,", ""), 32},
	    {"a code point in hexadecimal", {}, Replaced(cache.json, "\"65\"", "\"0x41\""), 32},
	    {"a code point with a sign", {}, Replaced(cache.json, "\"65\"", "\"+65\""), 32},
	    {"a code point past 32 bits", {}, Replaced(cache.json, "\"65\"", "\"4294967296\""), 32},
	    {"a code point that is a word", {}, Replaced(cache.json, "\"65\"", "\"A\""), 32},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		AssetID id = 0;
		if (c.json.empty())
		{
			EXPECT_NO_THROW(id = SDFComponent().create(c.files, Typeface::Regular, c.baseSize, FontStyle::Default));
		}
		else
		{
			EXPECT_NO_THROW(id = cache.load(c.json, c.baseSize));
		}
		EXPECT_EQ(id, 0u);
	}
	EXPECT_EQ(SDFComponent().fontCountForTest(), 1u);
}

TEST(MSDFFontCache, PartsThatAreMissingOrNameNothingAreDropped)
{
	SavedCache cache;
	const std::string penPos = "\"penPos\": \"" + Unicode::ToUTF8(Format(cache.penPos)) + "\",";

	// Without a readable cursor packing starts again at the top left: the next glyph lies at (1, 0), over the
	// loaded ones' rows. A cursor outside the atlas counts as unreadable.
	for (const std::string& variant : {Replaced(cache.json, penPos, ""), Replaced(cache.json, penPos, "\"penPos\": \"(3)\","),
	                                   Replaced(cache.json, penPos, "\"penPos\": \"(-5, 2)\",")})
	{
		SDFFontData& font = SDFComponent().getFontDataForTest(cache.load(variant));
		EXPECT_EQ(font.getPenPos(), (Point{0, 0}));
		ASSERT_TRUE(font.preload(U"C"));
		EXPECT_EQ(font.findGlyph(U'C')->bitmapRect.x, 1);
		EXPECT_EQ(font.findGlyph(U'C')->bitmapRect.y, 0);
	}

	// Only an explicit null leaves the null index unset; an absent member, or one that is not an index, names
	// glyph 0 of the cache, which then stands for code points neither face has, without rendering the face's own.
	for (const std::string& variant :
	     {Replaced(cache.json, "\"nullCharacterIndex\": null", "\"unused\": null"),
	      Replaced(cache.json, "\"nullCharacterIndex\": null", "\"nullCharacterIndex\": \"x\"")})
	{
		SDFFontData& font = SDFComponent().getFontDataForTest(cache.load(variant));
		ASSERT_TRUE(font.getNullCharacterIndex());
		EXPECT_EQ(*font.getNullCharacterIndex(), 0u);
		ASSERT_TRUE(font.preload(U"\U000F0001"));
		EXPECT_EQ(font.getGlyphInfos().size(), 2u);
		EXPECT_EQ(*font.getNullCharacterIndex(), 0u);
	}
	{
		SDFFontData& font = SDFComponent().getFontDataForTest(cache.load(cache.json));
		EXPECT_FALSE(font.getNullCharacterIndex());
		ASSERT_TRUE(font.preload(U"\U000F0001"));
		ASSERT_TRUE(font.getNullCharacterIndex());
		EXPECT_EQ(*font.getNullCharacterIndex(), 2u);
	}

	// Indices past the glyphs and rectangles outside the atlas are dropped; those code points render afresh.
	{
		std::string json = Replaced(cache.json, "\"nullCharacterIndex\": null", "\"nullCharacterIndex\": 7");
		json = Replaced(json, "\"66\": 1", "\"66\": 9");
		SDFFontData& font = SDFComponent().getFontDataForTest(cache.load(json));
		EXPECT_FALSE(font.getNullCharacterIndex());
		EXPECT_EQ(font.findGlyph(U'B'), nullptr);
		EXPECT_EQ(font.mappedCount(), 1u);
		ASSERT_TRUE(font.preload(U"B"));
		EXPECT_EQ(font.getGlyphInfos().size(), 3u);
	}
	{
		const std::string rect = "\"bitmapRect\": \"(1, 1, ";
		SDFFontData& font =
		    SDFComponent().getFontDataForTest(cache.load(Replaced(cache.json, rect, "\"bitmapRect\": \"(760, 250, ")));
		EXPECT_EQ(font.findGlyph(U'A'), nullptr);
		EXPECT_NE(font.findGlyph(U'B'), nullptr);
		// Drawing reads only what the table names.
		EXPECT_EQ(font.draw(32, U"AB", Vec2{0, 0}, ColorF{1.0}, 1.0).h, font.getHeight());
	}
}

TEST(MSDFFontCache, TheNullFontSavesNothing)
{
	TempFolder tmp;
	test::FontEngine engine;
	detail::Engine<IOrbakImageFormat>()->init();
	EXPECT_FALSE(SDFComponent().saveGlyphs(0, tmp.path("atlas.png"), tmp.path("glyphs.json")));
	EXPECT_FALSE(std::filesystem::exists(tmp.native("glyphs.json")));
	// A font with no glyph yet has no atlas either.
	const AssetID id = SDFComponent().create(Typeface::Regular, 32, FontStyle::Default);
	EXPECT_FALSE(SDFComponent().saveGlyphs(id, tmp.path("atlas.png"), tmp.path("glyphs.json")));
	EXPECT_FALSE(std::filesystem::exists(tmp.native("glyphs.json")));
}
