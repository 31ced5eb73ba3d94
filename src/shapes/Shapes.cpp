/*
 * Defines the shape members that need only simple arithmetic. It covers rounded-rectangle and
 * ellipse conversions and equilateral triangles built from a side length and angle. Point and side
 * access is bounds-checked and throws std::out_of_range. The AppendFormatted overloads write
 * shapes as tuples, floating rectangles, circles and ellipses by way of the Vec4 and Vec3
 * overloads.
 */
#include <cmath>
#include <stdexcept>
#include "Bezier2.hpp"
#include "Bezier3.hpp"
#include "Circle.hpp"
#include "Ellipse.hpp"
#include "Quad.hpp"
#include "Rect.hpp"
#include "RectF.hpp"
#include "RoundRect.hpp"
#include "Triangle.hpp"
#include "foundation/FormatTuple.hpp"

namespace orb
{
	namespace
	{
		template <std::size_t N>
		[[nodiscard]] const Vec2& PickPoint(const Vec2* const (&points)[N], const uint64 index, const char* message)
		{
			// The index is unsigned, so only the upper bound needs a check; message becomes the
			// exception's what() text.
			if (index >= N) throw std::out_of_range{message};
			return *points[index];
		}
	} // namespace

	RoundRect RectF::rounded(const double r) const noexcept
	{
		// The radius is stored as given, neither clamped to the rectangle nor checked.
		return {x, y, w, h, r};
	}

	RoundRect Rect::rounded(const double r) const noexcept
	{
		return RectF{*this}.rounded(r);
	}

	Ellipse Circle::stretched(const double dx, const double dy) const noexcept
	{
		// Example: r 10 with dx 5 and dy -2 gives semi-axes 15 and 8.
		return {x, y, r + dx, r + dy};
	}

	Ellipse Circle::scaled(const double sx, const double sy) const noexcept
	{
		// Example: r 10 scaled by (2, 0.5) gives semi-axes 20 and 5.
		return {x, y, r * sx, r * sy};
	}

	Triangle::Triangle(const double sides, const double angle) noexcept : Triangle{0.0, 0.0, sides, angle} {}

	Triangle::Triangle(const double x, const double y, const double sides, const double angle) noexcept
	{
		// Points on the circumcircle, angle 0 straight up and growing clockwise on the screen.
		const double r = sides * 0.5773502691896257;
		const auto at = [&](const double a) { return Vec2{x + std::sin(a) * r, y - std::cos(a) * r}; };
		p0 = at(angle);
		// p1 and p2 lie on the same circle as p0, at larger angles, which keeps all three in
		// clockwise order.
		p1 = at(angle + 2.0943951023931957);
		p2 = at(angle + 4.188790204786391);
	}

	Triangle::Triangle(const Vec2 center, const double sides, const double angle) noexcept
	    : Triangle{center.x, center.y, sides, angle}
	{
	}

	Vec2& Triangle::p(const uint64 index)
	{
		// Reuses the const overload's bounds check; the reference it returns is a member of this
		// non-const object.
		return const_cast<Vec2&>(static_cast<const Triangle&>(*this).p(index));
	}

	const Vec2& Triangle::p(const uint64 index) const
	{
		return PickPoint({&p0, &p1, &p2}, index, "Triangle::p() index out of range");
	}

	Line Triangle::side(const uint64 index) const
	{
		switch (index)
		{
		case 0:
			return {p0, p1};
		case 1:
			return {p1, p2};
		case 2:
			return {p2, p0};
		default:
			throw std::out_of_range{"Triangle::side() index out of range"};
		}
	}

	Vec2& Quad::p(const uint64 index)
	{
		return const_cast<Vec2&>(static_cast<const Quad&>(*this).p(index));
	}

	const Vec2& Quad::p(const uint64 index) const
	{
		return PickPoint({&p0, &p1, &p2, &p3}, index, "Quad::p() index out of range");
	}

	void AppendFormatted(FormatBuffer& buffer, const Line& value)
	{
		detail::AppendTuple(buffer, value.begin, value.end);
	}

	void AppendFormatted(FormatBuffer& buffer, const Rect& value)
	{
		detail::AppendTuple(buffer, value.x, value.y, value.w, value.h);
	}

	void AppendFormatted(FormatBuffer& buffer, const RectF& value)
	{
		// The value is written as a Vec4 would be, so a RectF reads the same as a Vec4 of x, y, w
		// and h.
		AppendFormatted(buffer, Vec4{value.x, value.y, value.w, value.h});
	}

	void AppendFormatted(FormatBuffer& buffer, const Circle& value)
	{
		AppendFormatted(buffer, Vec3{value.x, value.y, value.r});
	}

	void AppendFormatted(FormatBuffer& buffer, const Ellipse& value)
	{
		AppendFormatted(buffer, Vec4{value.x, value.y, value.a, value.b});
	}

	void AppendFormatted(FormatBuffer& buffer, const Triangle& value)
	{
		detail::AppendTuple(buffer, value.p0, value.p1, value.p2);
	}

	void AppendFormatted(FormatBuffer& buffer, const Quad& value)
	{
		detail::AppendTuple(buffer, value.p0, value.p1, value.p2, value.p3);
	}

	void AppendFormatted(FormatBuffer& buffer, const Bezier2& value)
	{
		detail::AppendTuple(buffer, value.p0, value.p1, value.p2);
	}

	void AppendFormatted(FormatBuffer& buffer, const Bezier3& value)
	{
		detail::AppendTuple(buffer, value.p0, value.p1, value.p2, value.p3);
	}

	void AppendFormatted(FormatBuffer& buffer, const RoundRect& value)
	{
		detail::AppendTuple(buffer, value.x, value.y, value.w, value.h, value.r);
	}
} // namespace orb
