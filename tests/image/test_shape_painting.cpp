/*
 * Checks drawing shapes into images. Table-driven edge cases cover points, circles, ellipses,
 * lines, polygons and rectangles that are empty, NaN, far outside or very thick. Pixel rules are
 * worked out by hand, and OpenCV or the span rasteriser's runs serve as references. In the cases
 * here, overwrite stores the colour, with anti-aliased edge pixels scaling all four channels,
 * while paint blends over the destination and keeps its alpha. Further tests check that a
 * translucent paint blends each pixel once, that frames equal closed line strings, and that
 * thicknesses outside OpenCV's range throw cv::Exception with nothing drawn.
 */
#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>
#include "PaintTestSupport.hpp"
#include "image/ImagePainting.hpp"
#include "image/SpanRasteriser.hpp"
#include "shapes/Circle.hpp"
#include "shapes/Ellipse.hpp"
#include "shapes/Line.hpp"
#include "shapes/LineString.hpp"
#include "shapes/Polygon.hpp"
#include "shapes/Quad.hpp"
#include "shapes/Rect.hpp"
#include "shapes/RectF.hpp"
#include "shapes/RoundRect.hpp"
#include "shapes/Shape2D.hpp"
#include "shapes/Triangle.hpp"

using namespace orb;

namespace
{
	constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
	constexpr Color Clear{0, 0, 0, 0};
	constexpr Color White{255, 255, 255, 255};
	constexpr Color HalfRed{255, 0, 0, 128};
	constexpr Color Blue{0, 0, 255, 255};

	// One table row: draw runs on a fresh image filled with background; each listed pixel is
	// compared, and so is the changed-pixel count unless it is -1.
	struct Case
	{
		const char* what;
		Color background;
		std::function<void(Image&)> draw;
		std::vector<std::pair<Point, Color>> expected;
		int changed; // pixels that differ from the background; -1: not checked
	};

	// A drawn pixel that happens to equal the background colour is not counted.
	int Changed(const Image& image, const Color background)
	{
		int n = 0;
		for (const Color& c : image)
		{
			n += (c == background) ? 0 : 1;
		}
		return n;
	}

	void RunTable(const std::vector<Case>& cases, const Point size = {20, 20})
	{
		for (const auto& c : cases)
		{
			Image image(size, c.background);
			c.draw(image);
			for (const auto& [p, color] : c.expected)
			{
				EXPECT_EQ(image[p], color) << c.what << " at (" << p.x << ", " << p.y << ")";
			}
			if (c.changed >= 0)
			{
				EXPECT_EQ(Changed(image, c.background), c.changed) << c.what;
			}
		}
	}

	// Builds a three-point Polygon, so polygon code rather than Triangle code is exercised.
	Polygon Triangle3(double x0, double y0, double x1, double y1, double x2, double y2)
	{
		return Polygon{Array<Vec2>{{x0, y0}, {x1, y1}, {x2, y2}}};
	}
} // namespace

