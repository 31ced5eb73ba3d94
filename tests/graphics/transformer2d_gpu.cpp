// Draws made inside transform scopes land where the composed matrices put them, and draws after the scopes
// land untransformed again.
#include <gtest/gtest.h>
#include "graphics/CGraphics_D3D11.hpp"
#include "graphics/D3D11RenderTarget.hpp"
#include "graphics/IOrbakRenderer2D.hpp"
#include "graphics/Transformer2D.hpp"
#include "image/IOrbakImageFormat.hpp"
#include "GraphicsTestSupport.hpp"

using namespace orb;

TEST(Transformer2DDrawing, ScopesMoveTheDrawsInsideThemOnly)
{
	test::LoggedEngine engine;
	test::GLWindow window{80, 60};
	auto* graphics = dynamic_cast<CGraphics_D3D11*>(detail::Engine<IOrbakGraphics>());
	IOrbakRenderer2D* renderer = detail::Engine<IOrbakRenderer2D>();
	ASSERT_NE(graphics, nullptr);
	detail::Engine<IOrbakImageFormat>()->init();
	graphics->initWithWindow({window.hwnd, Point{80, 60}, [] { return Rect{0, 0, 80, 60}; }});
	graphics->setBackgroundColor(ColorF{0, 0, 0, 1});
	graphics->clear();

	constexpr Float4 Red{1, 0, 0, 1}, Green{0, 1, 0, 1}, Blue{0, 0, 1, 1};
	const FloatRect square{0, 0, 4, 4};
	{
		const Transformer2D outer{Mat3x2::Translate(10, 0)};
		const Transformer2D inner{Mat3x2::Translate(0, 5)};
		renderer->addRect(square, Red);
	}
	{
		// The camera doubles what the local matrix has already moved.
		const Transformer2D camera{Mat3x2::Scale(2), Transformer2D::Target::SetCamera};
		const Transformer2D local{Mat3x2::Translate(20, 10)};
		renderer->addRect(square, Green);
	}
	renderer->addRect(FloatRect{70, 50, 74, 54}, Blue);
	graphics->flush();

	ID3D11Texture2D* scene = graphics->getRenderTarget()->getCaptureSource().first;
	const struct
	{
		int x, y;
		std::array<int, 4> expected;
		const char* where;
	} cases[] = {
	    {12, 7, {255, 0, 0, 255}, "nested pushes: moved by (10, 5)"},
	    {2, 2, {0, 0, 0, 255}, "nothing at the untransformed place"},
	    {11, 4, {0, 0, 0, 255}, "outer push alone would have put it here"},
	    {44, 24, {0, 255, 0, 255}, "local then camera: (20, 10) doubled, 8 pixels wide"},
	    {47, 27, {0, 255, 0, 255}, "far corner of the doubled square"},
	    {22, 12, {0, 0, 0, 255}, "the local move alone"},
	    {72, 52, {0, 0, 255, 255}, "after the scopes: untransformed"},
	};
	for (const auto& c : cases)
	{
		EXPECT_EQ(test::ReadPixel(graphics->getDevice(), graphics->getContext(), scene, c.x, c.y), c.expected)
		    << c.where;
	}
	EXPECT_EQ(renderer->getLocalTransform(), Mat3x2::Identity());
	EXPECT_EQ(renderer->getCameraTransform(), Mat3x2::Identity());
}
