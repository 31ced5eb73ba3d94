#pragma once
// The cat hidden in the dark: drawn with its picture's top-left corner half a picture above and left of its
// centre, hit only on the picture's opaque pixels.
#include <Orbak.hpp>

class TargetCat
{
public:
	// At a random place in the scene.
	TargetCat();

	// Whether the cat was clicked this frame; a hit moves it to a random place in the scene.
	bool update();
	void draw() const;

	[[nodiscard]] orb::Vec2 pos() const noexcept { return m_pos; }
	// Integer halves of the picture, as the picture's pixels are placed.
	[[nodiscard]] orb::Vec2 topLeft() const noexcept;
	[[nodiscard]] orb::Point size() const noexcept { return m_image.size(); }

private:
	orb::Vec2 m_pos;
	orb::Texture m_texture;
	// The picture's outline with its top-left corner at (0, 0).
	orb::Polygon m_hitShape;
	orb::Image m_image;
};
