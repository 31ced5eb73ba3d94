// Line strings too long for one renderer call, drawn in pieces on llvmpipe and held pixel by pixel against the
// same picture drawn in one call. The colour is translucent, so a stretch drawn twice shows.
#include <cmath>
#include "Renderer2DGpuTest.hpp"
#include "graphics/LineStringPieces.hpp"
#include "shapes/LineString.hpp"

using namespace orb;

namespace
{
	using test::Pixel;

	constexpr Float4 Glaze{1.0f, 0.6f, 0.2f, 0.5f};

	template <int Width, int Height> class PiecesTest : public test::Renderer2DGpuTest
	{
	protected:
		PiecesTest() : Renderer2DGpuTest{Width, Height} {}

		// The scene after drawing, then cleared for the next picture.
		std::vector<Pixel> picture(const std::function<void()>& draw)
		{
			m_graphics->clear();
			draw();
			m_graphics->flush();
			const test::TexturePixels pixels = scene();
			std::vector<Pixel> out;
			for (int y = 0; y < Height; ++y)
			{
				for (int x = 0; x < Width; ++x)
				{
					out.push_back(pixels.at(x, y));
				}
			}
			return out;
		}

		// No pixel differs by more than `tolerance` in a channel; and the picture is not empty.
		static void ExpectSame(const std::vector<Pixel>& actual, const std::vector<Pixel>& expected,
		                       const std::string& what, const int tolerance = 1)
		{
			ASSERT_EQ(actual.size(), expected.size());
			int differing = 0, lit = 0;
			std::string first;
			for (size_t i = 0; i < actual.size(); ++i)
			{
				lit += expected[i][0] > 0;
				for (int c = 0; c < 4; ++c)
				{
					if (std::abs(actual[i][c] - expected[i][c]) > tolerance)
					{
						if (differing == 0)
						{
							first = "(" + std::to_string(i % Width) + ", " + std::to_string(i / Width) + "), channel " +
							        std::to_string(c) + ": " + std::to_string(actual[i][c]) + " instead of " +
							        std::to_string(expected[i][c]);
						}
						++differing;
						break;
					}
				}
			}
			EXPECT_GT(lit, 100) << what << ": the picture is drawn";
			EXPECT_EQ(differing, 0) << what << ", first at " << first;
		}
	};

	using SmallPieces = PiecesTest<160, 120>;
	using LongStrings = PiecesTest<400, 300>;

	// A wave with spikes: every point turns, some turns sharp enough to be split, some segments too short to
	// end a piece in.
	Array<Vec2> Wave(const int count)
	{
		Array<Vec2> points;
		for (int i = 0; i < count; ++i)
		{
			const double spike = (i % 9 == 4) ? 18.0 : 0.0;
			const double step = (i % 5 == 2) ? 0.25 : 1.25;
			const double x = 12 + i * 1.2 + step;
			points.push_back({x, 60 + 35 * std::sin(i * 0.21) - spike});
		}
		return points;
	}

	// The outline of a comb of 48 teeth, 250 px long: 24,000 px of axis-parallel segments.
	Array<Vec2> Comb()
	{
		Array<Vec2> corners{{10, 290}};
		for (int i = 0; i < 48; ++i)
		{
			const double x = 10 + i * 8;
			corners.push_back({x, 40});
			corners.push_back({x + 4, 40});
			corners.push_back({x + 4, 290});
			corners.push_back({x + 8, 290});
		}
		return corners;
	}

	// The same path with every segment cut into steps of at most `step`, but for a step of `clear` next to each
	// corner: where a corner's miter reaches past the next point, the quads between them fold over and the
	// picture is no longer the corners' one.
	LineString Dense(const Array<Vec2>& corners, const double step, const double clear, const bool closed)
	{
		LineString dense;
		const size_t segments = closed ? corners.size() : corners.size() - 1;
		for (size_t i = 0; i < segments; ++i)
		{
			const Vec2 a = corners[i], b = corners[(i + 1) % corners.size()];
			const double length = a.distanceFrom(b);
			const Vec2 along = (b - a) / length;
			dense << a;
			const int parts = static_cast<int>(std::ceil((length - 2 * clear) / step));
			for (int j = 0; j <= parts; ++j)
			{
				dense << a + along * (clear + (length - 2 * clear) * j / parts);
			}
		}
		if (!closed)
		{
			dense << corners.back();
		}
		return dense;
	}
} // namespace

