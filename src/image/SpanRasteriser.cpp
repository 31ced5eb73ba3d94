/*
 * Turns polylines, convex shapes and even-odd polygons into lists of covered pixel runs, and
 * blends one colour over such runs. Every public entry makes a Spans collector sized to the image
 * and feeds it from the drawing routines: ThinLine, FixedLine, FilledCircle, ConvexFill and the
 * scanline filler. It then returns merged(), which buckets, sorts and fuses the runs so that
 * overlapping pieces count once. Every routine clips to the collector's width and height before
 * adding a run. ToIndices flattens runs to row-major indices, and BlendRuns paints them through a
 * SingleColourBlend whose per-channel tables are built once per colour.
 */
#include "image/SpanRasteriser.hpp"
#include <algorithm>
#include <climits>
#include <cmath>
#include "image/Image.hpp"

namespace orb::detail
{
	namespace
	{
		// Sub-pixel stages use 16.16 fixed point: One is a whole pixel, and Half is the rounding
		// offset added before shifting down.
		constexpr int32 Shift = 16;
		constexpr int64 One = int64{1} << Shift;
		constexpr int64 Half = One >> 1;

		// Holds either integer or 16.16 coordinates, depending on the stage that uses it.
		struct Point64
		{
			int64 x, y;
		};

		// Covered pixels as runs of a row; turned into the sorted, unique index list at the end.
		class Spans
		{
		public:
			Spans(const int32 width, const int32 height) : m_width{width}, m_height{height} {}

			[[nodiscard]] int32 width() const { return m_width; }
			[[nodiscard]] int32 height() const { return m_height; }

			// Callers clip; x1 <= x2 inside the image.
			void run(const int32 y, const int32 x1, const int32 x2) { m_runs.push_back(PixelRun{y, x1, x2}); }

			// FixedLine rounds clipped 16.16 positions to pixels, and rounding can land one past
			// the last column or row, so each pixel is tested here.
			void pixelIfInside(const int64 x, const int64 y)
			{
				if ((0 <= x) && (x < m_width) && (0 <= y) && (y < m_height))
				{
					run(int32(y), int32(x), int32(x));
				}
			}

			// Rows are bucketed, each row's runs sorted and merged: ordered output without sorting every pixel.
			Array<PixelRun> merged()
			{
				Array<PixelRun> out;
				if (m_runs.empty())
				{
					return out;
				}
				int32 yMin = INT32_MAX, yMax = INT32_MIN;
				for (const PixelRun& r : m_runs)
				{
					yMin = std::min(yMin, r.y);
					yMax = std::max(yMax, r.y);
				}
				// Counting sort by row: start[k+1] first counts the runs of row yMin+k, then the
				// prefix sum turns start[k] into that row's first slot in byRow. Example: rows 5,
				// 7, 5 give yMin 5, counts [0,2,0,1] and prefix sums [0,2,2,3].
				Array<uint32> start(size_t(yMax - yMin) + 2, 0);
				for (const PixelRun& r : m_runs)
				{
					++start[size_t(r.y - yMin) + 1];
				}
				for (size_t i = 1; i < start.size(); ++i)
				{
					start[i] += start[i - 1];
				}
				Array<PixelRun> byRow(m_runs.size());
				{
					// Write cursors per row, copied so that start keeps the row bounds for the
					// merge below.
					Array<uint32> fill(start.begin(), start.end() - 1);
					for (const PixelRun& r : m_runs)
					{
						byRow[fill[size_t(r.y - yMin)]++] = r;
					}
				}
				out.reserve(m_runs.size());
				for (size_t row = 0; row + 1 < start.size(); ++row)
				{
					PixelRun* const first = byRow.data() + start[row];
					PixelRun* const last = byRow.data() + start[row + 1];
					// Only the runs of one row are sorted, by start column; rows come out
					// ascending because the buckets are visited in order.
					std::sort(first, last, [](const PixelRun& a, const PixelRun& b) { return a.x1 < b.x1; });
					for (const PixelRun* r = first; r != last; ++r)
					{
						// Touching runs fuse too, so [2,4] then [5,6] become [2,6]. The +1 is done
						// in 64 bits, so x2 = INT32_MAX cannot overflow, and the y test keeps rows
						// apart.
						if (!out.empty() && (out.back().y == r->y) && (int64{r->x1} <= int64{out.back().x2} + 1))
						{
							out.back().x2 = std::max(out.back().x2, r->x2);
						}
						else
						{
							out.push_back(*r);
						}
					}
				}
				return out;
			}