TEST(ShapePainting, EdgeCases)
{
	// Polygon vertices are truncated to integers after any offset is added. A vertex at 0.6 alone
	// becomes 0, so (0, 0) is covered, while 0.6 + 0.6 = 1.2 becomes 1 and moves the corner to (1,
	// 1).
	const std::vector<Case> cases = {
	    {"point left of the image",
	     Blue,
	     [](Image& i) {
		     // The draw calls return something that chains the next call, so one lambda tries
		     // paint and overwrite on the same point outside the image.
		     Point{-1, 0}.paint(i, HalfRed).overwrite(i, HalfRed);
	     },
	     {},
	     0},
	    {"point right of the image",
	     Blue,
	     [](Image& i) {
		     Point{20, 0}.paint(i, HalfRed).overwrite(i, HalfRed);
	     },
	     {},
	     0},
	    {"point paint",
	     Blue,
	     [](Image& i) {
		     // HalfRed over Blue gives red 255 * 128 / 255 = 128 and blue 255 * 127 / 255 = 127,
		     // and the destination alpha 255 stays.
		     Point{3, 4}.paint(i, HalfRed);
	     },
	     {{{3, 4}, {128, 0, 127, 255}}},
	     1},
	    {"point overwrite",
	     Blue,
	     [](Image& i) {
		     Point{3, 4}.overwrite(i, HalfRed);
	     },
	     {{{3, 4}, HalfRed}},
	     1},
	    {"circle of radius 0 without anti-aliasing",
	     Clear,
	     [](Image& i) {
		     Circle{10, 10, 0}.overwrite(i, White, false);
	     },
	     {{{10, 10}, White}},
	     1},
	    {"circle of radius 0 anti-aliased",
	     Clear,
	     [](Image& i) {
		     // Under the coverage rule of the later circle test, R = 0.5 while the nearest pixel
		     // centre is 0.707 from the centre. Coverage is therefore below zero and nothing is
		     // drawn.
		     Circle{10, 10, 0}.overwrite(i, White, true);
	     },
	     {},
	     0},
	    {"opaque circle paint keeps alpha",
	     Color{0, 0, 0, 77},
	     [](Image& i) {
		     // At (7, 5) the coverage weight is 242, so red 9 * 242 / 255 = 8.54 becomes 8, and
		     // green and blue likewise become 7 and 6. The background alpha 77 stays.
		     Circle{5, 5, 3}.paint(i, Color{9, 8, 7, 255});
	     },
	     {{{5, 5}, {9, 8, 7, 77}}, {{7, 5}, {8, 7, 6, 77}}},
	     -1},
	    {"anti-aliased circle overwrite: inside, edge and outside",
	     Clear,
	     [](Image& i) {
		     // At (7, 5) the pixel centre is sqrt(6.5) = 2.55 from the centre and R = 3.5, so
		     // coverage 0.95 gives weight 242 on all four channels. At (8, 5) the distance of 3.54
		     // exceeds R.
		     Circle{5, 5, 3}.overwrite(i, White);
	     },
	     {{{5, 5}, White}, {{7, 5}, {242, 242, 242, 242}}, {{8, 5}, Clear}},
	     -1},
	    {"anti-aliased circle paint with a translucent colour",
	     Blue,
	     [](Image& i) {
		     // At (7, 5), paint weights the translucent colour by 0.95 * 128 = 121, giving red 121
		     // and blue 255 * 134 / 255 = 134.
		     Circle{5, 5, 3}.paint(i, HalfRed);
	     },
	     {{{5, 5}, {128, 0, 127, 255}}, {{7, 5}, {121, 0, 134, 255}}, {{8, 5}, Blue}},
	     -1},
	    {"frame of thickness 0, integral centre and radius",
	     Clear,
	     [](Image& i) {
		     // Inner and outer thickness 0 leave nothing to draw.
		     Circle{10, 10, 5}.overwriteFrame(i, 0, 0, White, false);
	     },
	     {},
	     0},
	    {"frame without anti-aliasing",
	     Clear,
	     [](Image& i) {
		     Circle{10, 10, 5}.overwriteFrame(i, 1, 1, White, false);
	     },
	     {{{16, 10}, White}, {{14, 10}, Clear}, {{10, 10}, Clear}},
	     -1},
	    {"anti-aliased frame measures from the centre itself",
	     Clear,
	     [](Image& i) {
		     Circle{10, 10, 5}.overwriteFrame(i, 1, 1, White);
	     },
	     {{{16, 10}, White},
	      {{17, 10}, Clear},
	      {{14, 10}, Clear},
	      {{15, 12}, White},
	      {{16, 12}, {172, 172, 172, 172}},
	      {{14, 11}, {31, 31, 31, 31}}},
	     -1},
	    {"anti-aliased frame paint keeps alpha",
	     Color{0, 0, 0, 9},
	     [](Image& i) {
		     Circle{10, 10, 5}.paintFrame(i, 1, 1, White);
	     },
	     {{{16, 10}, {255, 255, 255, 9}}, {{16, 12}, {172, 172, 172, 9}}},
	     -1},
	    {"ellipse of zero axes",
	     Clear,
	     [](Image& i) {
		     // Zero axes still mark the centre pixel, unlike an anti-aliased circle of radius 0.
		     Ellipse{3, 3, 0, 0}.overwrite(i, White);
	     },
	     {{{3, 3}, White}},
	     1},
	    {"ellipse inside test",
	     Clear,
	     [](Image& i) {
		     Ellipse{10, 10, 4, 2}.overwrite(i, White);
	     },
	     {{{14, 10}, White}, {{10, 12}, White}, {{14, 11}, White}, {{13, 12}, Clear}, {{15, 10}, Clear}},
	     -1},
	    {"ellipse paint",
	     Blue,
	     [](Image& i) {
		     Ellipse{3, 3, 0, 0}.paint(i, HalfRed);
	     },
	     {{{3, 3}, {128, 0, 127, 255}}},
	     1},
	    {"line paint of thickness 0",
	     Clear,
	     [](Image& i) {
		     Line{1, 1, 9, 9}.paint(i, 0, White);
	     },
	     {},
	     0},
	    {"line overwrite of thickness 0",
	     Clear,
	     [](Image& i) {
		     Line{1, 1, 9, 9}.overwrite(i, 0, White);
	     },
	     {},
	     0},
	    {"line paint of thickness 1",
	     Clear,
	     [](Image& i) {
		     // Paint keeps the destination's alpha of 0, so the nine diagonal pixels from (1, 1)
		     // to (9, 9) change only in colour.
		     Line{1, 1, 9, 9}.paint(i, White);
	     },
	     {{{5, 5}, {255, 255, 255, 0}}},
	     9},
	    {"polyline paint of thickness 0 is the one-pixel line",
	     Clear,
	     [](Image& i) {
		     // Thickness 0 here draws the one-pixel line, nine pixels from x = 1 to 9, whereas
		     // Line with thickness 0 draws nothing.
		     ImagePainting::PaintPolyline(LineString{{1, 1}, {9, 1}}, i, 0, White, false);
	     },
	     {{{1, 1}, {255, 255, 255, 0}}, {{9, 1}, {255, 255, 255, 0}}},
	     9},
	    {"polygon point truncated without offset",
	     Clear,
	     [](Image& i) { Triangle3(0.6, 0.6, 10.6, 0.6, 0.6, 10.6).overwrite(i, White, false); },
	     {{{0, 0}, White}},
	     -1},
	    {"polygon offset is added before truncation",
	     Clear,
	     [](Image& i) { Triangle3(0.6, 0.6, 10.6, 0.6, 0.6, 10.6).overwrite(i, 0.6, 0.6, White, false); },
	     {{{0, 0}, Clear}, {{1, 1}, White}},
	     -1},
	    {"empty polygon", Clear, [](Image& i) { Polygon{}.overwrite(i, White).paint(i, White); }, {}, 0},
	    {"NaN circle, line and polygon offset draw nothing",
	     Clear,
	     [](Image& i)
	     {
		     // Every NaN coordinate, radius or offset must leave all pixels untouched.
		     Circle{NaN, 5, 3}.overwrite(i, White).paint(i, White).overwriteFrame(i, 1, 1, White);
		     Circle{5, 5, NaN}.paint(i, White, false);
		     Ellipse{5, NaN, 2, 2}.overwrite(i, White);
		     Line{NaN, 0, 5, 5}.overwrite(i, White).paint(i, 3, White);
		     Triangle{0, 0, 9, 0, 0, NaN}.overwrite(i, White).paint(i, White);
		     Triangle3(0, 0, 9, 0, 0, 9).overwrite(i, NaN, 0, White).paint(i, 0, NaN, White);
		     LineString{{0, 0}, {NaN, 3}}.overwrite(i, White).paint(i, White);
	     },
	     {},
	     0},
	    {"coordinates far outside",
	     Clear,
	     [](Image& i)
	     {
		     // Of these calls, only the line along y = 1 crosses the image, and only its pixel (5,
		     // 1) is checked.
		     Circle{1e300, 5, 3}.overwrite(i, White).paint(i, White).paintFrame(i, 2, 1e300, White);
		     Circle{-1e18, -1e18, 1e17}.paint(i, White, false);
		     Ellipse{5, 5, 1e300, -1e300}.overwrite(i, White);
		     Line{-1e300, 1, 1e300, 1}.overwrite(i, White, false).paint(i, White);
	     },
	     {{{5, 1}, White}},
	     -1},
	    {"line thickness 40,000 does not throw",
	     Clear,
	     [](Image& i)
	     {
		     // Thickness 40,000 covers all 400 pixels. The opaque paint that follows keeps the
		     // alpha 4, so every pixel ends as {1, 2, 3, 4}.
		     Line{0, 19, 1, 19}.overwrite(i, 40000, Color{1, 2, 3, 4}, false);
		     Line{0, 19, 1, 19}.paint(i, 40000, Color{1, 2, 3, 255});
	     },
	     {{{5, 1}, {1, 2, 3, 4}}},
	     400},
	};
	RunTable(cases);
}

