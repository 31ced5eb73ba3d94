#pragma once
#include "Texture.hpp"
#include "shapes/FloatRect.hpp"
#include "shapes/Quad.hpp"

namespace orb
{
	// A quad painted with a texture: p0 takes the uv rectangle's top-left, p1 its top-right, p2 its bottom-right
	// and p3 its bottom-left.
	struct TexturedQuad
	{
		Quad quad{};
		Texture texture;
		FloatRect uvRect{0, 0, 1, 1};
		// The point drawAt places at its argument.
		Float2 center{0, 0};

		TexturedQuad() = default;
		TexturedQuad(const Texture& _texture, const FloatRect& uv, const Quad& _quad, const Float2& _center);
		TexturedQuad(const Texture& _texture, float l, float t, float r, float b, const Quad& _quad,
		             const Float2& _center);

		// Draws the quad where it is and gives this value's own quad.
		const Quad& draw(const ColorF& color = ColorF{1.0}) const;
		Quad draw(double x, double y, const ColorF& color = ColorF{1.0}) const;
		Quad draw(const Vec2& pos, const ColorF& color = ColorF{1.0}) const;
		Quad drawAt(double x, double y, const ColorF& color = ColorF{1.0}) const;
		Quad drawAt(const Vec2& pos, const ColorF& color = ColorF{1.0}) const;
	};
} // namespace orb
