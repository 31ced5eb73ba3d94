// prog_sdf_text run twice in one folder: first rendering its glyphs (and saving the glyph cache), then from the
// cache. Each frame has ink in every line's bounding rectangle and the icon's, none elsewhere; the 128-pixel
// line covers what FreeType rasterises of the same text; and the two frames are the same.
#include <gtest/gtest.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <filesystem>
#include <sstream>
#include <string>
#include <unistd.h>
#include "TextTestSupport.hpp"
#include "graphics/CellFrame.hpp"
#include "foundation/Unicode.hpp"
#include "image/IOrbakImageFormat.hpp"
#include "image/Image.hpp"
#include "support/Subprocess.hpp"

using namespace orb;

namespace
{
	namespace fs = std::filesystem;
	const Color Background{orbtest::cell_frame::Background.r, orbtest::cell_frame::Background.g,
	                       orbtest::cell_frame::Background.b, 255};

	struct Box
	{
		double x = 0, y = 0, w = 0, h = 0;
	};

	std::vector<Box> Boxes(const std::string& out, const std::string& name)
	{
		std::vector<Box> boxes;
		std::istringstream in{out};
		for (std::string line; std::getline(in, line);)
		{
			std::istringstream fields{line};
			std::string first;
			Box b;
			if ((fields >> first >> b.x >> b.y >> b.w >> b.h) && first == name)
			{
				boxes.push_back(b);
			}
		}
		return boxes;
	}

	double Number(const std::string& out, const std::string& name)
	{
		const size_t at = out.find(name + " ");
		return (at == std::string::npos) ? -1 : std::stod(out.substr(at + name.size() + 1));
	}

	bool IsInk(const Color& c)
	{
		return std::abs(c.r - Background.r) + std::abs(c.g - Background.g) + std::abs(c.b - Background.b) > 12;
	}

	// Half-way from the background to white: a pixel at least half covered.
	bool IsHalfCovered(const Color& c)
	{
		return (c.r + c.g + c.b) > (Background.r + Background.g + Background.b + 3 * 255) / 2;
	}

	bool Inside(const Box& b, const int x, const int y, const int grow)
	{
		return (b.x - grow <= x) && (x < b.x + b.w + grow) && (b.y - grow <= y) && (y < b.y + b.h + grow);
	}

	// FreeType's coverage of the text laid out as the distance-field font lays it out: each glyph's outline at
	// the pen, advanced by its own advance, the baseline at the line top plus the scaled base-size ascender.
	std::vector<uint8_t> Rasterise(const std::u32string& text, const double size, const double x0,
	                               const double baseline, const int width, const int height)
	{
		test::ReferenceFace face{test::CachedFont(U"mplus/mplus-1p-regular.ttf"), int(size)};
		std::vector<uint8_t> coverage(size_t(width) * size_t(height), 0);
		double pen = x0;
		for (const char32_t c : text)
		{
			EXPECT_EQ(FT_Load_Char(face.face, c, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING), 0);
			const double fx = pen - std::floor(pen), fy = baseline - std::floor(baseline);
			FT_Outline_Translate(&face.face->glyph->outline, FT_Pos(std::lround(fx * 64)), FT_Pos(-std::lround(fy * 64)));
			EXPECT_EQ(FT_Render_Glyph(face.face->glyph, FT_RENDER_MODE_NORMAL), 0);
			const FT_Bitmap& bitmap = face.face->glyph->bitmap;
			const int left = int(std::floor(pen)) + face.face->glyph->bitmap_left;
			const int top = int(std::floor(baseline)) - face.face->glyph->bitmap_top;
			for (unsigned row = 0; row < bitmap.rows; ++row)
			{
				for (unsigned column = 0; column < bitmap.width; ++column)
				{
					const int px = left + int(column), py = top + int(row);
					if (0 <= px && px < width && 0 <= py && py < height)
					{
						uint8_t& target = coverage[size_t(py) * size_t(width) + size_t(px)];
						target = std::max(target, bitmap.buffer[row * unsigned(bitmap.pitch) + column]);
					}
				}
			}
			pen += face.face->glyph->linearHoriAdvance / 65536.0;
		}
		return coverage;
	}

	struct ProgramRun
	{
		orbtest::ProcessResult result;
		Image frame;
	};
} // namespace

