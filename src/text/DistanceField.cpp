/*
 * Builds multi-channel signed distance fields from glyph outlines. ShapeFromOutline reads a
 * FreeType outline into contours of edges that all carry four control points: lines keep their
 * inner points on the chord, and quadratics are raised to cubics. ColorEdgesSimple then assigns
 * each edge a set of RGB channels so that the runs on either side of a corner differ.
 * GenerateMultiDistanceField measures, per texel and channel, the pseudo-distance to the nearest
 * edge of that channel. It takes the sign from a scanline fill rule, stores the result around 0.5,
 * and finally flattens texels whose channels clash with a neighbour.
 */
#include "DistanceField.hpp"
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <cmath>
#include <limits>

namespace orb::detail
{
	namespace
	{
		[[nodiscard]] Vec2 Lerp(const Vec2 a, const Vec2 b, const double t) { return a + (b - a) * t; }

		[[nodiscard]] Vec2 Normalized(const Vec2 v)
		{
			const double length = v.length();
			return (length == 0.0) ? Vec2{0, 0} : v * (1.0 / length);
		}

		[[nodiscard]] double Sign(const double v) { return (v > 0.0) ? 1.0 : ((v < 0.0) ? -1.0 : 0.0); }

		// Roots of a·t² + b·t + c in (0, 1); a linear or constant equation when a is (nearly) 0.
		int QuadraticRootsInUnit(const double a, const double b, const double c, double roots[2])
		{
			int count = 0;
			const auto keep = [&](const double t) {
				if ((0.0 < t) && (t < 1.0))
				{
					roots[count++] = t;
				}
			};
			// Near-zero a leaves b·t + c = 0: b = 2 and c = -1 give t = 0.5; with b also near
			// zero, no root is reported.
			if (std::abs(a) < 1e-12)
			{
				if (std::abs(b) > 1e-12)
				{
					keep(-c / b);
				}
				return count;
			}
			const double discriminant = b * b - 4 * a * c;
			if (discriminant < 0)
			{
				return 0;
			}
			const double root = std::sqrt(discriminant);
			// Roots at exactly 0 or 1 are not kept; bounds() already includes both ends.
			keep((-b + root) / (2 * a));
			keep((-b - root) / (2 * a));
			return count;
		}

		// Distance from a point to the nearest point of an edge, signed by the side the point lies on (left
		// of the direction is positive), with what breaks ties between edges that meet at a vertex: how far
		// the direction to the point is from perpendicular to the edge.
		struct EdgeDistance
		{
			double distance = std::numeric_limits<double>::max();
			// This is |cos| between the edge direction and the way to the point. It is 0 when the
			// point lies square off the edge and 1 when it lies along the tangent; the lower value
			// wins ties.
			double orthogonality = 1.0;
			// Parameter of the nearest point; 0 or 1 marks an end, which PseudoDistance() looks
			// for.
			double t = 0.0;

			[[nodiscard]] bool closerThan(const EdgeDistance& other) const
			{
				const double a = std::abs(distance), b = std::abs(other.distance);
				return (a < b) || ((a == b) && (orthogonality < other.orthogonality));
			}
		};

		[[nodiscard]] EdgeDistance AtParameter(const ShapeEdge& edge, const Vec2 p, const double t)
		{
			const Vec2 q = edge.point(t);
			const Vec2 dir = edge.direction(t);
			const Vec2 toPoint = p - q;
			const double d = toPoint.length();
			// A positive cross puts the point left of the direction; a point on the line counts as
			// left, so the sign is never 0.
			double side = Sign(dir.cross(toPoint));
			if (side == 0.0)
			{
				side = 1.0;
			}
			return EdgeDistance{side * d, std::abs(Normalized(dir).dot(Normalized(toPoint))), t};
		}

