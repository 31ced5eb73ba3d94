// Shapes drawn by a script through the 2D renderer, read back from the scene.
#include <angelscript.h>
#include <string>
#include "ScriptVectorShim.hpp"
#include "foundation/Unicode.hpp"
#include "graphics/Renderer2DGpuTest.hpp"
#include "script/CScript.hpp"
#include "script/ScriptData.hpp"

namespace orb::test
{
	namespace
	{
		// Each test gets the GPU 2D renderer of Renderer2DGpuTest plus its own script host. SetUp
		// starts the host after the renderer, and TearDown stops it before the renderer, in the
		// reverse order.
		class ScriptShapesGpuTest : public Renderer2DGpuTest
		{
		protected:
			void SetUp() override
			{
				Renderer2DGpuTest::SetUp();
				ASSERT_TRUE(m_host.init());
				EnsureVectorConstructors(m_host.getEngine());
			}
			void TearDown() override
			{
				m_host.shutdown();
				Renderer2DGpuTest::TearDown();
			}

			// Runs the script's "void Main()" and flushes what it drew into the scene.
			TexturePixels draw(const std::string& body)
			{
				// The body is wrapped as the statements of a void Main(), so each call compiles a
				// script of its own.
				const AssetID id = m_host.createFromCode(Unicode::FromUTF8("void Main() { " + body + " }"), 0);
				EXPECT_TRUE(m_host.isCompiled(id)) << body;
				// With no Main found nothing runs, but the script is still released and the scene
				// is still flushed and read back.
				if (AngelScript::asIScriptFunction* f = m_host.getFunction(id, U"void Main()"))
				{
					AngelScript::asIScriptContext* context = m_host.getModuleData(id)->context;
					context->Prepare(f);
					EXPECT_EQ(context->Execute(), AngelScript::asEXECUTION_FINISHED) << body;
				}
				// The script is released before the flush, so what it drew is read back after the
				// script itself is gone.
				m_host.release(id);
				m_graphics->clear();
				m_graphics->flush();
				return scene();
			}

			// Both scripts draw the same pixels, and they draw some.
			void expectSameScene(const std::string& a, const std::string& b)
			{
				const TexturePixels first = draw(a);
				const TexturePixels second = draw(b);
				int differing = 0;
				int lit = 0;
				for (int y = 0; y < m_size.y; ++y)
				{
					for (int x = 0; x < m_size.x; ++x)
					{
						differing += (first.at(x, y) != second.at(x, y)) ? 1 : 0;
						// Ink is counted only in the first scene, by its red channel. The second
						// scene must match it pixel for pixel, and the white frames light the red
						// channel.
						lit += (first.at(x, y)[0] != 0) ? 1 : 0;
					}
				}
				EXPECT_EQ(differing, 0) << a << " / " << b;
				// Needing more than 20 lit pixels keeps two scripts that both draw nothing from
				// passing as the same scene.
				EXPECT_GT(lit, 20) << a;
			}

			CScript m_host;
		};
	} // namespace

