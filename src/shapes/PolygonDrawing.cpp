/*
 * Draws a polygon through the 2D renderer in three ways: filled from its stored float
 * triangulation, as the outlines of its outer and inner rings, or as the outline of each triangle.
 * The fills hand the vertex and index arrays to detail::DrawTriangulation, which passes them to
 * the renderer in one or more calls, and do nothing when no renderer is available. Positioned
 * overloads pass an offset instead of moving the polygon, so its stored points never change.
 * Overloads without a position return the polygon for chaining.
 */
#include "Polygon.hpp"
#include "ShapeDrawing.hpp"
#include "graphics/IOrbakRenderer2D.hpp"
#include "runtime/EngineContext.hpp"

namespace orb
{
	namespace
	{
		// The offset reaches the renderer as floats, like the vertices; none draws the stored
		// coordinates as they are.
		void Fill(const Polygon& polygon, const Optional<Float2>& offset, const ColorF& color)
		{
			auto* renderer = detail::Engine<IOrbakRenderer2D>();
			if (!renderer)
			{
				return;
			}
			const Float4 c = color.toFloat4();
			detail::DrawTriangulation(polygon.vertices(), polygon.indices(),
			                          [&](const Array<Float2>& v, const Array<uint16>& i) {
				                          renderer->addPolygon(v, i, offset, c);
			                          });
		}

		// An empty polygon has no rings to draw. Holes get the same thickness and colour as the
		// outer ring.
		void Frame(const Polygon& polygon, const Optional<Float2>& offset, const double thickness,
		           const ColorF& color)
		{
			if (polygon.isEmpty())
			{
				return;
			}
			const auto ring = [&](const Array<Vec2>& points) {
				detail::DrawLineString(LineStyle::Default, points.data(), points.size(), offset, thickness, false, color,
				                       true);
			};
			ring(polygon.outer());
			for (const auto& hole : polygon.inners())
			{
				ring(hole);
			}
		}

		// Unlike Fill and Frame, the offset is added here to each triangle before drawing, and the
		// renderer gets none. Shared edges are drawn twice: a square split into two triangles
		// draws its diagonal once per triangle.
		void Wireframe(const Polygon& polygon, const Vec2 offset, const double thickness, const ColorF& color)
		{
			if (polygon.isEmpty())
			{
				return;
			}
			for (uint32 i = 0; i < polygon.num_triangles(); ++i)
			{
				const Triangle t = polygon.triangle(i).movedBy(offset);
				const Vec2 points[3] = {t.p0, t.p1, t.p2};
				detail::DrawLineString(LineStyle::Default, points, 3, none, thickness, false, color, true);
			}
		}
	} // namespace

	const Polygon& Polygon::draw(const ColorF& color) const
	{
		Fill(*this, none, color);
		return *this;
	}

	void Polygon::draw(const double x, const double y, const ColorF& color) const
	{
		Fill(*this, Float2{static_cast<float>(x), static_cast<float>(y)}, color);
	}

	void Polygon::draw(const Vec2 pos, const ColorF& color) const
	{
		draw(pos.x, pos.y, color);
	}

	const Polygon& Polygon::drawFrame(const double thickness, const ColorF& color) const
	{
		Frame(*this, none, thickness, color);
		return *this;
	}

	void Polygon::drawFrame(const double x, const double y, const double thickness, const ColorF& color) const
	{
		Frame(*this, Float2{static_cast<float>(x), static_cast<float>(y)}, thickness, color);
	}

	void Polygon::drawFrame(const Vec2 pos, const double thickness, const ColorF& color) const
	{
		drawFrame(pos.x, pos.y, thickness, color);
	}

	const Polygon& Polygon::drawWireframe(const double thickness, const ColorF& color) const
	{
		Wireframe(*this, Vec2{0, 0}, thickness, color);
		return *this;
	}

	void Polygon::drawWireframe(const double x, const double y, const double thickness, const ColorF& color) const
	{
		Wireframe(*this, Vec2{x, y}, thickness, color);
	}

	void Polygon::drawWireframe(const Vec2 pos, const double thickness, const ColorF& color) const
	{
		drawWireframe(pos.x, pos.y, thickness, color);
	}

	void Polygon::drawTransformed(const double s, const double c, const Vec2 pos, const ColorF& color) const
	{
		auto* renderer = detail::Engine<IOrbakRenderer2D>();
		if (!renderer)
		{
			return;
		}
		const Float4 fc = color.toFloat4();
		// Converted to float for the renderer; s and c are passed on without normalisation.
		const float fs = static_cast<float>(s), fcos = static_cast<float>(c);
		const Float2 fpos{pos};
		detail::DrawTriangulation(vertices(), indices(), [&](const Array<Float2>& v, const Array<uint16>& i) {
			renderer->addPolygonTransformed(v, i, fs, fcos, fpos, fc);
		});
	}
} // namespace orb
