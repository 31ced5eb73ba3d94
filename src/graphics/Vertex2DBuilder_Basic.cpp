/*
 * Builds the fixed-size shapes and single lines: every builder makes one RequestBuffer call for
 * its exact counts, fills the granted vertices and rebases its indices by the base vertex.
 * Rectangles, quads and triangles go through templates that take a colour lookup, so the
 * per-corner and single-colour overloads share one body. The single lines share MakeLineFrame and
 * BuildLine, which write the four-vertex outline; the dotted variants then overwrite only the
 * texture coordinates of those vertices through the pointer BuildLine returns.
 */
#include <cmath>
#include "Vertex2DBuilder.hpp"
#include "Vertex2DBuilderDetail.hpp"
#include "foundation/Format.hpp"
#include "runtime/Logger.hpp"

namespace orb
{
	namespace detail
	{
		GrantedBuffer RequestBuffer(const BufferRequestCallback& callback, const uint64 vertexCount,
		                            const uint64 indexCount)
		{
			if (vertexCount > Vertex2DBuilder::MaxRequestCount || indexCount > Vertex2DBuilder::MaxRequestCount)
			{
				LOG_FAIL(Fmt(U"Vertex2DBuilder: a shape of {} vertices and {} indices exceeds the {} that one draw can "
				             U"hold; it is not drawn",
				             vertexCount, indexCount, Vertex2DBuilder::MaxRequestCount));
				return {};
			}
			// Both counts passed the check above, so narrowing them to uint16 is exact.
			const auto [vertices, indices, baseVertex] =
			    callback(static_cast<uint16>(vertexCount), static_cast<uint16>(indexCount));
			// A refusal by the batch and an oversize shape both end as an empty buffer, so callers
			// test only operator bool.
			if (!vertices)
			{
				return {};
			}
			return {vertices, indices, baseVertex};
		}
	} // namespace detail

	namespace Vertex2DBuilder
	{
		namespace
		{
			// colorAt takes corners clockwise from the top-left (0 top-left, 1 top-right, 2
			// bottom-right, 3 bottom-left), while the vertices sit in QuadIndices' order top-left,
			// top-right, bottom-left, bottom-right; hence colour 3 goes on slot 2 and colour 2 on
			// slot 3.
			template <class ColorAt>
			uint16 WriteRect(const BufferRequestCallback& callback, const FloatRect& rect, ColorAt colorAt)
			{
				const auto buffer = detail::RequestBuffer(callback, 4, 6);
				if (!buffer)
				{
					return 0;
				}
				Vertex2D* v = buffer.vertices;
				detail::SetVertex(v[0], {rect.left, rect.top}, colorAt(0));
				detail::SetVertex(v[1], {rect.right, rect.top}, colorAt(1));
				detail::SetVertex(v[2], {rect.left, rect.bottom}, colorAt(3));
				detail::SetVertex(v[3], {rect.right, rect.bottom}, colorAt(2));
				detail::WriteQuadIndices(buffer.indices, 0, buffer.baseVertex);
				return 6;
			}

			// p3 goes to slot 2 and p2 to slot 3, so the triangles are (p0, p1, p3) and (p3, p1,
			// p2); colours stay with their points.
			template <class ColorAt>
			uint16 WriteQuad(const BufferRequestCallback& callback, const FloatQuad& quad, ColorAt colorAt)
			{
				const auto buffer = detail::RequestBuffer(callback, 4, 6);
				if (!buffer)
				{
					return 0;
				}
				Vertex2D* v = buffer.vertices;
				detail::SetVertex(v[0], quad.p0, colorAt(0));
				detail::SetVertex(v[1], quad.p1, colorAt(1));
				detail::SetVertex(v[2], quad.p3, colorAt(3));
				detail::SetVertex(v[3], quad.p2, colorAt(2));
				detail::WriteQuadIndices(buffer.indices, 0, buffer.baseVertex);
				return 6;
			}

			// Indices are the base vertex plus 0, 1 and 2, keeping the winding of points.
			template <class ColorAt>
			uint16 WriteTriangle(const BufferRequestCallback& callback, const Float2 (&points)[3], ColorAt colorAt)
			{
				const auto buffer = detail::RequestBuffer(callback, 3, 3);
				if (!buffer)
				{
					return 0;
				}
				for (uint32 i = 0; i < 3; ++i)
				{
					detail::SetVertex(buffer.vertices[i], points[i], colorAt(i));
					buffer.indices[i] = static_cast<uint16>(buffer.baseVertex + i);
				}
				return 3;
			}

			// The shared outline of the single lines: half a thickness along (e) and across (n) the line.
			struct LineFrame
			{
				// e is the line's direction scaled to half the thickness, n is e turned a quarter
				// turn as (-e.y, e.x), and length is the full distance; (0,0) to (10,0) at
				// thickness 4 gives e (2,0), n (0,2), length 10.
				Float2 e, n;
				float length;
			};

