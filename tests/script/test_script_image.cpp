/*
 * Tests the script Image type against a 4 x 3 PNG written by the fixture, whose pixel colours
 * encode their own coordinates, so every read shows which pixel it came from. Expression tables
 * check sizes, indexing, Clamp, Repeat and Mirror addressing, and the exception texts for empty
 * images and out-of-range indices. Script tables check copying, resizing, filling and saving. The
 * last test paints points and shapes onto images and turns alpha or grey values back into outline
 * polygons. The fixture creates its own engine context and initialises the image format engine
 * before saving, because saving and loading go through those codecs.
 */
#include "ScriptTestSupport.hpp"
#include "foundation/Color.hpp"
#include "image/CImageFormat.hpp"
#include "image/Image.hpp"
#include "runtime/EngineContext.hpp"

namespace orb::test
{
	namespace
	{
		// A 4 x 3 image whose pixel (x, y) is (x, y, 7, 255), as a file scripts load; the image codecs come
		// from an engine context of the test's own.
		class ScriptImageTest : public ScriptHostTest
		{
		protected:
			// The order matters: the base host is set up first, then the engine context is created
			// and the image formats are initialised, and only then is the file saved; a failed
			// save stops SetUp.
			void SetUp() override
			{
				ScriptHostTest::SetUp();
				context = std::make_unique<EngineContext>();
				detail::Engine<IOrbakImageFormat>()->init();
				Image image{4, 3};
				for (uint32 y = 0; y < 3; ++y)
				{
					for (uint32 x = 0; x < 4; ++x)
					{
						// Red is x, green is y, blue is 7 and alpha is 255, so pixel (2, 1) reads
						// (2, 1, 7, 255).
						image(x, y) = Color{static_cast<uint8>(x), static_cast<uint8>(y), 7, 255};
					}
				}
				// A relative path, which the scripts open by the same name.
				ASSERT_TRUE(image.save(U"grid.png"));
			}

			// The host is torn down first, and the engine context is released after it.
			void TearDown() override
			{
				ScriptHostTest::TearDown();
				context.reset();
			}

			std::unique_ptr<EngineContext> context;
		};
	} // namespace

	TEST_F(ScriptImageTest, ImageExpressions)
	{
		// Registering the image bindings must leave no host messages.
		EXPECT_THAT(Utf8(host.retrieveMessages()), ::testing::IsEmpty());
		// Stride is 4 px x 4 bytes = 16, and size_bytes is 16 x 3 = 48. Repeat wraps negative
		// coordinates, so (-1, -1) maps to (3, 2) and (-4, -7) maps to (0, 2). Image(uint32(2)) is
		// 2 x 2, giving 16 bytes. Errors come back as the exception text.
		expectExpressions({
		    {"Image().isEmpty()", "true"},
		    {"bool(Image())", "false"},
		    {"Image().width() + Image().height() + Image().stride() + Image().num_pixels() + Image().size_bytes()", "0"},
		    {"Image(\"grid.png\").size()", "(4, 3)"},
		    {"Image(\"grid.png\").stride()", "16"},
		    {"Image(\"grid.png\").size_bytes()", "48"},
		    {"Image(\"grid.png\")[2, 1]", "(2, 1, 7, 255)"},
		    // Only the linear index is tested: x 5 of row 0 is pixel (1, 1).
		    {"Image(\"grid.png\")[5, 0]", "(1, 1, 7, 255)"},
		    {"Image(\"grid.png\")[0, 3]", "Image::operator[]: Index out of bounds"},
		    {"Image(\"grid.png\").getPixel_Clamp(-5, 1000)", "(0, 2, 7, 255)"},
		    {"Image(\"grid.png\").getPixel_Repeat(-1, -1)", "(3, 2, 7, 255)"},
		    {"Image(\"grid.png\").getPixel_Repeat(4, 0)", "(0, 0, 7, 255)"},
		    {"Image(\"grid.png\").getPixel_Repeat(-4, -7)", "(0, 2, 7, 255)"},
		    {"Image(\"grid.png\").getPixel_Mirror(1, 2)", "(1, 2, 7, 255)"},
		    {"Image(\"grid.png\").clipped(1, 1, 2, 2)[0, 0]", "(1, 1, 7, 255)"},
		    {"Image(\"grid.png\").cloned()[3, 2]", "(3, 2, 7, 255)"},
		    {"Image(\"missing.png\").isEmpty()", "true"},
		    {"Image(uint32(9000)).isEmpty()", "true"},
		    {"Image(uint32(2)).size_bytes()", "16"},
		    {"Image().getPixel_Repeat(-1, -1)", "Image::getPixel_Repeat(): Empty image"},
		    {"Image().getPixel_Clamp(0, 0)", "Image::getPixel_Clamp(): Empty image"},
		    {"Image().getPixel_Mirror(0, 0)", "Image::getPixel_Mirror(): Empty image"},
		    {"Image().sample_Repeat(0.5, 0.5)", "Image::sample_Repeat(): Empty image"},
		    {"Image().sample_Clamp(0.5, 0.5)", "Image::sample_Clamp(): Empty image"},
		    {"Image().sample_Mirror(0.5, 0.5)", "Image::sample_Mirror(): Empty image"},
		    {"Image().save(\"empty.png\")", "false"},
		    {"int(ImageFormat::Unspecified) + int(ImageFormat::PPM) + int(FloodFillConnectivity::Value8)", "18"},
		});
	}

