// One frame of text drawn by prog_text_scene and saved by the engine's screen capture: ink in every glyph box
// and none between them, an orange cat, the tinted icon, the overflowing area text and the print overlay.
#include <gtest/gtest.h>
#include <filesystem>
#include <sstream>
#include <string>
#include <unistd.h>
#include "graphics/GraphicsTestSupport.hpp"
#include "foundation/Unicode.hpp"
#include "image/IOrbakImageFormat.hpp"
#include "image/Image.hpp"
#include "support/Subprocess.hpp"

using namespace orb;

namespace
{
	namespace fs = std::filesystem;
	const Color SceneBackground{51, 77, 102, 255};

	// Every "NAME x y w h" line of the program's output under the name.
	std::vector<Rect> Rects(const std::string& out, const std::string& name)
	{
		std::vector<Rect> rects;
		std::istringstream in{out};
		for (std::string line; std::getline(in, line);)
		{
			std::istringstream fields{line};
			std::string first;
			Rect r{0, 0, 0, 0};
			if ((fields >> first >> r.x >> r.y >> r.w >> r.h) && first == name)
			{
				rects.push_back(r);
			}
		}
		return rects;
	}

	bool Near(const Color& a, const Color& b, const int tolerance)
	{
		return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
	}

	int CountInRect(const Image& image, const Rect& r, const std::function<bool(const Color&)>& pred)
	{
		int n = 0;
		for (int y = std::max(r.y, 0); y < std::min<int>(r.y + r.h, image.height()); ++y)
		{
			for (int x = std::max(r.x, 0); x < std::min<int>(r.x + r.w, image.width()); ++x)
			{
				n += pred(image(x, y));
			}
		}
		return n;
	}

	bool IsSceneInk(const Color& c)
	{
		return !Near(c, SceneBackground, 3);
	}
} // namespace

TEST(TextScene, OneFrameOfTextEmojiIconsAndPrintedLines)
{
	const fs::path dir = fs::temp_directory_path() / ("orb_text_scene_" + std::to_string(::getpid()));
	fs::remove_all(dir);
	fs::create_directories(dir);
	const auto result = orbtest::RunProgram(std::string{ORB_PROGRAM_DIR} + "/prog_text_scene", {}, 120, dir.string());
	EXPECT_EQ(result.exitCode, 0) << result.err;
	ASSERT_NE(result.out.find("CAPTURED\n"), std::string::npos) << result.out << result.err;
	EXPECT_NE(result.out.find("CAT_MIPPED 1\n"), std::string::npos) << result.out;
	EXPECT_NE(result.out.find("AREA_OVERFLOWED"), std::string::npos) << result.out;

	test::LoggedEngine engine;
	detail::Engine<IOrbakImageFormat>()->init();
	const Image image{Unicode::Widen((dir / "text_scene.png").string())};
	fs::remove_all(dir);
	ASSERT_EQ(image.size(), (Point{800, 600}));

	// The greeting: yellow ink in each of its eight glyph boxes, nothing around them on its line.
	const auto glyphs = Rects(result.out, "GLYPH");
	ASSERT_EQ(glyphs.size(), 8u);
	const Rect text = Rects(result.out, "TEXT").at(0);
	EXPECT_EQ(text.h, 44);
	const auto yellow = [](const Color& c) { return c.r > 200 && c.g > 200 && c.b < 80; };
	for (const Rect& g : glyphs)
	{
		EXPECT_GT(g.w, 0);
		EXPECT_GT(CountInRect(image, g, yellow), 0) << "glyph box " << g.x << ", " << g.y;
	}
	// Outside the boxes (grown by a pixel for the edge blend), the line's rectangle shows only the background.
	int strayInk = 0;
	std::string where;
	for (int y = text.y - 4; y < text.y + text.h + 4; ++y)
	{
		for (int x = text.x - 4; x < text.x + text.w + 4; ++x)
		{
			bool inGlyph = false;
			for (const Rect& g : glyphs)
			{
				inGlyph |= (g.x - 1 <= x && x < g.x + g.w + 1 && g.y - 1 <= y && y < g.y + g.h + 1);
			}
			if (!inGlyph && IsSceneInk(image(x, y)))
			{
				++strayInk;
				where += " (" + std::to_string(x) + ", " + std::to_string(y) + ")";
			}
		}
	}
	EXPECT_EQ(strayInk, 0) << where;

	// An orange cat of the strike's size.
	const Rect cat = Rects(result.out, "CAT").at(0);
	EXPECT_EQ(cat, (Rect{400, 60, 136, 128}));
	const auto orange = [](const Color& c) { return c.r > 200 && c.g > 100 && c.g < 200 && c.b < 100; };
	EXPECT_GT(CountInRect(image, cat, orange), 500);

	// The icon in its tint, on a transparent border.
	const Rect icon = Rects(result.out, "ICON").at(0);
	EXPECT_GT(CountInRect(image, icon, [](const Color& c) { return Near(c, Color{0, 255, 128}, 6); }), 200);
	EXPECT_EQ((Point{icon.w, icon.h}), (Point{57, 64})) << "not the 16 x 16 null texture";
	EXPECT_FALSE(IsSceneInk(image(icon.x, icon.y)));

	// The area text: ink inside the area only, on its two lines.
	const Rect area = Rects(result.out, "AREA_OVERFLOWED").at(0);
	EXPECT_GT(CountInRect(image, Rect{area.x, area.y, area.w, 44}, yellow), 50);
	EXPECT_GT(CountInRect(image, Rect{area.x, area.y + 44, area.w, area.h - 44}, yellow), 50);
	EXPECT_EQ(CountInRect(image, Rect{area.x + area.w, area.y, 60, area.h}, IsSceneInk), 0);
	EXPECT_EQ(CountInRect(image, Rect{area.x, area.y + area.h, area.w, 40}, IsSceneInk), 0);

	// The three printed lines at the top-left: white text with its black shadow, 24 pixels apart.
	const auto white = [](const Color& c) { return c.r > 230 && c.g > 230 && c.b > 230; };
	const auto black = [](const Color& c) { return c.r < 25 && c.g < 25 && c.b < 25; };
	for (int line = 0; line < 3; ++line)
	{
		const Rect band{10, 8 + 24 * line, 200, 24};
		EXPECT_GT(CountInRect(image, band, white), 30) << "line " << line;
		EXPECT_GT(CountInRect(image, band, black), 10) << "line " << line;
	}
	EXPECT_EQ(CountInRect(image, Rect{10, 8 + 24 * 3 + 2, 200, 10}, white), 0);
}
