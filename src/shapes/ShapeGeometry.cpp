// Shapes turned into other shapes by real geometry: rotations, shears, outward offsets, polygons and the rounded
// outlines that drawing and painting share.
#include <algorithm>
#include <cmath>
#include "Circle.hpp"
#include "Ellipse.hpp"
#include "Polygon.hpp"
#include "Quad.hpp"
#include "Rect.hpp"
#include "RectF.hpp"
#include "RoundRect.hpp"
#include "ShapeDrawing.hpp"
#include "Triangle.hpp"

namespace orb
{
	namespace
	{
		constexpr double HalfPi = 1.5707963267948966;
		constexpr double TwoPi = 6.283185307179586;

		// p turned by the angle (sin s, cos c) about center.
		[[nodiscard]] Vec2 Turned(const Vec2 p, const Vec2 center, const double s, const double c) noexcept
		{
			// Example: p (1, 0) about the origin with s 1 and c 0 gives (0, 1), which is below on
			// the screen, so a positive angle turns clockwise there.
			const Vec2 d = p - center;
			return {d.x * c - d.y * s + center.x, d.x * s + d.y * c + center.y};
		}

		template <size_t N> [[nodiscard]] RectF BoundsOf(const Vec2 (&points)[N]) noexcept
		{
			double minX = points[0].x, minY = points[0].y, maxX = minX, maxY = minY;
			for (const Vec2& p : points)
			{
				minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
				minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
			}
			return {minX, minY, maxX - minX, maxY - minY};
		}

		// Each edge of the closed point list moved by (dy, -dx) d / length; point i is where the two moved edges
		// meeting at it cross.
		template <size_t N> void Offset(const Vec2 (&in)[N], Vec2 (&out)[N], const double d) noexcept
		{
			Vec2 from[N], dir[N];
			for (size_t i = 0; i < N; ++i)
			{
				const Vec2 e = in[(i + 1) % N] - in[i];
				const double len = std::hypot(e.x, e.y);
				// A zero-length edge keeps its start point unshifted instead of dividing by a zero
				// length. Example: the top edge of a rectangle taken from tl to tr has e (4, 0);
				// with d 2 the shift is (0, -2), two units up and outward on the screen.
				const Vec2 shift = len == 0 ? Vec2{0, 0} : Vec2{e.y, -e.x} * (d / len);
				from[i] = in[i] + shift;
				dir[i] = e;
			}
			for (size_t i = 0; i < N; ++i)
			{
				// Edge k = i - 1 ends at point i, edge i starts there.
				const size_t k = (i + N - 1) % N;
				const double denom = dir[k].x * dir[i].y - dir[k].y * dir[i].x;
				const Vec2 w = from[i] - from[k];
				// Solves from[k] + dir[k] t = from[i] + dir[i] u for t by cross products; denom is
				// zero when the two edges are parallel.
				const double t = (w.x * dir[i].y - w.y * dir[i].x) / denom;
				out[i] = from[k] + dir[k] * t;
			}
		}

		[[nodiscard]] double TriangleArea(const Vec2 p0, const Vec2 p1, const Vec2 p2) noexcept
		{
			// Half the absolute cross product of two edges from p0, so the result carries no sign
			// whatever the winding.
			return std::abs((p0.x - p2.x) * (p1.y - p0.y) - (p0.x - p1.x) * (p2.y - p0.y)) * 0.5;
		}

		template <size_t N> [[nodiscard]] double Perimeter(const Vec2 (&p)[N]) noexcept
		{
			double sum = 0;
			for (size_t i = 0; i < N; ++i)
			{
				sum += (p[(i + 1) % N] - p[i]).length();
			}
			return sum;
		}

		[[nodiscard]] Quad RotatedCorners(const Vec2 (&corners)[4], const Vec2 center, const double angle) noexcept
		{
			const double s = std::sin(angle), c = std::cos(angle);
			return {Turned(corners[0], center, s, c), Turned(corners[1], center, s, c),
			        Turned(corners[2], center, s, c), Turned(corners[3], center, s, c)};
		}

