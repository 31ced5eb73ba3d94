// A whole-engine program that draws every draw form of the shapes in one frame, one cell each (each cell drawn in
// its own coordinates through a Transformer2D), and saves that frame with the engine's screen capture.
#include <Orbak.hpp>
#include <cmath>
#include <numbers>
#include "graphics/CellFrameProgram.hpp"
#include "graphics/Transformer2D.hpp"
#include "shapes/EveryShape.hpp"
#include "shapes/Shapes.hpp"
#include "support/ProgramIO.hpp"

using namespace orb;
using orbtest::Say;
namespace es = orbtest::every_shape;

namespace
{
	constexpr double Pi = std::numbers::pi;

	ColorF ToColor(const es::RGB& c)
	{
		// Maps each 0–255 channel to 0–1 with full alpha, e.g. 51 becomes 0.2.
		return ColorF{c.r / 255.0, c.g / 255.0, c.b / 255.0, 1.0};
	}

	// The order right, down, left is clockwise on a y-down screen; with clockwise false the same
	// corners come back reversed, as the holes of `holed` are given.
	Array<Vec2> Square(double x, double y, double w, bool clockwise = true)
	{
		Array<Vec2> r{{x, y}, {x + w, y}, {x + w, y + w}, {x, y + w}};
		return clockwise ? r : Array<Vec2>{r[0], r[3], r[2], r[1]};
	}

	Array<Vec2> RingAround(Vec2 c, double radius, int count)
	{
		Array<Vec2> ring;
		ring.reserve(count);
		for (int i = 0; i < count; ++i)
		{
			// Angle 0 is the top of the ring and x grows with sin, so points run clockwise on
			// screen: count 4, radius 42, centre (50, 50) gives (50, 8), (92, 50), (50, 92), (8,
			// 50).
			const double a = 2 * Pi * i / count;
			ring.push_back({c.x + std::sin(a) * radius, c.y - std::cos(a) * radius});
		}
		return ring;
	}

	// Built once in Main and passed by reference, so the 60,000-vertex polygon is not rebuilt for
	// each cell.
	struct Scene
	{
		// A square with two square holes.
		Polygon holed{Square(15, 15, 70), {Square(25, 25, 20, false), Square(55, 55, 20, false)}};
		// 54,000 outer vertices and four holes of 1,500: 60,000 in all, more than one renderer call holds.
		Polygon big{RingAround({50, 50}, 42, 54000),
		            {RingAround({32, 32}, 8, 1500), RingAround({68, 32}, 8, 1500), RingAround({32, 68}, 8, 1500),
		             RingAround({68, 68}, 8, 1500)}};
		// A 50 x 20 bar centred on the origin; the PolygonTransformed cell moves it to the cell
		// centre `c`.
		Polygon bar{Array<Vec2>{{-25, -10}, {25, -10}, {25, 10}, {-25, 10}}};
	};

