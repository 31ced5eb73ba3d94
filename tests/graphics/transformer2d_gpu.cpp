// Draws made inside transform scopes land where the composed matrices put them, and draws after the scopes
// land untransformed again.
#include "Renderer2DGpuTest.hpp"
#include "graphics/Transformer2D.hpp"

using namespace orb;

namespace
{
	using Transformer2DDrawing = test::Renderer2DGpuTest;
} // namespace

TEST_F(Transformer2DDrawing, NestedPushesMoveTheDrawsInsideThemOnly)
{
	{
		const Transformer2D outer{Mat3x2::Translate(10, 0)};
		const Transformer2D inner{Mat3x2::Translate(0, 5)};
		m_renderer->addRect(FloatRect{0, 0, 4, 4}, Float4{1, 0, 0, 1});
	}
	m_renderer->addRect(FloatRect{70, 50, 74, 54}, Float4{0, 0, 1, 1});
	m_graphics->flush();

	const test::PixelCase cases[] = {
	    {12, 7, {255, 0, 0, 255}, "moved by (10, 5)"},
	    {10, 5, {255, 0, 0, 255}, "its first corner"},
	    {2, 2, {0, 0, 0, 255}, "nothing at the untransformed place"},
	    {12, 2, {0, 0, 0, 255}, "nor where the outer push alone would put it"},
	    {72, 52, {0, 0, 255, 255}, "after the scopes: untransformed"},
	};
	test::ExpectPixels(scene(), cases);
	EXPECT_EQ(m_renderer->getLocalTransform(), Mat3x2::Identity());
}
