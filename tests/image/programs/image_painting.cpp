// A whole-engine program that paints into a 640 x 480 image: a tinted image, every shape kind painted and
// overwritten, and the face fixture; outlines an opaque disc; detects the face; saves the image as PNG
// (ORB_TEST_OUTPUT) and prints the outline's area beside the disc's pixel count, and the face rectangle.
#include <Orbak.hpp>
#include <string>
#include "image/EmojiFixture.hpp"
#include "image/IOrbakObjectDetection.hpp"
#include "runtime/EngineContext.hpp"
#include "support/ProgramIO.hpp"

using namespace orb;
using orbtest::Env;
using orbtest::Say;

namespace
{
	constexpr Color Red{255, 0, 0, 128};
	constexpr Color Green{10, 200, 30, 255};
	constexpr Color Blue{0, 0, 255, 255};
	constexpr Color Purple{120, 0, 160, 200};
	constexpr Color Orange{250, 150, 0, 255};

	void PaintShapes(Image& image)
	{
		// Image onto image: overwritten at (10, 10) under a grey tint, painted at (60, 10) half transparent.
		const Image square(40, 40, Color{200, 100, 50, 255});
		square.overwrite(image, Point{10, 10}, Color{128, 128, 128, 255});
		square.paint(image, Point{60, 10}, Color{255, 255, 255, 128});

		// Painted in the upper band, overwritten in the band below it.
		Point{120, 20}.paint(image, Red);
		Point{120, 80}.overwrite(image, Green);
		Line{130, 10, 170, 40}.paint(image, 5, Red);
		Line{130, 70, 170, 100}.overwrite(image, 5, Green);
		Circle{200, 60, 30}.overwrite(image, Blue, false);
		Circle{260, 30, 18}.paint(image, Red);
		Circle{260, 90, 18}.paintFrame(image, 2, 3, Purple);
		Circle{310, 30, 18}.overwriteFrame(image, 2, 3, Purple);
		Ellipse{360, 30, 25, 12}.paint(image, Red);
		Ellipse{360, 90, 25, 12}.overwrite(image, Green);
		Triangle{400, 10, 440, 20, 410, 50}.paint(image, Red);
		Triangle{400, 70, 440, 80, 410, 110}.overwrite(image, Green);
		Triangle{450, 10, 490, 20, 460, 50}.paintFrame(image, 3, Purple);
		Triangle{450, 70, 490, 80, 460, 110}.overwriteFrame(image, 3, Purple);
		Quad{500, 10, 540, 15, 545, 50, 505, 45}.paint(image, Red);
		Quad{500, 70, 540, 75, 545, 110, 505, 105}.overwrite(image, Green);
		Quad{555, 10, 595, 15, 600, 50, 560, 45}.paintFrame(image, 2, Purple);
		Quad{555, 70, 595, 75, 600, 110, 560, 105}.overwriteFrame(image, 2, Purple);

		Rect{20, 300, 40, 30}.overwrite(image, Green);
		Rect{70, 300, 40, 30}.paint(image, Red);
		Rect{20, 340, 40, 30}.overwriteFrame(image, 2, 1, Orange);
		RectF{70.5, 340.5, 40.5, 30.5}.paintFrame(image, 2, 1, Orange);
		RoundRect{130, 300, 60, 40, 10}.paint(image, Red);
		RoundRect{130, 350, 60, 40, 10}.overwrite(image, Green);
		RoundRect{200, 300, 60, 40, 10}.paintFrame(image, 2, 2, Purple);
		RoundRect{200, 350, 60, 40, 10}.overwriteFrame(image, 2, 2, Purple);
		const Polygon star{Array<Vec2>{{300, 300},
		                               {315, 330},
		                               {345, 335},
		                               {320, 350},
		                               {330, 385},
		                               {300, 365},
		                               {270, 385},
		                               {280, 350},
		                               {255, 335},
		                               {285, 330}}};
		star.paint(image, Red);
		star.overwrite(image, -230, 82, Green);
		const LineString zigzag{{20, 130}, {60, 170}, {100, 130}, {140, 170}};
		zigzag.paint(image, 6, Red);
		zigzag.movedBy(0, 120).overwrite(image, 6, Green);
		zigzag.movedBy(0, 60).paintClosed(image, 3, Purple);
		zigzag.movedBy(150, 0).overwriteClosed(image, 3, Purple);
		Line{200, 200, 320, 230}.paintArrow(image, 6, Vec2{20, 20}, Red);
		Line{200, 250, 320, 280}.overwriteArrow(image, 6, Vec2{20, 20}, Green);
	}

	// An opaque disc on transparent pixels, and how many pixels it has.
	std::pair<Image, int> Blob()
	{
		Image blob(240, 240, Color{0, 0, 0, 0});
		Circle{120, 120, 100}.overwrite(blob, Color{255, 255, 255, 255}, false);
		int count = 0;
		for (const Color& c : blob)
		{
			count += (c.a == 255) ? 1 : 0;
		}
		return {blob, count};
	}
} // namespace

void Main()
{
	Image image(640, 480, Color{255, 255, 255, 255});
	PaintShapes(image);

	const Image face = orb::test::EmojiOnWhite(U'\U0001F642');
	face.overwrite(image, Point{360, 200}, Color{255, 255, 255, 255});

	const auto [blob, pixels] = Blob();
	const Polygon outline = blob.alphaToPolygon(1, false);
	Say("area " + std::to_string(outline.area()) + " pixels " + std::to_string(pixels));

	const Array<Rect> faces = detail::Engine<IOrbakObjectDetection>()->detectObjects(
	    image, HaarCascade::FrontalFaceAlt2, 3, Point{0, 0}, Point{0, 0});
	Say("faces " + std::to_string(faces.size()));
	for (const Rect& r : faces)
	{
		Say("face " + std::to_string(r.x) + " " + std::to_string(r.y) + " " + std::to_string(r.w) + " " +
		    std::to_string(r.h));
	}
	const bool saved = image.save(Unicode::FromUTF8(Env("ORB_TEST_OUTPUT")));
	Say(saved ? "saved" : "not saved");
}
