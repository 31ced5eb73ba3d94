#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>
#include <algorithm>
#include <functional>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>
#include "image/RasterClip.hpp"
#include "image/SpanRasteriser.hpp"

using namespace orb;
using detail::RasteriseConvex;
using detail::RasterisePolygon;
using detail::RasterisePolyline;

namespace
{
	constexpr int32 W = 64, H = 48;

	std::vector<uint32> Listed(const Array<uint32>& a) { return {a.begin(), a.end()}; }

	std::vector<uint32> SetPixels(const cv::Mat& mask)
	{
		std::vector<uint32> out;
		for (int y = 0; y < mask.rows; ++y)
		{
			for (int x = 0; x < mask.cols; ++x)
			{
				if (mask.at<uint8>(y, x))
				{
					out.push_back(uint32(y * mask.cols + x));
				}
			}
		}
		return out;
	}

	std::string Describe(const std::vector<uint32>& listed, const std::vector<uint32>& expected, const int32 width)
	{
		std::ostringstream s;
		for (size_t i = 1; i < listed.size(); ++i)
		{
			if (listed[i - 1] >= listed[i])
			{
				s << "not ascending and unique at entry " << i << "; ";
				break;
			}
		}
		std::vector<uint32> extra, missing;
		std::set_difference(listed.begin(), listed.end(), expected.begin(), expected.end(), std::back_inserter(extra));
		std::set_difference(expected.begin(), expected.end(), listed.begin(), listed.end(), std::back_inserter(missing));
		const auto show = [&](const char* what, const std::vector<uint32>& v)
		{
			if (v.empty())
			{
				return;
			}
			s << v.size() << ' ' << what << ':';
			for (size_t i = 0; i < std::min<size_t>(v.size(), 6); ++i)
			{
				s << " (" << v[i] % uint32(width) << ',' << v[i] / uint32(width) << ')';
			}
			s << "; ";
		}
		;
		show("extra", extra);
		show("missing", missing);
		return s.str();
	}

	std::vector<cv::Point> ToCv(const std::vector<Point>& pts)
	{
		std::vector<cv::Point> out;
		for (const Point p : pts)
		{
			out.emplace_back(p.x, p.y);
		}
		return out;
	}

	struct Shape
	{
		std::string what;
		std::function<Array<uint32>()> listed;
		std::function<void(cv::Mat&)> drawn;
	};

	void ExpectSameAsOpenCV(const std::vector<Shape>& shapes)
	{
		for (const auto& shape : shapes)
		{
			cv::Mat mask = cv::Mat::zeros(H, W, CV_8UC1);
			shape.drawn(mask);
			const std::string diff = Describe(Listed(shape.listed()), SetPixels(mask), W);
			EXPECT_EQ(diff, "") << shape.what;
		}
	}

	std::string Name(const char* kind, const std::vector<Point>& pts, int32 t = 0)
	{
		std::ostringstream s;
		s << kind;
		for (const Point p : pts)
		{
			s << " (" << p.x << ',' << p.y << ')';
		}
		if (t)
		{
			s << " t" << t;
		}
		return s.str();
	}

	Shape Polyline(const std::vector<Point>& pts, const bool closed, const int32 t)
	{
		return {Name(closed ? "closed polyline" : "polyline", pts, t),
		        [=] { return RasterisePolyline(pts, closed, t, W, H); },
		        [=](cv::Mat& m) {
			        const std::vector<std::vector<cv::Point>> contours{ToCv(pts)};
			        cv::polylines(m, contours, closed, cv::Scalar{255}, t, cv::LINE_8);
		        }};
	}
} // namespace

TEST(SpanRasteriser, LinesAndPolylinesMatchEightConnectedDrawing)
{
	std::mt19937 random{20240611};
	std::uniform_int_distribution<int32> coord{-40, 110};
	const auto point = [&] { return Point{coord(random), coord(random) * H / W}; };
	std::vector<Shape> shapes;
	for (int i = 0; i < 300; ++i)
	{
		const int32 t = (i < 100) ? 1 : 2 + i % 9;
		const std::vector<Point> pts{point(), point()};
		shapes.push_back({Name("line", pts, t), [=] { return RasterisePolyline(pts, false, t, W, H); },
		                  [=](cv::Mat& m)
		                  { cv::line(m, {pts[0].x, pts[0].y}, {pts[1].x, pts[1].y}, cv::Scalar{255}, t, cv::LINE_8); }});
	}
	for (int i = 0; i < 200; ++i)
	{
		std::vector<Point> pts(2 + size_t(i % 5));
		for (Point& p : pts)
		{
			p = point();
		}
		shapes.push_back(Polyline(pts, (i % 2) == 1, 1 + (i / 2) % 6));
	}
	// Short and degenerate ones: single points, zero-length thick segments, axis-parallel runs.
	for (const auto& pts : std::vector<std::vector<Point>>{
	         {{5, 5}, {5, 5}}, {{0, 0}, {3, 1}}, {{-5, 2}, {70, 2}}, {{10, -3}, {10, 60}}, {{63, 47}, {0, 0}}})
	{
		for (const int32 t : {1, 2, 3, 4, 7})
		{
			shapes.push_back(Polyline(pts, false, t));
		}
	}
	ExpectSameAsOpenCV(shapes);
}

