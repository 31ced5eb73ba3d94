// A whole-engine program showing one shape of each kind at integer positions of the 800 x 600 scene. A shape
// under the cursor is drawn highlighted; every change of a mouse test prints a line ("OVER rect", "OUT rect",
// "LEFT_CLICKED circle", "LEFT_PRESSED quad", "RIGHT_RELEASED point", ...), every new cursor position
// "CURSOR x y", and, after the shapes' lines of its frame, "LEFT_DOWN" / "LEFT_UP" / "RIGHT_DOWN" / "RIGHT_UP"
// wherever a button changed, so that a test knows which frame has seen its move or press.
#include <Orbak.hpp>
#include <array>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include "support/ProgramIO.hpp"

using namespace orb;
using orbtest::Env;
using orbtest::Say;

namespace
{
	struct Tests
	{
		std::function<bool()> over, leftClicked, leftPressed, leftReleased, rightClicked, rightPressed, rightReleased;
		std::function<void(const ColorF&)> draw;
	};

	template <class Shape> Tests TestsOf(const Shape& shape, std::function<void(const ColorF&)> draw)
	{
		return {[&shape] { return shape.mouseOver(); },     [&shape] { return shape.leftClicked(); },
		        [&shape] { return shape.leftPressed(); },   [&shape] { return shape.leftReleased(); },
		        [&shape] { return shape.rightClicked(); },  [&shape] { return shape.rightPressed(); },
		        [&shape] { return shape.rightReleased(); }, std::move(draw)};
	}

	struct Watched
	{
		std::string name;
		Tests tests;
		bool over = false, leftPressed = false, rightPressed = false;
	};
} // namespace

void Main()
{
	Window::SetTitle(Unicode::FromUTF8(Env("ORB_TEST_TITLE")));

	const Rect rect{50, 50, 100, 80};
	const RectF rectF{200, 50, 100, 80};
	const Circle circle{400, 90, 40};
	const Ellipse ellipse{550, 90, 60, 35};
	// Clockwise on screen, so its edges count as inside.
	const Triangle triangle{700, 40, 760, 140, 640, 140};
	const Quad quad{50, 250, 150, 230, 170, 330, 40, 320};
	const RoundRect roundRect{250, 230, 140, 90, 30};
	const Polygon framed{Array<Vec2>{{450, 220}, {650, 220}, {650, 400}, {450, 400}},
	                     Array<Array<Vec2>>{{{520, 280}, {520, 340}, {580, 340}, {580, 280}}}};
	const Point point{300, 500};

	std::array<Watched, 9> shapes{{
	    {"rect", TestsOf(rect, [&](const ColorF& c) { rect.draw(c); })},
	    {"rectf", TestsOf(rectF, [&](const ColorF& c) { rectF.draw(c); })},
	    {"circle", TestsOf(circle, [&](const ColorF& c) { circle.draw(c); })},
	    {"ellipse", TestsOf(ellipse, [&](const ColorF& c) { ellipse.draw(c); })},
	    {"triangle", TestsOf(triangle, [&](const ColorF& c) { triangle.draw(c); })},
	    {"quad", TestsOf(quad, [&](const ColorF& c) { quad.draw(c); })},
	    {"roundrect", TestsOf(roundRect, [&](const ColorF& c) { roundRect.draw(c); })},
	    {"polygon", TestsOf(framed, [&](const ColorF& c) { framed.draw(c); })},
	    {"point", TestsOf(point, [&](const ColorF& c) { Circle{Vec2{point}, 3}.draw(c); })},
	}};

	const ColorF normal{0.4, 0.5, 0.7}, highlighted{1.0, 0.8, 0.2};
	Point lastCursor{-1, -1};
	bool first = true;
	while (System::Update())
	{
		if (first)
		{
			Say("READY");
			first = false;
		}
		if (Cursor::Pos() != lastCursor)
		{
			lastCursor = Cursor::Pos();
			Say("CURSOR " + std::to_string(lastCursor.x) + " " + std::to_string(lastCursor.y));
		}
		for (Watched& s : shapes)
		{
			const auto changed = [&](bool& state, const bool now, const char* on, const char* off) {
				if (now == state) return;
				state = now;
				if (const char* word = now ? on : off) Say(std::string{word} + " " + s.name);
			};
			changed(s.over, s.tests.over(), "OVER", "OUT");
			changed(s.leftPressed, s.tests.leftPressed(), "LEFT_PRESSED", nullptr);
			changed(s.rightPressed, s.tests.rightPressed(), "RIGHT_PRESSED", nullptr);
			if (s.tests.leftClicked()) Say("LEFT_CLICKED " + s.name);
			if (s.tests.leftReleased()) Say("LEFT_RELEASED " + s.name);
			if (s.tests.rightClicked()) Say("RIGHT_CLICKED " + s.name);
			if (s.tests.rightReleased()) Say("RIGHT_RELEASED " + s.name);
			s.tests.draw(s.over ? highlighted : normal);
		}
		for (const auto& [key, name] : {std::pair{MouseL, "LEFT"}, std::pair{MouseR, "RIGHT"}})
		{
			if (key.down()) Say(std::string{name} + "_DOWN");
			if (key.up()) Say(std::string{name} + "_UP");
		}
		std::this_thread::sleep_for(std::chrono::milliseconds{5});
	}
}
