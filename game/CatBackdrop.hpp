#pragma once
// Cats that fade in at random places behind the title and the result, stay a while, fade out and come back
// elsewhere.
#include <Orbak.hpp>

class CatBackdrop
{
public:
	CatBackdrop();

	void update();
	void draw() const;

private:
	void placeCats();

	orb::Texture m_texture;
	orb::Array<orb::Vec2> m_positions;
	orb::int32 m_count = 0;
	// Measures how long the cats have been shown; paused while they fade out.
	orb::Stopwatch m_stopwatch;
	double m_showSeconds = 3.0;
	orb::Transition m_fade{orb::Duration{1.0}, orb::Duration{1.0}};
};