TEST(ShapePainting, OverwrittenLineStringsTakeOnlyTheThicknessesOpenCvTakes)
{
	// Zero up to OpenCV's largest thickness draw; any other is OpenCV's own error for the caller, with nothing
	// drawn, wherever the points lie.
	const LineString inside{{1, 1}, {10, 3}, {4, 9}}, outside{{-50, -50}, {-40, -60}};
	const struct
	{
		const char* what;
		std::function<void(Image&, int32)> draw;
	} draws[] = {
	    {"overwrite", [&](Image& i, const int32 t) { inside.overwrite(i, t, White, false); }},
	    {"overwriteClosed", [&](Image& i, const int32 t) { inside.overwriteClosed(i, t, White, true); }},
	    {"outside the image", [&](Image& i, const int32 t) { outside.overwrite(i, t, White, false); }},
	    {"a triangle's frame",
	     [&](Image& i, const int32 t) { Triangle{1, 5, 9, 5, 5, 9}.overwriteFrame(i, t, White); }},
	};
	for (const auto& d : draws)
	{
		// These thicknesses are below zero or above 32767. They must throw without touching a
		// pixel, even when the points lie wholly outside the image.
		for (const int32 thickness : {-1, -5, std::numeric_limits<int32>::min(), 32768, 40000})
		{
			Image image(12, 12, Clear);
			EXPECT_THROW(d.draw(image, thickness), cv::Exception) << d.what << ", thickness " << thickness;
			EXPECT_EQ(Changed(image, Clear), 0) << d.what << ", thickness " << thickness;
		}
		for (const int32 thickness : {0, 1, 32767})
		{
			Image image(12, 12, Clear);
			EXPECT_NO_THROW(d.draw(image, thickness)) << d.what << ", thickness " << thickness;
		}
	}
	// Zero is the one-pixel line.
	Image zero(12, 12, Clear), one(12, 12, Clear);
	// Thickness 0 and thickness 1 must give identical pixels.
	inside.overwriteClosed(zero, 0, White, false);
	inside.overwriteClosed(one, 1, White, false);
	EXPECT_EQ(test::Differences(zero, one), "");
	EXPECT_GT(Changed(zero, Clear), 0);
}

