#pragma once
#include "MeshBuffer2D.hpp"
#include "Texture.hpp"
#include "shapes/FloatRect.hpp"
#include "shapes/RoundRect.hpp"

namespace orb
{
	// A rounded rectangle painted with a texture; the uv rectangle is stretched over its bounding rectangle.
	struct TexturedRoundRect
	{
		RoundRect rect{};
		Texture texture;
		FloatRect uvRect{0, 0, 1, 1};

		TexturedRoundRect() = default;
		TexturedRoundRect(const Texture& _texture, const FloatRect& uv, const RoundRect& _rect);
		TexturedRoundRect(const Texture& _texture, float l, float t, float r, float b, const RoundRect& _rect);

		// Draws the rectangle where it is and gives this value's own rectangle.
		const RoundRect& draw(const ColorF& color = ColorF{1.0}) const;
		// Drawn with its centre at the point.
		RoundRect drawAt(double x, double y, const ColorF& color = ColorF{1.0}) const;
		RoundRect drawAt(const Vec2& pos, const ColorF& color = ColorF{1.0}) const;
	};

	namespace detail
	{
		// The triangle fan draw() hands to the renderer; maxScaling sets the points per corner. Empty when the
		// width or height is zero or a value is not finite.
		[[nodiscard]] MeshBuffer2D BuildTexturedRoundRectMesh(const RoundRect& rect, const FloatRect& uv,
		                                                      const Float4& color, float maxScaling);
	} // namespace detail
} // namespace orb
