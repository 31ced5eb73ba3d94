/*
 * Checks how one image is painted or overwritten onto another with a tint. A table of single
 * pixels with known results runs first with no engine, then again under three processor feature
 * sets. Further tests compare the vector blend loops against the scalar loop on noise images,
 * check clipping at the destination's edges (including positions near the int32 limits), and paint
 * an image onto itself. Paint blends the tinted source over the destination but keeps the
 * destination's alpha. Overwrite stores the tinted source in all four channels.
 */
#include <gtest/gtest.h>
#include <string>
#include "PaintTestSupport.hpp"
#include "image/ImagePaintImage.hpp"
#include "runtime/EngineContext.hpp"
#include "runtime/IOrbakCPU.hpp"

using namespace orb;

namespace
{
	// Selects which of the two Image calls Run makes for a table row.
	enum class Op
	{
		Paint,
		Overwrite,
	};

	struct PixelCase
	{
		const char* what;
		Op op;
		Color source;
		Color tint;
		Color destination;
		Color expected;
	};

	// Each expected value follows from the tint scaling a source channel by tint / 255 and, for
	// paint, from blending by the scaled alpha. In "half red onto blue", red 255 at alpha 128
	// gives 128 and the blue 255 kept at weight 127 gives 127, while the destination alpha 7
	// stays. In "overwrite, grey 200", 200 * 200 / 255 = 156.86 is stored as 157.
	const PixelCase PixelCases[] = {
	    {"paint, opaque white tint, opaque source copies RGB", Op::Paint, {10, 20, 30, 255}, {255, 255, 255, 255},
	     {200, 100, 50, 77}, {10, 20, 30, 77}},
	    {"paint, opaque white tint, transparent source", Op::Paint, {10, 20, 30, 0}, {255, 255, 255, 255},
	     {200, 100, 50, 77}, {200, 100, 50, 77}},
	    {"paint, half red onto blue", Op::Paint, {255, 0, 0, 128}, {255, 255, 255, 255}, {0, 0, 255, 7},
	     {128, 0, 127, 7}},
	    {"paint, white tint with alpha 128", Op::Paint, {200, 100, 0, 255}, {255, 255, 255, 128}, {0, 0, 0, 255},
	     {100, 50, 0, 255}},
	    {"paint, opaque colour tint", Op::Paint, {200, 50, 200, 255}, {128, 100, 255, 255}, {0, 240, 9, 1},
	     {100, 20, 200, 1}},
	    {"paint, opaque colour tint, source alpha 90", Op::Paint, {200, 200, 200, 90}, {255, 254, 255, 255},
	     {250, 250, 250, 0}, {232, 232, 232, 0}},
	    {"paint, translucent colour tint", Op::Paint, {200, 10, 100, 100}, {100, 40, 255, 180}, {60, 230, 30, 200},
	     {65, 167, 49, 200}},
	    {"paint, translucent colour tint, exact 152.5 is a tie to even", Op::Paint, {187, 187, 187, 237},
	     {224, 224, 224, 249}, {37, 37, 37, 255}, {152, 152, 152, 255}},
	    {"paint, translucent colour tint, exact 81.4999 rounds up in single precision", Op::Paint,
	     {187, 187, 187, 181}, {176, 176, 176, 185}, {31, 31, 31, 255}, {82, 82, 82, 255}},
	    {"overwrite, opaque white tint copies all four channels", Op::Overwrite, {1, 2, 3, 4}, {255, 255, 255, 255},
	     {9, 9, 9, 9}, {1, 2, 3, 4}},
	    {"overwrite, grey 128", Op::Overwrite, {200, 200, 200, 200}, {128, 128, 128, 255}, {0, 0, 0, 0},
	     {100, 100, 100, 200}},
	    {"overwrite, grey 200 rounds 156.86 up", Op::Overwrite, {200, 200, 200, 200}, {200, 200, 200, 255},
	     {0, 0, 0, 0}, {157, 157, 157, 200}},
	    {"overwrite, alpha multiplied like the colours", Op::Overwrite, {77, 255, 1, 200}, {33, 1, 254, 128},
	     {5, 5, 5, 5}, {10, 1, 1, 100}},
	};

