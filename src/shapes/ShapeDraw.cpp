// The draw methods of the shape values: one renderer call each, positions in double until the last step.
// Shadows are small meshes drawn with the engine's box-shadow texture.
#include <algorithm>
#include <cmath>
#include "Circle.hpp"
#include "Ellipse.hpp"
#include "Line.hpp"
#include "Quad.hpp"
#include "Rect.hpp"
#include "RectF.hpp"
#include "RoundRect.hpp"
#include "ShapeDrawing.hpp"
#include "Triangle.hpp"
#include "graphics/IOrbakRenderer2D.hpp"
#include "graphics/MeshBuffer2D.hpp"
#include "runtime/EngineContext.hpp"

namespace orb
{
	namespace
	{
		// Every draw method goes through this. Without a renderer the call is skipped, and the
		// method still returns the shape for chaining.
		template <class Call> void WithRenderer(Call&& call)
		{
			if (auto* renderer = detail::Engine<IOrbakRenderer2D>())
			{
				call(*renderer);
			}
		}

		// Narrowing to float happens here, as the last step before the renderer, so sums such as
		// centre plus offset are taken in double first.
		[[nodiscard]] Float2 F2(const Vec2 p) noexcept
		{
			return {static_cast<float>(p.x), static_cast<float>(p.y)};
		}

		[[nodiscard]] Float2 F2(const double x, const double y) noexcept
		{
			return {static_cast<float>(x), static_cast<float>(y)};
		}

		void DrawRectFrame(const RectF& r, const double inner, const double outer, const Float4& innerColor,
		                   const Float4& outerColor, const bool twoColors)
		{
			WithRenderer([&](IOrbakRenderer2D& renderer) {
				// FloatRect takes left, top, right, bottom, as in RectF::draw. The rectangle comes
				// in by inner on each side, and the band is inner + outer thick. For example, r
				// (0, 0, 100, 50) with inner 2 and outer 3 gives (2, 2, 98, 48) and thickness 5.
				const FloatRect shrunk{r.x + inner, r.y + inner, r.x + r.w - inner, r.y + r.h - inner};
				const float thickness = static_cast<float>(inner + outer);
				// Only the two-colour Rect frames pass true; the other callers hand the same
				// colour twice and take the one-colour overload.
				if (twoColors)
				{
					renderer.addRectFrame(shrunk, thickness, innerColor, outerColor);
				}
				else
				{
					renderer.addRectFrame(shrunk, thickness, innerColor);
				}
			});
		}

		// The frame of a polygonal outline through the line string.
		void DrawOutline(const Vec2* points, const uint64 count, const double thickness, const bool cornerFlag,
		                 const ColorF& color)
		{
			detail::DrawLineString(LineStyle::Default, points, count, none, thickness, cornerFlag, color, true);
		}

		void DrawMesh(const MeshBuffer2D& mesh)
		{
			WithRenderer([&](IOrbakRenderer2D& renderer) {
				// The whole index array is drawn from index 0 with the box-shadow texture. The
				// count is narrowed to uint16; the rectangle's 54 and the circle's at most 9 × 255
				// = 2295 fit.
				renderer.addMeshBuffer(renderer.getBoxShadowTexture(), mesh, 0,
				                       static_cast<uint16>(mesh.indices.size()));
			});
		}

