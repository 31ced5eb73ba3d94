#include "image/RasterClip.hpp"
#include <algorithm>
#include <cfloat>
#include <cmath>
#include "image/Image.hpp"
#include "image/SpanRasteriser.hpp"

namespace orb::detail
{
	namespace
	{
		static_assert(RasterCoordinateMax - int32{Image::MaxSide} > RasterMaxThickness / 2 + 1,
		              "a thick line's cap at a cut end would reach into the largest image");

		// Long double holds the differences and products of any two doubles, so the cuts need no care for overflow.
		struct Exact
		{
			long double x, y;
		};

		struct Range
		{
			long double low, high;
		};

		// Thin lines: far from the 32-bit limits, and far enough out that a cut end truncated to whole pixels
		// turns no edge measurably.
		[[nodiscard]] Range RangeOf(const Reach reach) noexcept
		{
			if (reach == Reach::Thin)
			{
				return {-1073741824.0L, 1073741824.0L};
			}
			return {RasterCoordinateMin, RasterCoordinateMax};
		}

		// The point moved by the offset in double precision and truncated toward zero, NaN refused. An infinite
		// coordinate stands for the largest finite one, so a line towards it keeps a direction.
		[[nodiscard]] bool ToExact(const Vec2 p, const Vec2 offset, Exact& out) noexcept
		{
			const double x = p.x + offset.x, y = p.y + offset.y;
			if (std::isnan(x) || std::isnan(y))
			{
				return false;
			}
			const auto whole = [](const double v)
			{
				return std::isinf(v) ? std::copysign(static_cast<long double>(DBL_MAX), v)
				                     : std::trunc(static_cast<long double>(v));
			};
			out = Exact{whole(x), whole(y)};
			return true;
		}

		[[nodiscard]] bool ToExact(const std::span<const Vec2> points, const Vec2 offset, Array<Exact>& out)
		{
			out.clear();
			out.reserve(points.size());
			for (const Vec2& p : points)
			{
				Exact e;
				if (!ToExact(p, offset, e))
				{
					return false;
				}
				out.push_back(e);
			}
			return true;
		}

		[[nodiscard]] bool Inside(const Exact p, const Range r) noexcept
		{
			return (r.low <= p.x) && (p.x <= r.high) && (r.low <= p.y) && (p.y <= r.high);
		}

		// Whole pixels truncate a cut point as every other; fixed point keeps its fraction. A cut point that
		// rounding put a hair outside the range is held at its border.
		[[nodiscard]] Point ToPoint(const Exact p, const Range r, const int32 fraction) noexcept
		{
			const long double scale = std::ldexp(1.0L, fraction);
			const auto one = [&](const long double v)
			{
				const long double inside = std::clamp(v, r.low, r.high);
				return int32((fraction == 0) ? std::trunc(inside) : std::round(inside * scale));
			};
			return Point{one(p.x), one(p.y)};
		}

		[[nodiscard]] Array<Point> ToPoints(const Array<Exact>& points, const Range r, const int32 fraction)
		{
			Array<Point> out;
			out.reserve(points.size());
			for (const Exact& p : points)
			{
				out.push_back(ToPoint(p, r, fraction));
			}
			return out;
		}

		// The point of the line through `base` and `toward` where x (vertical) or y is `at`. Measured from the
		// base, so that a base inside the range keeps the result as exact as its own coordinates; a parameter
		// over the whole segment would lose a cut near the image to the length of a segment reaching far out.
		[[nodiscard]] Exact Crossing(const Exact base, const Exact toward, const bool vertical,
		                             const long double at) noexcept
		{
			if (vertical)
			{
				return Exact{at, base.y + (at - base.x) * (toward.y - base.y) / (toward.x - base.x)};
			}
			return Exact{base.x + (at - base.y) * (toward.x - base.x) / (toward.y - base.y), at};
		}

		[[nodiscard]] int OutCode(const Exact p, const Range r) noexcept
		{
			return int(p.x < r.low) | (int(p.x > r.high) << 1) | (int(p.y < r.low) << 2) | (int(p.y > r.high) << 3);
		}

