/*
 * Builds vertex and index data for filled and outlined circles, ellipses, pies, arcs and rounded
 * rectangles. Each Build function takes a segment count from a Quality function of the on-screen
 * size (radius times s) and asks the callback for a buffer through detail::RequestBuffer. It
 * writes positions with detail::SetVertex and returns the number of indices written. It returns 0
 * when the buffer is refused or a sweep is zero or NaN. Closed shapes go through WriteFan or
 * WriteRing, whose rim comes from ForEachRimPoint, while pies and arcs compute an open rim from
 * SweepT; every index is offset by the buffer's baseVertex.
 */
#include <algorithm>
#include <cmath>
#include "UnitCircle.hpp"
#include "Vertex2DBuilder.hpp"
#include "Vertex2DBuilderDetail.hpp"

namespace orb::Vertex2DBuilder
{
	namespace
	{
		constexpr float TwoPi = 6.2831855f;
		constexpr float HalfPi = 1.5707964f;

		// Visits the n rim points (cos a, -sin a), a = j * 2pi / n: from the table up to 40 corners, computed
		// above (the same single-precision rule, so both agree).
		template <class Visit> void ForEachRimPoint(const uint32 n, Visit visit)
		{
			if (n <= UnitCircleTable::MaxCorners)
			{
				const Float2* points = UnitCircleTable::Group(n);
				for (uint32 j = 0; j < n; ++j)
				{
					visit(j, points[j]);
				}
				return;
			}
			// Example: n = 48 gives step = 2π/48, so j = 12 lands at a = π/2 and the point is
			// about (0, -1), the rim point with the smallest y.
			const float step = TwoPi / static_cast<float>(n);
			for (uint32 j = 0; j < n; ++j)
			{
				const float a = static_cast<float>(j) * step;
				visit(j, Float2{std::cos(a), -std::sin(a)});
			}
		}

		// Centre fan: vertex 0 the centre, 1..n the rim scaled by (rx, ry).
		uint16 WriteFan(const BufferRequestCallback& callback, const uint16 n, const Float2& center, const float rx,
		                const float ry, const Float4& innerColor, const Float4& outerColor)
		{
			// The fan needs n rim vertices plus the centre, and n triangles of 3 indices each;
			// nothing is written when the callback refuses the buffer.
			const auto buffer = detail::RequestBuffer(callback, n + 1u, 3u * n);
			if (!buffer)
			{
				return 0;
			}
			Vertex2D* v = buffer.vertices;
			detail::SetVertex(v[0], center, innerColor);
			ForEachRimPoint(n,
			                [&](const uint32 j, const Float2 p) {
				                detail::SetVertex(v[1 + j], {center.x + rx * p.x, center.y + ry * p.y}, outerColor);
			                });
			uint16* out = buffer.indices;
			const uint16 base = buffer.baseVertex;
			// Triangle k joins rim k+1, the centre and rim k+2. For n = 6 this writes (1,0,2) to
			// (5,0,6) relative to base, and the closing triangle (6,0,1) brings the total to 18 =
			// 3n.
			for (uint32 k = 0; k + 1 < n; ++k)
			{
				*out++ = static_cast<uint16>(base + 1 + k);
				*out++ = base;
				*out++ = static_cast<uint16>(base + 2 + k);
			}
			*out++ = static_cast<uint16>(base + n);
			*out++ = base;
			*out++ = static_cast<uint16>(base + 1);
			return static_cast<uint16>(3 * n);
		}

		// Ring of quads: vertex 2j on the outer rim, 2j + 1 on the inner one; the last quad joins the first pair.
		uint16 WriteRing(const BufferRequestCallback& callback, const uint16 n, const Float2& center,
		                 const Float2 outer, const Float2 inner, const Float4& innerColor, const Float4& outerColor)
		{
			const auto buffer = detail::RequestBuffer(callback, 2u * n, 6u * n);
			if (!buffer)
			{
				return 0;
			}
			Vertex2D* v = buffer.vertices;
			ForEachRimPoint(
			    n,
			    [&](const uint32 j, const Float2 p)
			    {
				    detail::SetVertex(v[2 * j], {center.x + outer.x * p.x, center.y + outer.y * p.y}, outerColor);
				    detail::SetVertex(v[2 * j + 1], {center.x + inner.x * p.x, center.y + inner.y * p.y}, innerColor);
			    });
			const uint32 vertexCount = 2u * n;
			uint16* out = buffer.indices;
			for (uint32 j = 0; j < n; ++j)
			{
				for (const uint16 q : QuadIndices)
				{
					*out++ = static_cast<uint16>((2 * j + q) % vertexCount + buffer.baseVertex);
				}
			}
			return static_cast<uint16>(6 * n);
		}

