// Textures, regions, textured shapes and refillable textures made and drawn by scripts in an engine with a
// renderer; what they draw is read back from the scene.
#include "ScriptTestSupport.hpp"
#include "graphics/Renderer2DGpuTest.hpp"
#include "foundation/FilesTestSupport.hpp"
#include "image/IOrbakImageFormat.hpp"
#include "support/FakeDialog.hpp"
#include "text/IOrbakFont.hpp"

namespace orb::test
{
	namespace
	{
		// Each test gets the renderer of Renderer2DGpuTest with a script host through
		// ScriptHostFixture, and SetUp also starts the font component.
		class ScriptTextureGpuTest : public ScriptHostFixture<Renderer2DGpuTest>
		{
		protected:
			void SetUp() override
			{
				ScriptHostFixture::SetUp();
				// Emoji and icon textures are rendered by the font component.
				detail::Engine<IOrbakFont>()->init();
			}

			// Runs "void Main()" with the helpers in front and flushes what it drew into the scene.
			TexturePixels draw(const std::string& body)
			{
				// The helpers go in front of Main, so the body can call FourColours and UV. An
				// empty result means Main ran to its end.
				EXPECT_EQ(evaluate(FourColours + "void Main() { " + body + " }"), "") << body;
				// What the script queued is flushed onto a cleared scene and read back, after the
				// script has finished.
				m_graphics->clear();
				m_graphics->flush();
				return scene();
			}

