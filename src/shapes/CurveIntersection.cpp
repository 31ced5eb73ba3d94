// Where a Bezier curve meets an ellipse: the curve's coordinate polynomials put into the ellipse equation give
// a polynomial in t (degree 4 or 6) whose real roots in [0, 1] are the contact points.
#include <algorithm>
#include <cmath>
#include "Intersection.hpp"
#include "Polynomial.hpp"

namespace orb
{
	namespace
	{
		// Open overlap of the control points' bounds with the ellipse's: distant curves skip the root finding.
		template <std::size_t N>
		[[nodiscard]] bool BoundsOverlap(const Vec2 (&points)[N], const Ellipse& e) noexcept
		{
			double minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
			for (const Vec2& p : points)
			{
				minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
				minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
			}
			const RectF curve{minX, minY, maxX - minX, maxY - minY};
			return curve.intersects(e.boundingRect());
		}

		// No crossing: inside when an end lies in the ellipse (closed), else no contact.
		[[nodiscard]] Optional<Array<Vec2>> Outcome(Array<Vec2>&& points, const Ellipse& e, const Vec2& first,
		                                            const Vec2& last)
		{
			if (!points.isEmpty()) return std::move(points);
			if (e.intersects(first) || e.intersects(last)) return Array<Vec2>{};
			return none;
		}
	} // namespace

	Optional<Array<Vec2>> IntersectionPoints(const Bezier2& curve, const Ellipse& ellipse)
	{
		const Vec2 p0 = curve.p0, p1 = curve.p1, p2 = curve.p2;
		if (!BoundsOverlap({p0, p1, p2}, ellipse)) return none;

		const double x = ellipse.x, y = ellipse.y;
		const double rx = ellipse.a * ellipse.a, ry = ellipse.b * ellipse.b;
		const double E = p2.x - 2 * p1.x + p0.x, G = 2 * p1.x - 2 * p0.x, K = p0.x;
		const double F = p2.y - 2 * p1.y + p0.y, H = 2 * p1.y - 2 * p0.y, L = p0.y;

		Polynomial polynomial{
		    E * E * ry + F * F * rx,
		    2 * (E * G * ry + F * H * rx),
		    (2 * E * K + G * G) * ry + (2 * F * L + H * H) * rx - 2 * (E * x * ry + F * y * rx),
		    2 * (G * ry * (K - x) + H * rx * (L - y)),
		    rx * (y * y + L * L) + ry * (x * x + K * K) - 2 * (K * x * ry + L * y * rx) - ry * rx,
		};

		// Roots as they come: a touching point may appear twice.
		Array<Vec2> points;
		for (const double t : polynomial.realRoots())
		{
			if (0 <= t && t <= 1) points.push_back({G * t + K + t * t * E, H * t + L + t * t * F});
		}
		return Outcome(std::move(points), ellipse, p0, p2);
	}

	Optional<Array<Vec2>> IntersectionPoints(const Bezier3& curve, const Ellipse& ellipse)
	{
		const Vec2 p0 = curve.p0, p1 = curve.p1, p2 = curve.p2, p3 = curve.p3;
		if (!BoundsOverlap({p0, p1, p2, p3}, ellipse)) return none;

		const double x = ellipse.x, y = ellipse.y;
		const double rx = ellipse.a * ellipse.a, ry = ellipse.b * ellipse.b;
		const double E = p0.x, L = 3 * p1.x - 3 * p0.x, J = 3 * p2.x - 6 * p1.x + 3 * p0.x,
		             H = p3.x - 3 * p2.x + 3 * p1.x - p0.x;
		const double M = p0.y, K = 3 * p1.y - 3 * p0.y, I = 3 * p2.y - 6 * p1.y + 3 * p0.y,
		             G = p3.y - 3 * p2.y + 3 * p1.y - p0.y;

		const Polynomial polynomial{
		    G * G * rx + H * H * ry,
		    2 * (I * G * rx + J * H * ry),
		    J * J * ry + 2 * (K * G * rx + L * H * ry) + I * I * rx,
		    2 * H * ry * (E - x) + 2 * G * rx * (M - y) + 2 * (K * I * rx + L * J * ry),
		    2 * J * ry * (E - x) + 2 * I * rx * (M - y) + L * L * ry + K * K * rx,
		    2 * L * ry * (E - x) + 2 * K * rx * (M - y),
		    ry * (E - x) * (E - x) + rx * (M - y) * (M - y) - ry * rx,
		};

		Array<double> roots = polynomial.rootsInRange(0, 1);
		std::sort(roots.begin(), roots.end());
		// Neighbouring intervals can both end on a touching point; keep the first of each such run.
		for (uint64 i = 1; i < roots.size();)
		{
			if (std::abs(roots[i] - roots[i - 1]) < 1e-15)
			{
				roots.remove_at(i);
			}
			else
			{
				++i;
			}
		}

		Array<Vec2> points;
		points.reserve(roots.size());
		for (const double t : roots)
		{
			points.push_back({L * t + E + t * t * J + t * t * t * H, K * t + M + t * t * I + t * t * t * G});
		}
		return Outcome(std::move(points), ellipse, p0, p3);
	}
} // namespace orb