		private:
			Array<PixelRun> m_runs;
			int32 m_width, m_height;
		};

		// Cohen-Sutherland against 0 .. right, 0 .. bottom with truncating division; products in 128 bits so
		// that 16.16 coordinates of any range stay exact.
		bool ClipSegment(const int64 width, const int64 height, int64& x1, int64& y1, int64& x2, int64& y2)
		{
			// A zero or negative extent has no pixel inside, so nothing is drawn.
			if ((width <= 0) || (height <= 0))
			{
				return false;
			}
			const int64 right = width - 1, bottom = height - 1;
			// Outcode bits: 1 left of 0, 2 right of right, 4 above 0, 8 below bottom.
			const auto code = [&](const int64 x, const int64 y)
			{ return int((x < 0) + (x > right) * 2 + (y < 0) * 4 + (y > bottom) * 8); };
			const auto xCode = [&](const int64 x) { return int((x < 0) + (x > right) * 2); };
			// Moves v by num·a/den along the segment; the 128-bit product cannot overflow, and the
			// division truncates toward zero.
			const auto moved = [](const int64 v, const int64 num, const int64 a, const int64 den)
			{ return v + int64((__int128{num} * a) / den); };
			int c1 = code(x1, y1), c2 = code(x2, y2);
			// If both ends share an outside bit, the segment lies wholly outside and falls through
			// to false; if both codes are zero, it is already inside.
			if (((c1 & c2) == 0) && ((c1 | c2) != 0))
			{
				// Vertical clipping comes first: an end above or below is moved onto row 0 or
				// bottom, with x slid along the slope. Only its x bits are kept for the second
				// pass.
				if (c1 & 12)
				{
					// Codes 4 to 7 have no below bit and go to row 0; codes of 8 and up go to
					// bottom.
					const int64 a = (c1 < 8) ? 0 : bottom;
					x1 = moved(x1, a - y1, x2 - x1, y2 - y1);
					y1 = a;
					c1 = xCode(x1);
				}
				if (c2 & 12)
				{
					const int64 a = (c2 < 8) ? 0 : bottom;
					x2 = moved(x2, a - y2, x2 - x1, y2 - y1);
					y2 = a;
					c2 = xCode(x2);
				}
				// The codes now come only from x, so an end pushed past left or right by the
				// vertical pass is clipped again horizontally; a shared side bit rejects the
				// segment.
				if (((c1 & c2) == 0) && ((c1 | c2) != 0))
				{
					if (c1)
					{
						const int64 a = (c1 == 1) ? 0 : right;
						y1 = moved(y1, a - x1, y2 - y1, x2 - x1);
						x1 = a;
						c1 = 0;
					}
					if (c2)
					{
						const int64 a = (c2 == 1) ? 0 : right;
						y2 = moved(y2, a - x2, y2 - y1, x2 - x1);
						x2 = a;
						c2 = 0;
					}
				}
			}
			// True only when both ends finished inside; the caller then draws between the moved
			// ends.
			return (c1 | c2) == 0;
		}

