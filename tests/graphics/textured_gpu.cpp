// Textured drawing of the 2D renderer on llvmpipe: point versus linear magnification, where texels land for
// texture coordinates outside 0..1 under each address mode, and distance-field textures.
#include <string>
#include "Renderer2DGpuTest.hpp"

using namespace orb;
using test::ExpectNear;
using test::Pixel;

namespace
{
	class TexturedTest : public test::Renderer2DGpuTest
	{
	protected:
		TexturedTest() : Renderer2DGpuTest{240, 120} {}
	};

	using test::White;
	const Pixel Background{0, 0, 0, 255};
} // namespace

TEST_F(TexturedTest, AddressModesPlaceTexelsOutsideTheUnitSquare)
{
	// Red, green / blue, white: every texel tells its column and row.
	Image image{2, 2, Color{255, 0, 0}};
	image(1, 0) = Color{0, 255, 0};
	image(0, 1) = Color{0, 0, 255};
	image(1, 1) = Color{255, 255, 255};
	const Texture texture{image};
	ASSERT_FALSE(texture.isEmpty());
	const Pixel texels[2][2] = {{{255, 0, 0, 255}, {0, 255, 0, 255}}, {{0, 0, 255, 255}, {255, 255, 255, 255}}};

	// uv -1..2 over 48 pixels: three tiles of 16 pixels, texels of 8. The probes sit on the texel centres
	// 4, 12, .., 44, where u (and v) is -0.72, -0.22, 0.28, 0.78, 1.28, 1.78; -1 is the transparent border.
	const struct
	{
		SamplerState::Preset preset;
		int texel[6];
		const char* name;
	} modes[] = {
	    {SamplerState::RepeatNearest, {0, 1, 0, 1, 0, 1}, "repeat"},
	    {SamplerState::MirrorNearest, {1, 0, 0, 1, 1, 0}, "mirror"},
	    {SamplerState::ClampNearest, {0, 0, 0, 1, 1, 1}, "clamp"},
	    {SamplerState::BorderNearest, {-1, -1, 0, 1, -1, -1}, "border"},
	};
	constexpr int Side = 48, Step = 56, Top = 8;
	for (int m = 0; m < 4; ++m)
	{
		const float left = float(8 + m * Step);
		m_renderer->setSamplerState(0, SamplerState::GetPreset(modes[m].preset));
		m_renderer->addTextureRegion(texture, FloatRect{left, Top, left + Side, Top + Side}, FloatRect{-1, -1, 2, 2},
		                             White);
	}
	m_graphics->flush();

	const auto pixels = scene();
	for (int m = 0; m < 4; ++m)
	{
		const auto& mode = modes[m];
		for (int row = 0; row < 6; ++row)
		{
			for (int column = 0; column < 6; ++column)
			{
				const int tx = mode.texel[column], ty = mode.texel[row];
				const Pixel expected = (tx < 0 || ty < 0) ? Background : texels[ty][tx];
				ExpectNear(pixels.at(8 + m * Step + 4 + 8 * column, Top + 4 + 8 * row), expected, 0,
				           std::string{mode.name} + " column " + std::to_string(column) + " row " +
				               std::to_string(row));
			}
		}
	}
	// The gaps between the regions stay clear.
	ExpectNear(pixels.at(8 + Side + 4, Top + 20), Background, 0, "gap");
}

TEST_F(TexturedTest, PointKeepsTexelBlocksLinearBlendsAndWrapsByAddressMode)
{
	// Black and white texels magnified to 32 pixels each over a 64-pixel row; the texel position under pixel x
	// is (x + 0.5) / 32 - 0.5.
	Image image{2, 1, Color{0, 0, 0}};
	image(1, 0) = Color{255, 255, 255};
	const Texture texture{image};
	ASSERT_FALSE(texture.isEmpty());

	constexpr int Xs[6] = {0, 16, 31, 40, 48, 63}; // texel positions -0.48, 0.02, 0.48, 0.77, 1.02, 1.48
	const struct
	{
		SamplerState::Preset preset;
		int grey[6];
		int tolerance;
		const char* name;
	} rows[] = {
	    {SamplerState::ClampNearest, {0, 0, 0, 255, 255, 255}, 0, "point: hard halves"},
	    {SamplerState::ClampLinear, {0, 4, 124, 195, 255, 255}, 2, "linear, clamped at both ends"},
	    // Across the edges, repeat blends in the texel of the opposite side.
	    {SamplerState::RepeatLinear, {124, 4, 124, 195, 251, 132}, 2, "linear, repeating"},
	};
	for (size_t r = 0; r < std::size(rows); ++r)
	{
		const float top = 8.0f + 20.0f * r;
		m_renderer->setSamplerState(0, SamplerState::GetPreset(rows[r].preset));
		m_renderer->addTextureRegion(texture, FloatRect{8, top, 72, top + 16}, FloatRect{0, 0, 1, 1}, White);
	}
	m_graphics->flush();

	const auto pixels = scene();
	for (size_t r = 0; r < std::size(rows); ++r)
	{
		for (int i = 0; i < 6; ++i)
		{
			const int g = rows[r].grey[i];
			ExpectNear(pixels.at(8 + Xs[i], 8 + 20 * int(r) + 8), {g, g, g, 255}, rows[r].tolerance,
			           std::string{rows[r].name} + " at x " + std::to_string(Xs[i]));
		}
	}
	EXPECT_EQ(m_renderer->getSamplerState(0), SamplerState::GetPreset(SamplerState::RepeatLinear));
}

TEST_F(TexturedTest, DistanceFieldTexturesDrawWithTheDistanceFieldShader)
{
	m_graphics->setBackgroundColor(ColorF{0.25, 0.25, 0.25, 1});
	m_graphics->clear();
	// Left texel inside the shape (median 1), right texel outside (median 0).
	Image image{2, 1, Color{255, 255, 255}};
	image(1, 0) = Color{255, 0, 0};
	const Texture sdf{image, TextureDesc::SDF};
	const Texture plain{image};
	ASSERT_TRUE(sdf.isSDF());

	// Drawn 64 x 16, the distance changes by 24 per unit, so the texel centres are fully in or out.
	constexpr Float4 Green{0, 1, 0, 1};
	m_renderer->setSamplerState(0, SamplerState::GetPreset(SamplerState::ClampNearest));
	m_renderer->setSDFParameters(Float4{1, 0, 0, 0});
	m_renderer->addTextureRegion(sdf, FloatRect{8, 8, 72, 24}, FloatRect{0, 0, 1, 1}, Green);
	m_renderer->addTextureRegion(plain, FloatRect{8, 32, 72, 48}, FloatRect{0, 0, 1, 1}, Green);
	// An offset of 0.6 moves the edge past the outside texel.
	m_renderer->setSDFParameters(Float4{1, 0.6f, 0, 0});
	m_renderer->addTextureRegion(sdf, FloatRect{8, 56, 72, 72}, FloatRect{0, 0, 1, 1}, Green);
	m_graphics->flush();

	const Pixel green{0, 255, 0, 255}, grey{64, 64, 64, 255};
	const test::PixelCase cases[] = {
	    {24, 16, green, "distance field, inside: the vertex colour"},
	    {56, 16, grey, "distance field, outside: transparent"},
	    {24, 40, green, "plain texture: white texel times green"},
	    {56, 40, {0, 0, 0, 255}, "plain texture: red texel times green"},
	    {56, 64, green, "distance field with an offset: outside texel now inside"},
	};
	test::ExpectPixels(scene(), cases);
}