	// Each case draws within roughly 15..85 of the cell's own 0..100 coordinates, leaving the
	// corners the GPU test probes at 3 and 96 as background.
	void DrawCell(const es::Cell cell, const Scene& scene)
	{
		const ColorF p = ToColor(es::Primary(cell)), s = ToColor(es::Secondary(cell));
		const Vec2 c{50, 50};
		switch (cell)
		{
		case es::RectFFill: RectF{20, 20, 60, 60}.draw(p); break;
		case es::RectFill: Rect{20, 20, 60, 60}.draw(p); break;
		case es::RectFFrame: RectF{25, 25, 50, 50}.drawFrame(8, p); break;
		case es::RectFrameTwoColors: Rect{25, 25, 50, 50}.drawFrame(4, 4, p, s); break;
		// The shadow is drawn before the shape, so the shape covers the shadow's inner part and
		// only the offset, blurred rim shows.
		case es::RectShadow: RectF{30, 30, 40, 40}.drawShadow({4, 4}, 16).draw(p); break;
		case es::RectRotated: RectF{25, 35, 50, 30}.rotated(Pi / 6).draw(p); break;
		case es::CircleTwoColors: Circle{50, 50, 30}.draw(p, s); break;
		case es::CircleFrame: Circle{50, 50, 25}.drawFrame(8, p); break;
		case es::CirclePie: Circle{50, 50, 30}.drawPie(0, Pi / 2, p); break;
		case es::CircleArc: Circle{50, 50, 30}.drawArc(0, Pi, 6, 0, p); break;
		case es::CircleShadow: Circle{50, 50, 22}.drawShadow({3, 3}, 16).draw(p); break;
		case es::EllipseFill: Ellipse{50, 50, 35, 20}.draw(p); break;
		case es::EllipseFrame: Ellipse{50, 50, 30, 18}.drawFrame(6, p); break;
		case es::TriangleColors: Triangle{{50, 15}, {85, 80}, {15, 80}}.draw(p, s, p); break;
		case es::TriangleFrameInnerOuter: Triangle{50, 55, 60}.drawFrame(2, 6, p); break;
		case es::QuadColors: Quad{{30, 20}, {80, 30}, {70, 80}, {20, 70}}.draw(p, s, p, s); break;
		case es::QuadFrame: Quad{{25, 25}, {75, 25}, {75, 75}, {25, 75}}.drawFrame(6, p); break;
		case es::RoundRectFill: RoundRect{20, 20, 60, 60, 15}.draw(p); break;
		case es::RoundRectFrame: RoundRect{25, 25, 50, 50, 12}.drawFrame(6, p); break;
		case es::RoundRectShadow: RoundRect{28, 28, 44, 44, 10}.drawShadow({3, 3}, 16).draw(p); break;
		case es::LineStyles:
			Line{20, 30, 80, 30}.draw(LineStyle::RoundCap, 8, p);
			Line{20, 70, 80, 70}.draw(LineStyle::SquareDot, 8, p);
			break;
		case es::LineTwoColors: Line{20, 50, 80, 50}.draw(10, p, s); break;
		case es::LineArrow: Line{20, 50, 80, 50}.drawArrow(8, {20, 20}, p); break;
		case es::PolygonFill: scene.holed.draw(p); break;
		case es::PolygonFrame: scene.holed.drawFrame(4, p); break;
		case es::PolygonWireframe: scene.holed.drawWireframe(2, p); break;
		case es::PolygonTransformed: scene.bar.drawTransformed(1, 0, c, p); break;
		case es::CircleAsPolygon: Circle{50, 50, 30}.asPolygon(6).draw(p); break;
		case es::RoundedFourRadii: RectF{20, 20, 60, 60}.rounded(25, 0, 25, 0).draw(p); break;
		case es::LineStringOpen: LineString{Vec2{20, 30}, Vec2{50, 70}, Vec2{80, 30}}.draw(8, p); break;
		case es::LineStringClosed: LineString{Vec2{20, 80}, Vec2{50, 20}, Vec2{80, 80}}.drawClosed(6, p); break;
		case es::CatmullRomOpen:
			LineString{Vec2{15, 50}, Vec2{35, 25}, Vec2{65, 75}, Vec2{85, 50}}.drawCatmullRom(6, p);
			break;
		case es::CatmullRomClosed:
			LineString{Vec2{50, 20}, Vec2{80, 50}, Vec2{50, 80}, Vec2{20, 50}}.drawCatmullRomClosed(6, p);
			break;
		case es::ShapeArrow: Shape2D::Arrow({20, 50}, {80, 50}, 10, {25, 25}).draw(p); break;
		case es::ShapePlus: Shape2D::Plus(30, 12, c).draw(p); break;
		case es::ShapeCross: Shape2D::Cross(30, 12, c).draw(p); break;
		case es::ShapePentagon: Shape2D::Pentagon(30, c).draw(p); break;
		case es::ShapeHexagon: Shape2D::Hexagon(30, c).draw(p); break;
		case es::ShapeStar: Shape2D::Star(32, c).draw(p); break;
		case es::ShapeNStar: Shape2D::NStar(8, 32, 16, c).draw(p); break;
		case es::ShapeRhombus: Shape2D::Rhombus(60, 40, c).draw(p); break;
		case es::ShapeRectBalloon: Shape2D::RectBalloon({15, 15, 60, 40}, {85, 85}).draw(p); break;
		case es::ShapeStairs: Shape2D::Stairs({80, 80}, 60, 60, 3).draw(p); break;
		case es::ShapeFrame: Shape2D::Hexagon(30, c).drawFrame(4, p); break;
		case es::BigPolygon: scene.big.draw(p); break;
		// CellCount only counts the cells and draws nothing.
		case es::CellCount: break;
		}
	}
} // namespace

void Main()
{
	const Scene scene;
	// Returns before anything is drawn or captured when the polygons are not as the scene claims:
	// 60,000 vertices, some triangles and two holes.
	if (scene.big.vertices().size() != 60000 || scene.big.num_triangles() == 0 || scene.holed.num_holes() != 2)
	{
		Say("POLYGONS NOT BUILT");
		return;
	}
	// All cells go into the single frame that DrawAndCapture saves.
	orbtest::cell_frame::DrawAndCapture(es::CaptureFile, [&] {
		for (int cell = 0; cell < es::CellCount; ++cell)
		{
			// The translation lives for one loop pass, so each cell is drawn at its own left and
			// top and the next cell starts from a fresh offset.
			const Transformer2D place{Mat3x2::Translate(es::CellLeft(cell), es::CellTop(cell))};
			DrawCell(static_cast<es::Cell>(cell), scene);
		}
	});
}