TEST(SDFText, LinesAtFourSizesAndAnIconFromFreshGlyphsAndFromTheCache)
{
	const fs::path dir = fs::temp_directory_path() / ("orb_sdf_text_" + std::to_string(::getpid()));
	fs::remove_all(dir);
	fs::create_directories(dir);
	ProgramRun runs[2];
	for (ProgramRun& run : runs)
	{
		run.result = orbtest::RunProgram(std::string{ORB_PROGRAM_DIR} + "/prog_sdf_text", {}, 180, dir.string());
		EXPECT_EQ(run.result.exitCode, 0) << run.result.err;
		ASSERT_NE(run.result.out.find("CAPTURED\n"), std::string::npos) << run.result.out << run.result.err;
	}
	EXPECT_NE(runs[0].result.out.find("FROM_CACHE 0 GLYPHS 0\n"), std::string::npos) << runs[0].result.out;
	EXPECT_NE(runs[0].result.out.find("SAVED 1\n"), std::string::npos) << runs[0].result.out;
	// The second run starts with every glyph of the text and renders none.
	const double drawn = Number(runs[0].result.out, "GLYPHS_DRAWN");
	EXPECT_EQ(drawn, 4);
	EXPECT_NE(runs[1].result.out.find("FROM_CACHE 1 GLYPHS 4\n"), std::string::npos) << runs[1].result.out;
	EXPECT_EQ(Number(runs[1].result.out, "GLYPHS_DRAWN"), drawn);

	{
		test::LoggedEngine engine;
		detail::Engine<IOrbakImageFormat>()->init();
		runs[0].frame = Image{Unicode::Widen((dir / "sdf_frame_fresh.png").string())};
		runs[1].frame = Image{Unicode::Widen((dir / "sdf_frame_cache.png").string())};
	}
	fs::remove_all(dir);
	ASSERT_EQ(runs[0].frame.size(), (Point{800, 600}));
	ASSERT_EQ(runs[1].frame.size(), (Point{800, 600}));

	const std::vector<Box> lines = Boxes(runs[0].result.out, "LINE");
	ASSERT_EQ(lines.size(), 4u);
	const std::vector<Box> icon = Boxes(runs[0].result.out, "ICON");
	ASSERT_EQ(icon.size(), 1u);
	for (const ProgramRun& run : runs)
	{
		const Image& frame = run.frame;
		// Ink in every line's box and the icon's; none elsewhere (a pixel of edge blend allowed around them).
		std::vector<Box> items = lines;
		items.push_back(icon[0]);
		std::vector<int> inkIn(items.size(), 0);
		int stray = 0;
		std::string where;
		for (int y = 0; y < 600; ++y)
		{
			for (int x = 0; x < 800; ++x)
			{
				if (!IsInk(frame(x, y)))
				{
					continue;
				}
				bool claimed = false;
				for (size_t i = 0; i < items.size(); ++i)
				{
					if (Inside(items[i], x, y, 2))
					{
						++inkIn[i];
						claimed = true;
					}
				}
				if (!claimed && ++stray < 10)
				{
					where += " (" + std::to_string(x) + ", " + std::to_string(y) + ")";
				}
			}
		}
		EXPECT_EQ(stray, 0) << where;
		for (size_t i = 0; i < items.size(); ++i)
		{
			EXPECT_GT(inkIn[i], 20) << "item " << i;
		}
	}

	// The 128-pixel line against FreeType's raster of it.
	const double ascender = Number(runs[0].result.out, "ASCENDER");
	ASSERT_GT(ascender, 0);
	const std::vector<uint8_t> reference = Rasterise(U"Aあ漢g", 128, 40, 230 + 4 * ascender, 800, 600);
	int both = 0, either = 0;
	for (int y = 0; y < 600; ++y)
	{
		for (int x = 0; x < 800; ++x)
		{
			if (!Inside(lines[3], x, y, 2))
			{
				continue;
			}
			const bool engine = IsHalfCovered(runs[0].frame(x, y));
			const bool freeType = reference[size_t(y) * 800 + size_t(x)] >= 128;
			both += (engine && freeType);
			either += (engine || freeType);
		}
	}
	ASSERT_GT(either, 1000);
	EXPECT_GE(double(both) / either, 0.9) << both << " of " << either;

	// Both runs drew the same frame.
	int differing = 0;
	for (int y = 0; y < 600; ++y)
	{
		for (int x = 0; x < 800; ++x)
		{
			const Color a = runs[0].frame(x, y), b = runs[1].frame(x, y);
			differing += (std::abs(a.r - b.r) > 1) || (std::abs(a.g - b.g) > 1) || (std::abs(a.b - b.b) > 1);
		}
	}
	EXPECT_EQ(differing, 0);
}
