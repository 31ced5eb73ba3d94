#pragma once
// A ready-made filled shape: vertices in outline order (clockwise on the screen) and triangles over them.
// Generators that would need more than 65536 vertices, or get non-finite sizes where a count is derived, give the
// empty shape.
#include "Line.hpp"
#include "RectF.hpp"
#include "foundation/Array.hpp"
#include "foundation/Color.hpp"
#include "foundation/Palette.hpp"
#include "foundation/PointVector.hpp"

namespace orb
{
	class Polygon;

	class Shape2D
	{
	public:
		Shape2D() = default;
		Shape2D(Array<Float2> vertices, Array<uint16> indices) noexcept
		    : m_vertices{std::move(vertices)}, m_indices{std::move(indices)}
		{
		}

		[[nodiscard]] const Array<Float2>& vertices() const noexcept { return m_vertices; }
		[[nodiscard]] Array<uint16> indices() const { return m_indices; }

		// Generators. Angles are radians, turning clockwise on the screen; angle 0 puts the first point of
		// regular shapes straight above the centre.
		[[nodiscard]] static Shape2D Arrow(const Vec2& from, const Vec2& to, double width, const Vec2& headSize);
		[[nodiscard]] static Shape2D Arrow(const Line& line, double width, const Vec2& headSize);
		[[nodiscard]] static Shape2D Plus(double r, double width, const Vec2& center = Vec2{0, 0}, double angle = 0.0);
		[[nodiscard]] static Shape2D Cross(double r, double width, const Vec2& center = Vec2{0, 0},
		                                   double angle = 0.0);
		[[nodiscard]] static Shape2D Ngon(uint32 n, double r, const Vec2& center = Vec2{0, 0}, double angle = 0.0);
		[[nodiscard]] static Shape2D Pentagon(double r, const Vec2& center = Vec2{0, 0}, double angle = 0.0);
		[[nodiscard]] static Shape2D Hexagon(double r, const Vec2& center = Vec2{0, 0}, double angle = 0.0);
		[[nodiscard]] static Shape2D NStar(uint32 n, double rOuter, double rInner, const Vec2& center = Vec2{0, 0},
		                                   double angle = 0.0);
		[[nodiscard]] static Shape2D Star(double r, const Vec2& center = Vec2{0, 0}, double angle = 0.0);
		[[nodiscard]] static Shape2D Rhombus(double w, double h, const Vec2& center = Vec2{0, 0}, double angle = 0.0);
		// A rectangle with a triangular pointer from the side facing the target.
		[[nodiscard]] static Shape2D RectBalloon(const RectF& rect, const Vec2& target,
		                                         double pointingRootRatio = 0.5);
		// Rising from left to right with base as the lower right corner; mirrored (counter-clockwise) otherwise.
		[[nodiscard]] static Shape2D Stairs(const Vec2& base, double w, double h, int32 steps, bool upStairs = true);

		// Drawing; more than one renderer call holds is drawn in parts.
		const Shape2D& draw(const ColorF& color = Palette::White) const;
		const Shape2D& drawFrame(double thickness = 1.0, const ColorF& color = Palette::White) const;

		// Also converts implicitly, through Polygon's constructor.
		[[nodiscard]] Polygon asPolygon() const;

	private:
		Array<Float2> m_vertices;
		// Three per triangle.
		Array<uint16> m_indices;
	};
} // namespace orb
