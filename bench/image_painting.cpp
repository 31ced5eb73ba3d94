// Painting into a 1920 x 1080 image: image onto image beside the OpenCV operations doing the same arithmetic,
// shape overwrites beside the OpenCV call alone, and blended shape paints beside OpenCV overwriting the same
// shape (a ceiling: it writes each pixel without blending or listing it).
#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <cstring>
#include <vector>
#include "image/Image.hpp"
#include "shapes/Circle.hpp"
#include "shapes/LineString.hpp"
#include "shapes/Polygon.hpp"
#include "shapes/Triangle.hpp"

using namespace orb;

namespace
{
	constexpr uint32 Width = 1920, Height = 1080;

	// Each pixel takes bytes 3, 2 and 1 of the generator state for red, green and blue, and bits 1
	// to 8 for alpha, so alpha varies across the image as well.
	Image Noise(const uint32 seedStart)
	{
		Image image(Width, Height);
		uint32 seed = seedStart;
		for (Color& c : image)
		{
			seed = seed * 1664525u + 1013904223u;
			c = Color{uint8(seed >> 24), uint8(seed >> 16), uint8(seed >> 8), uint8(seed >> 1)};
		}
		return image;
	}

	const Image& Source()
	{
		// The source uses seed 1 and every destination uses seed 2, so the source and destination
		// pixels differ.
		static const Image image = Noise(1);
		return image;
	}

	cv::Mat View(Image& image)
	{
		// The Mat wraps the Image's pixels without copying or owning them, with rows of width * 4
		// bytes, so writes through it change the Image.
		return cv::Mat{int(image.height()), int(image.width()), CV_8UC4, image.data()};
	}

	cv::Mat View(const Image& image)
	{
		// The const is cast away only so that OpenCV can take the source as an input; these views
		// are only read.
		return cv::Mat{int(image.height()), int(image.width()), CV_8UC4, const_cast<Color*>(image.data())};
	}

	void SetPixels(benchmark::State& state)
	{
		// Items are pixels: 1920 * 1080 = 2,073,600 per iteration.
		state.SetItemsProcessed(state.iterations() * int64_t{Width} * Height);
	}

	void Overwrite_OpaqueWhite(benchmark::State& state)
	{
		Image dst = Noise(2);
		for (auto _ : state)
		{
			Source().overwrite(dst, Point{0, 0}, Color{255, 255, 255, 255});
			benchmark::DoNotOptimize(dst.data());
		}
		SetPixels(state);
	}
	BENCHMARK(Overwrite_OpaqueWhite);

	void RowCopy(benchmark::State& state)
	{
		Image dst = Noise(2);
		for (auto _ : state)
		{
			for (uint32 y = 0; y < Height; ++y)
			{
				// This is the plain copy baseline: Width * 4 bytes per row, read from the source
				// and written into the destination.
				std::memcpy(dst.data() + size_t(y) * Width, Source().data() + size_t(y) * Width, Width * 4);
			}
			benchmark::DoNotOptimize(dst.data());
		}
		SetPixels(state);
	}
	BENCHMARK(RowCopy);

	void Overwrite_Tinted(benchmark::State& state)
	{
		Image dst = Noise(2);
		for (auto _ : state)
		{
			Source().overwrite(dst, Point{0, 0}, Color{200, 150, 100, 250});
			benchmark::DoNotOptimize(dst.data());
		}
		SetPixels(state);
	}
	BENCHMARK(Overwrite_Tinted);

	void CvMultiplyByScalar(benchmark::State& state)
	{
		Image dst = Noise(2);
		cv::Mat out = View(dst);
		// cv::multiply scales each channel by tint / 255 and saturates the result; for example, a
		// red of 100 becomes 100 * 200 / 255 = 78.4, rounded to 78.
		const cv::Scalar tint{200 / 255.0, 150 / 255.0, 100 / 255.0, 250 / 255.0};
		for (auto _ : state)
		{
			// out views dst with the same size and type, so OpenCV writes straight into dst
			// instead of allocating.
			cv::multiply(View(Source()), tint, out);
			benchmark::DoNotOptimize(dst.data());
		}
		SetPixels(state);
	}
	BENCHMARK(CvMultiplyByScalar);

	void Paint(benchmark::State& state)
	{
		Image dst = Noise(2);
		const Color tint{uint8(state.range(0)), uint8(state.range(1)), uint8(state.range(2)), uint8(state.range(3))};
		for (auto _ : state)
		{
			Source().paint(dst, Point{0, 0}, tint);
			benchmark::DoNotOptimize(dst.data());
		}
		SetPixels(state);
	}
	// The four argument sets cover a white and a coloured tint, each at opaque and at half alpha.
	BENCHMARK(Paint)
	    ->Args({255, 255, 255, 255})
	    ->Args({255, 255, 255, 128})
	    ->Args({200, 150, 100, 255})
	    ->Args({200, 150, 100, 128});

