#pragma once
#include "Texture.hpp"
#include "shapes/Circle.hpp"
#include "shapes/FloatRect.hpp"

namespace orb
{
	// A circle painted with a texture: its rim takes the ellipse inscribed in the uv rectangle.
	struct TexturedCircle
	{
		Circle circle{};
		Texture texture;
		FloatRect uvRect{0, 0, 1, 1};

		TexturedCircle() = default;
		TexturedCircle(const Texture& _texture, const FloatRect& uv, const Circle& _circle);
		TexturedCircle(const Texture& _texture, float l, float t, float r, float b, const Circle& _circle);

		// Draws the circle where it is and gives this value's own circle.
		const Circle& draw(const ColorF& color = ColorF{1.0}) const;
		// Drawn with its centre at the point.
		Circle draw(double x, double y, const ColorF& color = ColorF{1.0}) const;
		Circle draw(const Vec2& pos, const ColorF& color = ColorF{1.0}) const;
	};
} // namespace orb