	// b keeps its own pixels after a is cleared. Writing through a[0, 0] changes the image. An
	// index out of range is a script exception that try/catch can catch.
	TEST_F(ScriptImageTest, ImageScripts)
	{
		expectScripts({
		    {"String Main() { Image a(\"grid.png\"); Image b; b = a; a.clear(); return Format(b[1, 2], bool(a), a.width()); }",
		     "(1, 2, 7, 255)false0"},
		    {"String Main() { Image a(\"grid.png\"); a[0, 0] = a[3, 2]; return Format(a[0, 0]); }", "(3, 2, 7, 255)"},
		    // resize keeps the leading pixels in memory order: (1, 1) of the 2 x 2 image is old pixel 3.
		    {"String Main() { Image a(\"grid.png\"); a.resize(2, 2); a.fill(a[1, 1]); return Format(a[0, 0], a.size()); }",
		     "(3, 0, 7, 255)(2, 2)"},
		    {"String Main() { Image a(\"grid.png\"); return Format(a[Scene::DefaultSceneSize]); }",
		     "Image::operator[]: Index out of bounds"},
		    {"String Main() { Image a(Window::DefaultClientSize); return Format(a.size(), a[799, 599]); }",
		     "(800, 600)(0, 0, 0, 0)"},
		    {"bool Main() { Image a(\"grid.png\"); return a.save(\"copy.png\") && Format(Image(\"copy.png\")[3, 1]) == Format(a[3, 1]); }",
		     "true"},
		    {"String Main() { Image a(\"grid.png\"); try { Color c = a[4, 2]; } catch { return 'caught'; } return 'not'; }",
		     "caught"},
		});
	}