	void CvBlendLinear(benchmark::State& state)
	{
		Image dst = Noise(2);
		// The weights are constant and sum to 1. dst is both an input and the output, so each
		// iteration blends over the previous result; a source of 100 over a destination of 200
		// gives 0.4 * 100 + 0.6 * 200 = 160.
		cv::Mat weights1(int(Height), int(Width), CV_32FC1, cv::Scalar{0.4}),
		    weights2(int(Height), int(Width), CV_32FC1, cv::Scalar{0.6});
		cv::Mat out = View(dst);
		for (auto _ : state)
		{
			cv::blendLinear(View(Source()), View(dst), weights1, weights2, out);
			benchmark::DoNotOptimize(dst.data());
		}
		SetPixels(state);
	}
	BENCHMARK(CvBlendLinear);

	// Shapes: 512 x 512 polygon, 16-pixel line string, radius-256 circle, triangle.
	const Polygon& Square()
	{
		// The square spans 700 to 1212 across and 300 to 812 down, which is 512 on each side.
		static const Polygon p{Array<Vec2>{{700, 300}, {1212, 300}, {1212, 812}, {700, 812}}};
		return p;
	}

	const LineString& Zigzag()
	{
		static const LineString l{{100, 100}, {900, 700}, {1200, 150}, {1800, 900}};
		return l;
	}

	// These are the same three vertices that CvFillConvexPoly passes to OpenCV.
	constexpr Triangle BigTriangle{100, 50, 1800, 300, 600, 1000};

	// The destination is filled once, and each iteration draws over the last. Shape sets no item
	// count, so only the time is reported.
	template <class Draw> void Shape(benchmark::State& state, Draw draw)
	{
		Image dst(Width, Height, Color{10, 20, 30, 255});
		for (auto _ : state)
		{
			draw(dst);
			benchmark::DoNotOptimize(dst.data());
		}
	}

	// int() truncates each coordinate toward zero.
	std::vector<cv::Point> CvPoints(const Array<Vec2>& points)
	{
		std::vector<cv::Point> out;
		for (const Vec2& p : points)
		{
			out.emplace_back(int(p.x), int(p.y));
		}
		return out;
	}

	void PolygonOverwrite(benchmark::State& s)
	{
		Shape(s, [](Image& i) { Square().overwrite(i, Color{1, 2, 3, 255}, false); });
	}
	void CvFillPoly(benchmark::State& s)
	{
		// fillPoly takes a list of contours; this list holds the square's outer ring as its only
		// contour.
		const std::vector<std::vector<cv::Point>> c{CvPoints(Square().outer())};
		Shape(s,
		      [&](Image& i)
		      {
			      cv::Mat m = View(i);
			      cv::fillPoly(m, c, cv::Scalar{1, 2, 3, 255}, cv::LINE_8);
		      });
	}
	void PolygonPaint(benchmark::State& s)
	{
		Shape(s, [](Image& i) { Square().paint(i, Color{1, 2, 3, 128}); });
	}

	void LineStringOverwrite(benchmark::State& s)
	{
		Shape(s, [](Image& i) { Zigzag().overwrite(i, 16, Color{1, 2, 3, 255}, false); });
	}
	void CvPolylines(benchmark::State& s)
	{
		const std::vector<std::vector<cv::Point>> c{CvPoints(Zigzag())};
		Shape(s,
		      [&](Image& i)
		      {
			      cv::Mat m = View(i);
			      // The line string is drawn as an open path (false) with thickness 16, matching
			      // the 16 passed to the engine's line string.
			      cv::polylines(m, c, false, cv::Scalar{1, 2, 3, 255}, 16, cv::LINE_8);
		      });
	}
	void LineStringPaint(benchmark::State& s)
	{
		Shape(s, [](Image& i) { Zigzag().paint(i, 16, Color{1, 2, 3, 128}); });
	}

	void TriangleOverwrite(benchmark::State& s)
	{
		Shape(s, [](Image& i) { BigTriangle.overwrite(i, Color{1, 2, 3, 255}, false); });
	}
	void CvFillConvexPoly(benchmark::State& s)
	{
		const std::vector<cv::Point> c{{100, 50}, {1800, 300}, {600, 1000}};
		Shape(s,
		      [&](Image& i)
		      {
			      cv::Mat m = View(i);
			      cv::fillConvexPoly(m, c, cv::Scalar{1, 2, 3, 255}, cv::LINE_8);
		      });
	}

	void CirclePaint(benchmark::State& s)
	{
		// The engine paints at half alpha, while cv::circle below fills the same disc opaquely.
		Shape(s, [](Image& i) { Circle{960, 540, 256}.paint(i, Color{1, 2, 3, 128}); });
	}
	void CvCircle(benchmark::State& s)
	{
		Shape(s,
		      [](Image& i)
		      {
			      cv::Mat m = View(i);
			      cv::circle(m, {960, 540}, 256, cv::Scalar{1, 2, 3, 255}, cv::FILLED, cv::LINE_8);
		      });
	}

	BENCHMARK(PolygonOverwrite);
	BENCHMARK(CvFillPoly);
	BENCHMARK(PolygonPaint);
	BENCHMARK(LineStringOverwrite);
	BENCHMARK(CvPolylines);
	BENCHMARK(LineStringPaint);
	BENCHMARK(TriangleOverwrite);
	BENCHMARK(CvFillConvexPoly);
	BENCHMARK(CirclePaint);
	BENCHMARK(CvCircle);
} // namespace

BENCHMARK_MAIN();
