// Mouse tests of the shapes: a button query, then (only when it holds) the cursor's scene position tested
// against the shape by the point rules.
#include "Circle.hpp"
#include "Ellipse.hpp"
#include "Polygon.hpp"
#include "Quad.hpp"
#include "Rect.hpp"
#include "RectF.hpp"
#include "RoundRect.hpp"
#include "Triangle.hpp"
#include "window/Cursor.hpp"
#include "window/Key.hpp"

namespace orb
{
	namespace
	{
		// The cursor's floating scene position is tested, so each shape's intersects(Vec2) point
		// rule decides what counts as a hit.
		template <class Shape> [[nodiscard]] bool CursorOn(const Shape& shape)
		{
			return shape.intersects(Cursor::PosF());
		}
	} // namespace

// Each generated member checks the button first, and && skips the cursor test when that check
// fails; mouseOver tests the cursor alone. Each listed Shape must declare these seven members and
// an intersects taking Vec2.
#define ORB_MOUSE_TESTS(Shape)                                                                                         \
	bool Shape::leftClicked() const { return MouseL.down() && CursorOn(*this); }                                       \
	bool Shape::leftPressed() const { return MouseL.pressed() && CursorOn(*this); }                                    \
	bool Shape::leftReleased() const { return MouseL.up() && CursorOn(*this); }                                        \
	bool Shape::rightClicked() const { return MouseR.down() && CursorOn(*this); }                                      \
	bool Shape::rightPressed() const { return MouseR.pressed() && CursorOn(*this); }                                   \
	bool Shape::rightReleased() const { return MouseR.up() && CursorOn(*this); }                                       \
	bool Shape::mouseOver() const { return CursorOn(*this); }

	ORB_MOUSE_TESTS(Point)
	ORB_MOUSE_TESTS(Rect)
	ORB_MOUSE_TESTS(RectF)
	ORB_MOUSE_TESTS(Circle)
	ORB_MOUSE_TESTS(Ellipse)
	ORB_MOUSE_TESTS(Triangle)
	ORB_MOUSE_TESTS(Quad)
	ORB_MOUSE_TESTS(RoundRect)
	ORB_MOUSE_TESTS(Polygon)
#undef ORB_MOUSE_TESTS
} // namespace orb