		// Nine patches over a 4 x 4 grid whose inner lines lie the corner size in from the border.
		void RectShadow(const RectF& r, const Vec2 offset, const double blurRadius, const double spread,
		                const ColorF& color)
		{
			// A negative blur draws nothing.
			if (blurRadius < 0)
			{
				return;
			}
			// The shadow grows on every side by half the blur plus the spread.
			const double e = blurRadius * 0.5 + spread;
			const double left = r.x + offset.x - e, top = r.y + offset.y - e, W = r.w + 2 * e, H = r.h + 2 * e;
			// The corner size is the blur, but never more than half the grown width or height, so
			// the inner grid lines never cross. A small rect gets a zero-width middle column or
			// row.
			const double c = std::min({W * 0.5, H * 0.5, blurRadius});
			const double xs[4] = {left, left + c, left + W - c, left + W};
			const double ys[4] = {top, top + c, top + H - c, top + H};
			constexpr float uv[4] = {0.0f, 0.5f, 0.5f, 1.0f};
			const Float4 fc = color.toFloat4();
			// Take r (0, 0, 100, 50), offset (4, 4), blur 10 and spread 0. Then e = 5, W = 110, H
			// = 60, c = 10, xs = −1, 9, 99, 109 and ys = −1, 9, 49, 59. The mesh holds 16 grid
			// points and 9 cells of two triangles each, 54 indices in all.
			MeshBuffer2D mesh{16, 54};
			for (int row = 0; row < 4; ++row)
			{
				for (int col = 0; col < 4; ++col)
				{
					mesh.vertices[row * 4 + col] = {F2(xs[col], ys[row]), {uv[col], uv[row]}, fc};
				}
			}
			uint16* out = mesh.indices.data();
			for (uint16 row = 0; row < 3; ++row)
			{
				for (uint16 col = 0; col < 3; ++col)
				{
					const uint16 b = row * 4 + col;
					// Cell b has corners b, b + 1, b + 4 and b + 5 in the row-major grid; both
					// triangles share the diagonal from b + 1 to b + 4.
					const uint16 cell[6] = {b, uint16(b + 1), uint16(b + 4), uint16(b + 4), uint16(b + 1), uint16(b + 5)};
					out = std::copy(std::begin(cell), std::end(cell), out);
				}
			}
			DrawMesh(mesh);
		}
	} // namespace

	// ---------------------------------------------------------------- rectangles

	const RectF& RectF::draw(const ColorF& color) const
	{
		WithRenderer([&](IOrbakRenderer2D& r) { r.addRect(FloatRect{x, y, x + w, y + h}, color.toFloat4()); });
		return *this;
	}

	const RectF& RectF::drawFrame(const double thickness, const ColorF& color) const
	{
		// A single thickness is split evenly between the inner and outer parts.
		return drawFrame(thickness * 0.5, thickness * 0.5, color);
	}

	const RectF& RectF::drawFrame(const double innerThickness, const double outerThickness, const ColorF& color) const
	{
		const Float4 c = color.toFloat4();
		DrawRectFrame(*this, innerThickness, outerThickness, c, c, false);
		return *this;
	}

	const RectF& RectF::drawShadow(const Vec2& offset, const double blurRadius, const double spread,
	                               const ColorF& color) const
	{
		RectShadow(*this, offset, blurRadius, spread, color);
		return *this;
	}

	const Rect& Rect::draw(const ColorF& color) const
	{
		// The far corner is summed in int32 first.
		WithRenderer([&](IOrbakRenderer2D& r) { r.addRect(FloatRect{x, y, x + w, y + h}, color.toFloat4()); });
		return *this;
	}

	const Rect& Rect::drawFrame(const double thickness, const ColorF& color) const
	{
		return drawFrame(thickness * 0.5, thickness * 0.5, color);
	}

	const Rect& Rect::drawFrame(const double innerThickness, const double outerThickness, const ColorF& color) const
	{
		const Float4 c = color.toFloat4();
		// The int32 rect becomes a RectF before the double insets are taken.
		DrawRectFrame(RectF{*this}, innerThickness, outerThickness, c, c, false);
		return *this;
	}

	const Rect& Rect::drawFrame(const double thickness, const ColorF& innerColor, const ColorF& outerColor) const
	{
		return drawFrame(thickness * 0.5, thickness * 0.5, innerColor, outerColor);
	}

	const Rect& Rect::drawFrame(const double innerThickness, const double outerThickness, const ColorF& innerColor,
	                            const ColorF& outerColor) const
	{
		DrawRectFrame(RectF{*this}, innerThickness, outerThickness, innerColor.toFloat4(), outerColor.toFloat4(),
		              true);
		return *this;
	}