TEST_F(SmallPieces, EveryStyleLooksAsInOneCall)
{
	const Array<Vec2> wave = Wave(115);
	const Array<Vec2> ring = []
	{
		Array<Vec2> points;
		for (int i = 0; i < 90; ++i)
		{
			const double r = 45 + ((i % 6 == 0) ? 10 : 0);
			points.push_back({80 + r * std::sin(i * 0.0698), 60 - r * std::cos(i * 0.0698)});
		}
		return points;
	}();
	const struct
	{
		const char* what;
		LineStyle style;
		const Array<Vec2>& points;
		bool closed;
		bool keepSharpCorners;
	} cases[] = {
	    {"no caps", LineStyle::NoCap, wave, false, false},
	    {"no caps, closed (drawn open)", LineStyle::NoCap, ring, true, false},
	    {"square caps", LineStyle::SquareCap, wave, false, false},
	    {"square caps, sharp corners kept", LineStyle::SquareCap, wave, false, true},
	    {"round caps", LineStyle::RoundCap, wave, false, false},
	    {"closed", LineStyle::SquareCap, ring, true, false},
	    {"closed, round", LineStyle::RoundCap, ring, true, false},
	    {"square dots", LineStyle::SquareDot, wave, false, false},
	    {"square dots, offset", LineStyle::SquareDot.offset(1.7), wave, false, false},
	    {"square dots, closed", LineStyle::SquareDot, ring, true, false},
	    {"round dots, offset", LineStyle::RoundDot.offset(2.3), ring, true, false},
	    {"aligned round dots", LineStyle::RoundDot, wave, false, false},
	    {"aligned round dots, closed", LineStyle::RoundDot, ring, true, false},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		const auto draw = [&](const uint32 maxRequest)
		{
			detail::AddLineString(*m_renderer, c.style, c.points.data(), c.points.size(), Float2{1.5f, -2.0f}, 5.0f,
			                      c.keepSharpCorners, Glaze, c.closed, maxRequest);
		};
		const std::vector<Pixel> whole = picture(
		    [&]
		    {
			    m_renderer->addLineString(c.style, c.points.data(), static_cast<uint16>(c.points.size()),
			                              Float2{1.5f, -2.0f}, 5.0f, c.keepSharpCorners, Glaze, c.closed);
		    });
		// 120 vertices and indices a request: pieces of 10 points, or 20 for dots. One call sums the dot pattern
		// along the whole string in single precision, pieces only along their own length: a dot's edge may move
		// by a rounding step.
		ExpectSame(picture([&] { draw(120); }), whole, c.what, c.style.isDotted ? 3 : 1);
	}
}

TEST_F(LongStrings, MoreThanSixteenBitsOfPointsLookAsTheirCorners)
{
	// 81,000 points 0.3 px apart, which the builders keep; the corners alone draw the same path in one call.
	const Array<Vec2> corners = Comb();
	const struct
	{
		const char* what;
		LineStyle style;
		bool closed;
	} cases[] = {
	    {"square caps", LineStyle::SquareCap, false},
	    {"round caps", LineStyle::RoundCap, false},
	    {"closed", LineStyle::SquareCap, true},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		const LineString dense = Dense(corners, 0.3, 1.5, c.closed);
		ASSERT_GT(dense.size(), 65535u);
		const LineString coarse{corners};
		const auto draw = [&](const LineString& line)
		{
			return picture(
			    [&]
			    {
				    if (c.closed)
				    {
					    line.drawClosed(c.style, 2.0, ColorF{Glaze.x, Glaze.y, Glaze.z, Glaze.w});
				    }
				    else
				    {
					    line.draw(c.style, 2.0, ColorF{Glaze.x, Glaze.y, Glaze.z, Glaze.w});
				    }
			    });
		};
		ExpectSame(draw(dense), draw(coarse), c.what);
	}

	// A shape's frame: the renderer's own ring of single-precision points.
	const auto frame = [&](const LineString& ring)
	{
		Array<Float2> points;
		for (const Vec2& p : ring)
		{
			points.push_back({static_cast<float>(p.x), static_cast<float>(p.y)});
		}
		return picture([&] { m_renderer->addPolygonFrame(points.data(), points.size(), 2.0f, Glaze); });
	};
	const LineString denseRing = Dense(corners, 0.3, 1.5, true);
	ASSERT_GT(denseRing.size(), 65535u);
	ExpectSame(frame(denseRing), frame(LineString{corners}), "polygon frame");
	EXPECT_FALSE(m_engine.logged("exceeds"));
}