TEST(SpanRasteriser, ConvexShapesMatchTheConvexFiller)
{
	std::mt19937 random{77};
	std::uniform_real_distribution<double> unit{0.0, 1.0};
	std::vector<Shape> shapes;
	for (int i = 0; i < 300; ++i)
	{
		// Corners on a circle at increasing angles are convex; many centres put the shape partly outside.
		const int32 n = 3 + i % 2;
		const double cx = -20 + unit(random) * 100, cy = -20 + unit(random) * 90, r = 2 + unit(random) * 40;
		std::vector<double> angles(static_cast<size_t>(n), 0.0);
		for (double& a : angles)
		{
			a = unit(random) * 6.283185307179586;
		}
		std::sort(angles.begin(), angles.end());
		std::vector<Point> pts;
		for (const double a : angles)
		{
			pts.push_back(Point{int32(cx + r * std::cos(a)), int32(cy + r * std::sin(a))});
		}
		// The outline of integer corners is drawn with the 16.16 line, as the filler draws sub-pixel corners
		// (the integer filler of OpenCV draws it with the integer line instead, a pixel off here and there):
		// the oracle is the filler at 16 fractional bits.
		shapes.push_back({Name(n == 3 ? "triangle" : "quad", pts), [=] { return RasteriseConvex(pts, W, H); },
		                  [=](cv::Mat& m)
		                  {
			                  std::vector<cv::Point> fixed;
			                  for (const Point p : pts)
			                  {
				                  fixed.emplace_back(p.x * 65536, p.y * 65536);
			                  }
			                  cv::fillConvexPoly(m, fixed, cv::Scalar{255}, cv::LINE_8, 16);
		                  }});
	}
	ExpectSameAsOpenCV(shapes);
}

TEST(SpanRasteriser, PolygonsWithHolesMatchTheScanlineFiller)
{
	// Edges whose x moves by whole pixels per row (upright, flat, 45 degrees, 2:1): there the filler of
	// today's OpenCV, which clips edges and rounds x by half a pixel, agrees with the one implemented here
	// (leftmost pixel at or right of the edge, rightmost at or left of it). Elsewhere the two differ by
	// design along slanted edges.
	std::mt19937 random{5};
	std::uniform_int_distribution<int32> pos{-30, 70}, size{6, 40};
	std::vector<Shape> shapes;
	for (int i = 0; i < 200; ++i)
	{
		const int32 x = pos(random), y = pos(random) * H / W, w = size(random), h = size(random);
		const int32 c = std::min(w, h) / 4 + (i % 3); // corner cut
		Array<Array<Point>> rings;
		// Octagon, clockwise on screen, corners cut at 45 degrees, or at 2:1 every third shape.
		const int32 cx = (i % 3 == 2) ? 2 * c : c;
		rings.push_back({{x + cx, y}, {x + w - cx, y}, {x + w, y + c}, {x + w, y + h - c}, {x + w - cx, y + h},
		                 {x + cx, y + h}, {x, y + h - c}, {x, y + c}});
		if (i % 2 == 0)
		{
			// An upright rectangular hole and a diamond hole.
			rings.push_back({{x + c + 1, y + c + 1}, {x + c + 1, y + h / 2}, {x + w / 2, y + h / 2}, {x + w / 2, y + c + 1}});
			const int32 dx = x + w * 3 / 4, dy = y + h * 3 / 4, d = std::min(w, h) / 8;
			rings.push_back({{dx, dy - d}, {dx - d, dy}, {dx, dy + d}, {dx + d, dy}});
		}
		std::ostringstream name;
		name << "octagon at (" << x << ',' << y << ") size " << w << 'x' << h << " cut " << c << " holes "
		     << rings.size() - 1;
		shapes.push_back({name.str(), [=] { return RasterisePolygon(rings, W, H); },
		                  [=](cv::Mat& m)
		                  {
			                  std::vector<std::vector<cv::Point>> contours;
			                  for (const auto& ring : rings)
			                  {
				                  contours.push_back(ToCv({ring.begin(), ring.end()}));
			                  }
			                  cv::fillPoly(m, contours, cv::Scalar{255}, cv::LINE_8);
		                  }});
	}
	// The only edge that reaches into the image starts right of it.
	const Array<Array<Point>> wedge{{{90, -5}, {90, 60}, {-5, 60}}};
	shapes.push_back({"wedge from the right", [=] { return RasterisePolygon(wedge, W, H); },
	                  [=](cv::Mat& m)
	                  {
		                  const std::vector<std::vector<cv::Point>> c{ToCv({wedge[0].begin(), wedge[0].end()})};
		                  cv::fillPoly(m, c, cv::Scalar{255}, cv::LINE_8);
	                  }});
	ExpectSameAsOpenCV(shapes);
}