		// 8-connected line between integer points.
		void ThinLine(Spans& spans, Point p1, Point p2)
		{
			int64 x1 = p1.x, y1 = p1.y, x2 = p2.x, y2 = p2.y;
			if (!ClipSegment(spans.width(), spans.height(), x1, y1, x2, y2))
			{
				return;
			}
			// Ordering by x lets the walk always step x forward, with the y direction kept in sy.
			if (x2 < x1)
			{
				std::swap(x1, x2);
				std::swap(y1, y2);
			}
			const int64 dx = x2 - x1, dy = std::abs(y2 - y1);
			const int64 sy = (y2 < y1) ? -1 : 1;
			const bool yMajor = dy > dx;
			const int64 major = yMajor ? dy : dx, minor = yMajor ? dx : dy;
			// Bresenham with starting error major − 2·minor: a negative error takes a diagonal
			// step, otherwise the walk steps along the major axis. Example (0,0) to (4,1): err 2,
			// 0, −2, 4, 2 gives pixels (0,0), (1,0), (2,0), (3,1), (4,1).
			int64 err = major - 2 * minor;
			int64 x = x1, y = y1;
			// Plots major+1 pixels, so both ends are included.
			for (int64 i = 0; i <= major; ++i)
			{
				spans.run(int32(y), int32(x), int32(x));
				if (err < 0)
				{
					x += 1;
					y += sy;
					err += 2 * major - 2 * minor;
				}
				else
				{
					(yMajor ? y : x) += yMajor ? sy : 1;
					err -= 2 * minor;
				}
			}
		}

		// Line between 16.16 points: the outline of the convex fill.
		void FixedLine(Spans& spans, Point64 p1, Point64 p2)
		{
			// Clipped in 16.16 against the image scaled by One, so fractional ends keep their
			// sub-pixel position.
			if (!ClipSegment(int64{spans.width()} << Shift, int64{spans.height()} << Shift, p1.x, p1.y, p2.x, p2.y))
			{
				return;
			}
			// The divisors (ax | 1) and (ay | 1) below are never zero; setting the low bit changes
			// a length by at most 1/65536 pixel.
			const int64 ax = std::abs(p2.x - p1.x), ay = std::abs(p2.y - p1.y);
			const bool xMajor = ax > ay;
			// Swapped so the walk always runs forward along the major axis.
			if (xMajor ? (p2.x < p1.x) : (p2.y < p1.y))
			{
				std::swap(p1, p2);
			}
			// Whole pixels along the major axis, the minor coordinate advancing by a 16.16 step.
			const int64 step = xMajor ? ((p2.y - p1.y) * One) / (ax | 1) : ((p2.x - p1.x) * One) / (ay | 1);
			// count is the whole-pixel length along the major axis, and the loop plots count+1
			// pixels from p1's rounded position. The end pixel is plotted separately because
			// truncating count can stop short. Example: a span of 0 to 3.5 pixels gives count 3,
			// pixels 0 to 3, and an end rounded to 4.
			int64 count = xMajor ? ((p2.x - p1.x) >> Shift) : ((p2.y - p1.y) >> Shift);
			spans.pixelIfInside((p2.x + Half) >> Shift, (p2.y + Half) >> Shift);
			// Half is added before shifting so that positions round to the nearest pixel; the
			// minor coordinate keeps its fraction and is shifted down per pixel.
			int64 x = p1.x + Half, y = p1.y + Half;
			if (xMajor)
			{
				for (x >>= Shift; count >= 0; --count, ++x, y += step)
				{
					spans.pixelIfInside(x, y >> Shift);
				}
			}
			else
			{
				for (y >>= Shift; count >= 0; --count, ++y, x += step)
				{
					spans.pixelIfInside(x >> Shift, y);
				}
			}
		}

		// Midpoint circle, filled.
		void FilledCircle(Spans& spans, const int64 cx, const int64 cy, const int64 radius)
		{
			const int64 w = spans.width(), h = spans.height();
			// Clips one horizontal span to the image and drops it when it lies wholly outside.
			const auto row = [&](const int64 y, const int64 x1, const int64 x2)
			{
				if ((y < 0) || (y >= h) || (x1 >= w) || (x2 < 0))
				{
					return;
				}
				spans.run(int32(y), int32(std::max<int64>(x1, 0)), int32(std::min(x2, w - 1)));
			};
			// Midpoint circle over one octant: each step emits four spans mirrored across the axes
			// and the diagonal, and merged() fuses the repeated rows. Example radius 1: row cy
			// gets cx−1..cx+1 and rows cy±1 get cx; then dx drops to 0 and the loop ends, giving a
			// plus shape.
			int64 err = 0, dx = radius, dy = 0, plus = 1, minus = 2 * radius - 1;
			while (dx >= dy)
			{
				row(cy - dy, cx - dx, cx + dx);
				row(cy + dy, cx - dx, cx + dx);
				row(cy - dx, cx - dy, cx + dy);
				row(cy + dx, cx - dy, cx + dy);
				++dy;
				err += plus;
				plus += 2;
				if (err > 0)
				{
					err -= minus;
					--dx;
					minus -= 2;
				}
			}
		}

