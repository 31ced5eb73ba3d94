#pragma once
// The decisions of the polyline builders that decide how a stroke looks: the point filter, the sharp-turn split
// and the frame of a segment. Shared with the planner that draws strings too long for one builder call, which
// must take the same decisions.
#include <cmath>
#include "Vertex2DBuilderDetail.hpp"
#include "foundation/Types.hpp"

namespace orb::detail::LinePath
{
	[[nodiscard]] inline float DistanceSq(const Float2 a, const Float2 b) noexcept
	{
		const Float2 d = b - a;
		return d.x * d.x + d.y * d.y;
	}

	[[nodiscard]] inline Float2 Perp(const Float2 v) noexcept
	{
		return {-v.y, v.x};
	}

	template <class Point> [[nodiscard]] Float2 At(const Point* points, const uint64 i) noexcept
	{
		return Float2{static_cast<float>(points[i].x), static_cast<float>(points[i].y)};
	}

	// Calls keep(index, point) for every input point the builders keep: points closer than the threshold to the
	// previous input point are dropped, and so are exact repeats of the previous kept point (which would leave a
	// segment without a direction). Rings drop a last point that closes onto the first afterwards.
	template <class Point, class Keep>
	void FilterPoints(const Point* points, const uint64 count, const float threshold, Keep&& keep)
	{
		if (!points || count < 2)
		{
			return;
		}
		Float2 last = At(points, 0);
		keep(uint64{0}, last);
		const auto consider = [&](const uint64 i)
		{
			const Float2 p = At(points, i);
			if (DistanceSq(p, At(points, i - 1)) >= threshold && p != last)
			{
				last = p;
				keep(i, p);
			}
		};
		for (uint64 i = 1; i + 1 < count; ++i)
		{
			consider(i);
		}
		consider(count - 1);
	}

	// Whether the turn P -> C -> N is sharp enough to be split, and the extra point that halves it. `mirrored`
	// places it on the incoming side (the first point of a ring, whose extra point ends the list).
	[[nodiscard]] inline bool SplitPoint(const Float2 P, const Float2 C, const Float2 N, const float threshold,
	                                     const bool mirrored, Float2& extra) noexcept
	{
		const float cosine = SafeNormalize(P - C).dot(SafeNormalize(N - C));
		if (!(cosine > 0.55f))
		{
			return false;
		}
		const Float2 d1 = SafeNormalize(C - P);
		const Float2 d2 = SafeNormalize(N - C);
		const Float2 sum = d1 + d2;
		const float length = std::sqrt(sum.x * sum.x + sum.y * sum.y);
		const float sign = mirrored ? -1.0f : 1.0f;
		if (length > 0.0f)
		{
			const Float2 B{sum.x / length, sum.y / length};
			const float side = B.dot(N - C);
			if (side >= 0.0f)
			{
				extra = C + B * (threshold * sign);
				return true;
			}
			if (side < 0.0f)
			{
				extra = C - B * (threshold * sign);
				return true;
			}
		}
		// The segments exactly reverse: no bisector, step aside instead.
		extra = C + Perp(d1) * (0.001f * sign);
		return true;
	}

	// Half a thickness along (e) the segment a -> b and across it (n).
	struct SegmentFrame
	{
		Float2 e, n;
	};

	[[nodiscard]] inline SegmentFrame Frame(const Float2 a, const Float2 b, const float half) noexcept
	{
		const Float2 e = SafeNormalize(b - a) * half;
		return {e, Perp(e)};
	}
} // namespace orb::detail::LinePath