		[[nodiscard]] EdgeDistance DistanceToEdge(const ShapeEdge& edge, const Vec2 p)
		{
			if (!edge.cubic)
			{
				// A line projects onto its chord, clamped to the ends. For the edge (0,0) to
				// (10,0) and p = (15,3), t = 150 / 100 is clamped to 1, the distance is √34, and
				// the cross is 10·3 = 30, so the result is positive.
				const Vec2 ab = edge.p[3] - edge.p[0];
				const double lengthSq = ab.lengthSq();
				const double t = (lengthSq > 0.0) ? std::clamp((p - edge.p[0]).dot(ab) / lengthSq, 0.0, 1.0) : 0.0;
				return AtParameter(edge, p, t);
			}
			// Newton's method on (B(t) - p)·B'(t) = 0 from evenly spaced starts, beside both ends.
			constexpr int Starts = 4, Steps = 4;
			const Vec2 a = edge.p[0], b = edge.p[1], c = edge.p[2], d = edge.p[3];
			const Vec2 d1a = (b - a) * 3.0, d1b = (c - b) * 3.0, d1c = (d - c) * 3.0;
			// Both ends are measured directly, because Newton runs that leave (0, 1) are
			// abandoned.
			EdgeDistance best = AtParameter(edge, p, 0.0);
			if (const EdgeDistance end = AtParameter(edge, p, 1.0); end.closerThan(best))
			{
				best = end;
			}
			double bestSq = std::numeric_limits<double>::max();
			// bestT stays -1 when no step landed inside, leaving an end as the answer.
			double bestT = -1.0;
			for (int start = 0; start <= Starts; ++start)
			{
				double t = double(start) / Starts;
				for (int step = 0; step < Steps; ++step)
				{
					const double u = 1.0 - t;
					const Vec2 q = edge.point(t) - p;
					const Vec2 d1 = d1a * (u * u) + d1b * (2 * u * t) + d1c * (t * t);
					const Vec2 d2 = (d1b - d1a) * (2 * u) + (d1c - d1b) * (2 * t);
					// This is Newton's method on f(t) = q·B'(t), where f'(t) = B'·B' + q·B''. d1
					// and d2 are B' and B'' in Bernstein form; the starts are t = 0, 0.25, 0.5,
					// 0.75 and 1.
					const double denominator = d1.dot(d1) + q.dot(d2);
					if (denominator == 0.0)
					{
						break;
					}
					t -= q.dot(d1) / denominator;
					if ((t <= 0.0) || (t >= 1.0))
					{
						break;
					}
					// Every in-range step is a candidate by plain squared distance, not only a
					// run's last step.
					if (const double sq = (edge.point(t) - p).lengthSq(); sq < bestSq)
					{
						bestSq = sq;
						bestT = t;
					}
				}
			}
			// The interior point replaces an end only when closerThan() prefers it, so exact ties
			// with equal orthogonality keep the end.
			if (bestT > 0.0)
			{
				if (const EdgeDistance inner = AtParameter(edge, p, bestT); inner.closerThan(best))
				{
					best = inner;
				}
			}
			return best;
		}

		// Replaces a distance to an end of the edge by the distance to the edge's tangent line there, when the
		// point lies beyond that end and the line is nearer: this keeps corners sharp in the median.
		[[nodiscard]] double PseudoDistance(const ShapeEdge& edge, const Vec2 p, const EdgeDistance& nearest)
		{
			// beyond is true past the end (along > 0) and false before the start (along < 0);
			// perpendicular is signed the same way as the edge distance.
			const auto fromLine = [&](const Vec2 origin, const Vec2 dir, const bool beyond) {
				const Vec2 unit = Normalized(dir);
				const Vec2 toPoint = p - origin;
				const double along = toPoint.dot(unit);
				if (beyond ? (along > 0.0) : (along < 0.0))
				{
					const double perpendicular = unit.cross(toPoint);
					// This only ever shrinks the magnitude. For the edge (0,0) to (10,0) and p =
					// (12,1), the true distance is √5 ≈ 2.24 at t = 1 and along = 2, so 1 is used.
					if (std::abs(perpendicular) <= std::abs(nearest.distance))
					{
						return perpendicular;
					}
				}
				return nearest.distance;
			};
			if (nearest.t <= 0.0)
			{
				return fromLine(edge.p[0], edge.direction(0.0), false);
			}
			if (nearest.t >= 1.0)
			{
				return fromLine(edge.p[3], edge.direction(1.0), true);
			}
			return nearest.distance;
		}