TEST(ShapePainting, TriangleOverwriteIsTheConvexFiller)
{
	const Triangle triangles[] = {{1.7, 2.2, 17.9, 5.5, 6.1, 18.8}, {-5, -5, 25, 3, 4, 30}, {3, 3, 3, 3, 3, 3}};
	for (const Triangle& t : triangles)
	{
		Image image(20, 20, Clear);
		t.overwrite(image, Color{10, 20, 30, 40}, false);
		// The reference truncates each vertex to int and fills it with OpenCV's 8-connected convex
		// filler; the degenerate third triangle must match it too.
		cv::Mat mask = cv::Mat::zeros(20, 20, CV_8UC1);
		const std::vector<cv::Point> pts{
		    {int(t.p0.x), int(t.p0.y)}, {int(t.p1.x), int(t.p1.y)}, {int(t.p2.x), int(t.p2.y)}};
		cv::fillConvexPoly(mask, pts, cv::Scalar{255}, cv::LINE_8);
		for (int y = 0; y < 20; ++y)
		{
			for (int x = 0; x < 20; ++x)
			{
				const Color expected = mask.at<uint8>(y, x) ? Color{10, 20, 30, 40} : Clear;
				EXPECT_EQ(image(x, y), expected) << x << ", " << y;
			}
		}
	}
}

TEST(ShapePainting, TranslucentPaintsBlendEveryPixelOnce)
{
	const Color background{40, 80, 120, 200};
	// One blend of HalfRed over the background gives (255 * 128 + 40 * 127) / 255 = 147, 80 * 127
	// / 255 = 39 and 120 * 127 / 255 = 59, with alpha 200 kept. A pixel covered twice, such as
	// where thick segments overlap at a turn, would move further toward red.
	const Color once{(255 * 128 + 40 * 127) / 255, (0 * 128 + 80 * 127) / 255, (0 * 128 + 120 * 127) / 255, 200};
	const std::pair<const char*, std::function<void(Image&)>> paints[] = {
	    {"triangle", [](Image& i) { Triangle{2.5, 1, 37, 12, 9, 38}.paint(i, HalfRed); }},
	    {"quad", [](Image& i) { Quad{2, 2, 30, 5, 35, 30, 5, 25}.paint(i, HalfRed); }},
	    {"thick line string with sharp turns",
	     [](Image& i) {
		     LineString{{3, 3}, {35, 8}, {5, 14}, {36, 30}}.paint(i, 7, HalfRed);
	     }},
	    {"thick closed line string",
	     [](Image& i) {
		     LineString{{3, 3}, {35, 8}, {20, 30}}.paintClosed(i, 6, HalfRed);
	     }},
	    {"thick line",
	     [](Image& i) {
		     Line{2, 30, 38, 4}.paint(i, 9, HalfRed);
	     }},
	    {"polygon with a hole",
	     [](Image& i)
	     {
		     Polygon{Array<Vec2>{{2, 2}, {38, 4}, {30, 36}, {4, 30}},
		             Array<Array<Vec2>>{{{12, 12}, {14, 24}, {24, 22}, {22, 12}}}}
		         .paint(i, HalfRed);
	     }},
	    {"triangle frame", [](Image& i) { Triangle{2.5, 1, 37, 12, 9, 38}.paintFrame(i, 5, HalfRed); }},
	    {"quad frame", [](Image& i) { Quad{2, 2, 30, 5, 35, 30, 5, 25}.paintFrame(i, 4, HalfRed); }},
	};
	for (const auto& [what, paint] : paints)
	{
		Image image(40, 40, background);
		paint(image);
		int changed = 0;
		for (const Color& c : image)
		{
			if (!(c == background))
			{
				++changed;
				ASSERT_EQ(c, once) << what << ": a pixel blended more than once";
			}
		}
		// More than 40 changed pixels are required, so a shape that draws almost nothing cannot
		// pass.
		EXPECT_GT(changed, 40) << what;
	}
}

