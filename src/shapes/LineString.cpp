/*
 * Implements the polyline's geometry, Catmull-Rom smoothing and drawing on top of its inherited
 * point array. Both catmullRom forms go through one helper that pads the points with extra control
 * points, checks the result size with detail::LineStringFits, and samples every segment. The
 * drawCatmullRom family builds that smoothed copy and hands it to draw or drawClosed, which pass
 * the raw points to detail::DrawLineString with a closing flag. Overloads that take no style use
 * LineStyle::Default, and those that also take no thickness use 1.0. moveBy edits in place, while
 * movedBy copies first.
 */
#include "LineString.hpp"
#include <algorithm>
#include "ShapeDrawing.hpp"
#include "foundation/Format.hpp"

namespace orb
{
	namespace
	{
		// Uniform Catmull-Rom in Hermite form through p1 and p2.
		[[nodiscard]] Vec2 CatmullRomPoint(const Vec2 p0, const Vec2 p1, const Vec2 p2, const Vec2 p3,
		                                   const double t) noexcept
		{
			const double t2 = t * t, t3 = t2 * t;
			// The tangents at p1 and p2 are half the chord between each point's neighbours, since
			// (p1 - p0) / 2 + (p2 - p1) / 2 equals (p2 - p0) / 2; for example p0 = (0, 0) and p2 =
			// (2, 0) give m1 = (1, 0).
			const Vec2 m1 = (p1 - p0) / 2.0 + (p2 - p1) / 2.0;
			const Vec2 m2 = (p3 - p2) / 2.0 + (p2 - p1) / 2.0;
			// Hermite basis: at t = 0 only h00 is 1, so the result is p1, and at t = 1 only h01 is
			// 1, so the result is p2; adjacent segments therefore meet exactly.
			const double h00 = 2 * t3 - 3 * t2 + 1, h10 = t3 - 2 * t2 + t, h01 = 3 * t2 - 2 * t3, h11 = t3 - t2;
			return p1 * h00 + m1 * h10 + p2 * h01 + m2 * h11;
		}

		[[nodiscard]] LineString CatmullRom(const LineString& points, const int32 interpolation, const bool closed,
		                                    const char32* who)
		{
			const size_t n = points.size();
			// Fewer than 2 points or an interpolation below 1 return an unchanged copy.
			if (n < 2 || interpolation < 1)
			{
				return points;
			}
			// (n - 1) k + 1 open, n k + 1 closed; both factors below 2^32, so the product fits 64 bits.
			if (!detail::LineStringFits(who, uint64{closed ? n : n - 1} * uint64(interpolation) + 1))
			{
				// A result that is too large comes back empty; the caller's name goes to
				// LineStringFits for its message.
				return {};
			}
			Array<Vec2> control;
			control.reserve(n + 3);
			// Closed: last, p0..pn-1, p0, p1 gives n + 3 control points and n segments, and the
			// last segment runs from pn-1 back to p0 with wrapped neighbours.
			if (closed)
			{
				control.push_back(points.back());
				control.insert(control.end(), points.begin(), points.end());
				control.push_back(points[0]);
				control.push_back(points[1]);
			}
			else
			{
				// Open: the first and last points are doubled, giving n + 2 control points and n -
				// 1 segments, so each end uses itself as its outer neighbour.
				control.push_back(points.front());
				control.insert(control.end(), points.begin(), points.end());
				control.push_back(points.back());
			}
			// Open with 4 points and k = 24: 6 - 3 = 3 segments, and 3 * 24 + 1 = 73 points,
			// matching the reserve below.
			const size_t segments = control.size() - 3;
			LineString out;
			out.reserve(segments * static_cast<size_t>(interpolation) + 1);
			for (size_t s = 1; s <= segments; ++s)
			{
				// t runs from 0 to (k - 1) / k and never reaches 1, because each segment's end is
				// the next segment's start; only the final point below closes the run.
				for (int32 j = 0; j < interpolation; ++j)
				{
					out.push_back(CatmullRomPoint(control[s - 1], control[s], control[s + 1], control[s + 2],
					                              static_cast<double>(j) / interpolation));
				}
			}
			// This is t = 1 of the last segment, which is control[segments + 1]: the last input
			// point when open, points[0] when closed.
			out.push_back(CatmullRomPoint(control[segments - 1], control[segments], control[segments + 1],
			                              control[segments + 2], 1.0));
			return out;
		}
	} // namespace

	uint32 LineString::num_lines() const noexcept
	{
		// The check comes before size() - 1, so an empty string gives 0 and does not wrap.
		return size() < 2 ? 0 : static_cast<uint32>(size() - 1);
	}