			// A 2 x 2 picture: top-left red, top-right green, bottom-right blue, bottom-left white.
			inline static const std::string FourColours = R"(
				Image FourColours()
				{
					Image image(2, 2);
					image[0, 0] = Color(255, 0, 0); image[1, 0] = Color(0, 255, 0);
					image[1, 1] = Color(0, 0, 255); image[0, 1] = Color(255, 255, 255);
					return image;
				}
				String UV(const FloatRect& in r) { return Format(r.left, ' ', r.top, ' ', r.right, ' ', r.bottom); }
			)";
		};

	} // namespace

	// The FourColours helpers are the prelude of every script here. In the refillable cases, an
	// empty DynamicTexture takes no colour fill but does take an Image, which gives it the size
	// (3, 2). One made from a 2 x 2 image refuses a 3 x 3 image and takes another 2 x 2.
	TEST_F(ScriptTextureGpuTest, TextureValuesSeenFromScripts)
	{
		// The host has given no messages before the first script runs.
		EXPECT_THAT(Utf8(host.retrieveMessages()), ::testing::IsEmpty());
		// Worked numbers for the 4 x 3 texture: the region (1, 1, 2, 1) has uv left 1 / 4 = 0.25,
		// top 1 / 3 = 0.33333, right 3 / 4 = 0.75 and bottom 2 / 3 = 0.66667. resized(8) keeps 4 :
		// 3, giving (8, 6), and repeated(2, 3) gives (8, 9). The 10 x 8 round rect drawn at (20,
		// 20) is centred there, so it starts at (15, 16). Drawn at (10, 10) and clipped to x below
		// 12, the texture keeps width 2 of its 4 and all 3 of its height.
		expectScripts(
		    {
		        {"String Main() { Texture t; return Format(t.id(), ' ', t.isEmpty(), ' ', bool(t), ' ', t.size()); }",
		         "0 true false (16, 16)"},
		        {"bool Main() { Texture a(Image(4, 3)); Texture b = a; Texture c; c = a; return a == b && c == a && a.id() != 0; }",
		         "true"},
		        {"bool Main() { Image i(4, 3); Texture a(i); Texture b(i); return a == b; }", "false"},
		        {"String Main() { Texture a(Image(4, 3)); Texture b = a; a.release(); return Format(a.isEmpty(), ' ', a.id(), ' ', b.isEmpty(), ' ', b.size()); }",
		         "true 0 false (4, 3)"},
		        {"String Main() { Texture e(Emoji('\\U0001F34E')); Texture i(Image(4, 3)); return Format(e.isEmpty(), ' ', e.isMipped(), ' ', i.isMipped(), ' ', i.getDesc() == TextureDesc::Unmipped); }",
		         "false true false true"},
		        {"bool Main() { return Texture(Image(4, 3), TextureDesc::SDF).isSDF(); }", "true"},
		        {"bool Main() { return Texture('/no/such/file.png').isEmpty(); }", "true"},
		        // A texture where a region is expected: the whole texture at its pixel size.
		        {"RectF Whole(const TextureRegion& in r) { return r.region(); }\n"
		         "String Main() { Texture t(Image(4, 3)); TextureRegion r = t; return Format(Whole(t), ' ', UV(r.uvRect), ' ', r.size, ' ', r.texture == t); }",
		         "(0, 0, 4, 3) 0 0 1 1 (4, 3) true"},
		        {"String Main() { TextureRegion r; return Format(UV(r.uvRect), ' ', r.size, ' ', r.texture.isEmpty(), ' ', r.regionAt(5, 6)); }",
		         "0 0 0 0 (0, 0) true (5, 6, 0, 0)"},
		        // Region arithmetic of a 4 x 3 texture.
		        {"String Main() { Texture t(Image(4, 3)); TextureRegion r = t(1, 1, 2, 1); return Format(UV(r.uvRect), ' ', r.size); }",
		         "0.25 0.33333 0.75 0.66667 (2, 1)"},
		        {"String Main() { Texture t(Image(4, 3)); return Format(t.uv(0.5, 0, 0.5, 1).size, ' ', UV(t.mirrored().uvRect), ' ', UV(t.flipped(false).uvRect)); }",
		         "(2, 3) 1 0 0 1 0 0 1 1"},
		        {"String Main() { Texture t(Image(4, 3)); return Format(t.resized(8).size, ' ', t.fitted(100, 100, false).size, ' ', t.repeated(2, 3).size, ' ', t.mapped(2, 2).size); }",
		         "(8, 6) (4, 3) (8, 9) (2, 2)"},
		        // Copies, parameters and assignment keep the uv rectangle and the size.
		        {"TextureRegion Pass(TextureRegion r) { return r; }\n"
		         "String Main() { Texture t(Image(4, 3)); TextureRegion r = t(1, 1, 2, 1).mirrored(); TextureRegion c = Pass(r); TextureRegion d; d = r; return Format(UV(c.uvRect), ' ', c.size, ' ', UV(d.uvRect), ' ', d.size); }",
		         "0.75 0.33333 0.25 0.66667 (2, 1) 0.75 0.33333 0.25 0.66667 (2, 1)"},
		        {"bool Main() { Texture t(Image(4, 3)); TextureRegion r = t; t.release(); return r.texture.isEmpty() || r.texture.size() != Point(4, 3); }",
		         "false"},
		        // A copy of a turned quad keeps its turning point.
		        {"bool Main() { Texture t(Image(4, 3)); TexturedQuad q = t.rotatedAt(10, 10, 0.5); TexturedQuad c = q; TexturedQuad d; d = q; return Format(c.drawAt(30, 30)) == Format(q.drawAt(30, 30)) && Format(d.drawAt(5, 5)) == Format(q.drawAt(5, 5)) && Format(q.drawAt(30, 30)) != Format(q.quad); }",
		         "true"},
		        {"bool Main() { Texture t(Image(4, 3)); TexturedCircle a(t, 0.25f, 0, 0.75f, 1, Circle(5, 5, 3)); TexturedCircle b(t, FloatRect(0.25f, 0.0f, 0.75f, 1.0f), Circle(5, 5, 3)); return a.texture == b.texture && a.circle == b.circle && UV(a.uvRect) == UV(b.uvRect); }",
		         "true"},
		        {"String Main() { TexturedRoundRect r(Texture(Image(4, 3)), 0, 0, 1, 1, RoundRect(1, 2, 10, 8, 2)); return Format(r.drawAt(20, 20), ' ', Format(r.draw()) == Format(r.rect)); }",
		         "(15, 16, 10, 8, 2) true"},
		        {"String Main() { Texture t(Image(4, 3)); return Format(t.drawClipped(10, 10, RectF(100, 100, 5, 5)).size, ' ', t.drawClipped(Vec2(10, 10), RectF(0, 0, 12, 40)), ' ', t.draw(Vec2(1, 2))); }",
		         "(0, 0) (10, 10, 2, 3) (1, 2, 4, 3)"},
		        // Refillable textures.
		        {"String Main() { DynamicTexture d; bool colour = d.fill(ColorF(1, 0, 0, 1)); bool image = d.fill(Image(3, 2)); return Format(colour, ' ', image, ' ', d.isEmpty(), ' ', d.size(), ' ', d.getDesc() == TextureDesc::Unmipped); }",
		         "false true false (3, 2) true"},
		        {"String Main() { DynamicTexture d(Image(2, 2)); return Format(d.fill(Image(3, 3)), ' ', d.fill(Image(2, 2)), ' ', d.fill(ColorF(0, 1, 0, 1)), ' ', d.fillRegion(ColorF(1, 1, 1, 1), Rect(0, 0, 1, 1)), ' ', d.fillIfNotBusy(Image(3, 3))); }",
		         "false true true true false"},
		        {"String Main() { DynamicTexture d(Image(2, 2)); Texture t = d; uint id = d.id(); d.release(); return Format(t.id() == id, ' ', t.isEmpty(), ' ', d.isEmpty(), ' ', TextureRegion(t).size); }",
		         "true false true (2, 2)"},
		        {"bool Main() { DynamicTexture a(Image(2, 2)); DynamicTexture b = a; DynamicTexture c; c = a; return a == b && c == a && !(a == DynamicTexture()); }",
		         "true"},
		    },
		    FourColours);
	}

	// Traced: the 2 x 2 picture resized to 20 gives 10-pixel quadrants from (0, 0). The mirrored
	// copy at x 24 swaps left and right, so green is at (26, 2). The 4 x 4 refill is green with
	// its columns 2 and 3 blue, so at x 48 its left half spans 48 to 57 and its right half 58 to
	// 67.
	TEST_F(ScriptTextureGpuTest, ScriptTexturesLandWhereTheScriptDrewThem)
	{
		const TexturePixels pixels = draw(R"(
			Texture t(FourColours());
			t.resized(20).draw(0, 0);
			Texture copy = t;
			t.release();
			copy.mirrored().resized(20).draw(24, 0);
			DynamicTexture d(Image(4, 4));
			d.fill(ColorF(0, 1, 0, 1));
			d.fillRegion(ColorF(0, 0, 1, 1), Rect(2, 0, 2, 4));
			d.resized(20).draw(48, 0);
			TexturedCircle(copy, 0, 0, 0.25f, 0.25f, Circle(10, 40, 8)).draw();
			TexturedRoundRect(d, FloatRect(0, 0, 0.5f, 1), RoundRect(24, 32, 16, 16, 3)).draw();
			copy.resized(20).rotated(3.14159265358979 / 2).drawAt(58, 44);
		)");
		// The circle takes the uv quarter (0, 0, 0.25, 0.25) of the copy, which is all red. The
		// round rect takes the left half of the refill, which is all green. The turned copy, 20
		// pixels square, is centred at (58, 44), spanning x 48 to 68 and y 34 to 54.
		const PixelCase cases[] = {
		    {2, 2, RedPixel, "texture: top-left"},          {17, 2, GreenPixel, "texture: top-right"},
		    {17, 17, BluePixel, "texture: bottom-right"},   {2, 17, WhitePixel, "texture: bottom-left"},
		    {26, 2, GreenPixel, "released copy, mirrored"}, {41, 17, WhitePixel, "released copy, mirrored"},
		    {50, 10, GreenPixel, "refilled: left half"},    {65, 10, BluePixel, "refilled: right half"},
		    {10, 40, RedPixel, "circle of the top-left quarter"},
		    {32, 40, GreenPixel, "round rect of the refilled left half"},
		    {1, 47, BlackPixel, "outside the circle"},
		    // A quarter turn clockwise: the bottom-left comes to the top left.
		    {51, 37, WhitePixel, "turned"},                 {65, 37, RedPixel, "turned"},
		};
		ExpectPixels(pixels, cases, 2);
	}

	TEST_F(ScriptTextureGpuTest, IconTexturesAreMippedAndDialogsOpenTheChosenPicture)
	{
		// The image-format component is started before any expression here saves or opens a PNG.
		detail::Engine<IOrbakImageFormat>()->init();
		// The last expression writes a 3 x 3 picture, which the dialog cases below open and
		// measure as (3, 3).
		expectExpressions({{"Texture(Icon(0xF007, 24)).isMipped()", "true"},
		                   {"Texture(Icon(0xF007, 24)).isEmpty()", "false"},
		                   {"Texture(Icon(0xF007, 24), TextureDesc::Unmipped).isMipped()", "false"},
		                   {"Image(uint32(3), Color(9, 8, 7, 255)).save(\"picture.png\")", "true"}});

		TempFolder folder;
		// The fake dialog lives in the bin folder of a temporary folder, and ScopedPath sets its
		// directory for the rest of the test.
		const orbtest::FakeDialog dialog{folder.native("bin")};
		const orbtest::ScopedPath path{dialog.dir().string()};
		// The picture saved above, found in the fixture's directory m_dir.
		const std::string picture = (m_dir / "picture.png").string();
		// Each case gives the file the fake dialog answers, its status, and the expression run
		// with that answer. An empty answer with status 1 gives an empty texture.
		const struct
		{
			std::string answer;
			int status;
			const char* expression;
			const char* text;
		} cases[] = {
		    {picture, 0, "Dialog::OpenTexture().size()", "(3, 3)"},
		    {picture, 0, "Dialog::OpenTexture().isMipped()", "false"},
		    {picture, 0, "Dialog::OpenTexture(TextureDesc::Mipped).isMipped()", "true"},
		    {"", 1, "Dialog::OpenTexture().isEmpty()", "true"},
		};
		for (const auto& c : cases)
		{
			// The answer is set before each expression, so each open gets its own.
			dialog.answer(c.answer, c.status);
			EXPECT_EQ(expression(c.expression), c.text) << c.expression;
		}
	}
} // namespace orb::test