		// The swept angle clamped to one turn; NaN draws nothing.
		bool ClampSweep(float& angle)
		{
			// Zero and NaN are rejected before the clamp because std::clamp passes NaN through
			// unchanged. Negative sweeps keep their sign, and anything beyond one turn becomes
			// exactly ±2π; for example, 10 becomes 2π.
			if (angle == 0.0f || std::isnan(angle))
			{
				return false;
			}
			angle = std::clamp(angle, -TwoPi, TwoPi);
			return true;
		}

		// Clock angles: vertex i of n lies at startAngle + angle - i * angle / (n - 1).
		float SweepT(const uint32 i, const uint32 n, const float startAngle, const float angle)
		{
			// This equals (π/2 − startAngle − angle) + i·angle/(n − 1), so vertex 0 sits at clock
			// angle startAngle + angle and vertex n − 1 at startAngle. Example: startAngle 0,
			// angle π and n = 3 give t = −π/2, 0, π/2. n must be at least 2.
			return static_cast<float>(i) * (TwoPi / static_cast<float>(n - 1)) * (angle / TwoPi) +
			       (HalfPi - (angle + startAngle));
		}
	} // namespace

	// Up to 5 the count is 2·trunc(x + 3), so 0 gives 6, 2.5 gives 10 and 5 gives 16. Above 5 it
	// rises by one per 2.2 units from 18, so 27 gives 28 before ClampedCount.
	uint16 CircleQuality(const float x) noexcept
	{
		if (x <= 5.0f)
		{
			return static_cast<uint16>(static_cast<int32>(x + 3.0f) * 2);
		}
		return detail::ClampedCount((x - 5.0f) / 2.2f + 18.0f, 6, 255);
	}

	// The count is 6 up to 1, then twice x but at least 8 (6 gives 12). Past 8 it rises by one per
	// 2.2 units from 16, so both sides of 8 give 16.
	uint16 CircleFrameQuality(const float x) noexcept
	{
		if (x <= 1.0f)
		{
			return 6;
		}
		if (x <= 8.0f)
		{
			return static_cast<uint16>(std::max(static_cast<int32>(2.0f * x), 8));
		}
		return detail::ClampedCount((x - 8.0f) / 2.2f + 16.0f, 6, 255);
	}

	// The tier base is scaled by |angle|/π, capped at 1, so any sweep of a half turn or more uses
	// the full base. Example: x = 4 and angle = π/2 give base 7 and f = 0.5, so 3.5 goes to
	// ClampedCount with floor 3.
	uint16 CircleArcQuality(const float x, const float angle) noexcept
	{
		float base;
		if (x <= 1.0f)
		{
			base = 4;
		}
		else if (x <= 6.0f)
		{
			base = 7;
		}
		else if (x <= 8.0f)
		{
			base = 11;
		}
		else
		{
			base = detail::ClampedCount(x * 0.225f + 18.0f, 18, 255);
		}
		const float f = std::min(1.0f, std::abs(angle) / TwoPi * 2.0f);
		return detail::ClampedCount(base * f, 3, 255);
	}

	uint16 EllipseQuality(const float x) noexcept
	{
		return detail::ClampedCount(x * 0.225f + 18.0f, 6, 255);
	}

	// Above 12 the count is x·0.2 + 6, so 50 gives 16. The upper bound of 64 equals the size of
	// BuildRoundRect's corner array.
	uint16 RoundRectQuality(const float x) noexcept
	{
		if (x <= 1.0f)
		{
			return 3;
		}
		if (x <= 6.0f)
		{
			return 5;
		}
		if (x <= 12.0f)
		{
			return 8;
		}
		return detail::ClampedCount(x * 0.2f + 6.0f, 3, 64);
	}