	Line LineString::line(const uint32 i) const noexcept
	{
		// No bounds check: i + 1 must be below size().
		return {(*this)[i], (*this)[i + 1]};
	}

	LineString& LineString::moveBy(const double x, const double y) noexcept
	{
		return moveBy(Vec2{x, y});
	}

	LineString& LineString::moveBy(const Vec2 v) noexcept
	{
		for (Vec2& p : *this)
		{
			p += v;
		}
		return *this;
	}

	LineString LineString::movedBy(const double x, const double y) const
	{
		// The copy is moved and returned, so *this is not changed.
		return LineString{*this}.moveBy(x, y);
	}

	LineString LineString::movedBy(const Vec2 v) const
	{
		return LineString{*this}.moveBy(v);
	}

	RectF LineString::calculateBoundingRect() const noexcept
	{
		if (isEmpty())
		{
			return {0, 0, 0, 0};
		}
		// Seeding with the first point avoids sentinel values; a single point gives a zero-size
		// rect at that point.
		double minX = front().x, minY = front().y, maxX = minX, maxY = minY;
		for (const Vec2& p : *this)
		{
			minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
			minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
		}
		return {minX, minY, maxX - minX, maxY - minY};
	}

	LineString LineString::catmullRom(const int32 interpolation) const
	{
		return CatmullRom(*this, interpolation, false, U"LineString::catmullRom()");
	}

	LineString LineString::catmullRomClosed(const int32 interpolation) const
	{
		return CatmullRom(*this, interpolation, true, U"LineString::catmullRomClosed()");
	}

	const LineString& LineString::draw(const ColorF& color) const
	{
		return draw(LineStyle::Default, 1.0, color);
	}

	const LineString& LineString::draw(const double thickness, const ColorF& color) const
	{
		return draw(LineStyle::Default, thickness, color);
	}

	const LineString& LineString::draw(const LineStyle& style, const double thickness, const ColorF& color) const
	{
		// With fewer than 2 points nothing is drawn, but *this is still returned for chaining.
		if (size() >= 2)
		{
			// Only the final argument differs from drawClosed, which passes true to add the
			// closing edge.
			detail::DrawLineString(style, data(), size(), none, thickness, false, color, false);
		}
		return *this;
	}

	const LineString& LineString::drawClosed(const ColorF& color) const
	{
		return drawClosed(LineStyle::Default, 1.0, color);
	}

	const LineString& LineString::drawClosed(const double thickness, const ColorF& color) const
	{
		return drawClosed(LineStyle::Default, thickness, color);
	}

	const LineString& LineString::drawClosed(const LineStyle& style, const double thickness, const ColorF& color) const
	{
		if (size() >= 2)
		{
			detail::DrawLineString(style, data(), size(), none, thickness, false, color, true);
		}
		return *this;
	}

	void LineString::drawCatmullRom(const ColorF& color, const int32 interpolation) const
	{
		drawCatmullRom(LineStyle::Default, 1.0, color, interpolation);
	}

	void LineString::drawCatmullRom(const double thickness, const ColorF& color, const int32 interpolation) const
	{
		drawCatmullRom(LineStyle::Default, thickness, color, interpolation);
	}

	void LineString::drawCatmullRom(const LineStyle& style, const double thickness, const ColorF& color,
	                                const int32 interpolation) const
	{
		// The smoothed copy is a temporary rebuilt on every call; an oversized result is empty and
		// so draws nothing.
		catmullRom(interpolation).draw(style, thickness, color);
	}

	void LineString::drawCatmullRomClosed(const ColorF& color, const int32 interpolation) const
	{
		drawCatmullRomClosed(LineStyle::Default, 1.0, color, interpolation);
	}

	void LineString::drawCatmullRomClosed(const double thickness, const ColorF& color, const int32 interpolation) const
	{
		drawCatmullRomClosed(LineStyle::Default, thickness, color, interpolation);
	}

	void LineString::drawCatmullRomClosed(const LineStyle& style, const double thickness, const ColorF& color,
	                                      const int32 interpolation) const
	{
		// The closed spline already ends at the first point, and drawClosed adds the closing edge
		// as well.
		catmullRomClosed(interpolation).drawClosed(style, thickness, color);
	}

	void AppendFormatted(FormatBuffer& buffer, const LineString& value)
	{
		buffer.string.push_back(U'(');
		// Two points give "(", p0, ", ", p1, ")"; an empty string gives "()".
		for (size_t i = 0; i < value.size(); ++i)
		{
			if (i)
			{
				buffer.string.append(U", ", 2);
			}
			AppendFormatted(buffer, value[i]);
		}
		buffer.string.push_back(U')');
	}
} // namespace orb