TEST(ShapePainting, ShapesReachingFarOutKeepTheirGeometry)
{
	// Each shape has a point far beyond the rasterisers' coordinate range (it is cut to the range before drawing).
	// The reference draws the same integer points uncut: OpenCV itself for the overwrites, the span rasteriser
	// for the paints, both of which walk the rows from the far point without losing exactness.
	using CvPoints = std::vector<cv::Point>;
	// Vertices lie tens of thousands of pixels out; the same integer points feed both the shape
	// and its reference.
	const CvPoints open{{-50000, 10}, {300, 200}, {100, 60000}};
	const CvPoints rotated{{300, 200}, {100, 60000}, {-50000, 10}};
	const CvPoints triangle{{-50000, -40000}, {400, 100}, {100, 400}};
	const CvPoints quad{{-3, -70000}, {480, 20}, {300, 450}, {-45000, 900}};
	const CvPoints hole{{100, 150}, {150, 150}, {150, 200}, {100, 200}};
	const auto vec = [](const CvPoints& points)
	{
		Array<Vec2> out;
		for (const cv::Point& p : points)
		{
			out.push_back(Vec2{double(p.x), double(p.y)});
		}
		return out;
	};
	const auto pts = [](const CvPoints& points)
	{
		Array<Point> out;
		for (const cv::Point& p : points)
		{
			out.push_back(Point{p.x, p.y});
		}
		return out;
	};
	// Wraps the image's own pixel buffer, four bytes per pixel with a row stride of width * 4, so
	// OpenCV draws straight into it. colour lists its channels in the same order as Color.
	const auto view = [](Image& image) {
		return cv::Mat{int(image.height()), int(image.width()), CV_8UC4, image.data(), size_t{image.width()} * 4};
	};
	const cv::Scalar colour{10, 200, 30, 250};
	const Color paint{10, 200, 30, 160};
	const Polygon holed{vec(triangle), Array<Array<Vec2>>{vec(hole)}};
	const Array<Array<Point>> holedRings{pts(triangle), pts(hole)};
	const struct
	{
		const char* what;
		std::function<void(Image&)> draw, reference;
	} cases[] = {
	    {"thin line",
	     [](Image& i) {
		     Line(-50000, 0, 500, 500).overwrite(i, Color{10, 200, 30, 250}, false);
	     },
	     [&](Image& i) {
		     cv::line(view(i), {-50000, 0}, {500, 500}, colour, 1, cv::LINE_8);
	     }},
	    {"anti-aliased line",
	     [](Image& i) {
		     Line(-50000, 0, 500, 500).overwrite(i, Color{10, 200, 30, 250});
	     },
	     [&](Image& i) {
		     cv::line(view(i), {-50000, 0}, {500, 500}, colour, 1, cv::LINE_AA);
	     }},
	    {"thick line passing through",
	     [](Image& i) {
		     Line(-50000, 100, 60000, 300).overwrite(i, 9, Color{10, 200, 30, 250});
	     },
	     [&](Image& i) {
		     cv::line(view(i), {-50000, 100}, {60000, 300}, colour, 9, cv::LINE_AA);
	     }},
	    {"open line string",
	     [&](Image& i) {
		     LineString{vec(open)}.overwrite(i, 3, Color{10, 200, 30, 250}, false);
	     },
	     [&](Image& i) { cv::polylines(view(i), std::vector<CvPoints>{open}, false, colour, 3, cv::LINE_8); }},
	    {"closed line string",
	     [&](Image& i) {
		     LineString{vec(open)}.overwriteClosed(i, 3, Color{10, 200, 30, 250}, false);
	     },
	     [&](Image& i) { cv::polylines(view(i), std::vector<CvPoints>{open}, true, colour, 3, cv::LINE_8); }},
	    {"closed line string from a point inside",
	     [&](Image& i) {
		     LineString{vec(rotated)}.overwriteClosed(i, 3, Color{10, 200, 30, 250}, false);
	     },
	     [&](Image& i) { cv::polylines(view(i), std::vector<CvPoints>{rotated}, true, colour, 3, cv::LINE_8); }},
	    {"triangle",
	     [&](Image& i) {
		     Triangle{vec(triangle)[0], vec(triangle)[1], vec(triangle)[2]}.overwrite(i, Color{10, 200, 30, 250},
		                                                                              false);
	     },
	     [&](Image& i) { cv::fillConvexPoly(view(i), triangle, colour, cv::LINE_8); }},
	    {"quad",
	     [&](Image& i)
	     {
		     const Array<Vec2> q = vec(quad);
		     Quad{q[0], q[1], q[2], q[3]}.overwrite(i, Color{10, 200, 30, 250}, false);
	     },
	     [&](Image& i) { cv::fillConvexPoly(view(i), quad, colour, cv::LINE_8); }},
	    {"polygon with a hole",
	     [&](Image& i) {
		     holed.overwrite(i, Color{10, 200, 30, 250}, false);
	     },
	     [&](Image& i) {
		     cv::fillPoly(view(i), std::vector<CvPoints>{triangle, hole}, colour, cv::LINE_8);
	     }},
	    {"painted line", [&](Image& i) { Line(-50000, 0, 500, 500).paint(i, 5, paint); },
	     [&](Image& i)
	     {
		     const Point ends[] = {{-50000, 0}, {500, 500}};
		     // Each painted reference builds its runs from the uncut integer points and blends
		     // them once with BlendRuns.
		     detail::BlendRuns(i, detail::PolylineRuns(ends, false, 5, int32(i.width()), int32(i.height())), paint);
	     }},
	    {"painted closed line string", [&](Image& i) { LineString{vec(open)}.paintClosed(i, 3, paint); },
	     [&](Image& i) {
		     detail::BlendRuns(i, detail::PolylineRuns(pts(open), true, 3, int32(i.width()), int32(i.height())), paint);
	     }},
	    {"painted triangle",
	     [&](Image& i) {
		     Triangle{vec(triangle)[0], vec(triangle)[1], vec(triangle)[2]}.paint(i, paint);
	     },
	     [&](Image& i)
	     { detail::BlendRuns(i, detail::ConvexRuns(pts(triangle), int32(i.width()), int32(i.height())), paint); }},
	    {"painted polygon with a hole", [&](Image& i) { holed.paint(i, paint); },
	     [&](Image& i)
	     { detail::BlendRuns(i, detail::PolygonRuns(holedRings, int32(i.width()), int32(i.height())), paint); }},
	};
	// The one-pixel line crosses column 0 where its equation says.
	Image cleared(512, 512, Clear);
	Line(-50000, 0, 500, 500).overwrite(cleared, White, false);
	// The line from (-50000, 0) to (500, 500) reaches x = 0 at y = 500 * 50000 / 50500 = 495.05,
	// so pixel (0, 495) must be set.
	EXPECT_EQ(cleared(0, size_t(std::lround(500.0 * 50000 / 50500))), White);

	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		Image drawn = test::Noise(512, 512, 7), expected = drawn;
		c.draw(drawn);
		c.reference(expected);
		// A pixel off by more than a quarter of a channel's range is one drawn where the other is not, not an
		// edge weight of anti-aliasing: the cut ends take another fixed-point path to the same line.
		const Image background = test::Noise(512, 512, 7);
		int misplaced = 0, touched = 0;
		for (uint32 y = 0; y < 512; ++y)
		{
			for (uint32 x = 0; x < 512; ++x)
			{
				const Color a = drawn(x, y), b = expected(x, y);
				touched += (a == background(x, y)) ? 0 : 1;
				// A channel gap above 64, about a quarter of 255, marks a pixel drawn by one side
				// only.
				misplaced +=
				    std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)}) > 64;
			}
		}
		// At most 16 pixels may disagree outright, and more than 400 must have changed.
		EXPECT_LE(misplaced, 16);
		EXPECT_GT(touched, 400) << "too little was drawn";
	}
}

