// The font component: set-up, font IDs and their log lines, the null font, handle sharing, and the cache of
// decompressed font files.
#include <gtest/gtest.h>
#include <filesystem>
#include "TextTestSupport.hpp"
#include "foundation/FilesTestSupport.hpp"
#include "text/DrawableText.hpp"
#include "text/Font.hpp"
#include "text/Emoji.hpp"
#include "text/Icon.hpp"
#include "image/Image.hpp"

using namespace orb;

// Setup builds the null font first and then the two default fonts, so IDs follow creation order
// and the setup fonts come before any font a test makes.
TEST(FontComponent, SetUpFontsComeFirstAndEachCreationIsLogged)
{
	test::FontEngine engine;
	// The default font is ID 1 because ID 0 already went to the null font, which is logged first.
	EXPECT_EQ(detail::Engine<IOrbakGUI>()->getDefaultFont().id(), 1u);
	EXPECT_TRUE(engine.log.logged("💠 Created Font[0(null)]"));
	EXPECT_TRUE(engine.log.logged("💠 Created Font[1] (`M PLUS 1 Medium` size: 20)"));
	EXPECT_TRUE(engine.log.logged("💠 Created Font[2] (`M PLUS 1 Medium` size: 16)"));
	EXPECT_TRUE(engine.log.logged("ℹ️ CFont initialized"));
	EXPECT_TRUE(engine.log.logged("ℹ️ CGUI initialized"));
	EXPECT_TRUE(engine.log.logged("ℹ️ CPrint initialized"));
	// A "not included" line is logged when a built-in face cannot be used, so its absence means
	// every built-in face loaded.
	EXPECT_FALSE(engine.log.logged("not included"));

	const Font font{30, Typeface::Regular};
	// The first font made after setup gets ID 3, after the setup fonts 0, 1 and 2.
	EXPECT_EQ(font.id(), 3u);
	EXPECT_TRUE(engine.log.logged("💠 Created Font[3] (`M PLUS 1 Regular` size: 30)"));
	EXPECT_EQ(font.familyName(), String{U"M PLUS 1"});
	EXPECT_EQ(font.styleName(), String{U"Regular"});
	EXPECT_EQ(font.fontSize(), 30);
	EXPECT_EQ(font.ascent(), 35);
	EXPECT_EQ(font.descent(), 9);
	// Height is ascent plus descent: 35 + 9 = 44.
	EXPECT_EQ(font.height(), 44);
	const Font medium{16, Typeface::Medium};
	EXPECT_EQ((Point{medium.ascent(), medium.descent()}), (Point{19, 5}));
}

// Sizes 0, 257 and -5, unopenable paths, and typefaces outside the table all yield the null font,
// and none of them logs a Created or Released line.
TEST(FontComponent, FontsThatCannotBeMadeAreTheNullFontWithoutALogLine)
{
	test::FontEngine engine;
	// The log length is recorded here so that only lines added while building the failing cases
	// are checked below.
	const auto before = engine.log.lines.size();
	const struct
	{
		const char* what;
		Font font;
	} cases[] = {
	    {"size 0", Font{0, Typeface::Regular}},
	    {"size 257", Font{257, Typeface::Regular}},
	    {"negative size", Font{-5, Typeface::Regular}},
	    {"missing file", Font{20, String{U"/no/such/folder/font.ttf"}}},
	    {"missing resource", Font{20, String{U"/engine/font/none.ttf"}}},
	    {"typeface past the table", Font{20, Typeface(11)}},
	    {"negative typeface", Font{20, Typeface(-1)}},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		EXPECT_TRUE(c.font.isEmpty());
		EXPECT_EQ(c.font.fontSize(), 0);
		EXPECT_EQ(c.font.ascent(), 0);
		EXPECT_EQ(c.font.descent(), 0);
		EXPECT_EQ(c.font.height(), 0);
		// A null font draws nothing and returns an empty rectangle at the requested position.
		EXPECT_EQ(c.font(U"abc").draw(Vec2{12, 34}), (RectF{12, 34, 0, 0}));
		EXPECT_EQ(c.font(U"abc").region(Vec2{12, 34}), (RectF{12, 34, 0, 0}));
		EXPECT_FALSE(c.font(U"abc").draw(RectF{0, 0, 500, 500}));
		EXPECT_TRUE(c.font(U"abc").getXAdvances().isEmpty());
	}
	// No new line may mention "Font[", which covers both the Created and the Released lines.
	for (size_t i = before; i < engine.log.lines.size(); ++i)
	{
		EXPECT_EQ(engine.log.lines[i].find("Font["), std::string::npos) << engine.log.lines[i];
	}
	// The largest size still makes a font.
	EXPECT_FALSE(Font(256, Typeface::Regular).isEmpty());
}

