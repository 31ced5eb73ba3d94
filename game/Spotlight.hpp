#pragma once
// The dark over the playing scene: black everywhere but a 100 x 100 square centred on the cursor. The outer ring
// reaches a whole scene beyond each side, so the scene stays covered wherever in it the cursor is.
#include <Orbak.hpp>

class Spotlight
{
public:
	Spotlight();

	// Follows the cursor.
	void update();
	void draw() const;

private:
	orb::Vec2 m_cursorPos;
	// Centred on the scene centre (400, 300); drawn moved by the cursor's offset from it.
	orb::Polygon m_shape;
	double m_opacity = 1.0;
};