		// The shape as straight segments, for deciding inside and outside.
		struct Segment
		{
			Vec2 a, b;
		};

		std::vector<Segment> Flatten(const DistanceShape& shape)
		{
			// Each cubic becomes 16 chords, so inside and outside near strong curves follow the
			// chords rather than the curve.
			constexpr int CubicSegments = 16;
			std::vector<Segment> segments;
			for (const ShapeContour& contour : shape.contours)
			{
				for (const ShapeEdge& edge : contour.edges)
				{
					if (!edge.cubic)
					{
						segments.push_back({edge.p[0], edge.p[3]});
						continue;
					}
					Vec2 previous = edge.p[0];
					for (int i = 1; i <= CubicSegments; ++i)
					{
						const Vec2 next = (i == CubicSegments) ? edge.p[3] : edge.point(double(i) / CubicSegments);
						segments.push_back({previous, next});
						previous = next;
					}
				}
			}
			return segments;
		}

		// Where the horizontal line at y crosses the segments: x and the winding step, sorted by x.
		void Crossings(const std::vector<Segment>& segments, const double y, std::vector<std::pair<double, int>>& out)
		{
			out.clear();
			for (const Segment& s : segments)
			{
				// This is a half-open test: a segment counts when exactly one end is at or below
				// y, so a vertex shared by two segments is counted once. With (0,0)-(0,2) and
				// (0,2)-(0,4) at y = 2, only the second crosses.
				if ((s.a.y <= y) != (s.b.y <= y))
				{
					const double x = s.a.x + (y - s.a.y) * (s.b.x - s.a.x) / (s.b.y - s.a.y);
					// The step is +1 when the segment runs towards larger y and -1 otherwise.
					out.emplace_back(x, (s.b.y > s.a.y) ? 1 : -1);
				}
			}
			std::sort(out.begin(), out.end());
		}

		[[nodiscard]] bool Filled(const int winding, const int crossings, const bool evenOdd)
		{
			return evenOdd ? ((crossings & 1) != 0) : (winding != 0);
		}

		[[nodiscard]] constexpr bool HasChannel(const EdgeColor color, const int channel)
		{
			return (uint8(color) & (1u << channel)) != 0;
		}

		// Whether texel a clashes with its neighbour b: at least two channels jump by the threshold or more
		// (a true edge makes one channel jump at most), and a is the one farther from an edge.
		[[nodiscard]] bool Clashes(const float* a, const float* b, const double threshold)
		{
			int order[3] = {0, 1, 2};
			// Channels are ordered by how much they jump between a and b, largest first.
			std::sort(order, order + 3,
			          [&](const int i, const int j) { return std::abs(a[i] - b[i]) > std::abs(a[j] - b[j]); });
			const int second = order[1], third = order[2];
			const bool equalized = (b[0] == b[1]) && (b[1] == b[2]);
			// Take threshold 0.3, a = (0.9, 0.1, 0.6) and b = (0.1, 0.9, 0.55). The channels jump
			// by 0.8, 0.8 and 0.05, and the second jump reaches 0.3. b is not flat, and |0.6 -
			// 0.5| ≥ |0.55 - 0.5|, so a clashes.
			return (std::abs(a[second] - b[second]) >= threshold) && !equalized &&
			       (std::abs(a[third] - 0.5f) >= std::abs(b[third] - 0.5f));
		}

		void CorrectClashes(DistanceBitmap& output, const Vec2 threshold)
		{
			// Flags are gathered in one pass and applied in another, so flattening a texel cannot
			// change its neighbours' tests.
			std::vector<uint8> clashing(size_t(output.width) * size_t(output.height), 0);
			for (int32 y = 0; y < output.height; ++y)
			{
				for (int32 x = 0; x < output.width; ++x)
				{
					const float* here = output(x, y);
					const size_t index = size_t(y) * size_t(output.width) + size_t(x);
					if (x + 1 < output.width)
					{
						const float* right = output(x + 1, y);
						// Each pair is tested both ways so that either texel may be flagged;
						// threshold.x serves horizontal neighbours and threshold.y vertical ones.
						clashing[index] |= Clashes(here, right, threshold.x);
						clashing[index + 1] |= Clashes(right, here, threshold.x);
					}
					if (y + 1 < output.height)
					{
						const float* up = output(x, y + 1);
						clashing[index] |= Clashes(here, up, threshold.y);
						clashing[index + size_t(output.width)] |= Clashes(up, here, threshold.y);
					}
				}
			}
			for (int32 y = 0; y < output.height; ++y)
			{
				for (int32 x = 0; x < output.width; ++x)
				{
					if (clashing[size_t(y) * size_t(output.width) + size_t(x)])
					{
						float* t = output(x, y);
						t[0] = t[1] = t[2] = Median(t[0], t[1], t[2]);
					}
				}
			}
		}