TEST(FontComponent, CopiesShareOneIDReleasedOnceByTheLastCopy)
{
	test::FontEngine engine;
	// Optional lets the original handle be destroyed partway through the scope, while its copies
	// are still alive.
	Optional<Font> first{Font{24, Typeface::Bold}};
	const AssetID id = first->id();
	const std::string released = "♻️ Released Font[" + std::to_string(id) + "]";
	{
		const Font second = *first;
		Font third;
		// Copy-assigning into a default-constructed Font shares the same ID, just as copy
		// construction does.
		third = second;
		EXPECT_EQ(second.id(), id);
		EXPECT_EQ(third.id(), id);
		// With the original gone, two copies remain, so the release must not be logged yet.
		first.reset();
		EXPECT_FALSE(engine.log.logged(released));
	}
	// The release is logged exactly once, when the last copy leaves scope.
	EXPECT_EQ(engine.log.count(released), 1);

	Font released2{24, Typeface::Bold};
	const AssetID id2 = released2.id();
	// An explicit release empties the handle and logs at once, without waiting for destruction.
	released2.release();
	EXPECT_TRUE(released2.isEmpty());
	EXPECT_TRUE(engine.log.logged("♻️ Released Font[" + std::to_string(id2) + "]"));
}

TEST(FontComponent, ACompressedResourceIsNoFaceButItsCachedCopyIs)
{
	test::FontEngine engine;
	// The built-in resources are compressed; a font file path that names one is not a face FreeType opens.
	EXPECT_TRUE(Font(20, String{U"/engine/font/mplus/mplus-1p-regular.ttf.zstdcmp"}).isEmpty());
	// The cache directory holds decompressed copies, so opening one by path gives a usable face.
	const Font fromFile{20, EngineCacheDirectory() + U"font/mplus/mplus-1p-bold.ttf"};
	EXPECT_EQ(fromFile.styleName(), String{U"Bold"});
}

namespace
{
	namespace fs = std::filesystem;

	// A fresh temporary data home forces each engine start to extract the font files anew; fontDir
	// is where the extracted fonts land under it.
	struct FreshDataFolder
	{
		TempFolder tmp;
		// This is declared after tmp, so the folder exists before the data home is redirected into
		// it and outlives the redirection.
		ScopedDataHome home{tmp.native("data")};
		fs::path fontDir() const { return tmp.native("data/Orbak/0.4.3/font"); }
	};
} // namespace

TEST(FontCache, StartUpExtractsTheFontsOnceAndKeepsCopiesThatAreThere)
{
	FreshDataFolder data;
	const fs::path regular = data.fontDir() / "mplus/mplus-1p-regular.ttf";
	const fs::path emoji = data.fontDir() / "noto/NotoColorEmoji.ttf";
	fs::file_time_type stamp;
	{
		test::FontEngine engine;
		for (const StringView name : EngineFontFiles)
		{
			EXPECT_TRUE(fs::is_regular_file(data.fontDir() / Unicode::ToUTF8(name))) << Unicode::ToUTF8(name);
		}
		EXPECT_FALSE(engine.log.logged("not included"));
		stamp = fs::last_write_time(regular);
	}
	// A second start leaves the copies alone, and so does one that finds a copy changed.
	{
		// The copy is overwritten with the 7 bytes "changed", and the stamp is re-read so that the
		// check below shows the engine did not rewrite the file.
		std::ofstream{regular, std::ios::binary | std::ios::trunc} << "changed";
		stamp = fs::last_write_time(regular);
		test::FontEngine engine;
		EXPECT_EQ(fs::last_write_time(regular), stamp);
		EXPECT_EQ(fs::file_size(regular), 7u);
		// The damaged copy is no font: asking for it gives the null font.
		EXPECT_TRUE(Font(20, Typeface::Regular).isEmpty());
		// The Light face's copy is untouched, so it still loads.
		EXPECT_FALSE(Font(20, Typeface::Light).isEmpty());
	}
	// Without a usable colour face the engine still starts, and says so.
	{
		std::ofstream{emoji, std::ios::binary | std::ios::trunc} << "not a font";
		test::FontEngine engine;
		EXPECT_TRUE(engine.log.logged("ℹ️ ColorEmoji not included"));
		EXPECT_FALSE(engine.log.logged("ℹ️ Icon font not included"));
		EXPECT_TRUE(Emoji::CreateImage(Emoji{U"🐈"}).isEmpty());
	}
	{
		// A directory at the file's path keeps the path present but makes the file unreadable.
		fs::remove(data.fontDir() / "fontawesome/fontawesome-brands.otf");
		fs::create_directory(data.fontDir() / "fontawesome/fontawesome-brands.otf");
		test::FontEngine engine;
		EXPECT_TRUE(engine.log.logged("ℹ️ Icon font not included"));
		EXPECT_TRUE(Icon::CreateImage(0xF007, 20).isEmpty());
	}
}

TEST(FontHandleDeathTest, MadeBeforeTheEngineEndsTheProcess)
{
	// EXPECT_EXIT runs the block in a child process, which must exit with code 255 and print the
	// message.
	EXPECT_EXIT(
	    {
		    const Font font(20, Typeface::Regular);
		    (void)font;
	    },
	    ::testing::ExitedWithCode(255), "`Font` must be initialized after engine setup\\.");
}

TEST(FontHandle, OutlivingTheEngineReleasesNothing)
{
	// The handle outlives the engine; the reset after the engine is gone must finish without
	// failing.
	Optional<Font> kept;
	{
		test::FontEngine engine;
		kept.emplace(20, Typeface::Regular);
		EXPECT_FALSE(kept->isEmpty());
	}
	kept.reset();
}