TEST(ShapePainting, FramesArePaintedAsClosedLineStrings)
{
	const Triangle t{2.5, 1, 17, 12, 9, 18};
	const Quad q{2, 2, 15, 5, 17, 16, 5, 15};
	const std::pair<const char*, std::function<void(Image&, Image&)>> pairs[] = {
	    {"triangle paint",
	     [&](Image& a, Image& b) {
		     // The comma operator runs both draws in order, one into each image.
		     t.paintFrame(a, 3, HalfRed), LineString{t.p0, t.p1, t.p2}.paintClosed(b, 3, HalfRed);
	     }},
	    {"triangle overwrite",
	     [&](Image& a, Image& b) {
		     t.overwriteFrame(a, 2, HalfRed), LineString{t.p0, t.p1, t.p2}.overwriteClosed(b, 2, HalfRed);
	     }},
	    {"quad paint",
	     [&](Image& a, Image& b) {
		     q.paintFrame(a, 1, HalfRed), LineString{q.p0, q.p1, q.p2, q.p3}.paintClosed(b, 1, HalfRed);
	     }},
	    {"quad overwrite",
	     [&](Image& a, Image& b) {
		     q.overwriteFrame(a, 4, HalfRed, false),
		         LineString{q.p0, q.p1, q.p2, q.p3}.overwriteClosed(b, 4, HalfRed, false);
	     }},
	};
	for (const auto& [what, draw] : pairs)
	{
		Image a(20, 20, Blue), b(20, 20, Blue);
		draw(a, b);
		EXPECT_EQ(test::Differences(a, b), "") << what;
		EXPECT_GT(Changed(a, Blue), 10) << what;
	}
}