		// State for the FT_Outline_Decompose callbacks: shape receives the edges, and pen holds
		// the current point.
		struct OutlineReader
		{
			DistanceShape* shape;
			Vec2 pen;

			// Coordinates are read as 26.6 fixed point, so 128 becomes 2.0.
			[[nodiscard]] static Vec2 At(const FT_Vector* v) { return Vec2{double(v->x) / 64.0, double(v->y) / 64.0}; }

			void add(const ShapeEdge& edge)
			{
				// An edge arriving before any move still gets a contour.
				if (shape->contours.empty())
				{
					shape->contours.emplace_back();
				}
				shape->contours.back().edges.push_back(edge);
			}

			static int MoveTo(const FT_Vector* to, void* user)
			{
				auto* self = static_cast<OutlineReader*>(user);
				// A move opens a contour only when the last one has edges, so repeated moves leave
				// no empty contours between them.
				if (self->shape->contours.empty() || !self->shape->contours.back().edges.empty())
				{
					self->shape->contours.emplace_back();
				}
				self->pen = At(to);
				return 0;
			}

			static int LineTo(const FT_Vector* to, void* user)
			{
				auto* self = static_cast<OutlineReader*>(user);
				const Vec2 end = At(to);
				// Zero-length lines are dropped; the pen moves anyway.
				if (end != self->pen)
				{
					self->add(ShapeEdge::Line(self->pen, end));
				}
				self->pen = end;
				return 0;
			}

			static int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user)
			{
				auto* self = static_cast<OutlineReader*>(user);
				const Vec2 end = At(to), c = At(control);
				// A conic is dropped only when its control point and end both sit on the pen.
				if ((end != self->pen) || (c != self->pen))
				{
					self->add(ShapeEdge::Quadratic(self->pen, c, end));
				}
				self->pen = end;
				return 0;
			}