	const Rect& Rect::drawShadow(const Vec2& offset, const double blurRadius, const double spread,
	                             const ColorF& color) const
	{
		RectShadow(RectF{*this}, offset, blurRadius, spread, color);
		return *this;
	}

	// ---------------------------------------------------------------- circles and ellipses

	const Circle& Circle::draw(const ColorF& color) const
	{
		// One colour is used for both the centre and the rim.
		return draw(color, color);
	}

	const Circle& Circle::draw(const ColorF& innerColor, const ColorF& outerColor) const
	{
		WithRenderer([&](IOrbakRenderer2D& rd) {
			rd.addCircle(F2(x, y), static_cast<float>(r), innerColor.toFloat4(), outerColor.toFloat4());
		});
		return *this;
	}

	const Circle& Circle::drawFrame(const double thickness, const ColorF& color) const
	{
		return drawFrame(thickness * 0.5, thickness * 0.5, color, color);
	}

	const Circle& Circle::drawFrame(const double thickness, const ColorF& innerColor, const ColorF& outerColor) const
	{
		return drawFrame(thickness * 0.5, thickness * 0.5, innerColor, outerColor);
	}

	const Circle& Circle::drawFrame(const double innerThickness, const double outerThickness,
	                                const ColorF& color) const
	{
		return drawFrame(innerThickness, outerThickness, color, color);
	}

	const Circle& Circle::drawFrame(const double innerThickness, const double outerThickness,
	                                const ColorF& innerColor, const ColorF& outerColor) const
	{
		WithRenderer([&](IOrbakRenderer2D& rd) {
			// The renderer gets r − inner as its radius and inner + outer as the band; r 50, inner
			// 2 and outer 3 give 48 and 5.
			rd.addCircleFrame(F2(x, y), static_cast<float>(r - innerThickness),
			                  static_cast<float>(innerThickness + outerThickness), innerColor.toFloat4(),
			                  outerColor.toFloat4());
		});
		return *this;
	}

	const Circle& Circle::drawPie(const double startAngle, const double angle, const ColorF& color) const
	{
		WithRenderer([&](IOrbakRenderer2D& rd) {
			rd.addCirclePie(F2(x, y), static_cast<float>(r), static_cast<float>(startAngle),
			                static_cast<float>(angle), color.toFloat4());
		});
		return *this;
	}

	const Circle& Circle::drawPie(const double startAngle, const double angle, const ColorF& innerColor,
	                              const ColorF& outerColor) const
	{
		WithRenderer([&](IOrbakRenderer2D& rd) {
			rd.addCirclePie(F2(x, y), static_cast<float>(r), static_cast<float>(startAngle),
			                static_cast<float>(angle), innerColor.toFloat4(), outerColor.toFloat4());
		});
		return *this;
	}

	const Circle& Circle::drawArc(const double startAngle, const double angle, const double innerThickness,
	                              const double outerThickness, const ColorF& color) const
	{
		WithRenderer([&](IOrbakRenderer2D& rd) {
			// Radius and band come from the two thicknesses as in drawFrame, and the angles go to
			// the renderer as float.
			rd.addCircleArc(F2(x, y), static_cast<float>(r - innerThickness), static_cast<float>(startAngle),
			                static_cast<float>(angle), static_cast<float>(innerThickness + outerThickness),
			                color.toFloat4());
		});
		return *this;
	}

	const Circle& Circle::drawArc(const double startAngle, const double angle, const double innerThickness,
	                              const double outerThickness, const ColorF& innerColor,
	                              const ColorF& outerColor) const
	{
		WithRenderer([&](IOrbakRenderer2D& rd) {
			rd.addCircleArc(F2(x, y), static_cast<float>(r - innerThickness), static_cast<float>(startAngle),
			                static_cast<float>(angle), static_cast<float>(innerThickness + outerThickness),
			                innerColor.toFloat4(), outerColor.toFloat4());
		});
		return *this;
	}