			// Nothing is drawn for a non-positive (or NaN) thickness or a zero-length line, whose direction is
			// undefined.
			bool MakeLineFrame(const Float2& begin, const Float2& end, const float thickness, LineFrame& frame)
			{
				if (!(thickness > 0.0f))
				{
					return false;
				}
				const float half = thickness * 0.5f;
				const Float2 d = end - begin;
				const float length = std::sqrt(d.x * d.x + d.y * d.y);
				// The isfinite test also rejects lengths that overflow or come from NaN
				// coordinates, before anything is divided by them.
				if (!(length > 0.0f) || !std::isfinite(length))
				{
					return false;
				}
				frame.e = Float2{d.x / length * half, d.y / length * half};
				frame.n = Float2{-frame.e.y, frame.e.x};
				frame.length = length;
				return true;
			}

			// Outline of one line; capped extends it by half a thickness beyond both ends. Null when the line is
			// empty or the batch refused it.
			Vertex2D* BuildLine(const BufferRequestCallback& callback, const Float2& begin, const Float2& end,
			                    const float thickness, const bool capped, const Float4 (&colors)[2], LineFrame& f)
			{
				if (!MakeLineFrame(begin, end, thickness, f))
				{
					return nullptr;
				}
				const auto buffer = detail::RequestBuffer(callback, 4, 6);
				if (!buffer)
				{
					return nullptr;
				}
				// With capping, begin moves back and end moves forward by e; the example above
				// then spans x from -2 to 12.
				const Float2 ext = capped ? f.e : Float2{0, 0};
				Vertex2D* v = buffer.vertices;
				// Slots 0 and 1 lie on either side of begin and slots 2 and 3 on either side of
				// end, the layout QuadIndices expects, with colors[0] at begin and colors[1] at
				// end.
				detail::SetVertex(v[0], begin + f.n - ext, colors[0]);
				detail::SetVertex(v[1], begin - f.n - ext, colors[0]);
				detail::SetVertex(v[2], end + f.n + ext, colors[1]);
				detail::SetVertex(v[3], end - f.n + ext, colors[1]);
				detail::WriteQuadIndices(buffer.indices, 0, buffer.baseVertex);
				// The vertices are returned so the dotted builders can add texture coordinates
				// after the outline is written.
				return v;
			}
		} // namespace

		uint16 BuildRect(BufferRequestCallback callback, const FloatRect& rect, const Float4 (&colors)[4])
		{
			return WriteRect(callback, rect, [&](uint32 i) -> const Float4& { return colors[i]; });
		}

		uint16 BuildRect(BufferRequestCallback callback, const FloatRect& rect, const Float4& color)
		{
			return WriteRect(callback, rect, [&](uint32) -> const Float4& { return color; });
		}

		uint16 BuildRectFrame(BufferRequestCallback callback, const FloatRect& rect, const float thickness,
		                      const Float4& innerColor, const Float4& outerColor)
		{
			const auto buffer = detail::RequestBuffer(callback, 8, 24);
			if (!buffer)
			{
				return 0;
			}
			// Even slots get the outer corners, pushed thickness outward, and odd slots get rect's
			// own corners; for rect (0,0)-(10,10) and thickness 2 the outer corners are (-2,-2)
			// and (12,12).
			const float th = thickness;
			Vertex2D* v = buffer.vertices;
			detail::SetVertex(v[0], {rect.left - th, rect.top - th}, outerColor);
			detail::SetVertex(v[1], {rect.left, rect.top}, innerColor);
			detail::SetVertex(v[2], {rect.left - th, rect.bottom + th}, outerColor);
			detail::SetVertex(v[3], {rect.left, rect.bottom}, innerColor);
			detail::SetVertex(v[4], {rect.right + th, rect.top - th}, outerColor);
			detail::SetVertex(v[5], {rect.right, rect.top}, innerColor);
			detail::SetVertex(v[6], {rect.right + th, rect.bottom + th}, outerColor);
			detail::SetVertex(v[7], {rect.right, rect.bottom}, innerColor);
			for (uint32 i = 0; i < 24; ++i)
			{
				// Each pattern entry is a local slot from 0 to 7, shifted by the granted base
				// vertex.
				buffer.indices[i] = static_cast<uint16>(RectFrameIndices[i] + buffer.baseVertex);
			}
			return 24;
		}

		uint16 BuildQuad(BufferRequestCallback callback, const FloatQuad& quad, const Float4 (&colors)[4])
		{
			return WriteQuad(callback, quad, [&](uint32 i) -> const Float4& { return colors[i]; });
		}