	TEST_F(ScriptShapesGpuTest, EveryShapeKindLandsWhereTheScriptPutIt)
	{
		// Each shape sits in its own spot, and each case samples a point inside it. The triangle
		// (52, 2), (62, 2), (57, 12) is sampled at (57, 5). Rect(2, 2, 10, 10) ends at x = 11 and
		// RectF starts at 14, so (13, 6) stays black.
		const TexturePixels pixels = draw(R"(
			ColorF red(1, 0, 0, 1); ColorF green(0, 1, 0, 1); ColorF blue(0, 0, 1, 1);
			Rect(2, 2, 10, 10).draw(red);
			RectF(14, 2, 10, 10).draw(green);
			Circle(32, 7, 5).draw(blue);
			Ellipse(44, 7, 6, 4).draw(red);
			Triangle(52, 2, 62, 2, 57, 12).draw(green);
			Quad(66, 2, 76, 2, 76, 12, 66, 12).draw(blue);
			RoundRect(2, 16, 10, 10, 2).draw(red);
			Polygon p = {Vec2(16, 16), Vec2(26, 16), Vec2(26, 26), Vec2(16, 26)};
			p.draw(green);
			Line(30, 16, 30, 26).draw(3, blue);
			LineString s = {Vec2(40, 16), Vec2(40, 26)};
			s.draw(3, red);
			Bezier2(Vec2(50, 16), Vec2(50, 21), Vec2(50, 26)).draw(3, green);
			Bezier3(Vec2(56, 16), Vec2(56, 19), Vec2(56, 23), Vec2(56, 26)).draw(3, blue);
			Shape2D::Ngon(4, 5, Vec2(68, 21)).draw(red);
		)");
		const Pixel red{255, 0, 0, 255};
		const Pixel green{0, 255, 0, 255};
		const Pixel blue{0, 0, 255, 255};
		const PixelCase cases[] = {
		    {6, 6, red, "Rect"},           {18, 6, green, "RectF"},       {32, 7, blue, "Circle"},
		    {44, 7, red, "Ellipse"},       {57, 5, green, "Triangle"},    {71, 7, blue, "Quad"},
		    {7, 21, red, "RoundRect"},     {21, 21, green, "Polygon"},    {30, 21, blue, "Line"},
		    {40, 21, red, "LineString"},   {50, 21, green, "Bezier2"},    {56, 21, blue, "Bezier3"},
		    {68, 21, red, "Shape2D"},      {6, 40, {0, 0, 0, 255}, "background"},
		    {13, 6, {0, 0, 0, 255}, "between the rectangles"},
		};
		ExpectPixels(pixels, cases, 1);
	}

	TEST_F(ScriptShapesGpuTest, AScopedViewportClipsAndMovesWhatIsDrawnUntilItsScopeEnds)
	{
		// The viewport (20, 10, 30, 20) covers x 20 to 49 and y 10 to 29, and the huge red
		// rectangle fills only that. Rect(5, 5, 4, 4) moves to x 25 to 28, y 15 to 18, which holds
		// the sample (27, 17).
		const TexturePixels pixels = draw(R"(
			{
				ScopedViewport2D v(20, 10, 30, 20);
				Rect(0, 0, 1000, 1000).draw(ColorF(1, 0, 0, 1));
				Rect(5, 5, 4, 4).draw(ColorF(0, 0, 1, 1));
			}
			Rect(0, 40, 8, 8).draw(ColorF(0, 1, 0, 1));
		)");
		const Pixel red{255, 0, 0, 255};
		const Pixel black{0, 0, 0, 255};
		const PixelCase cases[] = {
		    {20, 10, red, "the viewport's first pixel"},
		    {49, 29, red, "its last pixel"},
		    {19, 15, black, "left of it"},
		    {50, 15, black, "right of it"},
		    {30, 9, black, "above it"},
		    {30, 30, black, "below it"},
		    {27, 17, {0, 0, 255, 255}, "(5, 5) drawn from the viewport's corner"},
		    {2, 2, black, "the scene's corner"},
		    {4, 44, {0, 255, 0, 255}, "after the scope: the whole scene again"},
		};
		ExpectPixels(pixels, cases, 1);
	}

	TEST_F(ScriptShapesGpuTest, OneThicknessFramesAreTheInnerAndOuterHalves)
	{
		// A single thickness t is split into t / 2 inside and t / 2 outside the outline: 2.0
		// matches 1.0 and 1.0, and 4.0 matches 2.0 and 2.0.
		expectSameScene("Ellipse(40, 30, 20, 12).drawFrame(2.0, ColorF(1, 1, 1, 1));",
		                "Ellipse(40, 30, 20, 12).drawFrame(1.0, 1.0, ColorF(1, 1, 1, 1));");
		expectSameScene("RoundRect(10, 10, 60, 40, 8).drawFrame(4.0, ColorF(1, 1, 1, 1));",
		                "RoundRect(10, 10, 60, 40, 8).drawFrame(2.0, 2.0, ColorF(1, 1, 1, 1));");
	}
} // namespace orb::test