	const Circle& Circle::drawShadow(const Vec2& offset, const double blurRadius, const double spread,
	                                 const ColorF& color) const
	{
		if (blurRadius < 0)
		{
			return *this;
		}
		// R is the radius grown by the spread.
		const double R = r + spread;
		// The blur is capped at 2R, so when R is not negative the inner ring radius R − blur/2
		// never drops below zero.
		const double blur = blurRadius * 0.5 > R ? 2 * R : blurRadius;
		const double t = blur * 0.5;
		// With r 40, spread 0 and blur 20, t is 10, outer 50 and inner 30. Blur 100 is capped to
		// 80, giving outer 80 and inner 0. outer never goes below 0, because t equals R whenever R
		// is negative.
		const float outer = static_cast<float>(t + std::abs(R)), inner = static_cast<float>(R - t);
		// A non-finite radius or blur would reach the segment count's float-to-int conversion.
		if (!std::isfinite(outer) || !std::isfinite(inner))
		{
			return *this;
		}
		const Float2 c = F2(x + offset.x, y + offset.y);
		// The segment count grows with the outer radius and stays between 18 and 255; outer 50
		// gives 29.25, cut to 29.
		const uint16 n = static_cast<uint16>(std::min(outer * 0.225f + 18.0f, 255.0f));
		const Float4 fc = color.toFloat4();
		// The mesh holds n outer points, n inner points and the centre, with 6 indices per ring
		// quad and 3 per fan triangle, 9n in all.
		MeshBuffer2D mesh{2 * static_cast<size_t>(n) + 1, 9 * static_cast<size_t>(n)};
		const float step = 6.2831855f / n;
		for (uint16 i = 0; i < n; ++i)
		{
			const float phi = i * step;
			const float cs = std::cos(phi), sn = std::sin(phi);
			// Outer points take v = 0 and inner points 0.5, so the ring samples the texture from
			// its edge to its middle. y is subtracted, so the points run counter-clockwise on the
			// screen, starting at the right.
			mesh.vertices[i] = {{c.x + cs * outer, c.y - sn * outer}, {0.5f, 0.0f}, fc};
			mesh.vertices[n + i] = {{c.x + cs * inner, c.y - sn * inner}, {0.5f, 0.5f}, fc};
		}
		// The centre vertex, at index 2n, shares the inner points' texture coordinate.
		mesh.vertices[2 * n] = {c, {0.5f, 0.5f}, fc};
		uint16* out = mesh.indices.data();
		for (uint16 i = 0; i < n; ++i)
		{
			// j wraps to 0 after the last segment, which closes the ring.
			const uint16 j = (i + 1) % n;
			const uint16 quad[6] = {i, j, uint16(n + i), uint16(n + i), j, uint16(n + j)};
			out = std::copy(std::begin(quad), std::end(quad), out);
		}
		for (uint16 i = 0; i < n; ++i)
		{
			const uint16 j = (i + 1) % n;
			// The inner disc is fanned from the centre vertex.
			const uint16 fan[3] = {uint16(n + i), uint16(2 * n), uint16(n + j)};
			out = std::copy(std::begin(fan), std::end(fan), out);
		}
		DrawMesh(mesh);
		return *this;
	}

	const Ellipse& Ellipse::draw(const ColorF& color) const
	{
		return draw(color, color);
	}

	const Ellipse& Ellipse::draw(const ColorF& innerColor, const ColorF& outerColor) const
	{
		WithRenderer([&](IOrbakRenderer2D& rd) {
			rd.addEllipse(F2(x, y), static_cast<float>(a), static_cast<float>(b), innerColor.toFloat4(),
			              outerColor.toFloat4());
		});
		return *this;
	}

	const Ellipse& Ellipse::drawFrame(const double thickness, const ColorF& color) const
	{
		return drawFrame(thickness * 0.5, thickness * 0.5, color);
	}