	uint16 BuildCircle(BufferRequestCallback callback, const Float2& center, const float r, const Float4& innerColor,
	                   const Float4& outerColor, const float s)
	{
		// Only the count uses |r|; a negative r mirrors every rim point through the centre.
		const uint16 n = CircleQuality(std::abs(r) * s);
		return WriteFan(callback, n, center, r, r, innerColor, outerColor);
	}

	uint16 BuildCircleFrame(BufferRequestCallback callback, const Float2& center, const float r, const float thickness,
	                        const Float4& innerColor, const Float4& outerColor, const float s)
	{
		const float R = r + thickness;
		const uint16 n = CircleFrameQuality(R * s);
		return WriteRing(callback, n, center, {R, R}, {r, r}, innerColor, outerColor);
	}

	uint16 BuildEllipse(BufferRequestCallback callback, const Float2& center, const float a, const float b,
	                    const Float4& innerColor, const Float4& outerColor, const float s)
	{
		const uint16 n = EllipseQuality(std::max(std::abs(a), std::abs(b)) * s);
		return WriteFan(callback, n, center, a, b, innerColor, outerColor);
	}

	uint16 BuildEllipseFrame(BufferRequestCallback callback, const Float2& center, const float a, const float b,
	                         const float thickness, const Float4& innerColor, const Float4& outerColor, const float s)
	{
		const float A = a + thickness;
		const float B = b + thickness;
		const uint16 n = CircleFrameQuality(std::max(std::abs(A), std::abs(B)) * s);
		return WriteRing(callback, n, center, {A, B}, {a, b}, innerColor, outerColor);
	}

	uint16 BuildCirclePie(BufferRequestCallback callback, const Float2& center, const float r, const float startAngle,
	                      float angle, const Float4& innerColor, const Float4& outerColor, const float s)
	{
		if (!ClampSweep(angle))
		{
			return 0;
		}
		const uint16 n = CircleArcQuality(r * s, angle);
		// The pie is open, so it has n rim vertices plus the centre but only n − 1 triangles: n =
		// 4 gives 5 vertices and 9 indices. On a full-turn sweep the first and last rim points lie
		// 2π apart, at the same position.
		const auto buffer = detail::RequestBuffer(callback, n + 1u, 3u * n - 3u);
		if (!buffer)
		{
			return 0;
		}
		Vertex2D* v = buffer.vertices;
		detail::SetVertex(v[0], center, innerColor);
		for (uint32 i = 0; i < n; ++i)
		{
			const float t = SweepT(i, n, startAngle, angle);
			detail::SetVertex(v[1 + i], {center.x + std::cos(t) * r, center.y - std::sin(t) * r}, outerColor);
		}
		uint16* out = buffer.indices;
		const uint16 base = buffer.baseVertex;
		for (uint32 k = 0; k + 1 < n; ++k)
		{
			*out++ = static_cast<uint16>(base + 1 + k);
			*out++ = base;
			*out++ = static_cast<uint16>(base + 2 + k);
		}
		return static_cast<uint16>(3 * n - 3);
	}

	uint16 BuildCircleArc(BufferRequestCallback callback, const Float2& center, const float r, const float startAngle,
	                      float angle, const float thickness, const Float4& innerColor, const Float4& outerColor,
	                      const float s)
	{
		if (!ClampSweep(angle))
		{
			return 0;
		}
		const float R = r + thickness;
		const uint16 n = CircleArcQuality(R * s, angle);
		// There are n outer/inner pairs and n − 1 quads between neighbouring pairs; unlike
		// WriteRing, the last pair is not joined back to the first.
		const auto buffer = detail::RequestBuffer(callback, 2u * n, 6u * n - 6u);
		if (!buffer)
		{
			return 0;
		}
		Vertex2D* v = buffer.vertices;
		for (uint32 i = 0; i < n; ++i)
		{
			const float t = SweepT(i, n, startAngle, angle);
			const float c = std::cos(t), sn = std::sin(t);
			detail::SetVertex(v[2 * i], {center.x + c * R, center.y - sn * R}, outerColor);
			detail::SetVertex(v[2 * i + 1], {center.x + c * r, center.y - sn * r}, innerColor);
		}
		for (uint32 k = 0; k + 1 < n; ++k)
		{
			detail::WriteQuadIndices(buffer.indices + 6 * k, 2 * k, buffer.baseVertex);
		}
		return static_cast<uint16>(6 * n - 6);
	}