		// Cohen-Sutherland: the ends beyond the range moved onto its border; false when nothing of the segment is
		// inside. `moved` tells which ends were.
		[[nodiscard]] bool Cut(Exact& a, Exact& b, const Range r, bool (&moved)[2]) noexcept
		{
			moved[0] = moved[1] = false;
			// Each move settles one border of one end; a few more cover a cut that rounding left a hair outside.
			for (int step = 0; step < 12; ++step)
			{
				const int ca = OutCode(a, r), cb = OutCode(b, r);
				if ((ca | cb) == 0)
				{
					return true;
				}
				if ((ca & cb) != 0)
				{
					return false;
				}
				const bool first = ca != 0;
				Exact& end = first ? a : b;
				const int code = first ? ca : cb;
				if (code & 3)
				{
					end = Crossing(first ? b : a, end, true, (code & 1) ? r.low : r.high);
				}
				else
				{
					end = Crossing(first ? b : a, end, false, (code & 4) ? r.low : r.high);
				}
				moved[first ? 0 : 1] = true;
			}
			return true;
		}
	} // namespace

	bool ClipToRaster(const Vec2 begin, const Vec2 end, const Reach reach, const int32 fraction, Point& first,
	                  Point& last) noexcept
	{
		const Range r = RangeOf(reach);
		Exact a, b;
		bool moved[2];
		if (!ToExact(begin, Vec2{0, 0}, a) || !ToExact(end, Vec2{0, 0}, b) || !Cut(a, b, r, moved))
		{
			return false;
		}
		first = ToPoint(a, r, fraction);
		last = ToPoint(b, r, fraction);
		return true;
	}

	bool ToRasterPolyline(const std::span<const Vec2> points, const Vec2 offset, const bool closed, const Reach reach,
	                      const int32 fraction, RasterPolyline& out)
	{
		out.parts.clear();
		out.closed = false;
		const Range r = RangeOf(reach);
		Array<Exact> exact;
		if (!ToExact(points, offset, exact))
		{
			return false;
		}
		if (exact.isEmpty())
		{
			return true;
		}
		if (std::all_of(exact.begin(), exact.end(), [&](const Exact p) { return Inside(p, r); }))
		{
			out.parts.push_back(ToPoints(exact, r, fraction));
			out.closed = closed;
			return true;
		}
		const uint64 n = exact.size();
		const uint64 segments = closed ? n : n - 1;
		bool open = false, firstFromStart = false;
		for (uint64 s = 0; s < segments; ++s)
		{
			Exact a = exact[s], b = exact[(s + 1) % n];
			bool moved[2];
			if (!Cut(a, b, r, moved))
			{
				open = false;
				continue;
			}
			if (!open || moved[0])
			{
				out.parts.emplace_back().push_back(ToPoint(a, r, fraction));
				firstFromStart = firstFromStart || ((s == 0) && !moved[0]);
			}
			out.parts.back().push_back(ToPoint(b, r, fraction));
			open = !moved[1];
		}
		// A closed polyline cut elsewhere runs on through its first point: its last part and its first are one.
		if (closed && open && firstFromStart && (out.parts.size() > 1))
		{
			Array<Point>& last = out.parts.back();
			last.insert(last.end(), out.parts.front().begin() + 1, out.parts.front().end());
			out.parts.front() = std::move(last);
			out.parts.pop_back();
		}
		return true;
	}

	bool ToRasterRing(const std::span<const Vec2> points, const Vec2 offset, const int32 fraction, Array<Point>& out)
	{
		out.clear();
		const Range r = RangeOf(Reach::Filled);
		Array<Exact> ring;
		if (!ToExact(points, offset, ring))
		{
			return false;
		}
		if (std::all_of(ring.begin(), ring.end(), [&](const Exact p) { return Inside(p, r); }))
		{
			out = ToPoints(ring, r, fraction);
			return true;
		}
		// One border at a time: which side of it a point lies on, and where an edge crosses it.
		struct Border
		{
			bool vertical;
			long double at, side;
		};
		const Border borders[4] = {{true, r.low, 1}, {true, r.high, -1}, {false, r.low, 1}, {false, r.high, -1}};
		Array<Exact> cut;
		for (const Border& border : borders)
		{
			const auto inside = [&](const Exact p)
			{ return ((border.vertical ? p.x : p.y) - border.at) * border.side >= 0; };
			cut.clear();
			for (uint64 i = 0; i < ring.size(); ++i)
			{
				const Exact previous = ring[(i + ring.size() - 1) % ring.size()], current = ring[i];
				// Measured from the end inside this border.
				if (inside(current))
				{
					if (!inside(previous))
					{
						cut.push_back(Crossing(current, previous, border.vertical, border.at));
					}
					cut.push_back(current);
				}
				else if (inside(previous))
				{
					cut.push_back(Crossing(previous, current, border.vertical, border.at));
				}
			}
			std::swap(ring, cut);
			if (ring.isEmpty())
			{
				return true;
			}
		}
		out = ToPoints(ring, r, fraction);
		return true;
	}
} // namespace orb::detail