		uint16 BuildQuad(BufferRequestCallback callback, const FloatQuad& quad, const Float4& color)
		{
			return WriteQuad(callback, quad, [&](uint32) -> const Float4& { return color; });
		}

		uint16 BuildTriangle(BufferRequestCallback callback, const Float2 (&points)[3], const Float4 (&colors)[3])
		{
			return WriteTriangle(callback, points, [&](uint32 i) -> const Float4& { return colors[i]; });
		}

		uint16 BuildTriangle(BufferRequestCallback callback, const Float2 (&points)[3], const Float4& color)
		{
			return WriteTriangle(callback, points, [&](uint32) -> const Float4& { return color; });
		}

		uint16 BuildUncappedLine(BufferRequestCallback callback, const Float2& begin, const Float2& end,
		                         const float thickness, const Float4 (&colors)[2])
		{
			LineFrame f;
			// BuildLine's pointer serves only as a success flag here; one quad is 6 indices.
			return BuildLine(callback, begin, end, thickness, false, colors, f) ? 6 : 0;
		}

		uint16 BuildSquareCapLine(BufferRequestCallback callback, const Float2& begin, const Float2& end,
		                          const float thickness, const Float4 (&colors)[2])
		{
			LineFrame f;
			return BuildLine(callback, begin, end, thickness, true, colors, f) ? 6 : 0;
		}

		uint16 BuildRoundCapLine(BufferRequestCallback callback, const Float2& begin, const Float2& end,
		                         const float thickness, const Float4 (&colors)[2], float& capAngle)
		{
			LineFrame f;
			const Vertex2D* v = BuildLine(callback, begin, end, thickness, false, colors, f);
			if (!v)
			{
				return 0;
			}
			// With n = (-e.y, e.x) this is atan2(-e.y, -e.x), the angle of the direction from end
			// back to begin; for (0,0) to (10,0) it is pi.
			capAngle = std::atan2(f.n.x, -f.n.y);
			return 6;
		}

		uint16 BuildSquareDotLine(BufferRequestCallback callback, const Float2& begin, const Float2& end,
		                          const float thickness, const Float4 (&colors)[2], const float dotOffset,
		                          const float maxScaling)
		{
			LineFrame f;
			Vertex2D* v = BuildLine(callback, begin, end, thickness, true, colors, f);
			if (!v)
			{
				return 0;
			}
			// L is the length in thickness units, the span tex.x covers from the begin vertices to
			// the end vertices.
			const float L = f.length / thickness;
			const float phase = dotOffset / 3.0f / thickness;
			// A period is 3 thickness units: phase counts dotOffset in periods, and u0 = 3 * (1 -
			// fractional part) lies in (0, 3]; thickness 4 with dotOffset 6 gives phase 0.5 and u0
			// 1.5, while dotOffset 0 gives 3.
			const float u0 = (1.0f - (phase - std::floor(phase))) * 3.0f;
			// w is 1 / (thickness * maxScaling) capped at 1: thickness 4 at scaling 1 gives 0.25,
			// thickness 0.5 gives 1.
			const float w = std::fmin(1.0f, 1.0f / (thickness * maxScaling));
			v[0].tex = v[1].tex = Float2{u0, w};
			v[2].tex = v[3].tex = Float2{u0 + L, w};
			return 6;
		}

		uint16 BuildRoundDotLine(BufferRequestCallback callback, const Float2& begin, const Float2& end,
		                         const float thickness, const Float4 (&colors)[2], const float dotOffset,
		                         const bool alignDots)
		{
			LineFrame f;
			Vertex2D* v = BuildLine(callback, begin, end, thickness, true, colors, f);
			if (!v)
			{
				return 0;
			}
			float L = f.length / thickness;
			// The round pattern has a period of 2 thickness units; phase is computed in double,
			// and u0 = 2 * (1 - fractional part) lies in (0, 2], so thickness 2 with dotOffset 1
			// gives u0 1.5.
			const double phase = static_cast<double>(dotOffset) * 0.5 / thickness;
			float u0 = static_cast<float>(2.0 * (1.0 - (phase - std::floor(phase))));
			if (alignDots)
			{
				// Alignment raises L to an odd number: L + 2 - fmod(L - 1, 2) turns 4 into 5, 5
				// into 7 and 0.5 into 3, and u0 becomes 0.5.
				L = L + 2.0f - std::fmod(L - 1.0f, 2.0f);
				u0 = 0.5f;
			}
			// tex.y is +1 on the +n side and -1 on the -n side.
			v[0].tex = Float2{u0, 1.0f};
			v[1].tex = Float2{u0, -1.0f};
			v[2].tex = Float2{u0 + L, 1.0f};
			v[3].tex = Float2{u0 + L, -1.0f};
			return 6;
		}
	} // namespace Vertex2DBuilder
} // namespace orb
