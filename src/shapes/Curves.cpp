// Segment measures, and the points, tangents and sampled line strings of the Bezier curves.
#include <algorithm>
#include <cmath>
#include "Bezier2.hpp"
#include "Bezier3.hpp"
#include "Line.hpp"
#include "LineString.hpp"
#include "RectF.hpp"
#include "ShapeDrawing.hpp"

namespace orb
{
	namespace
	{
		// quality + 2 points at even steps of t, both ends included; empty when that is past the limit.
		template <class Curve>
		[[nodiscard]] LineString Sampled(const Curve& curve, const double start, const double end, const uint32 quality,
		                                 const char32* who)
		{
			// Counted in 64 bits so quality + 2 cannot wrap even at the largest uint32; the
			// default quality 24 gives 26 points.
			const uint64 count = uint64{quality} + 2;
			// Checked before reserving, so a refused count allocates nothing; who names the
			// calling member for the report.
			if (!detail::LineStringFits(who, count))
			{
				return {};
			}
			// quality + 1 intervals between the quality + 2 points: start 0, end 1, quality 24
			// gives a step of 1/25.
			const double step = (end - start) / (static_cast<double>(quality) + 1);
			LineString points;
			points.reserve(count);
			for (uint64 i = 0; i < count; ++i)
			{
				// Each t comes from i directly rather than by adding step repeatedly, so rounding
				// does not build up along the curve.
				points.push_back(curve.getPos(start + static_cast<double>(i) * step));
			}
			return points;
		}
	} // namespace

	double Line::length() const noexcept
	{
		// Euclidean distance: (0, 0) to (3, 4) gives 5.
		return std::sqrt((begin.x - end.x) * (begin.x - end.x) + (begin.y - end.y) * (begin.y - end.y));
	}

	RectF Line::boundingRect() const noexcept
	{
		// min and abs make the rectangle the same whichever end lies left or above.
		return {std::min(begin.x, end.x), std::min(begin.y, end.y), std::abs(end.x - begin.x),
		        std::abs(end.y - begin.y)};
	}

	Vec2 Line::closest(const Vec2& pos) const noexcept
	{
		const Vec2 d = end - begin;
		const double length = d.length();
		// A zero-length segment has no direction, so begin is returned instead of dividing by
		// zero.
		if (length == 0) return begin;
		// Signed distance of the projection from begin.
		const double s = (pos - begin).dot(d) / length;
		// Clamping s keeps the result on the segment: begin (0, 0), end (4, 0) and pos (2, 3) give
		// s 2 and (2, 0), while pos (-1, 1) gives s -1 and begin.
		if (s < 0) return begin;
		if (s > length) return end;
		return begin + d * (s / length);
	}

	Line Line::stretched(const double d) const noexcept
	{
		return stretched(d, d);
	}

	Line Line::stretched(const double lengthBegin, const double lengthEnd) const noexcept
	{
		const double length = this->length();
		// Without length there is no direction to extend along, so the line comes back unchanged.
		if (length == 0) return *this;
		const Vec2 u = (end - begin) / length;
		// Each end moves outward along the unit direction: (0, 0)-(2, 0) stretched by (1, 1) gives
		// (-1, 0)-(3, 0); negative lengths move the ends inward.
		return {begin - u * lengthBegin, end + u * lengthEnd};
	}

	Vec2 Bezier2::getPos(const double t) const noexcept
	{
		const double s = 1 - t;
		// Bernstein weights sum to 1: t 0.5 weighs p0, p1, p2 by 0.25, 0.5, 0.25.
		return p0 * (s * s) + p1 * (2 * s * t) + p2 * (t * t);
	}

	Vec2 Bezier2::getTangent(const double t) const noexcept
	{
		// The derivative 2(1 - t)(p1 - p0) + 2t(p2 - p1); when all three points coincide it is
		// zero and the division gives no finite result.
		const Vec2 d = (p1 - p0) * (2 * (1 - t)) + (p2 - p1) * (2 * t);
		return d / d.length();
	}

	Vec2 Bezier3::getPos(const double t) const noexcept
	{
		const double s = 1 - t;
		return p0 * (s * s * s) + p1 * (3 * s * s * t) + p2 * (3 * s * t * t) + p3 * (t * t * t);
	}

	Vec2 Bezier3::getTangent(const double t) const noexcept
	{
		const double s = 1 - t;
		// Expanded from 3s²(p1 - p0) + 6st(p2 - p1) + 3t²(p3 - p2), grouped by control point.
		const Vec2 d = p0 * (-3 * s * s) + p1 * (3 * s * s - 6 * s * t) + p2 * (6 * s * t - 3 * t * t) + p3 * (3 * t * t);
		return d / d.length();
	}

// Gives each curve both getLineString forms and both draw forms; the name string joins the
// stringized curve name to the rest by literal concatenation, so Bezier2 gets the caller name
// Bezier2::getLineString().
#define ORB_CURVE_SAMPLING(Curve)                                                                                      \
	LineString Curve::getLineString(const uint32 quality) const { return getLineString(0, 1, quality); }               \
	LineString Curve::getLineString(const double start, const double end, const uint32 quality) const                 \
	{                                                                                                                  \
		return Sampled(*this, start, end, quality, U"" #Curve "::getLineString()");                                    \
	}                                                                                                                  \
	const Curve& Curve::draw(const ColorF& color, const uint32 quality) const { return draw(1.0, color, quality); }    \
	const Curve& Curve::draw(const double thickness, const ColorF& color, const uint32 quality) const                 \
	{                                                                                                                  \
		getLineString(quality).draw(thickness, color);                                                                 \
		return *this;                                                                                                  \
	}

	ORB_CURVE_SAMPLING(Bezier2)
	ORB_CURVE_SAMPLING(Bezier3)
#undef ORB_CURVE_SAMPLING
} // namespace orb