TEST(SpanRasteriser, ListedPixelsOfSmallCases)
{
	struct Case
	{
		const char* what;
		Array<uint32> listed;
		std::vector<Point> expected;
		int32 width;
	};
	const std::vector<Point> l3{{0, 0}, {6, 0}, {3, 4}};
	const Case cases[] = {
	    {"thin (0,0)-(3,1): the step to row 1 comes at the third pixel",
	     RasterisePolyline(std::vector<Point>{{0, 0}, {3, 1}}, false, 1, 8, 8), {{0, 0}, {1, 0}, {2, 1}, {3, 1}}, 8},
	    {"thin (-5,2)-(5,2) on 4 x 4 is clipped", RasterisePolyline(std::vector<Point>{{-5, 2}, {5, 2}}, false, 1, 4, 4),
	     {{0, 2}, {1, 2}, {2, 2}, {3, 2}}, 4},
	    {"thickness 2, zero length: the radius-1 cap",
	     RasterisePolyline(std::vector<Point>{{1, 1}, {1, 1}}, false, 2, 4, 4), {{1, 0}, {0, 1}, {1, 1}, {2, 1}, {1, 2}},
	     4},
	    {"thickness 0 is the one-pixel line", RasterisePolyline(std::vector<Point>{{0, 0}, {2, 0}}, false, 0, 4, 4),
	     {{0, 0}, {1, 0}, {2, 0}}, 4},
	    {"one point lists nothing", RasterisePolyline(std::vector<Point>{{1, 1}}, false, 3, 4, 4), {}, 4},
	    {"empty image", RasterisePolyline(std::vector<Point>{{0, 0}, {3, 3}}, false, 3, 0, 4), {}, 4},
	};
	for (const auto& c : cases)
	{
		std::vector<uint32> expected;
		for (const Point p : c.expected)
		{
			expected.push_back(uint32(p.y * c.width + p.x));
		}
		std::sort(expected.begin(), expected.end());
		EXPECT_EQ(Listed(c.listed), expected) << c.what;
	}

	for (const int32 t : {1, 2, 5})
	{
		const std::vector<Point> closedAgain{l3[0], l3[1], l3[2], l3[0]};
		EXPECT_EQ(Listed(RasterisePolyline(l3, true, t, 8, 8)), Listed(RasterisePolyline(closedAgain, false, t, 8, 8)))
		    << "closed 3-point line string, thickness " << t;
	}
}

TEST(SpanRasteriser, HoleInsideIsEmptyAndLongEdgesFill)
{
	// 10 x 10 square with a 4 x 4 hole: the outlines of both rings and the area between them.
	const Array<Array<Point>> rings{{{0, 0}, {9, 0}, {9, 9}, {0, 9}}, {{3, 3}, {3, 6}, {6, 6}, {6, 3}}};
	std::vector<uint32> expected;
	for (uint32 y = 0; y < 10; ++y)
	{
		for (uint32 x = 0; x < 10; ++x)
		{
			if (!((x > 3) && (x < 6) && (y > 3) && (y < 6)))
			{
				expected.push_back(y * 12 + x);
			}
		}
	}
	EXPECT_EQ(Listed(RasterisePolygon(rings, 12, 12)), expected);

	// An edge 40,000 pixels wide: its 16.16 slope does not fit 32 bits. The diagonal meets x = 0 on row 32,
	// so rows 0 .. 32 are full; below lies only the outline, whose clipped far end ((63, 33): the clip
	// truncates -30.9 rows) puts its right half on row 33.
	const Array<Array<Point>> wide{{{-20000, 0}, {20000, 0}, {20000, 64}}};
	std::vector<uint32> rows;
	for (uint32 i = 0; i < 33 * 64; ++i)
	{
		rows.push_back(i);
	}
	for (uint32 x = 32; x < 64; ++x)
	{
		rows.push_back(33 * 64 + x);
	}
	EXPECT_EQ(Describe(Listed(RasterisePolygon(wide, 64, 64)), rows, 64), "");

	// The convex filler with a slope over 16,384 pixels a row.
	const std::vector<Point> flat{{-20000, 0}, {20000, 0}, {20000, 2}};
	const std::vector<uint32> listed = Listed(RasteriseConvex(flat, 64, 64));
	ASSERT_FALSE(listed.empty());
	EXPECT_EQ(listed.front(), 0u);
	EXPECT_EQ(listed[63], 63u) << "row 0 is full";
}