		// Two edges walk down from the top vertex, one forward and one backward through the corners.
		void ConvexFill(Spans& spans, const Point64* v, const int32 n, const int32 shift)
		{
			// shift is the number of fractional bits in v: 0 for integer corners, Shift for 16.16.
			// delta is half a unit at that scale, so rounding to pixels is (value + delta) >>
			// shift.
			const int64 delta = (shift > 0) ? (int64{1} << (shift - 1)) : 0;
			const auto toFixed = [&](const Point64 p) {
				return Point64{p.x << (Shift - shift), p.y << (Shift - shift)};
			};

			// Starting from the last corner also draws the closing edge. The outline is drawn
			// before any early return, so one or two corners still leave a point or a line.
			Point64 previous = toFixed(v[n - 1]);
			int64 xMin = v[0].x, xMax = v[0].x, yMin = v[0].y, yMax = v[0].y;
			int32 top = 0;
			for (int32 i = 0; i < n; ++i)
			{
				if (v[i].y < yMin)
				{
					yMin = v[i].y;
					top = i;
				}
				yMax = std::max(yMax, v[i].y);
				xMax = std::max(xMax, v[i].x);
				xMin = std::min(xMin, v[i].x);
				const Point64 p = toFixed(v[i]);
				FixedLine(spans, previous, p);
				previous = p;
			}
			xMin = (xMin + delta) >> shift;
			xMax = (xMax + delta) >> shift;
			yMin = (yMin + delta) >> shift;
			yMax = (yMax + delta) >> shift;
			// Fewer than three corners enclose nothing, and a box wholly off the image has no
			// spans.
			if ((n < 3) || (xMax < 0) || (yMax < 0) || (xMin >= spans.width()) || (yMin >= spans.height()))
			{
				return;
			}
			yMax = std::min<int64>(yMax, spans.height() - 1);

			struct Edge
			{
				int32 idx, di;
				int64 x, dx, ye;
			};
			// Both walkers start at the top corner with ye = yMin, so each picks its first edge on
			// the first row; di 1 walks forward and n−1 walks backward, modulo n.
			Edge edge[2] = {{top, 1, -One, 0, yMin}, {top, n - 1, -One, 0, yMin}};
			// A budget of corner steps shared by both walkers; once it is spent and edgesLeft
			// drops below zero, the shape is finished and the row loop stops.
			int32 edgesLeft = n;
			for (int64 y = yMin; y <= yMax; ++y)
			{
				for (Edge& e : edge)
				{
					if (y < e.ye)
					{
						continue;
					}
					int32 idx0 = e.idx;
					int32 idx = (idx0 + e.di) % n;
					// Skips corners whose rounded row is not below y, which also skips horizontal
					// edges, until an edge ends below the current row.
					while (edgesLeft-- > 0)
					{
						const int64 ty = (v[idx].y + delta) >> shift;
						if (ty > y)
						{
							const int64 xs = v[idx0].x << (Shift - shift);
							const int64 xe = v[idx].x << (Shift - shift);
							e.ye = ty;
							// Per-row x step in 16.16, rounded to nearest: for example, (xe − xs)
							// = 10 over 4 rows gives (20 + 4) / 8 = 3.
							e.dx = ((xe - xs) * 2 + (ty - y)) / (2 * (ty - y));
							e.x = xs;
							e.idx = idx;
							break;
						}
						idx0 = idx;
						idx = (idx + e.di) % n;
					}
				}
				if (edgesLeft < 0)
				{
					break;
				}
				// Rows above the image still advance the edges but add no span.
				if (y >= 0)
				{
					// The walkers can swap sides, so the smaller x is taken as the left end.
					const bool swap = edge[0].x > edge[1].x;
					int64 x1 = (edge[swap ? 1 : 0].x + Half) >> Shift;
					int64 x2 = (edge[swap ? 0 : 1].x + Half) >> Shift;
					if ((x2 >= 0) && (x1 < spans.width()))
					{
						x1 = std::max<int64>(x1, 0);
						x2 = std::min<int64>(x2, spans.width() - 1);
						spans.run(int32(y), int32(x1), int32(x2));
					}
				}
				edge[0].x += edge[0].dx;
				edge[1].x += edge[1].dx;
			}
		}