	const Ellipse& Ellipse::drawFrame(const double innerThickness, const double outerThickness,
	                                  const ColorF& color) const
	{
		WithRenderer([&](IOrbakRenderer2D& rd) {
			const Float4 c = color.toFloat4();
			// Both half-axes shrink by the inner thickness, and the band is the sum of the two
			// thicknesses, as for the circle frame.
			rd.addEllipseFrame(F2(x, y), static_cast<float>(a - innerThickness), static_cast<float>(b - innerThickness),
			                   static_cast<float>(innerThickness + outerThickness), c, c);
		});
		return *this;
	}

	// ---------------------------------------------------------------- triangles and quads

	const Triangle& Triangle::draw(const ColorF& color) const
	{
		WithRenderer([&](IOrbakRenderer2D& rd) { rd.addTriangle({F2(p0), F2(p1), F2(p2)}, color.toFloat4()); });
		return *this;
	}

	const Triangle& Triangle::draw(const ColorF& c0, const ColorF& c1, const ColorF& c2) const
	{
		WithRenderer([&](IOrbakRenderer2D& rd) {
			rd.addTriangle({F2(p0), F2(p1), F2(p2)}, {c0.toFloat4(), c1.toFloat4(), c2.toFloat4()});
		});
		return *this;
	}

	const Triangle& Triangle::drawFrame(const double thickness, const ColorF& color) const
	{
		const Vec2 points[3] = {p0, p1, p2};
		DrawOutline(points, 3, thickness, false, color);
		return *this;
	}

	const Triangle& Triangle::drawFrame(const double innerThickness, const double outerThickness,
	                                    const ColorF& color) const
	{
		// The outline is stretched by half the thickness difference and drawn with their sum.
		// Inner 2 and outer 6 give a stretch of 2 and thickness 8, so the band's centre line sits
		// 2 off the outline.
		const Triangle t = stretched((outerThickness - innerThickness) * 0.5);
		const Vec2 points[3] = {t.p0, t.p1, t.p2};
		DrawOutline(points, 3, innerThickness + outerThickness, outerThickness == 0, color);
		return *this;
	}

	const Quad& Quad::draw(const ColorF& color) const
	{
		WithRenderer([&](IOrbakRenderer2D& rd) {
			rd.addQuad(FloatQuad{F2(p0), F2(p1), F2(p2), F2(p3)}, color.toFloat4());
		});
		return *this;
	}

	const Quad& Quad::draw(const ColorF& c0, const ColorF& c1, const ColorF& c2, const ColorF& c3) const
	{
		WithRenderer([&](IOrbakRenderer2D& rd) {
			rd.addQuad(FloatQuad{F2(p0), F2(p1), F2(p2), F2(p3)},
			           {c0.toFloat4(), c1.toFloat4(), c2.toFloat4(), c3.toFloat4()});
		});
		return *this;
	}

	const Quad& Quad::drawFrame(const double thickness, const ColorF& color) const
	{
		const Vec2 points[4] = {p0, p1, p2, p3};
		DrawOutline(points, 4, thickness, false, color);
		return *this;
	}

	const Quad& Quad::drawFrame(const double innerThickness, const double outerThickness, const ColorF& color) const
	{
		// The split into stretch and thickness works as it does for the triangle frame.
		const Quad q = stretched((outerThickness - innerThickness) * 0.5);
		const Vec2 points[4] = {q.p0, q.p1, q.p2, q.p3};
		DrawOutline(points, 4, innerThickness + outerThickness, outerThickness == 0, color);
		return *this;
	}

	// ---------------------------------------------------------------- rounded rectangles

	const RoundRect& RoundRect::draw(const ColorF& color) const
	{
		WithRenderer([&](IOrbakRenderer2D& rd) {
			// The size goes twice: once as the right and bottom edges of the FloatRect, and again
			// as width and height.
			rd.addRoundRect(FloatRect{x, y, x + w, y + h}, static_cast<float>(w), static_cast<float>(h),
			                static_cast<float>(r), color.toFloat4());
		});
		return *this;
	}

