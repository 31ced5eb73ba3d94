#include "Spotlight.hpp"

using namespace orb;

namespace
{
	constexpr Vec2 ShapeCentre{400, 300};

	Polygon DarkWithSquareHole()
	{
		const Array<Vec2> outer{{-800, -600}, {1600, -600}, {1600, 1200}, {-800, 1200}};
		Array<Array<Vec2>> holes{{{450, 250}, {350, 250}, {350, 350}, {450, 350}}};
		return Polygon{outer, std::move(holes), false};
	}
} // namespace

Spotlight::Spotlight() : m_cursorPos{Cursor::Pos()}, m_shape{DarkWithSquareHole()}
{
}

void Spotlight::update()
{
	m_cursorPos = Cursor::Pos();
}

void Spotlight::draw() const
{
	// Drawn at an offset rather than through a moved copy: the same triangles, nothing copied per frame.
	m_shape.draw(m_cursorPos - ShapeCentre, ColorF{0, 0, 0, m_opacity});
}