		// A segment of a thick polyline: a quad of the line's width, round caps by the flag bits (1 start, 2 end).
		void ThickSegment(Spans& spans, const Point p0, const Point p1, const int32 thickness, const int32 caps)
		{
			// A thickness of one pixel or less draws the plain 8-connected line, without caps.
			if (thickness <= 1)
			{
				ThinLine(spans, p0, p1);
				return;
			}
			const Point64 f0{int64{p0.x} << Shift, int64{p0.y} << Shift};
			const Point64 f1{int64{p1.x} << Shift, int64{p1.y} << Shift};
			// (dy, dx) is the segment direction turned a quarter turn, so it points toward the
			// quad's long sides.
			const double dx = double(f0.x - f1.x) / double(One);
			const double dy = double(f1.y - f0.y) / double(One);
			const double lengthSq = dx * dx + dy * dy;
			const int64 half = int64{thickness} * Half;
			// A segment too short to have a direction skips the quad, and only its flagged caps
			// are drawn.
			if (lengthSq > 2.220446049250313e-16)
			{
				// k scales the normal to (thickness + 1) / 2 pixels in 16.16 for odd widths and
				// thickness / 2 for even ones: thickness 3 gives 2 and thickness 4 gives 2.
				const double k = (double(half) + ((thickness & 1) ? double(Half) : 0.0)) / std::sqrt(lengthSq);
				const int64 ox = std::llrint(dy * k), oy = std::llrint(dx * k);
				const Point64 quad[4] = {
				    {f0.x + ox, f0.y + oy}, {f0.x - ox, f0.y - oy}, {f1.x - ox, f1.y - oy}, {f1.x + ox, f1.y + oy}};
				ConvexFill(spans, quad, 4, Shift);
			}
			// Cap radius is half the thickness rounded to pixels: thickness 3 gives (1.5 + 0.5) →
			// 2, and thickness 4 gives (2 + 0.5) → 2.
			const int64 radius = (half + Half) >> Shift;
			if (caps & 1)
			{
				FilledCircle(spans, p0.x, p0.y, radius);
			}
			if (caps & 2)
			{
				FilledCircle(spans, p1.x, p1.y, radius);
			}
		}
	} // namespace

	namespace
	{
		// Closed: the first point once more at the end; every joint and both ends get a round cap.
		void AddPolyline(Spans& spans, const std::span<const Point> points, const bool closed, const int32 thickness)
		{
			if ((points.size() < 2) || (spans.width() <= 0) || (spans.height() <= 0))
			{
				return;
			}
			// With closed, an extra segment runs from the last point back to points[0] through the
			// modulo.
			const size_t count = points.size() + (closed ? 1 : 0);
			for (size_t i = 1; i < count; ++i)
			{
				// The first segment caps both its ends (3) and later ones only their end (2), so
				// every joint gets a cap from the segment that ends there.
				ThickSegment(spans, points[i - 1], points[i % points.size()], std::min(thickness, RasterMaxThickness),
				             (i == 1) ? 3 : 2);
			}
		}
	} // namespace