	uint16 BuildCircleArc(BufferRequestCallback callback, const Float2& center, const float r, const float startAngle,
	                      const float angle, const float thickness, const Float4& color, const float s)
	{
		return BuildCircleArc(callback, center, r, startAngle, angle, thickness, color, color, s);
	}

	uint16 BuildRoundRect(BufferRequestCallback callback, const FloatRect& rect, const float w, const float h,
	                      const float r, const Float4& color, const float s)
	{
		// Smallest of the three; on a tie the earlier one.
		float rEff = w * 0.5f;
		if (h * 0.5f < rEff)
		{
			rEff = h * 0.5f;
		}
		// A negative r counts as 0, which gives square corners. Example: w = 100, h = 40 and r =
		// 30 give rEff = 20, because half the height is the smallest.
		if (std::max(r, 0.0f) < rEff)
		{
			rEff = std::max(r, 0.0f);
		}

		const uint16 n = RoundRectQuality(rEff * s);
		Float2 corner[64];
		for (uint32 i = 0; i < n; ++i)
		{
			const float a = static_cast<float>(i) * (HalfPi / static_cast<float>(n - 1));
			// These are quarter-circle offsets from a corner centre: i = 0 gives (0, −rEff) and i
			// = n − 1 gives (rEff, 0).
			corner[i] = Float2{rEff * std::sin(a), -rEff * std::cos(a)};
		}

		// A side without a straight part would repeat the next corner's first point.
		const uint32 dropH = (h * 0.5f == rEff) ? 1 : 0;
		// With h = 40 and rEff = 20, dropH is 1, so the right and left sides have no straight
		// part; dropW does the same for the top and bottom. Each drop removes two vertices, so V
		// is 4n with none and 4n − 4 with both.
		const uint32 dropW = (w * 0.5f == rEff) ? 1 : 0;
		const uint32 V = 4 * n - 2 * dropH - 2 * dropW;
		const auto buffer = detail::RequestBuffer(callback, V, 3 * V - 6);
		if (!buffer)
		{
			return 0;
		}
		Vertex2D* v = buffer.vertices;
		// The loops trace the outline in the order top-right, bottom-right, bottom-left, top-left,
		// each corner running from one edge to the next. The top-right and bottom-left loops skip
		// their last point under dropH, the other two under dropW.
		for (uint32 i = 0; i < n - dropH; ++i)
		{
			detail::SetVertex(*v++, {rect.right - rEff + corner[i].x, rect.top + rEff + corner[i].y}, color);
		}
		for (uint32 k = 0; k < n - dropW; ++k)
		{
			const Float2 q = corner[n - 1 - k];
			detail::SetVertex(*v++, {rect.right - rEff + q.x, rect.bottom - rEff - q.y}, color);
		}
		for (uint32 i = 0; i < n - dropH; ++i)
		{
			detail::SetVertex(*v++, {rect.left + rEff - corner[i].x, rect.bottom - rEff - corner[i].y}, color);
		}
		for (uint32 k = 0; k < n - dropW; ++k)
		{
			const Float2 q = corner[n - 1 - k];
			detail::SetVertex(*v++, {rect.left + rEff - q.x, rect.top + rEff + q.y}, color);
		}
		uint16* out = buffer.indices;
		const uint16 base = buffer.baseVertex;
		// The outline is convex, so a fan from vertex 0 covers it with V − 2 triangles (k, k+1
		// from 0). For example, V = 12 gives 30 indices.
		for (uint32 k = 0; k + 2 < V; ++k)
		{
			*out++ = base;
			*out++ = static_cast<uint16>(base + k + 1);
			*out++ = static_cast<uint16>(base + k + 2);
		}
		return static_cast<uint16>(3 * V - 6);
	}
} // namespace orb::Vertex2DBuilder