TEST(RasterClip, ShapesAreCutWhereTheyLeaveTheRange)
{
	using detail::Reach;
	constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
	constexpr int32 Max = detail::RasterCoordinateMax, Min = detail::RasterCoordinateMin;

	// In the range: the truncated points, unchanged, in whole pixels or 16.16.
	Point a, b;
	ASSERT_TRUE(detail::ClipToRaster({3.9, -4.9}, {100.5, 7}, Reach::Filled, detail::WholePixels, a, b));
	EXPECT_EQ(a, Point(3, -4));
	EXPECT_EQ(b, Point(100, 7));
	ASSERT_TRUE(detail::ClipToRaster({3.9, -4.9}, {100.5, 7}, Reach::Filled, detail::SixteenBits, a, b));
	EXPECT_EQ(a, Point(3 * 65536, -4 * 65536));
	// Cut at the left border halfway between two rows: the fraction survives in 16.16.
	ASSERT_TRUE(detail::ClipToRaster({0, 0}, {-65536, 1}, Reach::Filled, detail::SixteenBits, a, b));
	EXPECT_EQ(b, Point(Min * 65536, 32768));
	// A thin line is cut only near the 32-bit limits.
	ASSERT_TRUE(detail::ClipToRaster({0, 0}, {-50000.5, 9}, Reach::Thin, detail::WholePixels, a, b));
	EXPECT_EQ(b, Point(-50000, 9));
	EXPECT_FALSE(detail::ClipToRaster({-40000, 0}, {-50000, 9}, Reach::Filled, detail::WholePixels, a, b));
	EXPECT_FALSE(detail::ClipToRaster({0, 0}, {NaN, 9}, Reach::Thin, detail::WholePixels, a, b));

	// A closed polyline from a point inside, out and back twice: the part through its first point stays whole,
	// the part passing far out is a part of its own.
	detail::RasterPolyline cut;
	const Vec2 loop[] = {{300, 200}, {100, 60000}, {-50000, 10}};
	ASSERT_TRUE(detail::ToRasterPolyline(loop, {0, 0}, true, Reach::Filled, detail::WholePixels, cut));
	EXPECT_FALSE(cut.closed);
	ASSERT_EQ(cut.parts.size(), 2u);
	ASSERT_EQ(cut.parts[0].size(), 3u);
	EXPECT_EQ(cut.parts[0][0].x, Min);
	EXPECT_EQ(cut.parts[0][1], Point(300, 200));
	EXPECT_EQ(cut.parts[0][2].y, Max);
	ASSERT_TRUE(detail::ToRasterPolyline(loop, {-10000, 0}, true, Reach::Thin, detail::WholePixels, cut));
	EXPECT_TRUE(cut.closed);
	EXPECT_EQ(cut.parts.size(), 1u);

	// A ring around the whole range is the range; one beside it is nothing.
	Array<Point> ring;
	const Vec2 around[] = {{-1e9, -1e9}, {1e9, -1e9}, {1e9, 1e9}, {-1e9, 1e9}};
	ASSERT_TRUE(detail::ToRasterRing(around, {0, 0}, detail::WholePixels, ring));
	const auto corner = std::find(ring.begin(), ring.end(), Point(Min, Min));
	ASSERT_NE(corner, ring.end());
	std::rotate(ring.begin(), corner, ring.end());
	EXPECT_EQ(ring, (Array<Point>{{Min, Min}, {Max, Min}, {Max, Max}, {Min, Max}}));
	const Vec2 beside[] = {{-1e9, 0}, {-1e8, 0}, {-1e8, 10}};
	ASSERT_TRUE(detail::ToRasterRing(beside, {0, 0}, detail::WholePixels, ring));
	EXPECT_TRUE(ring.isEmpty());
	const Vec2 odd[] = {{0, 0}, {NaN, 0}, {5, 5}};
	EXPECT_FALSE(detail::ToRasterRing(odd, {0, 0}, detail::WholePixels, ring));
}
