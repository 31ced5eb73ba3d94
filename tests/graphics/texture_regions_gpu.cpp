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

	constexpr Pixel Black{0, 0, 0, 255}, Red{255, 0, 0, 255}, Green{0, 255, 0, 255}, Blue{0, 0, 255, 255},
	    White{255, 255, 255, 255};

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
	    {12, 12, White, "turned: bottom-left comes to the top left"},
	    {27, 12, Red, "turned: top-left comes to the top right"},
	    {27, 27, Green, "turned: top-right comes to the bottom right"},
	    {12, 27, Blue, "turned: bottom-right comes to the bottom left"},
	    {42, 12, Green, "mirrored: top-left shows top-right"},
	    {57, 12, Red, "mirrored: top-right shows top-left"},
	    {57, 27, White, "mirrored: bottom-right shows bottom-left"},
	    {42, 27, Blue, "mirrored: bottom-left shows bottom-right"},
	    {12, 37, Black, "clipped: left half not drawn"},
	    {18, 52, Black, "clipped: left half not drawn"},
	    {27, 37, Green, "clipped: the right half's top"},
	    {27, 52, Blue, "clipped: the right half's bottom"},
	});
}

TEST_F(TextureRegionGpuTest, TexturedRoundRectIsAFilledMeshWithRoundedCorners)
{
	const Texture texture = FourColours();
	RoundRect{40, 35, 20, 20, 8}(texture).draw();
	RoundRect{0, 0, 20, 20, 8}(texture.mirrored()).draw();
	expectScene({
	    {40, 35, Black, "top-left corner cut away"},
	    {59, 54, Black, "bottom-right corner cut away"},
	    {44, 39, Red, "top-left quarter"},
	    {55, 39, Green, "top-right quarter"},
	    {55, 50, Blue, "bottom-right quarter"},
	    {41, 50, White, "bottom-left quarter"},
	    {4, 4, Green, "mirrored region: top-left quarter"},
	    {15, 15, White, "mirrored region: bottom-right quarter"},
	});
}