	const RoundRect& RoundRect::drawFrame(const double thickness, const ColorF& color) const
	{
		return drawFrame(thickness * 0.5, thickness * 0.5, color);
	}

	const RoundRect& RoundRect::drawFrame(const double innerThickness, const double outerThickness,
	                                      const ColorF& color) const
	{
		// Only a rect with both width and height zero skips the frame; one with a single zero side
		// still goes on.
		if (w == 0 && h == 0)
		{
			return *this;
		}
		// The outline is offset by half the thickness difference and drawn with their sum, as the
		// triangle and quad frames are.
		const Array<Vec2> outline = RoundRectOutline(*this, (outerThickness - innerThickness) * 0.5);
		DrawOutline(outline.data(), outline.size(), innerThickness + outerThickness, false, color);
		return *this;
	}

	const RoundRect& RoundRect::drawShadow(const Vec2& offset, const double blurRadius, const double spread,
	                                       const ColorF& color) const
	{
		if (blurRadius < 0)
		{
			return *this;
		}
		const double m = std::min(w * 0.5, h * 0.5);
		// t is half the blur, capped at half the smaller side plus the spread.
		const double t = blurRadius * 0.5 > m + spread ? m + spread : blurRadius * 0.5;
		// s is how far the core rectangle grows on each side: the spread less the larger of t and
		// the corner radius. A negative s pulls the core in, and the corner arcs stand around its
		// corners.
		const double s = spread - std::max(t, r);
		const double left = x + offset.x - s, top = y + offset.y - s;
		const double right = left + w + 2 * s, bottom = top + h + 2 * s;
		const double rho = std::min({w * 0.5, h * 0.5, r});
		// D is the inner ring's radius, zero once t reaches rho, and C is the outer ring's. Take w
		// 100, h 60, r 10, blur 20 and spread 0: m 30, t 10, s −10, rho 10, D 0, C 20. The core
		// comes in 10, and the outer ring reaches 10 beyond the rectangle's edge.
		const double D = std::max(0.0, rho - t), C = t + rho + std::max(0.0, t - r);
		// Like the circle's, a non-finite radius or blur draws nothing rather than a mesh of non-finite points.
		if (std::isnan(r) || !std::isfinite(C) || !std::isfinite(D) || !std::isfinite(left + right + top + bottom))
		{
			return *this;
		}
		// The corner point count follows the outer radius times the current maximum scaling.
		const uint16 n = CornerPointCount(detail::CurrentMaxScaling() * C);

		const Float4 fc = color.toFloat4();
		const uint32 ring = 4u * n;
		// The mesh holds four core corners and two rings of 4n points. The 36n + 18 indices are 6
		// for the core, n + 1 triangles per corner and 2 triangles per ring point.
		MeshBuffer2D mesh{8 * static_cast<size_t>(n) + 4, 36 * static_cast<size_t>(n) + 18};
		const Float2 inside{0.5f, 0.5f}, rim{0.5f, 0.0f};
		// The core corners run right-top, right-bottom, left-bottom, left-top, the same order as
		// the arcs, so core corner k pairs with arc k.
		mesh.vertices[0] = {F2(right, top), inside, fc};
		mesh.vertices[1] = {F2(right, bottom), inside, fc};
		mesh.vertices[2] = {F2(left, bottom), inside, fc};
		mesh.vertices[3] = {F2(left, top), inside, fc};
		// Each ring runs clockwise on the screen, starting straight above the right-top corner.
		// Arc i covers angles 0 to π/2 inclusive over n points, and the second and fourth corners
		// walk it backwards so the ring stays continuous.
		const auto outline = [&](const uint32 first, const double radius, const Float2 uv) {
			uint32 k = first;
			const auto put = [&](const double px, const double py) { mesh.vertices[k++] = {F2(px, py), uv, fc}; };
			const auto arc = [&](const uint16 i) {
				const double a = i * 1.5707963267948966 / (n - 1);
				return Vec2{std::sin(a) * radius, -std::cos(a) * radius};
			};
			for (uint16 i = 0; i < n; ++i)
			{
				put(right + arc(i).x, top + arc(i).y);
			}
			for (int32 i = n - 1; i >= 0; --i)
			{
				put(right + arc(static_cast<uint16>(i)).x, bottom - arc(static_cast<uint16>(i)).y);
			}
			for (uint16 i = 0; i < n; ++i)
			{
				put(left - arc(i).x, bottom - arc(i).y);
			}
			for (int32 i = n - 1; i >= 0; --i)
			{
				put(left - arc(static_cast<uint16>(i)).x, top + arc(static_cast<uint16>(i)).y);
			}
		};
		// The inner ring starts at 4 and the outer at 4 + 4n, so ring position j is vertex j + 4
		// on the inner ring and j + 4 + 4n on the outer.
		outline(4, D, inside);
		outline(4 + ring, C, rim);

		uint16* out = mesh.indices.data();
		const auto tri = [&](const uint32 a, const uint32 b, const uint32 c) {
			*out++ = static_cast<uint16>(a), *out++ = static_cast<uint16>(b), *out++ = static_cast<uint16>(c);
		};
		// The core rectangle is split along its 0-2 diagonal.
		tri(3, 0, 2);
		tri(2, 0, 1);
		for (uint32 k = 0; k < 4; ++k)
		{
			for (uint32 i = 0; i + 1 < n; ++i)
			{
				// Each corner is fanned from its core corner k over its own arc.
				tri(k, 4 + k * n + i, 4 + k * n + i + 1);
			}
			// q is the first point of the next corner's arc, wrapping to 4 after the last corner.
			// The two triangles fill the straight side between the arcs.
			const uint32 q = 4 + ((k + 1) * n) % ring;
			tri(k, 4 + k * n + n - 1, q);
			tri(k, q, (k + 1) % 4);
		}
		for (uint32 j = 0; j < ring; ++j)
		{
			const uint32 j2 = (j + 1) % ring;
			// Each ring step is a quad between outer j, j2 and inner j, j2, split along the line
			// from outer j2 to inner j.
			tri(ring + 4 + j, ring + 4 + j2, 4 + j);
			tri(4 + j, ring + 4 + j2, 4 + j2);
		}
		DrawMesh(mesh);
		return *this;
	}