	// Processor feature flags to report for one run of the pixel table; SSE is always set together
	// with SSE2.
	struct LoopRecord
	{
		const char* what;
		bool sse2, sse3, sse41;
	};

	const LoopRecord Records[] = {
	    {"SSE4.1", true, true, true},
	    {"SSE3 without SSE4.1", true, true, false},
	    {"no vector extensions", false, false, false},
	};

	Image Run(const PixelCase& c)
	{
		// A 3 x 2 destination receives the 1 x 1 source at (1, 1); every other pixel must stay.
		Image destination(3, 2, c.destination);
		const Image source(1, 1, c.source);
		if (c.op == Op::Paint)
		{
			source.paint(destination, Point{1, 1}, c.tint);
		}
		else
		{
			source.overwrite(destination, Point{1, 1}, c.tint);
		}
		return destination;
	}

	// Each row is checked at the painted pixel and at the five pixels around it, so a write
	// outside the 1 x 1 target fails. The record name only labels the messages.
	void CheckPixelTable(const std::string& record)
	{
		for (const auto& c : PixelCases)
		{
			const Image result = Run(c);
			EXPECT_EQ(result(1, 1), c.expected) << c.what << " / " << record;
			for (const Point p : {Point{0, 0}, Point{1, 0}, Point{2, 0}, Point{0, 1}, Point{2, 1}})
			{
				EXPECT_EQ(result[p], c.destination) << c.what << " / " << record << ": outside pixel changed";
			}
		}
	}
} // namespace

TEST(PaintImage, PixelTableWithoutEngine) { CheckPixelTable("no engine"); }

// setCPUInfo changes what the engine's processor object reports, so the same table must hold
// whichever flags are reported, down to none at all.
TEST(PaintImage, PixelTableUnderEveryProcessorRecord)
{
	EngineContext engine;
	auto* cpu = detail::Engine<IOrbakCPU>();
	for (const auto& r : Records)
	{
		CPUInfo info;
		info.SSE = info.SSE2 = r.sse2;
		info.SSE3 = r.sse3;
		info.SSE41 = r.sse41;
		cpu->setCPUInfo(info);
		CheckPixelTable(r.what);
	}
}

TEST(PaintImage, VectorLoopsMatchTheScalarLoop)
{
	using detail::ImageBlendLoop;
	// Tints cover alpha 0, 1, 254 and 255, black, a tint with blue 254, and the two translucent
	// tints whose exact results the pixel table pins down.
	const Color tints[] = {{255, 255, 255, 255}, {255, 255, 255, 1},   {255, 255, 255, 254}, {0, 0, 0, 255},
	                       {17, 200, 254, 255},  {224, 224, 224, 249}, {176, 176, 176, 185}, {3, 250, 128, 77},
	                       {255, 255, 254, 255}, {0, 0, 0, 0}};
	// The 67 x 41 source at (5, 3) lies wholly inside the 80 x 50 background (5 + 67 = 72 and 3 +
	// 41 = 44), so every source pixel is blended. The odd width is not a multiple of any vector
	// width.
	const Image source = test::Noise(67, 41, 7);
	const Image background = test::Noise(80, 50, 99);
	for (const Color tint : tints)
	{
		for (const bool overwrite : {false, true})
		{
			Image reference = background;
			// Both functions share one signature, so one pointer picks the operation while the
			// last argument picks the loop.
			const auto apply = overwrite ? detail::OverwriteImage : detail::PaintImage;
			apply(source, reference, Point{5, 3}, tint, ImageBlendLoop::Scalar);
			for (const ImageBlendLoop loop : {ImageBlendLoop::SSE2, ImageBlendLoop::SSE41})
			{
				Image result = background;
				apply(source, result, Point{5, 3}, tint, loop);
				EXPECT_EQ(test::Differences(result, reference), "")
				    << (overwrite ? "overwrite" : "paint") << " loop " << int(loop) << " tint " << int(tint.r) << ','
				    << int(tint.g) << ',' << int(tint.b) << ',' << int(tint.a);
			}
		}
	}
}