			static int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user)
			{
				auto* self = static_cast<OutlineReader*>(user);
				const Vec2 end = At(to), a = At(c1), b = At(c2);
				if ((end != self->pen) || (a != self->pen) || (b != self->pen))
				{
					self->add(ShapeEdge::Cubic(self->pen, a, b, end));
				}
				self->pen = end;
				return 0;
			}
		};

		constexpr EdgeColor TwoChannelColors[3] = {EdgeColor::Cyan, EdgeColor::Magenta, EdgeColor::Yellow};

		// A two-channel colour other than the current and the banned one; the seed picks among the allowed
		// choices and is used up.
		[[nodiscard]] EdgeColor SwitchColor(const EdgeColor current, const EdgeColor banned, uint64& seed)
		{
			EdgeColor choices[3];
			// With current White and banned Black, all three colours remain, and seed 7 picks
			// index 1, Magenta, leaving 2. A following call from Magenta has two choices and picks
			// 2 % 2 = 0, Cyan. A single choice takes nothing from the seed.
			uint64 count = 0;
			for (const EdgeColor c : TwoChannelColors)
			{
				if ((c != current) && (c != banned))
				{
					choices[count++] = c;
				}
			}
			if (count == 1)
			{
				return choices[0];
			}
			const EdgeColor chosen = choices[seed % count];
			seed /= count;
			return chosen;
		}

		[[nodiscard]] bool IsCorner(const Vec2 a, const Vec2 b, const double crossThreshold)
		{
			// The inputs are unit vectors, so |cross| is the sine of the turn. A turn of 90° or
			// more always counts, and an angleThreshold of π/6 makes any turn past 30° a corner.
			return (a.dot(b) <= 0.0) || (std::abs(a.cross(b)) > crossThreshold);
		}
	} // namespace

	// Lines keep cubic false but store the chord's thirds as inner points, so the four points of
	// every edge bound it, as the per-edge boxes in GenerateMultiDistanceField assume.
	ShapeEdge ShapeEdge::Line(const Vec2 a, const Vec2 b)
	{
		ShapeEdge edge;
		edge.p[0] = a;
		edge.p[1] = Lerp(a, b, 1.0 / 3.0);
		edge.p[2] = Lerp(a, b, 2.0 / 3.0);
		edge.p[3] = b;
		return edge;
	}

	// The inner points lie two thirds of the way towards the control point: a = (0,0), control =
	// (3,3) and b = (6,0) give (2,2) and (4,2).
	ShapeEdge ShapeEdge::Quadratic(const Vec2 a, const Vec2 control, const Vec2 b)
	{
		// Raised to a cubic, which traces the same curve.
		return Cubic(a, Lerp(a, control, 2.0 / 3.0), Lerp(b, control, 2.0 / 3.0), b);
	}

	ShapeEdge ShapeEdge::Cubic(const Vec2 a, const Vec2 c1, const Vec2 c2, const Vec2 b)
	{
		ShapeEdge edge;
		edge.p[0] = a;
		edge.p[1] = c1;
		edge.p[2] = c2;
		edge.p[3] = b;
		edge.cubic = true;
		return edge;
	}

	Vec2 ShapeEdge::point(const double t) const
	{
		// Lines interpolate p[0] to p[3] and ignore their inner points; cubics use the Bernstein
		// form.
		if (!cubic)
		{
			return Lerp(p[0], p[3], t);
		}
		const double u = 1.0 - t;
		return p[0] * (u * u * u) + p[1] * (3 * u * u * t) + p[2] * (3 * u * t * t) + p[3] * (t * t * t);
	}

	Vec2 ShapeEdge::direction(const double t) const
	{
		if (!cubic)
		{
			// A line's direction is constant and unnormalised; its length is the chord's.
			return p[3] - p[0];
		}
		const double u = 1.0 - t;
		const Vec2 d = (p[1] - p[0]) * (3 * u * u) + (p[2] - p[1]) * (6 * u * t) + (p[3] - p[2]) * (3 * t * t);
		// Below this the tangent counts as vanished. At t = 0 with p[1] == p[0], the direction
		// falls back to p[2] - p[0], or to p[3] - p[0] if p[2] also sits there.
		if (d.lengthSq() > 1e-24)
		{
			return d;
		}
		// A control point on an end: the curve leaves (or arrives) towards the next distinct point.
		if (t <= 0.5)
		{
			return (p[2] != p[0]) ? (p[2] - p[0]) : (p[3] - p[0]);
		}
		return (p[3] != p[1]) ? (p[3] - p[1]) : (p[3] - p[0]);
	}

	void ShapeEdge::split(const double t, ShapeEdge& first, ShapeEdge& second) const
	{
		if (!cubic)
		{
			// A line splits into two lines, keeping the inner-point form of Line().
			const Vec2 middle = point(t);
			first = Line(p[0], middle);
			second = Line(middle, p[3]);
		}
		else
		{
			// This is de Casteljau: the three rounds of interpolation give the control points of
			// both halves and the point on the curve.
			const Vec2 ab = Lerp(p[0], p[1], t), bc = Lerp(p[1], p[2], t), cd = Lerp(p[2], p[3], t);
			const Vec2 abc = Lerp(ab, bc, t), bcd = Lerp(bc, cd, t);
			const Vec2 middle = Lerp(abc, bcd, t);
			first = Cubic(p[0], ab, abc, middle);
			second = Cubic(middle, bcd, cd, p[3]);
		}
		first.color = second.color = color;
	}

	void DistanceShape::normalize()
	{
		std::erase_if(contours, [](const ShapeContour& c) { return c.edges.empty(); });
		for (ShapeContour& contour : contours)
		{
			// One edge is cut at 1/3, then the remaining two thirds are cut at half. That gives
			// three pieces over [0, 1/3], [1/3, 2/3] and [2/3, 1]; two edges become three by
			// halving the first.
			if (contour.edges.size() == 1)
			{
				ShapeEdge first, rest, second, third;
				contour.edges[0].split(1.0 / 3.0, first, rest);
				rest.split(0.5, second, third);
				contour.edges = {first, second, third};
			}
			else if (contour.edges.size() == 2)
			{
				ShapeEdge first, second;
				contour.edges[0].split(0.5, first, second);
				contour.edges = {first, second, contour.edges[1]};
			}
		}
	}

	void DistanceShape::bounds(ShapeBounds& box) const
	{
		// Only widens the box it is handed; nothing resets it here.
		const auto include = [&](const Vec2 v) {
			box.left = std::min(box.left, v.x);
			box.right = std::max(box.right, v.x);
			box.bottom = std::min(box.bottom, v.y);
			box.top = std::max(box.top, v.y);
		};
		for (const ShapeContour& contour : contours)
		{
			for (const ShapeEdge& edge : contour.edges)
			{
				include(edge.p[0]);
				include(edge.p[3]);
				if (!edge.cubic)
				{
					continue;
				}
				// Extremes where one coordinate's derivative is 0.
				const Vec2 a = edge.p[3] - edge.p[2] * 3.0 + edge.p[1] * 3.0 - edge.p[0];
				const Vec2 b = (edge.p[2] - edge.p[1] * 2.0 + edge.p[0]) * 2.0;
				const Vec2 c = edge.p[1] - edge.p[0];
				double roots[2];
				for (int i = QuadraticRootsInUnit(a.x, b.x, c.x, roots); i-- > 0;)
				{
					include(edge.point(roots[i]));
				}
				for (int i = QuadraticRootsInUnit(a.y, b.y, c.y, roots); i-- > 0;)
				{
					include(edge.point(roots[i]));
				}
			}
		}
	}

	size_t DistanceShape::edgeCount() const
	{
		size_t count = 0;
		for (const ShapeContour& contour : contours)
		{
			count += contour.edges.size();
		}
		return count;
	}

	bool ShapeFromOutline(const FT_Outline_& outline, DistanceShape& shape)
	{
		// The shape starts empty and is emptied again when decomposition fails.
		shape = DistanceShape{};
		// The outline's own flag picks even-odd over nonzero filling for every later inside test.
		shape.evenOdd = (outline.flags & FT_OUTLINE_EVEN_ODD_FILL) != 0;
		OutlineReader reader{&shape, Vec2{0, 0}};
		FT_Outline_Funcs funcs{};
		funcs.move_to = &OutlineReader::MoveTo;
		funcs.line_to = &OutlineReader::LineTo;
		funcs.conic_to = &OutlineReader::ConicTo;
		funcs.cubic_to = &OutlineReader::CubicTo;
		if (FT_Outline_Decompose(const_cast<FT_Outline*>(&outline), &funcs, &reader) != 0)
		{
			shape = DistanceShape{};
			return false;
		}
		// A trailing move with no edges after it leaves an empty contour, which is removed here.
		std::erase_if(shape.contours, [](const ShapeContour& c) { return c.edges.empty(); });
		return true;
	}

	void ColorEdgesSimple(DistanceShape& shape, const double angleThreshold, uint64 seed)
	{
		// Turns compare the sine of the angle, so the threshold is converted once.
		const double crossThreshold = std::sin(angleThreshold);
		for (ShapeContour& contour : shape.contours)
		{
			std::vector<ShapeEdge>& edges = contour.edges;
			const size_t n = edges.size();
			if (n == 0)
			{
				continue;
			}
			std::vector<size_t> corners;
			// Contours are closed, so the first edge's start is compared with the last edge's end.
			Vec2 previous = Normalized(edges.back().direction(1.0));
			for (size_t i = 0; i < n; ++i)
			{
				if (IsCorner(previous, Normalized(edges[i].direction(0.0)), crossThreshold))
				{
					corners.push_back(i);
				}
				previous = Normalized(edges[i].direction(1.0));
			}
			if (corners.empty())
			{
				for (ShapeEdge& edge : edges)
				{
					edge.color = EdgeColor::White;
				}
			}
			else if (corners.size() == 1)
			{
				// A teardrop: from its one corner, a third in one colour, a third white, a third in another
				// colour, so that the two sides of the corner differ.
				const EdgeColor first = SwitchColor(EdgeColor::White, EdgeColor::Black, seed);
				const EdgeColor last = SwitchColor(first, EdgeColor::Black, seed);
				const EdgeColor parts[3] = {first, EdgeColor::White, last};
				for (size_t i = 0; i < n; ++i)
				{
					// Run lengths follow min(2, 3i / n): with n = 5, the edges from the corner get
					// first, first, White, White, last.
					edges[(corners[0] + i) % n].color = parts[std::min<size_t>(2, (3 * i) / n)];
				}
			}
			else
			{
				const EdgeColor initial = SwitchColor(EdgeColor::White, EdgeColor::Black, seed);
				EdgeColor color = initial;
				size_t corner = 0;
				for (size_t i = 0; i < n; ++i)
				{
					const size_t index = (corners[0] + i) % n;
					// corners holds ascending indices and the walk starts at corners[0], so the
					// remaining corners are met in order before wrapping. Corners at edges 0, 2
					// and 4 of six, with seed 0, give Cyan, Cyan, Magenta, Magenta, Yellow,
					// Yellow.
					if ((corner + 1 < corners.size()) && (corners[corner + 1] == index))
					{
						++corner;
						// The last run meets the first at the first corner, so it must differ from both.
						color = SwitchColor(color, (corner + 1 == corners.size()) ? initial : EdgeColor::Black, seed);
					}
					edges[index].color = color;
				}
			}
		}
	}

	bool IsInsideShape(const DistanceShape& shape, const Vec2 point)
	{
		// The shape is flattened afresh on each call; the field generator flattens once and reuses
		// the segments for every row.
		const std::vector<Segment> segments = Flatten(shape);
		std::vector<std::pair<double, int>> crossings;
		Crossings(segments, point.y, crossings);
		int winding = 0, count = 0;
		for (const auto& [x, step] : crossings)
		{
			// Only crossings strictly left of the point count; one exactly at point.x is not
			// crossed.
			if (x >= point.x)
			{
				break;
			}
			winding += step;
			++count;
		}
		return Filled(winding, count, shape.evenOdd);
	}

	void GenerateMultiDistanceField(DistanceBitmap& output, const DistanceShape& shape, const double range,
	                                const Vec2 scale, const Vec2 translate, const double edgeThreshold)
	{
		// Empty output, a non-positive range or scale, or NaN (caught by the negated tests) leaves
		// the output untouched.
		if ((output.width <= 0) || (output.height <= 0) || !(range > 0.0) || !(scale.x > 0.0) || !(scale.y > 0.0))
		{
			return;
		}
		// The box of an edge's four control points contains the curve, so it bounds the distance
		// before any measuring.
		struct PreparedEdge
		{
			const ShapeEdge* edge;
			double left, bottom, right, top;
		};
		std::vector<PreparedEdge> edges;
		for (const ShapeContour& contour : shape.contours)
		{
			for (const ShapeEdge& edge : contour.edges)
			{
				PreparedEdge prepared{&edge, edge.p[0].x, edge.p[0].y, edge.p[0].x, edge.p[0].y};
				for (const Vec2& v : edge.p)
				{
					prepared.left = std::min(prepared.left, v.x);
					prepared.right = std::max(prepared.right, v.x);
					prepared.bottom = std::min(prepared.bottom, v.y);
					prepared.top = std::max(prepared.top, v.y);
				}
				edges.push_back(prepared);
			}
		}
		const std::vector<Segment> segments = Flatten(shape);
		// Beyond half the range every value saturates once stored in 8 bits; edges farther than that (and a
		// margin of two texels) only decide the sign, which the fill rule gives.
		const double cap = 0.5 * range + 2.0 / std::min(scale.x, scale.y);
		std::vector<std::pair<double, int>> crossings;

		// Only edges whose box reaches within the cap of a row can be measured from it.
		std::vector<const PreparedEdge*> rowEdges;
		rowEdges.reserve(edges.size());
		for (int32 y = 0; y < output.height; ++y)
		{
			// The texel centre is moved into shape units: scale 2 and translate.y 1 put row 0 at
			// 0.25 - 1 = -0.75.
			const double py = (y + 0.5) / scale.y - translate.y;
			Crossings(segments, py, crossings);
			rowEdges.clear();
			for (const PreparedEdge& prepared : edges)
			{
				if ((prepared.bottom - cap <= py) && (py <= prepared.top + cap))
				{
					rowEdges.push_back(&prepared);
				}
			}
			// x only grows along a row, so the sorted crossings are consumed once, keeping winding
			// and count current for each texel.
			size_t nextCrossing = 0;
			int winding = 0, crossed = 0;
			for (int32 x = 0; x < output.width; ++x)
			{
				const Vec2 p{(x + 0.5) / scale.x - translate.x, py};
				while ((nextCrossing < crossings.size()) && (crossings[nextCrossing].first < p.x))
				{
					winding += crossings[nextCrossing].second;
					++crossed;
					++nextCrossing;
				}
				const bool inside = Filled(winding, crossed, shape.evenOdd);

				EdgeDistance nearest[3];
				const PreparedEdge* nearestEdge[3] = {nullptr, nullptr, nullptr};
				for (const PreparedEdge* candidate : rowEdges)
				{
					const PreparedEdge& prepared = *candidate;
					const double dx = std::max({prepared.left - p.x, 0.0, p.x - prepared.right});
					const double dy = std::max({prepared.bottom - p.y, 0.0, p.y - prepared.top});
					// No point of the edge is nearer than its box, so an edge whose box lies past
					// the cap, or past every best of its channels, cannot win.
					const double lowerBound = std::sqrt(dx * dx + dy * dy);
					if (lowerBound > cap)
					{
						continue;
					}
					bool wanted = false;
					for (int channel = 0; channel < 3; ++channel)
					{
						wanted |= HasChannel(prepared.edge->color, channel) &&
						          (lowerBound <= std::abs(nearest[channel].distance));
					}
					if (!wanted)
					{
						continue;
					}
					const EdgeDistance distance = DistanceToEdge(*prepared.edge, p);
					for (int channel = 0; channel < 3; ++channel)
					{
						if (HasChannel(prepared.edge->color, channel) && distance.closerThan(nearest[channel]))
						{
							nearest[channel] = distance;
							nearestEdge[channel] = &prepared;
						}
					}
				}

				// Distances are positive on the left of an edge; which side is inside depends on how the
				// contours wind, so the field is turned round wherever the fill rule disagrees with it.
				double channels[3];
				bool found[3];
				for (int channel = 0; channel < 3; ++channel)
				{
					// A channel with no edge within the cap saturates to ±cap with the sign of the
					// fill rule.
					found[channel] = (nearestEdge[channel] != nullptr) && (std::abs(nearest[channel].distance) <= cap);
					channels[channel] = found[channel]
					                        ? PseudoDistance(*nearestEdge[channel]->edge, p, nearest[channel])
					                        : (inside ? cap : -cap);
				}
				const double median =
				    std::max(std::min(channels[0], channels[1]), std::min(std::max(channels[0], channels[1]), channels[2]));
				if ((median > 0.0) != inside)
				{
					for (int channel = 0; channel < 3; ++channel)
					{
						// Saturated channels already carry the fill sign and stay as they are.
						if (found[channel])
						{
							channels[channel] = -channels[channel];
						}
					}
				}
				float* texel = output(x, y);
				for (int channel = 0; channel < 3; ++channel)
				{
					// Zero distance maps to 0.5, and one range of distance spans 1.0: with range
					// 4, a distance of 1 is stored as 0.75. The cap bounds stored values to 0.5 ±
					// cap / range.
					texel[channel] = float(std::clamp(channels[channel], -cap, cap) / range + 0.5);
				}
			}
		}
		// The thresholds in stored units equal edgeThreshold texels of distance: 1, with scale 2
		// and range 4, gives 0.125.
		CorrectClashes(output, Vec2{edgeThreshold / (scale.x * range), edgeThreshold / (scale.y * range)});
	}
} // namespace orb::detail