	Array<PixelRun> PolylineRuns(const std::span<const Point> points, const bool closed, const int32 thickness,
	                             const int32 width, const int32 height)
	{
		Spans spans{width, height};
		AddPolyline(spans, points, closed, thickness);
		return spans.merged();
	}

	// All parts share one collector, so pixels covered by several parts are merged once.
	Array<PixelRun> PolylineRuns(const std::span<const Array<Point>> parts, const bool closed, const int32 thickness,
	                             const int32 width, const int32 height)
	{
		Spans spans{width, height};
		for (const Array<Point>& part : parts)
		{
			AddPolyline(spans, part, closed, thickness);
		}
		return spans.merged();
	}

	Array<PixelRun> ConvexRuns(const std::span<const Point> points, const int32 width, const int32 height)
	{
		Spans spans{width, height};
		if (!points.empty() && (width > 0) && (height > 0))
		{
			Array<Point64> v;
			v.reserve(points.size());
			for (const Point& p : points)
			{
				v.push_back(Point64{p.x, p.y});
			}
			// The corners are integers, so shift is 0.
			ConvexFill(spans, v.data(), int32(v.size()), 0);
		}
		return spans.merged();
	}

	Array<PixelRun> PolygonRuns(const std::span<const Array<Point>> rings, const int32 width, const int32 height)
	{
		Spans spans{width, height};
		if ((width <= 0) || (height <= 0))
		{
			return spans.merged();
		}
		// An edge covers rows y0 up to but not including y1, with x at row y0 in 16.16 and dx its
		// change per row.
		struct Edge
		{
			int64 y0, y1, x, dx;
		};
		size_t pointCount = 0;
		for (const auto& ring : rings)
		{
			pointCount += ring.size();
		}
		Array<Edge> edges;
		edges.reserve(pointCount + 1);
		for (const auto& ring : rings)
		{
			if (ring.empty())
			{
				continue;
			}
			Point p0 = ring.back();
			for (const Point p1 : ring)
			{
				// Every ring edge, including the closing one from the last point, is also drawn as
				// a thin line, so its pixels count as covered.
				ThinLine(spans, p0, p1);
				// Horizontal edges are drawn but take no part in the crossings.
				if (p0.y != p1.y)
				{
					const Point upper = (p0.y < p1.y) ? p0 : p1;
					const Point lower = (p0.y < p1.y) ? p1 : p0;
					// Signed differences of the edge as drawn from p0 to p1; 64 bits keep long edges exact.
					const int64 dx = ((int64{p1.x} - p0.x) * One) / (int64{p1.y} - p0.y);
					edges.push_back(Edge{upper.y, lower.y, int64{upper.x} << Shift, dx});
				}
				p0 = p1;
			}
		}
		if (edges.size() < 2)
		{
			return spans.merged();
		}
		int64 yMin = INT64_MAX, yMax = INT64_MIN, xMin = INT64_MAX, xMax = INT64_MIN;
		for (const Edge& e : edges)
		{
			// Bounds over the edge ends reject a polygon wholly off the image; x is compared in
			// 16.16.
			const int64 xEnd = e.x + (e.y1 - e.y0) * e.dx;
			yMin = std::min(yMin, e.y0);
			yMax = std::max(yMax, e.y1);
			xMin = std::min({xMin, e.x, xEnd});
			xMax = std::max({xMax, e.x, xEnd});
		}
		if ((yMax < 0) || (yMin >= height) || (xMax < 0) || (xMin >= (int64{width} << Shift)))
		{
			return spans.merged();
		}
		// Ordered by starting row so that the sweep below can add edges with one moving index.
		std::sort(edges.begin(), edges.end(),
		          [](const Edge& a, const Edge& b)
		          {
			          if (a.y0 != b.y0)
			          {
				          return a.y0 < b.y0;
			          }
			          return (a.x != b.x) ? (a.x < b.x) : (a.dx < b.dx);
		          });

		Array<Edge*> active;
		size_t next = 0;
		const int64 yEnd = std::min<int64>(yMax, height);
		// Rows run from the first edge's top to the last covered row or height, whichever is
		// smaller; rows above 0 only advance the edges.
		for (int64 y = edges.front().y0; y < yEnd; ++y)
		{
			// Edges end at y1 exclusive, so a shared corner row belongs only to the lower edge and
			// the crossing counts stay even.
			active.erase(std::remove_if(active.begin(), active.end(), [y](const Edge* e) { return e->y1 == y; }),
			             active.end());
			for (; (next < edges.size()) && (edges[next].y0 == y); ++next)
			{
				active.push_back(&edges[next]);
			}
			// Pairs are taken in x order; the list is nearly sorted from the row before.
			std::stable_sort(active.begin(), active.end(), [](const Edge* a, const Edge* b) { return a->x < b->x; });
			// Even-odd rule: pixels between the 1st and 2nd crossing, the 3rd and 4th, and so on
			// are inside.
			for (size_t i = 0; i + 1 < active.size(); i += 2)
			{
				Edge& a = *active[i];
				Edge& b = *active[i + 1];
				if (y >= 0)
				{
					// The left end rounds up and the right end rounds down, so a column is filled
					// only when it lies between the two crossings; for example, a.x = 2.25 and b.x
					// = 5.75 fill columns 3 to 5.
					int64 x1 = (a.x + One - 1) >> Shift;
					int64 x2 = b.x >> Shift;
					if ((x1 < width) && (x2 >= 0))
					{
						x1 = std::max<int64>(x1, 0);
						x2 = std::min<int64>(x2, width - 1);
						if (x1 <= x2)
						{
							spans.run(int32(y), int32(x1), int32(x2));
						}
					}
				}
				a.x += a.dx;
				b.x += b.dx;
			}
		}
		return spans.merged();
	}

