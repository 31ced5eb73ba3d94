// Text drawn by a script through the font component and the 2D renderer, read back from the scene: ink inside the
// rectangle the draw reported, none outside it.
#include <angelscript.h>
#include <string>
#include "foundation/Unicode.hpp"
#include "graphics/Renderer2DGpuTest.hpp"
#include "script/CScript.hpp"
#include "script/ScriptData.hpp"
#include "text/IOrbakFont.hpp"

namespace orb::test
{
	namespace
	{
		class ScriptTextGpuTest : public Renderer2DGpuTest
		{
		protected:
			ScriptTextGpuTest() : Renderer2DGpuTest{160, 80} {}

			void SetUp() override
			{
				Renderer2DGpuTest::SetUp();
				detail::Engine<IOrbakFont>()->init();
				ASSERT_TRUE(m_host.init());
			}
			void TearDown() override
			{
				m_host.shutdown();
				Renderer2DGpuTest::TearDown();
			}

			// Runs "RectF Main()" and flushes what it drew into the scene; the rectangle it returned.
			RectF draw(const std::string& body)
			{
				RectF drawn{0, 0, 0, 0};
				const AssetID id = m_host.createFromCode(Unicode::FromUTF8("RectF Main() { " + body + " }"), 0);
				EXPECT_TRUE(m_host.isCompiled(id)) << body;
				if (AngelScript::asIScriptFunction* f = m_host.getFunction(id, U"RectF Main()"))
				{
					AngelScript::asIScriptContext* context = m_host.getModuleData(id)->context;
					context->Prepare(f);
					EXPECT_EQ(context->Execute(), AngelScript::asEXECUTION_FINISHED) << body;
					drawn = *static_cast<const RectF*>(context->GetAddressOfReturnValue());
				}
				m_host.release(id);
				m_graphics->clear();
				m_graphics->flush();
				return drawn;
			}

			struct Ink
			{
				int inside = 0;
				int outside = 0;
			};

			// Lit pixels of the scene inside and outside the rectangle (widened by one pixel for edge blending).
			Ink ink(const RectF& r)
			{
				const TexturePixels pixels = scene();
				Ink counted;
				for (int y = 0; y < m_size.y; ++y)
				{
					for (int x = 0; x < m_size.x; ++x)
					{
						const Pixel p = pixels.at(x, y);
						if (p[0] + p[1] + p[2] == 0)
						{
							continue;
						}
						const bool in = (x >= r.x - 1) && (x < r.x + r.w + 1) && (y >= r.y - 1) && (y < r.y + r.h + 1);
						(in ? counted.inside : counted.outside) += 1;
					}
				}
				return counted;
			}

			CScript m_host;
		};
	} // namespace

	TEST_F(ScriptTextGpuTest, FontTextInksTheRegionItReports)
	{
		for (const char* body : {
		         "return Font(24)('Hi', 2).draw(10, 12, ColorF(1, 1, 1, 1));",
		         "Font f(20, Typeface::Bold); return f(1, 'x', 2.5).drawAt(Vec2(80, 40));",
		         "Font f(18); DrawableText t = f('Base'); return t.drawBase(100, 60, Palette::Yellow);",
		     })
		{
			const RectF drawn = draw(body);
			EXPECT_GT(drawn.w, 8) << body;
			EXPECT_GT(drawn.h, 8) << body;
			const Ink counted = ink(drawn);
			EXPECT_GT(counted.inside, 20) << body;
			EXPECT_EQ(counted.outside, 0) << body;
		}
	}

	TEST_F(ScriptTextGpuTest, NullFontDrawsNothing)
	{
		const RectF drawn = draw("return Font(24, Typeface(99))('Hi').draw(10, 12);");
		EXPECT_EQ(drawn, (RectF{10, 12, 0, 0}));
		const Ink counted = ink(RectF{-10, -10, 0, 0});
		EXPECT_EQ(counted.inside + counted.outside, 0);
	}
} // namespace orb::test