	// ---------------------------------------------------------------- lines

	const Line& Line::draw(const ColorF& color) const
	{
		// The default style and thickness 1 are used, with the colour at both ends.
		return draw(LineStyle::Default, 1.0, color, color);
	}

	const Line& Line::draw(const ColorF& colorBegin, const ColorF& colorEnd) const
	{
		return draw(LineStyle::Default, 1.0, colorBegin, colorEnd);
	}

	const Line& Line::draw(const double thickness, const ColorF& color) const
	{
		return draw(LineStyle::Default, thickness, color, color);
	}

	const Line& Line::draw(const double thickness, const ColorF& colorBegin, const ColorF& colorEnd) const
	{
		return draw(LineStyle::Default, thickness, colorBegin, colorEnd);
	}

	const Line& Line::draw(const LineStyle& style, const double thickness, const ColorF& color) const
	{
		return draw(style, thickness, color, color);
	}

	const Line& Line::draw(const LineStyle& style, const double thickness, const ColorF& colorBegin,
	                       const ColorF& colorEnd) const
	{
		WithRenderer([&](IOrbakRenderer2D& rd) {
			// The endpoints go to float here, and a colour is given for each end.
			rd.addLine(style, F2(begin), F2(end), static_cast<float>(thickness),
			           {colorBegin.toFloat4(), colorEnd.toFloat4()});
		});
		return *this;
	}
} // namespace orb