		// A fan polygon over points on an ellipse-like curve; bounds from the centre and the points, top fixed.
		template <class PointAt>
		[[nodiscard]] Polygon FanPolygon(const Vec2 center, const double top, const uint32 quality, PointAt&& at)
		{
			// Quality 0 to 2 still gives a triangle.
			const uint32 n = std::max<uint32>(quality, 3);
			// Too many vertices for a Polygon yields an empty polygon rather than a truncated one.
			if (n > Polygon::MaxVertices)
			{
				return {};
			}
			Array<Vec2> ring;
			ring.reserve(n);
			double minX = center.x, maxX = center.x, maxY = center.y;
			for (uint32 i = 0; i < n; ++i)
			{
				const Vec2 p = at(i * TwoPi / n);
				ring.push_back(p);
				minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), maxY = std::max(maxY, p.y);
			}
			Array<uint16> indices;
			// A fan from point 0 gives n - 2 triangles; n 5 gives (0,1,2), (0,2,3) and (0,3,4).
			indices.reserve(static_cast<size_t>(n - 2) * 3);
			for (uint32 i = 2; i < n; ++i)
			{
				indices.push_back(0), indices.push_back(static_cast<uint16>(i - 1)), indices.push_back(static_cast<uint16>(i));
			}
			return Polygon{ring, std::move(indices), RectF{minX, top, maxX - minX, maxY - top}};
		}

