#pragma once
// A ready-made filled shape: vertices in outline order (clockwise on the screen) and triangles over them.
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

	private:
		Array<Float2> m_vertices;
		// Three per triangle.
		Array<uint16> m_indices;
	};
} // namespace orb