TEST(PaintImage, ClippingPlacesTheSourceAndLeavesTheRest)
{
	struct Case
	{
		const char* what;
		Point destinationSize;
		Point position;
		Point sourceSize;
	};
	// The last two cases put x plus the width past the int32 range, e.g. -2147483648 + 8 for the
	// far-left case.
	const Case cases[] = {
	    {"negative position", {5, 5}, {-3, -2}, {10, 10}},
	    {"right of the destination", {5, 5}, {5, 0}, {3, 3}},
	    {"below the destination", {5, 5}, {0, 5}, {3, 3}},
	    {"wholly left", {5, 5}, {-3, 0}, {3, 3}},
	    {"overhanging bottom right", {6, 4}, {4, 2}, {5, 5}},
	    {"inside", {8, 8}, {2, 3}, {2, 2}},
	    {"position near the int32 limit", {5, 5}, {2147483647, 0}, {3, 3}},
	    {"far left, width sum would wrap", {5, 5}, {-2147483647 - 1, 0}, {8, 3}},
	};
	for (const auto& c : cases)
	{
		const Image source = test::Noise(uint32(c.sourceSize.x), uint32(c.sourceSize.y), 3);
		const Image background = test::Noise(uint32(c.destinationSize.x), uint32(c.destinationSize.y), 5);
		for (const bool overwrite : {false, true})
		{
			Image destination = background;
			if (overwrite)
			{
				source.overwrite(destination, c.position, Color{255, 255, 255, 255});
			}
			else
			{
				source.paint(destination, c.position, Color{255, 255, 255, 255});
			}
			for (int32 y = 0; y < c.destinationSize.y; ++y)
			{
				for (int32 x = 0; x < c.destinationSize.x; ++x)
				{
					// Offsets are taken in int64 because x minus a position of 2147483647 or
					// -2147483648 overflows int32.
					const int64 sx = int64{x} - c.position.x, sy = int64{y} - c.position.y;
					const bool covered = (sx >= 0) && (sy >= 0) && (sx < c.sourceSize.x) && (sy < c.sourceSize.y);
					Color expected = background(x, y);
					if (covered)
					{
						const Color s = source(size_t(sx), size_t(sy));
						expected = overwrite ? s : expected;
						// Under paint, an opaque source pixel replaces the colour channels but not
						// the destination's alpha.
						if (!overwrite && (s.a == 255))
						{
							expected = Color{s.r, s.g, s.b, expected.a};
						}
					}
					// For a translucent source pixel under paint, the exact blend is not
					// recomputed here. The check is only that the pixel changed and kept its
					// alpha.
					if (covered && !overwrite && (source(size_t(sx), size_t(sy)).a != 255))
					{
						EXPECT_NE(destination(x, y), background(x, y)) << c.what << " at " << x << ',' << y;
						EXPECT_EQ(destination(x, y).a, background(x, y).a) << c.what << " at " << x << ',' << y;
						continue;
					}
					EXPECT_EQ(destination(x, y), expected) << c.what << (overwrite ? " overwrite" : " paint") << " at "
					                                       << x << ',' << y;
				}
			}
		}
	}
}

// Painting and overwriting an image onto itself with a translucent tint, at an inside and at a
// partly outside position, must leave it as it was.
TEST(PaintImage, OntoItselfChangesNothing)
{
	const Image original = test::Noise(6, 6, 11);
	Image image = original;
	image.paint(image, Point{1, 1}, Color{10, 20, 30, 40});
	image.overwrite(image, Point{-1, 2}, Color{10, 20, 30, 40});
	EXPECT_EQ(test::Differences(image, original), "");
}
