#pragma once
// Pieces the hit tests share: the parts of a rounded rectangle, the segment distance and where a curve meets an
// ellipse.
#include "Bezier2.hpp"
#include "Bezier3.hpp"
#include "Circle.hpp"
#include "Ellipse.hpp"
#include "Line.hpp"
#include "RectF.hpp"
#include "RoundRect.hpp"
#include "foundation/Array.hpp"
#include "foundation/Optional.hpp"

namespace orb
{
	// A rounded rectangle as its bounds, the full-width and full-height bands between the corners and the four
	// corner circles, whose radius is the smallest of w / 2, h / 2 and r.
	struct RoundRectParts
	{
		RectF rect;
		RectF innerH;
		RectF innerV;
		Circle topLeft;
		Circle topRight;
		Circle bottomRight;
		Circle bottomLeft;
	};

	[[nodiscard]] RoundRectParts MakeRoundRectParts(const RoundRect& shape) noexcept;

	// Squared distance from p to the nearest point of the segment.
	[[nodiscard]] double SegmentDistanceSq(const Line& segment, const Vec2& p) noexcept;

	// Where the curve crosses or touches the ellipse. No value: no contact. A value with no points: the curve
	// crosses nothing but starts or ends inside, so it lies inside. A Bezier2 may report a touching point twice.
	[[nodiscard]] Optional<Array<Vec2>> IntersectionPoints(const Bezier2& curve, const Ellipse& ellipse);
	[[nodiscard]] Optional<Array<Vec2>> IntersectionPoints(const Bezier3& curve, const Ellipse& ellipse);
} // namespace orb
