#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numbers>
#include <random>
#include <string>
#include <utility>
#include <vector>
#include "shapes/Triangulator.hpp"

using namespace orb;

namespace
{
	using PointRing = std::vector<Vec2>;

	struct Rings
	{
		std::vector<PointRing> rings; // outer first
	};

	double SignedArea(const PointRing& r)
	{
		double s = 0;
		for (size_t i = 0, j = r.size() - 1; i < r.size(); j = i++)
			s += r[j].x * r[i].y - r[i].x * r[j].y;
		return s * 0.5;
	}

	PointRing Reversed(PointRing r)
	{
		std::reverse(r.begin(), r.end());
		return r;
	}

	PointRing Box(double x, double y, double w, double h)
	{
		return {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
	}

	PointRing NoisyCircle(double cx, double cy, double r, int n, std::mt19937& rng, double low)
	{
		std::uniform_real_distribution<double> noise(low, 1.0);
		PointRing ring;
		for (int i = 0; i < n; ++i)
		{
			const double a = 2 * std::numbers::pi * i / n;
			const double rr = r * noise(rng);
			ring.push_back({cx + std::sin(a) * rr, cy - std::cos(a) * rr});
		}
		return ring;
	}

	PointRing Comb(int teeth)
	{
		PointRing r{{0, 0}};
		for (int t = 0; t < teeth; ++t)
		{
			const double x = t * 10.0;
			r.push_back({x + 0, -100});
			r.push_back({x + 5, -100});
			r.push_back({x + 5, 0});
			r.push_back({x + 10, 0});
		}
		r.back() = {teeth * 10.0, 10};
		r.push_back({0, 10});
		r.erase(r.begin());
		return r;
	}

	PointRing Spiral()
	{
		PointRing outside, inside;
		for (double t = 0; t <= 6 * std::numbers::pi; t += 0.05)
		{
			const double r = 5 + 4 * t;
			outside.push_back({std::sin(t) * (r + 2), -std::cos(t) * (r + 2)});
			inside.push_back({std::sin(t) * r, -std::cos(t) * r});
		}
		outside.insert(outside.end(), inside.rbegin(), inside.rend());
		return outside;
	}

	// Crossing parity over every ring edge.
	bool InsideEvenOdd(const Rings& p, double x, double y)
	{
		bool inside = false;
		for (const PointRing& r : p.rings)
			for (size_t i = 0, j = r.size() - 1; i < r.size(); j = i++)
				if ((r[i].y > y) != (r[j].y > y) &&
				    x < r[j].x + (y - r[j].y) * (r[i].x - r[j].x) / (r[i].y - r[j].y))
					inside = !inside;
		return inside;
	}

	bool OnBoundary(const Rings& p, const Vec2 q, const double tolerance)
	{
		for (const PointRing& r : p.rings)
			for (size_t i = 0, j = r.size() - 1; i < r.size(); j = i++)
			{
				const Vec2 a = r[j], d = r[i] - r[j];
				const double along = ((q.x - a.x) * d.x + (q.y - a.y) * d.y) / (d.x * d.x + d.y * d.y);
				const double t = std::clamp(along, 0.0, 1.0);
				if (std::hypot(a.x + t * d.x - q.x, a.y + t * d.y - q.y) <= tolerance)
					return true;
			}
		return false;
	}

	struct Case
	{
		std::string name;
		Rings input;
		bool collinearInput = false;
	};

	std::vector<Case> Cases()
	{
		std::mt19937 rng{12345};
		std::vector<Case> cases;
		cases.push_back({"square", {{Box(0, 0, 10, 10)}}});
		cases.push_back({"spotlight",
		                 {{{{-800, -600}, {1600, -600}, {1600, 1200}, {-800, 1200}},
		                   {{450, 250}, {350, 250}, {350, 350}, {450, 350}}}}});
		cases.push_back({"comb", {{Comb(40)}}});
		cases.push_back({"spiral", {{Spiral()}}});
		{
			Rings r{{NoisyCircle(0, 0, 1000, 400, rng, 0.9)}};
			for (int i = 0; i < 20; ++i)
				r.rings.push_back(Reversed(NoisyCircle(-400 + (i % 5) * 200, -300 + (i / 5) * 200, 60, 12, rng, 0.6)));
			cases.push_back({"20 holes", r});
		}
		// The notch vertex (50, 60) of the outer ring is also a hole vertex.
		cases.push_back({"hole touching the outer ring",
		                 {{{{0, 0}, {100, 0}, {100, 100}, {50, 60}, {0, 100}}, {{50, 60}, {40, 40}, {60, 40}}}}});
		// Here the shared point is the hole's rightmost vertex, where its bridge starts.
		cases.push_back({"hole touching at its rightmost point",
		                 {{{{0, 0}, {100, 0}, {100, 40}, {90, 50}, {100, 60}, {100, 100}, {0, 100}},
		                   {{90, 50}, {70, 40}, {70, 60}}}}});
		cases.push_back({"two holes sharing a vertex",
		                 {{Box(0, 0, 100, 100), {{50, 50}, {30, 40}, {30, 60}}, {{50, 50}, {70, 60}, {70, 40}}}}});
		cases.push_back({"two holes sharing a vertex, side by side vertically",
		                 {{Box(0, 0, 100, 100), {{50, 50}, {40, 30}, {60, 30}}, {{50, 50}, {60, 70}, {40, 70}}}}});
		cases.push_back({"collinear and repeated points",
		                 {{{{0, 0}, {5, 0}, {10, 0}, {10, 0}, {10, 5}, {10, 10}, {5, 10}, {5, 10}, {0, 10}, {0, 5}},
		                   {{3, 3}, {3, 3}, {3, 5}, {3, 7}, {7, 7}, {7, 3}, {5, 3}}}},
		                 true});
		cases.push_back({"reversed rings",
		                 {{Reversed({{-800, -600}, {1600, -600}, {1600, 1200}, {-800, 1200}}),
		                   Reversed({{450, 250}, {350, 250}, {350, 350}, {450, 350}})}}});
		cases.push_back({"65536-vertex disc", {{NoisyCircle(0, 0, 1000, 65536, rng, 0.7)}}});
		{
			// Holes on a grid inside a noisy disc, the benchmark's shape.
			Rings r{{NoisyCircle(0, 0, 1000, 3000, rng, 0.85)}};
			for (int i = 0; i < 36; ++i)
				r.rings.push_back(NoisyCircle(-450 + (i % 6) * 180, -450 + (i / 6) * 180, 50, 30, rng, 0.7));
			cases.push_back({"noisy disc with holes", r});
		}
		return cases;
	}

	std::vector<Vec2> Flatten(const Rings& r, std::vector<uint64>& sizes)
	{
		std::vector<Vec2> all;
		for (const PointRing& ring : r.rings)
		{
			all.insert(all.end(), ring.begin(), ring.end());
			sizes.push_back(ring.size());
		}
		return all;
	}

	double Cross(Vec2 a, Vec2 b, Vec2 c)
	{
		return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
	}

	enum class Touching
	{
		Squares,  // on the cells of one checkerboard colour, meeting corner to corner
		Diamonds, // corners at the cells' side midpoints, meeting each other and the outer ring there
		Mixed,    // squares with their side midpoints on one colour, diamonds on the other
	};

	// Holes on n × n cells that touch each other and the outer ring at vertices only, most cells taken; the grid
	// turned or not, each hole started anywhere and in either orientation, the holes in any order.
	Rings TouchingHoles(const Touching kind, const int n, const uint32 seed)
	{
		std::mt19937 rng{seed};
		std::uniform_real_distribution<double> unit(0.0, 1.0);
		const double angle = unit(rng) < 0.5 ? 0.0 : unit(rng) * 2 * std::numbers::pi;
		const double size = 1 + 99 * unit(rng), density = 0.6 + 0.4 * unit(rng);
		const Vec2 origin{1000 * unit(rng) - 500, 1000 * unit(rng) - 500};
		// Every point comes from the half-cell lattice, so a shared point is the same double in every ring.
		const auto at = [&](const int u, const int v) {
			const double x = u * size / 2, y = v * size / 2;
			return Vec2{origin.x + x * std::cos(angle) - y * std::sin(angle),
			            origin.y + x * std::sin(angle) + y * std::cos(angle)};
		};
		const int m = 2 * n, step = kind == Touching::Squares ? m : 1;
		PointRing outer;
		for (int side = 0; side < 4; ++side)
			for (int k = 0; k < m; k += step)
			{
				const int corners[4][2] = {{k, 0}, {m, k}, {m - k, m}, {0, m - k}};
				outer.push_back(at(corners[side][0], corners[side][1]));
			}
		std::vector<PointRing> holes;
		for (int j = 0; j < n; ++j)
			for (int i = 0; i < n; ++i)
			{
				if (unit(rng) >= density)
					continue;
				const bool even = (i + j) % 2 == 0, interior = i > 0 && j > 0 && i < n - 1 && j < n - 1;
				const int u = 2 * i, v = 2 * j;
				PointRing hole;
				if (kind == Touching::Squares && even && interior)
					hole = {at(u, v), at(u + 2, v), at(u + 2, v + 2), at(u, v + 2)};
				else if (kind == Touching::Mixed && even && interior)
					hole = {at(u, v), at(u + 1, v), at(u + 2, v), at(u + 2, v + 1),
					        at(u + 2, v + 2), at(u + 1, v + 2), at(u, v + 2), at(u, v + 1)};
				else if (kind == Touching::Diamonds || (kind == Touching::Mixed && !even))
					hole = {at(u + 1, v), at(u + 2, v + 1), at(u + 1, v + 2), at(u, v + 1)};
				else
					continue;
				std::rotate(hole.begin(), hole.begin() + rng() % hole.size(), hole.end());
				holes.push_back(rng() % 2 ? Reversed(hole) : hole);
			}
		std::shuffle(holes.begin(), holes.end(), rng);
		Rings r{{rng() % 2 ? Reversed(outer) : outer}};
		r.rings.insert(r.rings.end(), holes.begin(), holes.end());
		return r;
	}

	// The triangulation's properties: indices in range, clockwise triangles, the polygon's area, samples inside by
	// an even-odd test in exactly one triangle and outside in none, internal diagonals inside.
	void ExpectCovers(const Rings& input, const bool roundedInput = false)
	{
		std::vector<uint64> sizes;
		const std::vector<Vec2> points = Flatten(input, sizes);
		const Array<uint16> indices = detail::Triangulate(points.data(), sizes.data(), sizes.size());
		ASSERT_EQ(indices.size() % 3, 0u);
		ASSERT_FALSE(indices.isEmpty());

		double area = 0;
		double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
		for (const Vec2& p : points)
			minX = std::min(minX, p.x), minY = std::min(minY, p.y), maxX = std::max(maxX, p.x), maxY = std::max(maxY, p.y);
		std::map<std::pair<uint16, uint16>, int> edges;
		for (size_t t = 0; t < indices.size(); t += 3)
		{
			for (int k = 0; k < 3; ++k)
				ASSERT_LT(indices[t + k], points.size());
			const Vec2 a = points[indices[t]], b = points[indices[t + 1]], d = points[indices[t + 2]];
			// Clockwise; rounded input (turned lattices) may leave slivers whose corners are straight to rounding.
			const double cross = Cross(a, b, d);
			const double rounding = 8 * std::numeric_limits<double>::epsilon() * std::hypot(b.x - a.x, b.y - a.y) *
			                        std::hypot(d.x - a.x, d.y - a.y);
			EXPECT_GT(cross, roundedInput ? -rounding : 0) << "triangle " << t / 3;
			area += cross * 0.5;
			for (int k = 0; k < 3; ++k)
			{
				const uint16 u = indices[t + k], v = indices[t + (k + 1) % 3];
				++edges[{std::min(u, v), std::max(u, v)}];
			}
		}
		double expected = std::abs(SignedArea(input.rings[0]));
		for (size_t h = 1; h < input.rings.size(); ++h)
			expected -= std::abs(SignedArea(input.rings[h]));
		EXPECT_NEAR(area, expected, expected * 1e-9);

		// Samples on a grid at irrational offsets: inside means in exactly one triangle.
		constexpr int N = 100;
		const double dx = (maxX - minX) / N, dy = (maxY - minY) / N, scale = std::max(maxX - minX, maxY - minY);
		const auto sampleX = [&](int i) { return minX + (i + std::numbers::sqrt2 / 3) * dx; };
		const auto sampleY = [&](int j) { return minY + (j + std::numbers::pi / 7) * dy; };
		std::vector<int> hits(N * N, 0);
		for (size_t t = 0; t < indices.size(); t += 3)
		{
			const Vec2 a = points[indices[t]], b = points[indices[t + 1]], d = points[indices[t + 2]];
			const int i0 = std::max(0, static_cast<int>((std::min({a.x, b.x, d.x}) - minX) / dx) - 1);
			const int i1 = std::min(N - 1, static_cast<int>((std::max({a.x, b.x, d.x}) - minX) / dx) + 1);
			const int j0 = std::max(0, static_cast<int>((std::min({a.y, b.y, d.y}) - minY) / dy) - 1);
			const int j1 = std::min(N - 1, static_cast<int>((std::max({a.y, b.y, d.y}) - minY) / dy) + 1);
			for (int j = j0; j <= j1; ++j)
				for (int i = i0; i <= i1; ++i)
				{
					const Vec2 p{sampleX(i), sampleY(j)};
					if (Cross(a, b, p) >= 0 && Cross(b, d, p) >= 0 && Cross(d, a, p) >= 0)
						++hits[j * N + i];
				}
		}
		int wrong = 0;
		for (int j = 0; j < N; ++j)
		{
			// The crossings of the row's line with every ring edge, once per row.
			const double y = sampleY(j);
			std::vector<double> xs;
			for (const PointRing& r : input.rings)
				for (size_t i = 0, k = r.size() - 1; i < r.size(); k = i++)
					if ((r[i].y > y) != (r[k].y > y))
						xs.push_back(r[k].x + (y - r[k].y) * (r[i].x - r[k].x) / (r[i].y - r[k].y));
			std::sort(xs.begin(), xs.end());
			for (int i = 0; i < N; ++i)
			{
				const auto before = std::lower_bound(xs.begin(), xs.end(), sampleX(i)) - xs.begin();
				wrong += hits[j * N + i] != static_cast<int>(before % 2);
			}
		}
		EXPECT_EQ(wrong, 0);

		// Edges shared by two triangles are internal diagonals: they lie inside, or along the boundary where the
		// input has straight runs. Tested at an irrational fraction of their length rather than at the midpoint,
		// which on a lattice can be a vertex.
		int outsideDiagonals = 0, checked = 0;
		const size_t step = std::max<size_t>(1, edges.size() / 3000);
		for (const auto& [e, count] : edges)
			if (count == 2 && ++checked % step == 0)
			{
				const Vec2 m = points[e.first] + (points[e.second] - points[e.first]) * (1 / std::numbers::phi);
				outsideDiagonals += !InsideEvenOdd(input, m.x, m.y) && !OnBoundary(input, m, scale * 1e-12) &&
				                    points[e.first] != points[e.second];
			}
		EXPECT_EQ(outsideDiagonals, 0);
	}
} // namespace

TEST(Triangulator, CoversExactlyThePolygon)
{
	for (const Case& c : Cases())
	{
		SCOPED_TRACE(c.name);
		ExpectCovers(c.input);
	}
}

TEST(Triangulator, DegenerateAndOversizedInput)
{
	enum Expect
	{
		Some,
		Nothing,
		Either, // self-crossing: only ending and the index range count
	};
	const struct
	{
		const char* name;
		std::vector<Vec2> points;
		std::vector<uint64> sizes;
		Expect triangles;
	} cases[] = {
	    {"bowtie", {{0, 0}, {10, 10}, {10, 0}, {0, 10}}, {4}, Either},
	    {"lopsided bowtie", {{0, 0}, {10, 10}, {10, 0}, {0, 30}}, {4}, Either},
	    {"self-crossing star", {{0, -10}, {6, 8}, {-9, -3}, {9, -3}, {-6, 8}}, {5}, Either},
	    {"all on one line", {{0, 0}, {1, 1}, {2, 2}, {3, 3}}, {4}, Nothing},
	    {"one repeated point", {{4, 4}, {4, 4}, {4, 4}}, {3}, Nothing},
	    {"two points", {{0, 0}, {1, 0}}, {2}, Nothing},
	    {"hole outside the outer ring", {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {20, 20}, {30, 20}, {30, 30}}, {4, 3}, Some},
	    {"non-finite point", {{0, 0}, {10, 0}, {NAN, 10}, {0, 10}}, {4}, Nothing},
	    // A subnormal height makes the search grid's cells infinitely dense: 0 * inf is NaN (a sanitizer build
	    // reports the cast of it to a cell index).
	    {"subnormal height", {{0, 0}, {1, 0}, {0.5, 1e-309}, {0, 1e-309}}, {4}, Either},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		const Array<uint16> indices = detail::Triangulate(c.points.data(), c.sizes.data(), c.sizes.size());
		EXPECT_EQ(indices.size() % 3, 0u);
		if (c.triangles != Either)
			EXPECT_EQ(indices.isEmpty(), c.triangles == Nothing);
		for (const uint16 i : indices)
			EXPECT_LT(i, c.points.size());
	}

	std::vector<Vec2> big;
	for (int i = 0; i < 65537; ++i)
		big.push_back({std::sin(i * 1e-4), -std::cos(i * 1e-4)});
	const uint64 tooMany = big.size();
	EXPECT_TRUE(detail::Triangulate(big.data(), &tooMany, 1).isEmpty());
}

// Pinch points where holes meet each other or the outer ring: no ear may be clipped across one.
TEST(Triangulator, HolesTouchingAtVertices)
{
	const struct
	{
		const char* name;
		Touching kind;
	} kinds[] = {{"squares", Touching::Squares}, {"diamonds", Touching::Diamonds}, {"mixed", Touching::Mixed}};
	for (const auto& k : kinds)
		for (const int n : {2, 3, 4, 6, 9})
			for (uint32 seed = 1; seed <= 120; ++seed)
			{
				SCOPED_TRACE(std::string(k.name) + ", " + std::to_string(n) + " cells a side, seed " +
				             std::to_string(seed));
				const Rings input = TouchingHoles(k.kind, n, seed);
				if (input.rings.size() > 1)
					ExpectCovers(input, true);
			}
}