TEST(RectPainting, EdgeCases)
{
	// Red after HalfRed is blended twice over Blue: (255 * 128 + 128 * 127) / 255 = 191.
	const Color twice{(255 * 128 + 128 * 127) / 255, 0, 0, 255};
	const std::vector<Case> cases = {
	    {"wholly outside",
	     Clear,
	     [](Image& i) {
		     Rect{20, 0, 5, 5}.overwrite(i, White).paint(i, White);
	     },
	     {},
	     0},
	    {"zero width",
	     Clear,
	     [](Image& i) {
		     Rect{2, 2, 0, 5}.overwrite(i, White);
	     },
	     {},
	     0},
	    {"negative height",
	     Clear,
	     [](Image& i) {
		     Rect{2, 2, 5, -3}.overwrite(i, White).overwriteFrame(i, 1, 1, White);
	     },
	     {},
	     0},
	    {"cut at the last column",
	     Clear,
	     [](Image& i) {
		     // In a 20-wide image only columns 18 and 19 of rows 1 and 2 remain, 4 pixels.
		     Rect{18, 1, 5, 2}.overwrite(i, White);
	     },
	     {{{19, 1}, White}, {{18, 2}, White}},
	     4},
	    {"RectF truncates each of x, y, w, h",
	     Blue,
	     [](Image& i) {
		     // Truncation gives {0, 0, 1, 1}, the single pixel (0, 0).
		     RectF{0.9, 0.9, 1.9, 1.9}.paint(i, HalfRed);
	     },
	     {{{0, 0}, {128, 0, 127, 255}}},
	     1},
	    {"opaque paint keeps alpha",
	     Color{1, 2, 3, 4},
	     [](Image& i) {
		     Rect{0, 0, 2, 1}.paint(i, Color{9, 9, 9, 255});
	     },
	     {{{0, 0}, {9, 9, 9, 4}}, {{1, 0}, {9, 9, 9, 4}}},
	     2},
	    {"overwrite replaces alpha",
	     Color{1, 2, 3, 4},
	     [](Image& i) {
		     Rect{0, 0, 2, 1}.overwrite(i, HalfRed);
	     },
	     {{{0, 0}, HalfRed}},
	     2},
	    {"transparent paint changes nothing",
	     Blue,
	     [](Image& i) {
		     // A colour with alpha 0 leaves every pixel as it was.
		     Rect{0, 0, 5, 5}.paint(i, Color{255, 0, 0, 0});
	     },
	     {},
	     0},
	    {"frame",
	     Clear,
	     [](Image& i) {
		     // Inner and outer thickness 1 around {2, 2, 6, 5} fill from (1, 1) to (8, 7), which
		     // is 8 x 7 pixels. Of these, (3, 3) to (6, 5), which is 4 x 3 pixels, stay clear.
		     Rect{2, 2, 6, 5}.overwriteFrame(i, 1, 1, White);
	     },
	     {{{1, 1}, White}, {{8, 7}, White}, {{3, 3}, Clear}, {{6, 5}, Clear}, {{9, 1}, Clear}},
	     8 * 7 - 4 * 3},
	    {"frame thicker than half the height: top and bottom overlap, blended twice",
	     Blue,
	     [](Image& i) {
		     // Rows 2 and 5 are blended once; in rows 3 and 4 the top and bottom bands overlap,
		     // and blue falls to 127 * 127 / 255 = 63.
		     Rect{2, 2, 6, 4}.paintFrame(i, 3, 0, HalfRed);
	     },
	     {{{2, 2}, {128, 0, 127, 255}},
	      {{4, 3}, {twice.r, 0, 63, 255}},
	      {{7, 4}, {twice.r, 0, 63, 255}},
	      {{5, 5}, {128, 0, 127, 255}}},
	     6 * 4},
	    {"sums near the int32 limit do not wrap",
	     Clear,
	     [](Image& i)
	     {
		     // The right edge 2147483000 + 2000 would pass the int32 limit, and -2147483647 +
		     // 2147483647 = 0 ends at column 0, so neither covers a pixel.
		     Rect{2147483000, 0, 2000, 5}.overwrite(i, White).overwriteFrame(i, 10, 10, White);
		     Rect{-2147483647, 0, 2147483647, 5}.overwrite(i, White);
	     },
	     {},
	     0},
	    {"NaN and huge RectF",
	     Clear,
	     [](Image& i)
	     {
		     RectF{NaN, 0, 5, 5}.overwrite(i, White).paint(i, White);
		     RectF{-1e300, 0, 1e300, 2}.overwrite(i, White);
	     },
	     {},
	     0},
	};
	RunTable(cases);
}

TEST(ShapePainting, AntiAliasedCircleFollowsThePixelRuleEverywhere)
{
	// The rule measured pixel by pixel; painting skips the measurement well inside the circle.
	const Circle circles[] = {{20.3, 19.7, 12.6}, {5, 5, 3},    {-3.5, 30.25, 17},
	                          {31, 2, 1.2},       {20, 20, 40}, {10.5, 30.5, 0.4}};
	for (const Circle& c : circles)
	{
		for (const bool opaque : {true, false})
		{
			const Color color = opaque ? Color{250, 10, 100, 255} : Color{250, 10, 100, 90};
			Image painted(40, 40, Blue), overwritten(40, 40, Clear);
			c.paint(painted, color);
			c.overwrite(overwritten, color);
			// Coverage is R minus the distance from the pixel centre (px + 0.5, py + 0.5) to the
			// circle's centre. For circle {10.5, 30.5, 0.4}, pixel (10, 30) lies at distance 0, so
			// coverage is 0.9 and the weight is uint32(229.5) = 229.
			const double R = c.r + 0.5;
			for (int32 py = 0; py < 40; ++py)
			{
				for (int32 px = 0; px < 40; ++px)
				{
					const double cover =
					    R - std::sqrt((c.x - 0.5 - px) * (c.x - 0.5 - px) + (c.y - 0.5 - py) * (c.y - 0.5 - py));
					// Overwrite touches only the truncated box from c - r up to c + r + 1. Paint's
					// box starts one pixel further up and left, but wherever paint's weight is 0
					// its expectation is Blue either way.
					const bool inPaintBox = (px >= int32(c.x - c.r - 1)) && (py >= int32(c.y - c.r - 1));
					const bool inBox = (px >= int32(c.x - c.r)) && (py >= int32(c.y - c.r)) &&
					                   (px < int32(c.x + c.r + 1)) && (py < int32(c.y + c.r + 1));
					// Weights are cover * 255 truncated, capped at 255. Paint with a translucent
					// colour uses cover * alpha instead, capped at the colour's alpha.
					const uint32 k = (cover > 1.0) ? 255 : (cover > 0.0) ? uint32(cover * 255) : 0;
					const uint32 kPaint = (cover > 1.0)   ? color.a
					                      : (cover > 0.0) ? uint32(opaque ? cover * 255 : cover * color.a)
					                                      : 0;
					// Integer blend that rounds down, e.g. mix(255, 0, 242) = 242.
					const auto mix = [](uint32 s, uint32 d, uint32 w) { return uint8((s * w + d * (255 - w)) / 255); };
					const Color over =
					    inBox ? Color{mix(color.r, 0, k), mix(color.g, 0, k), mix(color.b, 0, k), mix(color.a, 0, k)}
					          : Clear;
					// Blue's channels are 0, 0, 255, and paint keeps its alpha of 255.
					const Color paint = (inPaintBox || inBox) ? Color{mix(color.r, 0, kPaint), mix(color.g, 0, kPaint),
					                                                  mix(color.b, 255, kPaint), 255}
					                                          : Blue;
					ASSERT_EQ(overwritten(px, py), over) << "overwrite, circle r " << c.r << " at " << px << ", " << py;
					ASSERT_EQ(painted(px, py), paint) << "paint, circle r " << c.r << " at " << px << ", " << py;
				}
			}
		}
	}
}

