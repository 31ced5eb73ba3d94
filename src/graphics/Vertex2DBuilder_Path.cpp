/*
 * Builds the polyline, polygon, raw-mesh and textured shapes. Line strings and polygon frames pass
 * their points through FilterPoints into a thread-local scratch list, optionally through Refine,
 * which adds split points at corners, and then through WriteStrip, which places two mitred
 * vertices per point and joins neighbouring pairs with quads. Dotted strings reuse the same
 * filtered list but give each segment its own capped quad, with texture coordinates from the
 * distance accumulated along the vertices. The polygon, mesh and textured builders copy or
 * transform the caller's geometry in one pass after a single RequestBuffer call.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include "LineStringPath.hpp"
#include "Vertex2DBuilder.hpp"
#include "Vertex2DBuilderDetail.hpp"

namespace orb::Vertex2DBuilder
{
	namespace
	{
		using detail::LinePath::DistanceSq;
		using detail::LinePath::Frame;
		using detail::LinePath::Perp;
		using detail::LinePath::SegmentFrame;

		constexpr float TwoPi = 6.2831855f;

		// Working point lists of the polyline builders: reused, so drawing allocates only when a longer line
		// than ever before comes along. Drawing happens on one thread; each thread gets its own pair.
		struct PathScratch
		{
			// kept holds the filtered input points, and refined holds kept plus any corner split
			// points; each is cleared before it is refilled.
			Array<Float2> kept;
			Array<Float2> refined;
		};

		PathScratch& Scratch()
		{
			// thread_local gives each thread its own pair, constructed on first use.
			thread_local PathScratch scratch;
			return scratch;
		}

		// The kept points as the builders see them; false when fewer than 2 remain.
		template <class Point>
		bool FilterPoints(const Point* points, const uint16 count, const float threshold, const bool closed,
		                  Array<Float2>& kept)
		{
			kept.clear();
			// Points come from LinePath::FilterPoints at the given threshold; its index argument
			// is not needed here.
			detail::LinePath::FilterPoints(points, count, threshold,
			                               [&](uint64, const Float2 p) { kept.push_back(p); });
			// On a closed string, a last point whose squared distance to the first is within
			// threshold is dropped, so the wrap-around segment does not close on a near-duplicate
			// point.
			if (closed && kept.size() >= 2 && DistanceSq(kept.back(), kept.front()) <= threshold)
			{
				kept.pop_back();
			}
			// Fewer than two points leave no segment, and nothing is drawn.
			return kept.size() >= 2;
		}

		void AppendSplit(const Float2 P, const Float2 C, const Float2 N, const float threshold, const bool mirrored,
		                 Array<Float2>& out)
		{
			Float2 extra;
			if (detail::LinePath::SplitPoint(P, C, N, threshold, mirrored, extra))
			{
				out.push_back(extra);
			}
		}

		// Each interior point is followed by its split point when SplitPoint gives one, so open A,
		// B, C, D becomes A, B, [sB], C, [sC], D. A closed string treats every point after the
		// first as interior with wrap-around neighbours, then appends the first point's mirrored
		// split last, since that point already leads the list: A, B, C becomes A, B, [sB], C,
		// [sC], [sA].
		void Refine(const Array<Float2>& kept, const bool closed, const float threshold, Array<Float2>& refined)
		{
			refined.clear();
			const uint32 m = static_cast<uint32>(kept.size());
			refined.push_back(kept[0]);
			const uint32 interiorEnd = closed ? m : m - 1;
			for (uint32 c = 1; c < interiorEnd; ++c)
			{
				refined.push_back(kept[c]);
				AppendSplit(kept[c - 1], kept[c], kept[(c + 1) % m], threshold, false, refined);
			}
			if (closed)
			{
				AppendSplit(kept[m - 1], kept[0], kept[1], threshold, true, refined);
			}
			else
			{
				refined.push_back(kept[m - 1]);
			}
		}

		// Miter pair at C: both offsets reach half a thickness from each segment.
		void WriteMiter(Vertex2D* pair, const Float2 P, const Float2 C, const Float2 N, const float half,
		                const Float4& color)
		{
			// d1 and d2 are the unit directions into and out of C, and t is their bisector; m,
			// perpendicular to t, is the direction along which both vertices are offset.
			const Float2 d1 = detail::SafeNormalize(C - P);
			const Float2 d2 = detail::SafeNormalize(N - C);
			Float2 t = detail::SafeNormalize(d1 + d2);
			// If C repeats P, the outgoing direction stands in for the incoming one.
			const Float2 incoming = (d1.x == 0.0f && d1.y == 0.0f) ? d2 : d1;
			// A full reversal makes d1 + d2 zero, so the bisector falls back to the incoming
			// direction.
			if (t.x == 0.0f && t.y == 0.0f)
			{
				t = incoming;
			}
			const Float2 m = Perp(t);
			// Dividing half by the dot product of the incoming normal and m lengthens the offset
			// as the turn sharpens; a zero dot product gives a non-finite L, which falls back to
			// half.
			float L = half / Perp(incoming).dot(m);
			if (!std::isfinite(L))
			{
				L = half;
			}
			detail::SetVertex(pair[0], C + m * L, color);
			detail::SetVertex(pair[1], C - m * L, color);
		}

		struct StripResult
		{
			// indexCount 0 means nothing was drawn; first and last are the frames of the first and
			// last segments, read for cap angles and cap extension.
			uint16 indexCount = 0;
			SegmentFrame first, last;
		};

		// The thick polyline through the refined points: 2k vertices, k - 1 quads open or k closed.
		StripResult WriteStrip(const BufferRequestCallback& callback, const Array<Float2>& q, const bool closed,
		                       const float cap, const float thickness, const Float4& color,
		                       const Optional<Float2>& offset)
		{
			const uint32 k = static_cast<uint32>(q.size());
			const uint32 quads = closed ? k : k - 1;
			// Open strings of k points need k - 1 quads and closed ones k: with k = 4 that is 8
			// vertices and 18 or 24 indices. Counts go in 64 bits, so oversize strips are refused
			// rather than wrapped.
			const auto buffer = detail::RequestBuffer(callback, 2ull * k, 6ull * quads);
			if (!buffer)
			{
				return {};
			}
			const float half = thickness * 0.5f;
			StripResult result;
			result.first = Frame(q[0], q[1], half);
			result.last = Frame(q[k - 2], q[k - 1], half);
			Vertex2D* v = buffer.vertices;
			if (closed)
			{
				for (uint32 j = 0; j < k; ++j)
				{
					WriteMiter(v + 2 * j, q[(j + k - 1) % k], q[j], q[(j + 1) % k], half, color);
				}
			}
			else
			{
				const SegmentFrame& f = result.first;
				// Open ends are square to their segment and moved back (start) or forward (end) by
				// cap times the frame's e, so cap 0 ends flush and cap 1 extends.
				detail::SetVertex(v[0], q[0] + f.n - f.e * cap, color);
				detail::SetVertex(v[1], q[0] - f.n - f.e * cap, color);
				for (uint32 j = 1; j + 1 < k; ++j)
				{
					WriteMiter(v + 2 * j, q[j - 1], q[j], q[j + 1], half, color);
				}
				const SegmentFrame& l = result.last;
				detail::SetVertex(v[2 * k - 2], q[k - 1] + l.n + l.e * cap, color);
				detail::SetVertex(v[2 * k - 1], q[k - 1] - l.n + l.e * cap, color);
			}
			if (offset)
			{
				for (uint32 i = 0; i < 2 * k; ++i)
				{
					// The offset is added after all mitres, so joint geometry is computed on the
					// raw points.
					v[i].pos += *offset;
				}
			}
			const uint32 vertexCount = 2 * k;
			uint16* out = buffer.indices;
			for (uint32 j = 0; j < quads; ++j)
			{
				// Quad j uses pairs j and j + 1; the modulo matters only for the last quad of a
				// closed strip, which wraps to pair 0, so with k = 3 quad 2 gives 4, 5, 0, 0, 5, 1
				// before rebasing.
				for (const uint16 index : QuadIndices)
				{
					*out++ = static_cast<uint16>((2 * j + index) % vertexCount + buffer.baseVertex);
				}
			}
			result.indexCount = static_cast<uint16>(6 * quads);
			return result;
		}

		template <class Point>
		StripResult BuildStrip(const BufferRequestCallback& callback, const Point* points, const uint16 size,
		                       const Optional<Float2>& offset, const float thickness, const bool split,
		                       const Float4& color, const bool closed, const float cap, const float maxScaling)
		{
			// The filtering and split threshold shrinks as the maximum scaling grows: scaling 2
			// gives 0.005.
			const float threshold = 0.01f / maxScaling;
			PathScratch& scratch = Scratch();
			if (!FilterPoints(points, size, threshold, closed, scratch.kept))
			{
				return {};
			}
			const Array<Float2>* list = &scratch.kept;
			// Refine runs only when split is set; otherwise the filtered points are used as they
			// stand.
			if (split)
			{
				Refine(scratch.kept, closed, threshold, scratch.refined);
				list = &scratch.refined;
			}
			return WriteStrip(callback, *list, closed, cap, thickness, color, offset);
		}
	} // namespace

	uint16 BuildUncappedLineString(BufferRequestCallback callback, const Vec2* points, const uint16 size,
	                               const Optional<Float2>& offset, const float thickness, const bool keepSharpCorners,
	                               const Float4& color, const float maxScaling, float& startCapAngle,
	                               float& endCapAngle)
	{
		// A non-positive or NaN thickness draws nothing and leaves the cap angles unchanged.
		if (!(thickness > 0.0f))
		{
			return 0;
		}
		const StripResult r =
		    BuildStrip(callback, points, size, offset, thickness, !keepSharpCorners, color, false, 0.0f, maxScaling);
		if (r.indexCount)
		{
			// The start cap faces against the first segment's direction and the end cap along the
			// last segment's; both are written only when something was drawn.
			startCapAngle = std::atan2(-r.first.e.y, -r.first.e.x);
			endCapAngle = std::atan2(r.last.e.y, r.last.e.x);
		}
		return r.indexCount;
	}

	uint16 BuildCappedLineString(BufferRequestCallback callback, const Vec2* points, const uint16 size,
	                             const Optional<Float2>& offset, const float thickness, const bool keepSharpCorners,
	                             const Float4& color, const bool isClosed, const float maxScaling)
	{
		if (!(thickness > 0.0f))
		{
			return 0;
		}
		// Cap 1 extends both open ends; closed strips do not read it.
		return BuildStrip(callback, points, size, offset, thickness, !keepSharpCorners, color, isClosed, 1.0f,
		                  maxScaling)
		    .indexCount;
	}

	uint16 BuildPolygonFrame(BufferRequestCallback callback, const Float2* points, const uint16 size,
	                         const float thickness, const Float4& color, const float maxScaling)
	{
		// Always closed and refined, with no offset; cap is unused by closed strips.
		return BuildStrip(callback, points, size, none, thickness, true, color, true, 0.0f, maxScaling).indexCount;
	}

	uint16 BuildDottedLineString(BufferRequestCallback callback, const Vec2* points, const uint16 size,
	                             const Optional<Float2>& offset, const float thickness, const Float4& color,
	                             const bool isClosed, const bool squareDots, const float dotOffset,
	                             const bool alignDots, const float maxScaling, const bool continued)
	{
		if (!(thickness > 0.0f))
		{
			return 0;
		}
		const float threshold = 0.01f / maxScaling;
		Array<Float2>& list = Scratch().kept;
		if (!FilterPoints(points, size, threshold, isClosed, list))
		{
			return 0;
		}
		if (isClosed)
		{
			// Repeating the first point makes the closing segment an ordinary one.
			list.push_back(list.front());
		}
		const uint64 k = list.size();
		// k points give k - 1 independent quads, so 4(k - 1) vertices and 6(k - 1) indices, for
		// example 8 and 12 when k = 3.
		const auto buffer = detail::RequestBuffer(callback, 4 * k - 4, 6 * k - 6);
		if (!buffer)
		{
			return 0;
		}
		const float half = thickness * 0.5f;
		Vertex2D* v = buffer.vertices;
		for (uint32 j = 0; j + 1 < k; ++j)
		{
			const Float2 a = list[j], b = list[j + 1];
			const SegmentFrame f = Frame(a, b, half);
			// Each segment quad is extended by e at both ends, so neighbouring quads overlap at
			// the joints instead of being mitred.
			detail::SetVertex(v[4 * j + 0], a + f.n - f.e, color);
			detail::SetVertex(v[4 * j + 1], a - f.n - f.e, color);
			detail::SetVertex(v[4 * j + 2], b + f.n + f.e, color);
			detail::SetVertex(v[4 * j + 3], b - f.n + f.e, color);
			detail::WriteQuadIndices(buffer.indices + 6 * j, 4 * j, buffer.baseVertex);
		}

		// Vertex pairs alternate between segment start and segment end; dist(p) is the distance
		// from the previous pair's first vertex to pair p's, so the running total covers each
		// extended segment and each gap between one segment's end and the next one's start.
		const uint32 pairs = static_cast<uint32>(2 * k - 2);
		const auto dist = [&](const uint32 p) { return std::sqrt(DistanceSq(v[2 * p - 2].pos, v[2 * p].pos)); };
		if (squareDots)
		{
			const float phase = dotOffset / 3.0f / thickness;
			// Same square-dot phase and width as the single line: period 3, u0 in (0, 3], and w at
			// most 1.
			const float u0 = (1.0f - (phase - std::floor(phase))) * 3.0f;
			const float w = std::fmin(1.0f, 1.0f / (thickness * maxScaling));
			float accD = 0.0f;
			v[0].tex = v[1].tex = Float2{u0, w};
			for (uint32 p = 1; p < pairs; ++p)
			{
				accD += dist(p);
				// tex.x is the accumulated distance in thickness units plus u0.
				v[2 * p].tex = v[2 * p + 1].tex = Float2{accD / thickness + u0, w};
			}
		}
		else
		{
			const double phase = static_cast<double>(dotOffset) * 0.5 / thickness;
			// Same round phase as the single line: period 2 and u0 in (0, 2].
			float u0 = static_cast<float>(2.0 * (1.0 - (phase - std::floor(phase))));
			float acc = 0.0f;
			float first = u0;
			if (alignDots)
			{
				// Every pair after a string's first stands on an odd acc; a piece that goes on from another
				// starts on one too (only the phase shows), and its first segment is then rounded as theirs.
				acc = continued ? 1.0f : 2.0f - std::fmod(-1.0f, 2.0f);
				u0 = 0.0f;
				first = continued ? 1.0f : 0.0f;
			}
			v[0].tex = Float2{first + 0.5f, 1.0f};
			v[1].tex = Float2{first + 0.5f, -1.0f};
			for (uint32 p = 1; p < pairs; ++p)
			{
				acc += dist(p) / thickness;
				if (alignDots)
				{
					// Each pair's acc is raised to the next odd value above it: a fresh string
					// whose first step is 4.5 goes 3 + 4.5 = 7.5, then to 9, giving tex.x 9.5.
					acc += 2.0f - std::fmod(acc - 1.0f, 2.0f);
				}
				const float u = acc + 0.5f + u0;
				v[2 * p].tex = Float2{u, 1.0f};
				v[2 * p + 1].tex = Float2{u, -1.0f};
			}
		}
		if (offset)
		{
			// The offset is applied last; moving every vertex by the same amount leaves the
			// distances read above unchanged.
			for (uint32 i = 0; i < 4 * k - 4; ++i)
			{
				v[i].pos += *offset;
			}
		}
		return static_cast<uint16>(6 * k - 6);
	}

	namespace
	{
		// position maps each caller vertex to its drawn position; indices are taken as local to
		// vertices and rebased, and the result is indices.size().
		template <class Position>
		uint16 WritePolygon(const BufferRequestCallback& callback, const Array<Float2>& vertices,
		                    const Array<uint16>& indices, const Float4& color, Position position)
		{
			if (vertices.isEmpty() || indices.isEmpty())
			{
				return 0;
			}
			// Sizes reach RequestBuffer in 64 bits, so arrays beyond 65535 entries are refused.
			const auto buffer = detail::RequestBuffer(callback, vertices.size(), indices.size());
			if (!buffer)
			{
				return 0;
			}
			for (size_t i = 0; i < vertices.size(); ++i)
			{
				detail::SetVertex(buffer.vertices[i], position(vertices[i]), color);
			}
			for (size_t i = 0; i < indices.size(); ++i)
			{
				buffer.indices[i] = static_cast<uint16>(indices[i] + buffer.baseVertex);
			}
			return static_cast<uint16>(indices.size());
		}

		uint16 CopyIndexed(const BufferRequestCallback& callback, const Vertex2D* vertices, const size_t vertexCount,
		                   const uint16* indices, const size_t indexCount)
		{
			const auto buffer = detail::RequestBuffer(callback, vertexCount, indexCount);
			if (!buffer)
			{
				return 0;
			}
			// Vertices are copied whole, texture coordinates and colours included; only the
			// indices are rebased.
			std::memcpy(buffer.vertices, vertices, vertexCount * sizeof(Vertex2D));
			for (size_t i = 0; i < indexCount; ++i)
			{
				buffer.indices[i] = static_cast<uint16>(indices[i] + buffer.baseVertex);
			}
			return static_cast<uint16>(indexCount);
		}
	} // namespace

	uint16 BuildPolygon(BufferRequestCallback callback, const Array<Float2>& vertices, const Array<uint16>& indices,
	                    const Optional<Float2>& offset, const Float4& color)
	{
		// Two lambdas keep the no-offset path from adding a zero shift to every vertex.
		const Float2 shift = offset ? *offset : Float2{0, 0};
		if (offset)
		{
			return WritePolygon(callback, vertices, indices, color, [&](const Float2 p) { return p + shift; });
		}
		return WritePolygon(callback, vertices, indices, color, [](const Float2 p) { return p; });
	}

	uint16 BuildPolygonTransformed(BufferRequestCallback callback, const Array<Float2>& vertices,
	                               const Array<uint16>& indices, const float s, const float c, const Float2& pos,
	                               const Float4& color)
	{
		return WritePolygon(callback, vertices, indices, color,
		                    [&](const Float2 p) {
			                    // Rotation by the angle whose sine is s and cosine is c, then a
			                    // move by pos: s = 1, c = 0 maps (1, 0) to pos + (0, 1).
			                    return Float2{p.x * c - p.y * s + pos.x, p.y * c + p.x * s + pos.y};
		                    });
	}

	uint16 BuildMeshBuffer(BufferRequestCallback callback, const MeshBuffer2D& meshBuffer, const uint16 startIndex,
	                       const uint16 indexCount)
	{
		const size_t available = meshBuffer.indices.size();
		// An empty buffer, or a start at or past the last index, draws nothing.
		if (meshBuffer.vertices.isEmpty() || available == 0 || startIndex >= available)
		{
			return 0;
		}
		size_t count = std::min<size_t>(indexCount, available - startIndex);
		// The range is clamped to the indices that exist, then cut to whole triangles: 10 indices,
		// start 2 and indexCount 100 give 8, then 6. All vertices are copied, however few the
		// range uses.
		count -= count % 3;
		if (count == 0)
		{
			return 0;
		}
		return CopyIndexed(callback, meshBuffer.vertices.data(), meshBuffer.vertices.size(),
		                   meshBuffer.indices.data() + startIndex, count);
	}

	uint16 BuildIndexedVertices(BufferRequestCallback callback, const Vertex2D* vertices, const size_t vertexCount,
	                            const uint16* indices, size_t indexCount)
	{
		if (!vertices || !indices || vertexCount == 0 || indexCount == 0)
		{
			return 0;
		}
		// Trailing indices that do not form a triangle are dropped: 7 becomes 6, and 2 becomes 0.
		indexCount -= indexCount % 3;
		if (indexCount == 0)
		{
			return 0;
		}
		return CopyIndexed(callback, vertices, vertexCount, indices, indexCount);
	}

	namespace
	{
		// uv corners follow rect corners, and colorAt uses the same clockwise order and slot swap
		// as WriteRect.
		template <class ColorAt>
		uint16 WriteTexturedRect(const BufferRequestCallback& callback, const FloatRect& rect, const FloatRect& uv,
		                         ColorAt colorAt)
		{
			const auto buffer = detail::RequestBuffer(callback, 4, 6);
			if (!buffer)
			{
				return 0;
			}
			Vertex2D* v = buffer.vertices;
			detail::SetVertex(v[0], {rect.left, rect.top}, {uv.left, uv.top}, colorAt(0));
			detail::SetVertex(v[1], {rect.right, rect.top}, {uv.right, uv.top}, colorAt(1));
			detail::SetVertex(v[2], {rect.left, rect.bottom}, {uv.left, uv.bottom}, colorAt(3));
			detail::SetVertex(v[3], {rect.right, rect.bottom}, {uv.right, uv.bottom}, colorAt(2));
			detail::WriteQuadIndices(buffer.indices, 0, buffer.baseVertex);
			return 6;
		}
	} // namespace

	uint16 BuildTextureRegion(BufferRequestCallback callback, const FloatRect& rect, const FloatRect& uv,
	                          const Float4 (&colors)[4])
	{
		return WriteTexturedRect(callback, rect, uv, [&](uint32 i) -> const Float4& { return colors[i]; });
	}

	uint16 BuildTextureRegion(BufferRequestCallback callback, const FloatRect& rect, const FloatRect& uv,
	                          const Float4& color)
	{
		return WriteTexturedRect(callback, rect, uv, [&](uint32) -> const Float4& { return color; });
	}

	uint16 BuildTexturedQuad(BufferRequestCallback callback, const FloatQuad& quad, const FloatRect& uv,
	                         const Float4& color)
	{
		const auto buffer = detail::RequestBuffer(callback, 4, 6);
		if (!buffer)
		{
			return 0;
		}
		Vertex2D* v = buffer.vertices;
		// p0 to p3 receive uv's top-left, top-right, bottom-right and bottom-left, with p3 and p2
		// stored in slots 2 and 3 for QuadIndices.
		detail::SetVertex(v[0], quad.p0, {uv.left, uv.top}, color);
		detail::SetVertex(v[1], quad.p1, {uv.right, uv.top}, color);
		detail::SetVertex(v[2], quad.p3, {uv.left, uv.bottom}, color);
		detail::SetVertex(v[3], quad.p2, {uv.right, uv.bottom}, color);
		detail::WriteQuadIndices(buffer.indices, 0, buffer.baseVertex);
		return 6;
	}

	uint16 BuildTexturedCircle(BufferRequestCallback callback, const Circle& circle, const FloatRect& uv,
	                           const Float4& color, const float s)
	{
		const float r = static_cast<float>(circle.r);
		const Float2 center{static_cast<float>(circle.x), static_cast<float>(circle.y)};
		// Rim segments grow with the drawn radius: r 100 at scaling 1 gives 22.5 + 18, so 40; r 0
		// or NaN gives 18, and the count never exceeds 255.
		const uint16 n = detail::ClampedCount(std::abs(r) * s * 0.225f + 18.0f, 18, 255);
		// n + 1 vertices (centre plus rim) and 3n indices, at most 256 and 765.
		const auto buffer = detail::RequestBuffer(callback, n + 1u, 3u * n);
		if (!buffer)
		{
			return 0;
		}
		// The uv centre and half extents map the uv rectangle onto the circle's bounding square.
		const float uc = (uv.left + uv.right) / 2, vc = (uv.top + uv.bottom) / 2;
		const float ur = (uv.right - uv.left) / 2, vr = (uv.bottom - uv.top) / 2;
		Vertex2D* v = buffer.vertices;
		detail::SetVertex(v[0], center, {uc, vc}, color);
		const float step = TwoPi / static_cast<float>(n);
		for (uint32 i = 1; i <= n; ++i)
		{
			const float a = static_cast<float>(i - 1) * step;
			const float c = std::cos(a), sn = std::sin(a);
			// sin is subtracted from y in both position and uv, so texture and geometry turn the
			// same way.
			detail::SetVertex(v[i], {center.x + c * r, center.y - sn * r}, {uc + c * ur, vc - sn * vr}, color);
		}
		uint16* out = buffer.indices;
		// Triangle i is rim i, centre, rim i + 1; the modulo closes the fan back to rim 0.
		for (uint32 i = 0; i < n; ++i)
		{
			*out++ = static_cast<uint16>(buffer.baseVertex + 1 + i);
			*out++ = buffer.baseVertex;
			*out++ = static_cast<uint16>(buffer.baseVertex + 1 + (i + 1) % n);
		}
		return static_cast<uint16>(3 * n);
	}

	uint16 BuildTexturedParticles(BufferRequestCallback callback, const Array<Particle2D>& particles,
	                              const ParticleSizeCallback& sizeCallback, const ParticleColorCallback& colorCallback)
	{
		if (particles.isEmpty())
		{
			return 0;
		}
		// Four vertices and six indices per particle; beyond 10922 particles the 6 × 10923 = 65538
		// indices exceed one request, and nothing is drawn.
		const auto buffer = detail::RequestBuffer(callback, 4 * particles.size(), 6 * particles.size());
		if (!buffer)
		{
			return 0;
		}
		Vertex2D* v = buffer.vertices;
		for (size_t i = 0; i < particles.size(); ++i, v += 4)
		{
			const Particle2D& p = particles[i];
			// Each callback that is set replaces the start value, computed from the particle's
			// total and remaining lifetime.
			const float size =
			    sizeCallback ? sizeCallback(p.startSize, p.totalLifeTime, p.remainingLifeTime) : p.startSize;
			const Float4 color =
			    colorCallback ? colorCallback(p.startColor, p.totalLifeTime, p.remainingLifeTime) : p.startColor;
			// hc and hs are the rotated half size; at rotation 0 hs is 0, and a particle of size 2
			// at (5, 5) gets corners (4, 4), (6, 4), (4, 6), (6, 6) in QuadIndices' order, with uv
			// (0,0), (1,0), (0,1), (1,1).
			const float hc = std::cos(p.rotation) * size * 0.5f;
			const float hs = std::sin(p.rotation) * size * 0.5f;
			const float x = p.pos.x, y = p.pos.y;
			detail::SetVertex(v[0], {x + hs - hc, y - hs - hc}, {0, 0}, color);
			detail::SetVertex(v[1], {x + hs + hc, y + hs - hc}, {1, 0}, color);
			detail::SetVertex(v[2], {x - hs - hc, y + hc - hs}, {0, 1}, color);
			detail::SetVertex(v[3], {x + hc - hs, y + hs + hc}, {1, 1}, color);
			// Particle i's quad starts at local vertex 4i and its indices at offset 6i.
			detail::WriteQuadIndices(buffer.indices + 6 * i, static_cast<uint32>(4 * i), buffer.baseVertex);
		}
		return static_cast<uint16>(6 * particles.size());
	}
} // namespace orb::Vertex2DBuilder
