// Textures, regions and textured shapes drawn through the real renderer on llvmpipe and read back: a 2 x 2
// picture with four colours shows whether turns, mirrors and clips keep the right orientation.
#include <gtest/gtest.h>
#include <initializer_list>
#include <numbers>
#include "graphics/TextureRegion.hpp"
#include "graphics/TexturedRoundRect.hpp"
#include "shapes/RoundRect.hpp"
#include "Renderer2DGpuTest.hpp"

using namespace orb;

namespace
{
	using test::Pixel;

	using test::BlackPixel, test::RedPixel, test::GreenPixel, test::BluePixel, test::WhitePixel;

	class TextureRegionGpuTest : public test::Renderer2DGpuTest
	{
	protected:
		// Top-left red, top-right green, bottom-right blue, bottom-left white.
		static Texture FourColours()
		{
			Image image{2, 2};
			image(0, 0) = Color{255, 0, 0};
			image(1, 0) = Color{0, 255, 0};
			image(1, 1) = Color{0, 0, 255};
			image(0, 1) = Color{255, 255, 255};
			return Texture{image};
		}

		struct Expected
		{
			int x, y;
			Pixel colour;
			const char* where;
		};

		// Flushes the frame and compares scene pixels.
		void expectScene(std::initializer_list<Expected> points)
		{
			m_graphics->flush();
			const test::TexturePixels pixels = scene();
			for (const Expected& e : points)
			{
				test::ExpectNear(pixels.at(e.x, e.y), e.colour, 2,
				                 std::string{e.where} + " at (" + std::to_string(e.x) + ", " + std::to_string(e.y) +
				                     ")");
			}
		}
	};
} // namespace

TEST_F(TextureRegionGpuTest, TurnedMirroredAndClippedDrawsKeepTheirOrientation)
{
	const Texture texture = FourColours();
	ASSERT_FALSE(texture.isEmpty());
	const TextureRegion big = texture.resized(20);

	// A quarter turn clockwise about the centre, centred on (20, 20): covers 10..30 both ways.
	big.rotated(std::numbers::pi / 2).drawAt(20, 20);
	// Mirrored at (40, 10).
	texture.mirrored().resized(20).draw(40, 10);
	// Drawn at (10, 35), only x >= 20 kept: the right half of the picture.
	big.drawClipped(10, 35, RectF{20, 0, 100, 100});
	// Sampled in the outer half of each quadrant, where linear filtering sees one texel only.
	expectScene({
	    {12, 12, WhitePixel, "turned: bottom-left comes to the top left"},
	    {27, 12, RedPixel, "turned: top-left comes to the top right"},
	    {27, 27, GreenPixel, "turned: top-right comes to the bottom right"},
	    {12, 27, BluePixel, "turned: bottom-right comes to the bottom left"},
	    {42, 12, GreenPixel, "mirrored: top-left shows top-right"},
	    {57, 12, RedPixel, "mirrored: top-right shows top-left"},
	    {57, 27, WhitePixel, "mirrored: bottom-right shows bottom-left"},
	    {42, 27, BluePixel, "mirrored: bottom-left shows bottom-right"},
	    {12, 37, BlackPixel, "clipped: left half not drawn"},
	    {18, 52, BlackPixel, "clipped: left half not drawn"},
	    {27, 37, GreenPixel, "clipped: the right half's top"},
	    {27, 52, BluePixel, "clipped: the right half's bottom"},
	});
}

TEST_F(TextureRegionGpuTest, TexturedRoundRectIsAFilledMeshWithRoundedCorners)
{
	const Texture texture = FourColours();
	RoundRect{40, 35, 20, 20, 8}(texture).draw();
	RoundRect{0, 0, 20, 20, 8}(texture.mirrored()).draw();
	expectScene({
	    {40, 35, BlackPixel, "top-left corner cut away"},
	    {59, 54, BlackPixel, "bottom-right corner cut away"},
	    {44, 39, RedPixel, "top-left quarter"},
	    {55, 39, GreenPixel, "top-right quarter"},
	    {55, 50, BluePixel, "bottom-right quarter"},
	    {41, 50, WhitePixel, "bottom-left quarter"},
	    {4, 4, GreenPixel, "mirrored region: top-left quarter"},
	    {15, 15, WhitePixel, "mirrored region: bottom-right quarter"},
	});
}
