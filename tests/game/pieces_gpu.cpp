// The pieces of a round drawn on llvmpipe and read back: the dark with its square at the cursor, the time pie
// as the round runs out, and clicks on the cat, which count on its opaque pixels only.
#include <numbers>
#include "CatEmoji.hpp"
#include "Spotlight.hpp"
#include "TargetCat.hpp"
#include "TimeGauge.hpp"
#include "graphics/Renderer2DGpuTest.hpp"
#include "text/IOrbakFont.hpp"
#include "window/IOrbakMouse.hpp"

using namespace orb;

namespace
{
	// The left button as the test sets it; the other buttons are never held.
	bool LeftButtonDown = false;

	class FakeMouse final : public IOrbakMouse
	{
	public:
		void init() override {}
		void update() override {}
		[[nodiscard]] bool down(const uint8 code) const override { return code == 0 && LeftButtonDown; }
		[[nodiscard]] bool pressed(const uint8 code) const override { return down(code); }
		[[nodiscard]] bool up(uint8) const override { return false; }
		[[nodiscard]] Duration pressedDuration(uint8) const override { return Duration{0}; }
		[[nodiscard]] Vec2 wheel() const override { return {0, 0}; }
		void onScroll(double, double) override {}
	};

	// Installs the fake mouse for the engine context the fixture builds next.
	struct FakeMouseInstalled
	{
		FakeMouseInstalled()
		{
			LeftButtonDown = false;
			EngineContext::SetFactoryOverride(detail::ComponentSlot<IOrbakMouse>::value,
			                                  []() -> void* { return static_cast<IOrbakMouse*>(new FakeMouse()); });
		}
		~FakeMouseInstalled() { EngineContext::SetFactoryOverride(detail::ComponentSlot<IOrbakMouse>::value, nullptr); }
	};

	class GamePieces : private FakeMouseInstalled, public test::Renderer2DGpuTest
	{
	protected:
		GamePieces() : Renderer2DGpuTest{800, 600} {}

		void SetUp() override
		{
			Renderer2DGpuTest::SetUp();
			detail::Engine<IOrbakFont>()->init();
		}

		// Under a full white scene, so that whatever is not covered shows white.
		void drawOverWhite(const std::function<void()>& draw)
		{
			m_graphics->clear();
			Scene::Rect().draw(ColorF{1, 1, 1, 1});
			draw();
			m_graphics->flush();
		}
	};

	constexpr test::Pixel White{255, 255, 255, 255};
	constexpr test::Pixel Black{0, 0, 0, 255};
} // namespace

TEST_F(GamePieces, SpotlightLeavesA100By100SquareAtTheCursor)
{
	struct Case
	{
		Point cursor;
		std::vector<test::PixelCase> pixels;
	};
	const Case cases[] = {
	    {{400, 300},
	     {{351, 251, White, "the square's top-left inside"},
	      {448, 348, White, "the square's bottom-right inside"},
	      {400, 300, White, "the cursor"},
	      {348, 300, Black, "left of the square"},
	      {452, 300, Black, "right of the square"},
	      {400, 248, Black, "above the square"},
	      {400, 352, Black, "below the square"},
	      {0, 0, Black, "the scene's top-left"},
	      {799, 599, Black, "the scene's bottom-right"}}},
	    {{0, 0},
	     {{0, 0, White, "the cursor at the scene's corner"},
	      {48, 48, White, "the square's bottom-right inside"},
	      {52, 10, Black, "right of the square"},
	      {10, 52, Black, "below the square"},
	      {400, 300, Black, "the scene centre"},
	      {799, 0, Black, "the scene's top-right"},
	      {799, 599, Black, "the scene's bottom-right"}}},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(testing::Message() << "cursor at " << c.cursor.x << ", " << c.cursor.y);
		Cursor::SetPos(c.cursor);
		ASSERT_EQ(Cursor::Pos(), c.cursor);
		Spotlight spotlight;
		drawOverWhite([&] { spotlight.draw(); });
		test::ExpectPixels(scene(), c.pixels, 2);
	}

	// It follows the cursor only when updated.
	Cursor::SetPos(400, 300);
	Spotlight spotlight;
	Cursor::SetPos(0, 0);
	drawOverWhite([&] { spotlight.draw(); });
	test::ExpectNear(scene().at(400, 300), White, 2, "where the cursor was at construction");
	spotlight.update();
	drawOverWhite([&] { spotlight.draw(); });
	const auto pixels = scene();
	test::ExpectNear(pixels.at(400, 300), Black, 2, "after the update");
	test::ExpectNear(pixels.at(10, 10), White, 2, "at the cursor after the update");
}