		[[nodiscard]] Polygon QuadPolygon(const Vec2 (&p)[4], const RectF& bounds)
		{
			// The two triangles share the diagonal from p1 to p3.
			return Polygon{Array<Vec2>{p[0], p[1], p[2], p[3]}, Array<uint16>{0, 1, 3, 3, 1, 2}, bounds};
		}
	} // namespace

	uint16 CornerPointCount(const double r) noexcept
	{
		if (r <= 1)
		{
			return 3;
		}
		if (r <= 6)
		{
			return 5;
		}
		if (r <= 12)
		{
			return 8;
		}
		// NaN fails every comparison and ends here too; the count never exceeds 64 before the conversion.
		const double n = r * 0.2 + 6;
		// Example: r 30 gives 30 * 0.2 + 6 = 12 points, and from r 290 up the count stays at 64.
		return n < 64 ? static_cast<uint16>(n) : 64;
	}

	Array<Vec2> RoundRectOutline(const RoundRect& rr, const double offset)
	{
		// The radius that fits: never negative and never more than half the width or height.
		const double rho = std::min({rr.w * 0.5, rr.h * 0.5, std::max(rr.r, 0.0)});
		// The outline's radius grows by offset while the corner centres stay where rho puts them.
		const double R = rho + offset;
		// The point count follows the radius in device pixels, so a larger scaling gives smoother
		// arcs.
		const uint16 n = CornerPointCount(detail::CurrentMaxScaling() * R);
		Array<Vec2> arc(n);
		for (uint16 i = 0; i < n; ++i)
		{
			// CornerPointCount returns at least 3, so n - 1 is never zero. The arc runs from (0,
			// -R) to (R, 0) around a corner centre.
			const double t = i * HalfPi / (n - 1);
			arc[i] = {std::sin(t) * R, -std::cos(t) * R};
		}
		const double right = rr.x + rr.w - rho, left = rr.x + rho, top = rr.y + rho, bottom = rr.y + rr.h - rho;
		// Without straight sides the arcs meet, and the meeting point is kept once.
		const uint16 noVertical = rho == rr.h * 0.5, noHorizontal = rho == rr.w * 0.5;
		Array<Vec2> out;
		out.reserve(4 * static_cast<size_t>(n));
		// The four loops mirror one arc and walk the corners clockwise on the screen: top right,
		// bottom right, bottom left, top left.
		for (uint16 i = 0; i < n - noVertical; ++i)
		{
			out.emplace_back(right + arc[i].x, top + arc[i].y);
		}
		for (int32 i = n - 1; i >= noHorizontal; --i)
		{
			out.emplace_back(right + arc[i].x, bottom - arc[i].y);
		}
		for (uint16 i = 0; i < n - noVertical; ++i)
		{
			out.emplace_back(left - arc[i].x, bottom - arc[i].y);
		}
		for (int32 i = n - 1; i >= noHorizontal; --i)
		{
			out.emplace_back(left - arc[i].x, top + arc[i].y);
		}
		return out;
	}

	Quad RectF::rotated(const double angle) const noexcept
	{
		const Vec2 c = center();
		return RotatedCorners(
		    {c + Vec2{-w / 2, -h / 2}, c + Vec2{w / 2, -h / 2}, c + Vec2{w / 2, h / 2}, c + Vec2{-w / 2, h / 2}}, c,
		    angle);
	}

	Quad RectF::rotatedAt(const double px, const double py, const double angle) const noexcept
	{
		return RotatedCorners({tl(), tr(), br(), bl()}, {px, py}, angle);
	}

	Quad RectF::rotatedAt(const Vec2 pos, const double angle) const noexcept
	{
		return rotatedAt(pos.x, pos.y, angle);
	}

	Quad RectF::shearedX(const double s) const noexcept
	{
		// The top edge moves right by s and the bottom edge left by s, so the horizontal centre
		// line keeps its place.
		return {x + s, y, x + w + s, y, x + w - s, y + h, x - s, y + h};
	}

	Quad RectF::shearedY(const double s) const noexcept
	{
		// The left side moves up by s and the right side down by s.
		return {x, y - s, x + w, y + s, x + w, y + h + s, x, y + h - s};
	}

	Polygon RectF::asPolygon() const
	{
		return QuadPolygon({tl(), tr(), br(), bl()}, *this);
	}

	Polygon RectF::rounded(double tl, double tr, double br, double bl) const
	{
		// Negative radii become square corners.
		tl = std::max(tl, 0.0), tr = std::max(tr, 0.0), br = std::max(br, 0.0), bl = std::max(bl, 0.0);
		// A zero radius sum on a negative side would scale by 0 / 0; nothing needs scaling then.
		const auto fit = [&](const double side, const double sum) {
			if (side < sum && sum > 0)
			{
				const double k = side / sum;
				tl *= k, tr *= k, br *= k, bl *= k;
			}
		};
		// Each side is checked against the two radii that touch it, and all four radii are scaled
		// by one factor. Example: w 10 with tl 8 and tr 12 scales every radius by 0.5, giving 4
		// and 6. Later checks see the already scaled radii.
		fit(w, tl + tr);
		fit(h, tr + br);
		fit(w, br + bl);
		fit(h, tl + bl);

		const double scale = detail::CurrentMaxScaling();
		Array<Vec2> ring;
		const auto corner = [&](const double rho, const Vec2 center, const Vec2 cornerPoint, const double start) {
			// The negated test also catches NaN; a square corner adds only its corner point.
			if (!(rho > 0))
			{
				ring.push_back(cornerPoint);
				return;
			}
			const uint16 n = CornerPointCount(scale * rho);
			for (uint16 i = 0; i < n; ++i)
			{
				// start is the angle of the corner's first point. The top-right corner starts at 0
				// with (cx, cy - rho) and ends a quarter turn later at (cx + rho, cy).
				const double t = start + i * HalfPi / (n - 1);
				ring.emplace_back(center.x + std::sin(t) * rho, center.y - std::cos(t) * rho);
			}
		};
		corner(tl, {x + tl, y + tl}, {x, y}, 4.71238898038469);
		corner(tr, {x + w - tr, y + tr}, {x + w, y}, 0.0);
		corner(br, {x + w - br, y + h - br}, {x + w, y + h}, HalfPi);
		corner(bl, {x + bl, y + h - bl}, {x, y + h}, 3.141592653589793);

		Array<Vec2> kept;
		kept.reserve(ring.size());
		for (const Vec2& p : ring)
		{
			// Drops points within a squared distance of 0.001 of the last kept one, such as the
			// point two arcs share where no straight side lies between them.
			if (kept.isEmpty() || (p - kept.back()).lengthSq() >= 0.001)
			{
				kept.push_back(p);
			}
		}
		// The ring closes on its own, so a last point that repeats the first is removed; the size
		// check leaves at least three points.
		if (kept.size() >= 4 && (kept.back() - kept.front()).lengthSq() < 0.001)
		{
			kept.pop_back();
		}
		return Polygon{kept};
	}

	Quad Rect::rotated(const double angle) const noexcept
	{
		// The integer rectangle is turned into a RectF and reuses its geometry.
		return RectF{*this}.rotated(angle);
	}

	Quad Rect::rotatedAt(const double px, const double py, const double angle) const noexcept
	{
		return RectF{*this}.rotatedAt(px, py, angle);
	}

	Quad Rect::rotatedAt(const Vec2 pos, const double angle) const noexcept
	{
		return RectF{*this}.rotatedAt(pos, angle);
	}

	Quad Rect::shearedX(const double s) const noexcept
	{
		return RectF{*this}.shearedX(s);
	}

	Quad Rect::shearedY(const double s) const noexcept
	{
		return RectF{*this}.shearedY(s);
	}

	Polygon Rect::asPolygon() const
	{
		return RectF{*this}.asPolygon();
	}

	Polygon Rect::rounded(const double tl, const double tr, const double br, const double bl) const
	{
		return RectF{*this}.rounded(tl, tr, br, bl);
	}

	Polygon Circle::asPolygon(const uint32 quality) const
	{
		// The first sample is (x, y - r), the exact top, and the samples go clockwise from there.
		return FanPolygon({x, y}, y - r, quality,
		                  [&](const double t) { return Vec2{x + std::sin(t) * r, y - std::cos(t) * r}; });
	}

	Polygon Ellipse::asPolygon(const uint32 quality) const
	{
		// The samples start at (x + a, y) and may miss the topmost point, so y - b is given as the
		// top of the bounds.
		return FanPolygon({x, y}, y - b, quality,
		                  [&](const double t) { return Vec2{x + std::cos(t) * a, y + std::sin(t) * b}; });
	}

	Triangle Triangle::rotatedAt(const double px, const double py, const double angle) const noexcept
	{
		const double s = std::sin(angle), c = std::cos(angle);
		const Vec2 pos{px, py};
		return {Turned(p0, pos, s, c), Turned(p1, pos, s, c), Turned(p2, pos, s, c)};
	}

	Triangle Triangle::rotatedAt(const Vec2 pos, const double angle) const noexcept
	{
		return rotatedAt(pos.x, pos.y, angle);
	}

	Triangle Triangle::rotated(const double angle) const noexcept
	{
		// Turning about the centroid leaves the centroid fixed.
		return rotatedAt(centroid(), angle);
	}

	Triangle Triangle::stretched(const double d) const noexcept
	{
		Vec2 out[3];
		Offset({p0, p1, p2}, out, d);
		return {out[0], out[1], out[2]};
	}

	double Triangle::area() const noexcept
	{
		return TriangleArea(p0, p1, p2);
	}

	double Triangle::perimeter() const noexcept
	{
		return Perimeter({p0, p1, p2});
	}

	Polygon Triangle::asPolygon() const
	{
		return Polygon{Array<Vec2>{p0, p1, p2}, Array<uint16>{0, 1, 2}, BoundsOf({p0, p1, p2})};
	}

	Quad Quad::rotatedAt(const double px, const double py, const double angle) const noexcept
	{
		return RotatedCorners({p0, p1, p2, p3}, {px, py}, angle);
	}

	Quad Quad::rotatedAt(const Vec2 pos, const double angle) const noexcept
	{
		return rotatedAt(pos.x, pos.y, angle);
	}

	Quad Quad::stretched(const double d) const noexcept
	{
		Vec2 out[4];
		Offset({p0, p1, p2, p3}, out, d);
		return {out[0], out[1], out[2], out[3]};
	}

	double Quad::area() const noexcept
	{
		// Splitting along p0-p2 and adding two unsigned areas matches the quad's area when that
		// diagonal lies inside it.
		return TriangleArea(p0, p1, p2) + TriangleArea(p2, p3, p0);
	}

	double Quad::perimeter() const noexcept
	{
		return Perimeter({p0, p1, p2, p3});
	}

	Polygon Quad::asPolygon() const
	{
		return QuadPolygon({p0, p1, p2, p3}, BoundsOf({p0, p1, p2, p3}));
	}

	Polygon RoundRect::asPolygon() const
	{
		// A width, height or radius that is not positive, NaN included, gives an empty polygon.
		if (!(std::min({w * 0.5, h * 0.5, r}) > 0))
		{
			return {};
		}
		Array<Vec2> ring = RoundRectOutline(*this, 0.0);
		Array<uint16> indices;
		indices.reserve((ring.size() - 2) * 3);
		// Fanning from point 0 holds because the outline is convex; k points give k - 2 triangles.
		for (size_t i = 0; i + 2 < ring.size(); ++i)
		{
			indices.push_back(0), indices.push_back(static_cast<uint16>(i + 1)),
			    indices.push_back(static_cast<uint16>(i + 2));
		}
		return Polygon{ring, std::move(indices), rect};
	}
} // namespace orb