	// The helpers text is placed before each script and defines the colours R and G.
	TEST_F(ScriptImageTest, ShapesAndPointsPaintOntoImagesAndOutlinesComeBack)
	{
		// Script arguments are evaluated last to first, so each script paints before it formats.
		const std::string helpers = "const Color R(255, 0, 0); const Color G(0, 255, 0);\n";
		// On an image with transparent pixels, paint leaves alpha at 0, so the red line reads
		// (255, 0, 0, 0). grayscaleToPolygon(160, false) matches the alpha outline's area because
		// white lies above 160. A black opaque image has an alpha outline but no grey one.
		expectScripts(
		    {
		        // paint blends the colour and keeps the image's alpha; overwrite writes all four channels; a point
		        // outside changes nothing.
		        {"String Main() { Image img(5, 5, Color(0, 0, 0, 100)); Point(1, 1).paint(img, Color(255, 255, 255, 255)); "
		         "Point(9, 9).paint(img, R); Point(-1, 0).overwrite(img, R); Point(2, 2).overwrite(img, Color(1, 2, 3, 4)); "
		         "return Format(img[1, 1], img[2, 2], img[0, 0], img[4, 4]); }",
		         "(255, 255, 255, 100)(1, 2, 3, 4)(0, 0, 0, 100)(0, 0, 0, 100)"},
		        {"String Main() { Image img(9, 9); const Rect r = Rect(1, 1, 5, 5).overwriteFrame(img, 1, 0, R); "
		         "return Format(r, img[1, 1], img[5, 5], img[3, 3], img[0, 0]); }",
		         "(1, 1, 5, 5)(255, 0, 0, 255)(255, 0, 0, 255)(0, 0, 0, 0)(0, 0, 0, 0)"},
		        {"String Main() { Image img(9, 9); RectF(1, 1, 2, 2).overwrite(img, G); return Format(img[2, 2], img[3, 3]); }",
		         "(0, 255, 0, 255)(0, 0, 0, 0)"},
		        {"String Main() { Image img(9, 9); const Circle c = Circle(4, 4, 3).overwrite(img, R, false); "
		         "return Format(c, img[4, 4], img[4, 1], img[4, 0], img[0, 0]); }",
		         "(4, 4, 3)(255, 0, 0, 255)(255, 0, 0, 255)(0, 0, 0, 0)(0, 0, 0, 0)"},
		        {"String Main() { Image img(9, 9); Line(0, 0, 8, 0).overwrite(img, R, false); return Format(img[4, 0], img[4, 1]); }",
		         "(255, 0, 0, 255)(0, 0, 0, 0)"},
		        {"String Main() { Image img(9, 9); Polygon p = Triangle(0, 0, 4, 0, 0, 4).asPolygon(); "
		         "p.overwrite(img, Vec2(2, 2), G, false); return Format(img[3, 3], img[0, 0]); }",
		         "(0, 255, 0, 255)(0, 0, 0, 0)"},
		        {"String Main() { Image img(9, 9); LineString ls = {Vec2(0, 8), Vec2(8, 8)}; ls.paint(img, R); "
		         "return Format(img[4, 8], img[4, 7]); }",
		         "(255, 0, 0, 0)(0, 0, 0, 0)"},
		        // The outline of a 3 x 2 block runs through its edge pixels' centres and corners; Centered moves it by
		        // half the image's size.
		        {"String Main() { Image img(6, 6); Rect(1, 1, 3, 2).overwrite(img, Color(255, 255, 255, 255)); "
		         "Polygon p = img.alphaToPolygon(); return Format(p.boundingRect(), p.area(), "
		         "img.alphaToPolygonCentered().boundingRect(), img.grayscaleToPolygon(160, false).area(), "
		         "img.grayscaleToPolygonCentered().boundingRect()); }",
		         "(1, 1, 2.5, 1.5)3.75(-2, -2, 2.5, 1.5)3.75(-2, -2, 2.5, 1.5)"},
		        // Grey below the threshold, or alpha without colour, gives no outline.
		        {"String Main() { Image img(6, 6, Color(100, 100, 100, 255)); Image dark(6, 6, Color(0, 0, 0, 255)); "
		         "return Format(img.grayscaleToPolygon().isEmpty(), dark.grayscaleToPolygon().isEmpty(), "
		         "dark.alphaToPolygon().isEmpty(), Image().alphaToPolygon().isEmpty()); }",
		         "truetruefalsetrue"},
		    },
		    helpers);
	}
} // namespace orb::test