TEST_F(GamePieces, TimePieShrinksClockwiseFromTheTop)
{
	// What is left of the disc at (55, 60), radius 30, by quadrant: it is swept away clockwise from the top.
	struct Case
	{
		double played;
		bool over;
		test::Pixel topRight, bottomRight, bottomLeft, topLeft;
	};
	constexpr double Round = TimeGauge::PlaySeconds;
	const Case cases[] = {
	    {0.0, false, White, White, White, White},
	    {Round / 2, false, White, White, Black, Black},
	    {Round * 3 / 4, false, White, Black, Black, Black},
	    {Round, true, Black, Black, Black, Black},
	    {Round * 2, true, Black, Black, Black, Black},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(testing::Message() << c.played << " s played");
		TimeGauge gauge;
		gauge.update(c.played);
		EXPECT_EQ(gauge.isOver(), c.over);
		m_graphics->clear();
		gauge.draw();
		m_graphics->flush();
		const auto pixels = scene();
		const test::PixelCase expected[] = {
		    {69, 46, c.topRight, "top-right quadrant"},   {69, 74, c.bottomRight, "bottom-right quadrant"},
		    {41, 74, c.bottomLeft, "bottom-left quadrant"}, {41, 46, c.topLeft, "top-left quadrant"},
		    {55, 95, Black, "below the circle"},
		};
		test::ExpectPixels(pixels, expected, 2);
		// "TIME LIMIT" centred 43 pixels above the centre, whatever the time.
		int ink = 0;
		for (int y = 5; y < 30; ++y)
		{
			for (int x = 5; x < 106; ++x)
			{
				ink += pixels.at(x, y)[0] > 200;
			}
		}
		EXPECT_GT(ink, 100) << "white text above the pie";
	}
}

TEST_F(GamePieces, ClicksCountOnTheCatsOpaquePixelsOnly)
{
	// The same picture the cat is made from, to choose where to click.
	const Image picture = Emoji::CreateImage(CatEmoji());
	ASSERT_FALSE(picture.isEmpty());
	const auto alphaAround = [&](const int cx, const int cy, const int reach, const auto& accept)
	{
		for (int y = cy - reach; y <= cy + reach; ++y)
		{
			for (int x = cx - reach; x <= cx + reach; ++x)
			{
				if (x < 0 || y < 0 || x >= picture.width() || y >= picture.height() || !accept(picture(x, y).a))
				{
					return false;
				}
			}
		}
		return true;
	};
	// Deep inside the picture's opaque pixels: the first, middle and last such pixel in reading order.
	std::vector<Point> opaque;
	for (int y = 0; y < picture.height(); ++y)
	{
		for (int x = 0; x < picture.width(); ++x)
		{
			if (alphaAround(x, y, 2, [](uint8 a) { return a == 255; }))
			{
				opaque.push_back({x, y});
			}
		}
	}
	ASSERT_GE(opaque.size(), 3u);
	const int w = picture.width(), h = picture.height();
	struct Case
	{
		Point inPicture;
		bool opaque;
	};
	const Case cases[] = {
	    {opaque.front(), true},      {opaque[opaque.size() / 2], true}, {opaque.back(), true},
	    {{1, 1}, false},             {{w - 2, 1}, false},              {{1, h - 2}, false},
	    {{w - 2, h - 2}, false},
	};

	for (const Case& c : cases)
	{
		SCOPED_TRACE(testing::Message() << "picture pixel " << c.inPicture.x << ", " << c.inPicture.y);
		if (!c.opaque)
		{
			ASSERT_TRUE(alphaAround(c.inPicture.x, c.inPicture.y, 1, [](uint8 a) { return a == 0; }))
			    << "a transparent corner of the picture";
		}
		TargetCat cat;
		ASSERT_EQ(cat.size(), picture.size());
		const Vec2 corner = cat.topLeft();
		EXPECT_EQ(corner, cat.pos() - Vec2(w / 2, h / 2));
		// The cursor's integer position lies less than a pixel above and left of the picture pixel.
		const Point cursor{static_cast<int32>(std::floor(corner.x + c.inPicture.x)),
		                   static_cast<int32>(std::floor(corner.y + c.inPicture.y))};
		Cursor::SetPos(cursor);

		// Drawn where it is hit: the picture's ink on the black scene, nothing at its corners.
		m_graphics->clear();
		cat.draw();
		m_graphics->flush();
		if (Scene::Rect().contains(cursor))
		{
			const test::Pixel drawn = scene().at(cursor.x, cursor.y);
			EXPECT_EQ(drawn[0] + drawn[1] + drawn[2] > 60, c.opaque) << "drawn " << drawn[0] << ", " << drawn[1]
			                                                         << ", " << drawn[2];
		}

		const Vec2 before = cat.pos();
		EXPECT_FALSE(cat.update()) << "no click without the button";
		EXPECT_EQ(cat.pos(), before);
		LeftButtonDown = true;
		EXPECT_EQ(cat.update(), c.opaque);
		LeftButtonDown = false;
		if (c.opaque)
		{
			EXPECT_NE(cat.pos(), before) << "a hit moves the cat";
			EXPECT_TRUE(RectF{Scene::Rect()}.intersects(cat.pos())) << "somewhere in the scene";
		}
		else
		{
			EXPECT_EQ(cat.pos(), before);
		}
	}
}