TEST(RectPainting, RoundedRectanglesAndArrowsArePaintedAsTheirPolygonsAndOutlines)
{
	const RoundRect rr{3.5, 4, 28, 22, 6};
	const Line arrow{4, 30, 34, 6};
	const Vec2 head{9, 7};
	// Frames are compared with outlines offset by (second thickness - first) / 2 and drawn with
	// the sum. For example, (1, 3) gives offset 1 and thickness 4, and (4, 2) gives offset -1 and
	// thickness 6.
	const std::pair<const char*, std::function<void(Image&, Image&)>> pairs[] = {
	    {"round rect paint", [&](Image& a, Image& b) { rr.paint(a, HalfRed), rr.asPolygon().paint(b, HalfRed); }},
	    {"round rect overwrite",
	     [&](Image& a, Image& b) { rr.overwrite(a, HalfRed), rr.asPolygon().overwrite(b, HalfRed, true); }},
	    {"round rect overwrite, aliased",
	     [&](Image& a, Image& b) { rr.overwrite(a, HalfRed, false), rr.asPolygon().overwrite(b, HalfRed, false); }},
	    {"round rect frame paint", [&](Image& a, Image& b)
	     { rr.paintFrame(a, 1, 3, HalfRed), LineString{RoundRectOutline(rr, 1.0)}.paintClosed(b, 4, HalfRed); }},
	    {"round rect frame overwrite",
	     [&](Image& a, Image& b) {
		     rr.overwriteFrame(a, 4, 2, HalfRed),
		         LineString{RoundRectOutline(rr, -1.0)}.overwriteClosed(b, 6, HalfRed, true);
	     }},
	    {"arrow paint",
	     [&](Image& a, Image& b) {
		     arrow.paintArrow(a, 3, head, HalfRed),
		         Polygon{Shape2D::Arrow(arrow.begin, arrow.end, 3, head)}.paint(b, HalfRed);
	     }},
	    {"arrow overwrite",
	     [&](Image& a, Image& b)
	     {
		     arrow.overwriteArrow(a, 3, head, HalfRed),
		         Polygon{Shape2D::Arrow(arrow.begin, arrow.end, 3, head)}.overwrite(b, HalfRed, true);
	     }},
	};
	for (const auto& [what, draw] : pairs)
	{
		Image a(40, 40, Blue), b(40, 40, Blue);
		draw(a, b);
		EXPECT_EQ(test::Differences(a, b), "") << what;
		EXPECT_GT(Changed(a, Blue), 20) << what;
	}

	// Inner plus outer is the outline's thickness: zero draws the one-pixel outline, below zero or past OpenCV's
	// largest it is OpenCV's error and nothing is drawn; sums past the int32 limits do not wrap (the two lowest
	// would wrap to zero).
	Image zero(40, 40, Clear), thin(40, 40, Clear), refused(40, 40, Clear), huge(40, 40, Clear);
	// Thicknesses 4 and -4 sum to 0, the one-pixel outline, at offset (-4 - 4) / 2 = -4.
	rr.overwriteFrame(zero, 4, -4, White, false);
	LineString{RoundRectOutline(rr, -4.0)}.overwriteClosed(thin, 0, White, false);
	EXPECT_EQ(test::Differences(zero, thin), "");
	EXPECT_GT(Changed(thin, Clear), 0);
	// 3 + -5 = -2 is below zero.
	EXPECT_THROW(rr.overwriteFrame(refused, 3, -5, White, false), cv::Exception);
	// Two int32 minimums would wrap to 0 if summed in int32, yet this must still throw.
	EXPECT_THROW(rr.overwriteFrame(refused, -2147483647 - 1, -2147483647 - 1, White, false), cv::Exception);
	EXPECT_THROW(rr.overwriteFrame(refused, 2147483647, 2147483647, White, false), cv::Exception);
	EXPECT_EQ(Changed(refused, Clear), 0);
	// Paint with a huge negative thickness must not throw.
	EXPECT_NO_THROW(rr.paintFrame(huge, -2147483647 - 1, -5, White));
}