	Array<uint32> ToIndices(const Array<PixelRun>& runs, const int32 width)
	{
		// The exact size is counted first so that out is reserved once.
		size_t count = 0;
		for (const PixelRun& r : runs)
		{
			count += size_t(r.x2 - r.x1) + 1;
		}
		Array<uint32> out;
		out.reserve(count);
		for (const PixelRun& r : runs)
		{
			// Row start is y·width in 32 bits; because runs come row by row and then by column,
			// the indices are ascending.
			const uint32 base = uint32(r.y) * uint32(width);
			for (int32 x = r.x1; x <= r.x2; ++x)
			{
				out.push_back(base + uint32(x));
			}
		}
		return out;
	}

	SingleColourBlend::SingleColourBlend(const Color& color) noexcept : m_color{color}
	{
		const uint32 a = color.a, na = 255 - color.a;
		// For each destination value d, the table holds (c·a + d·(255 − a)) / 255. Example: red
		// 255 at alpha 128 maps d 0 to 128 and d 255 to 255.
		const uint32 c[3] = {color.r * a, color.g * a, color.b * a};
		for (uint32 d = 0; d < 256; ++d)
		{
			for (int ch = 0; ch < 3; ++ch)
			{
				m_table[ch][d] = uint8((c[ch] + d * na) / 255);
			}
		}
	}

	void SingleColourBlend::operator()(Color* p, const size_t count) const noexcept
	{
		Color* const end = p + count;
		// At alpha 255 the tables would return the colour itself, so it is stored directly; both
		// paths keep the destination's alpha.
		if (m_color.a == 255)
		{
			for (; p != end; ++p)
			{
				*p = Color{m_color.r, m_color.g, m_color.b, p->a};
			}
			return;
		}
		for (; p != end; ++p)
		{
			*p = Color{m_table[0][p->r], m_table[1][p->g], m_table[2][p->b], p->a};
		}
	}

	void BlendRuns(Image& image, const Array<PixelRun>& runs, const Color& color)
	{
		const SingleColourBlend blend{color};
		for (const PixelRun& run : runs)
		{
			// Pixels are row-major with stride width; runs must lie inside the image, as the Runs
			// functions produce them for the same size.
			blend(image.data() + size_t(run.y) * image.width() + size_t(run.x1), size_t(run.x2 - run.x1) + 1);
		}
	}
} // namespace orb::detail
