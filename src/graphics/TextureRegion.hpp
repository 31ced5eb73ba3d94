#pragma once
#include "Texture.hpp"
#include "TexturedQuad.hpp"
#include "shapes/FloatRect.hpp"
#include "shapes/RectF.hpp"

namespace orb
{
	// A texture with a texture-coordinate rectangle and a drawing size in pixels. A uv rectangle whose left
	// exceeds its right (or top its bottom) mirrors (or flips) the picture.
	struct TextureRegion
	{
		Texture texture;
		FloatRect uvRect{0, 0, 1, 1};
		Float2 size{0, 0};

		TextureRegion() = default;
		// The whole texture at its own size; also how a Texture converts to a region.
		TextureRegion(const Texture& _texture);
		TextureRegion(const Texture& _texture, const FloatRect& uv, const Vec2& _size);
		TextureRegion(const Texture& _texture, float l, float t, float r, float b, double w, double h);

		[[nodiscard]] RectF region(double x, double y) const;
		[[nodiscard]] RectF region(const Vec2& pos = Vec2{0, 0}) const;
		[[nodiscard]] RectF regionAt(double x, double y) const;
		[[nodiscard]] RectF regionAt(const Vec2& pos) const;

		// Four-colour forms take the corners top-left, top-right, bottom-right, bottom-left.
		RectF draw(const ColorF& color = ColorF{1.0}) const;
		RectF draw(double x, double y, const ColorF& color = ColorF{1.0}) const;
		RectF draw(const Vec2& pos, const ColorF& color = ColorF{1.0}) const;
		RectF draw(const ColorF& c0, const ColorF& c1, const ColorF& c2, const ColorF& c3) const;
		RectF draw(double x, double y, const ColorF& c0, const ColorF& c1, const ColorF& c2, const ColorF& c3) const;
		RectF draw(const Vec2& pos, const ColorF& c0, const ColorF& c1, const ColorF& c2, const ColorF& c3) const;
		RectF drawAt(double x, double y, const ColorF& color = ColorF{1.0}) const;
		RectF drawAt(const Vec2& pos, const ColorF& color = ColorF{1.0}) const;
		RectF drawAt(double x, double y, const ColorF& c0, const ColorF& c1, const ColorF& c2, const ColorF& c3) const;
		RectF drawAt(const Vec2& pos, const ColorF& c0, const ColorF& c1, const ColorF& c2, const ColorF& c3) const;
		// Only the part inside the clip is drawn; a miss draws nothing and gives a zero-size rectangle.
		RectF drawClipped(double x, double y, const RectF& clip, const ColorF& color = ColorF{1.0}) const;
		RectF drawClipped(const Vec2& pos, const RectF& clip, const ColorF& color = ColorF{1.0}) const;
		RectF drawAtClipped(double x, double y, const RectF& clip, const ColorF& color = ColorF{1.0}) const;
		RectF drawAtClipped(const Vec2& pos, const RectF& clip, const ColorF& color = ColorF{1.0}) const;

		[[nodiscard]] TextureRegion mirrored(bool mirror = true) const;
		[[nodiscard]] TextureRegion flipped(bool flip = true) const;
		[[nodiscard]] TextureRegion scaled(double s) const;
		[[nodiscard]] TextureRegion scaled(double sx, double sy) const;
		[[nodiscard]] TextureRegion scaled(const Vec2& s) const;
		[[nodiscard]] TextureRegion resized(double s) const;
		[[nodiscard]] TextureRegion resized(double w, double h) const;
		[[nodiscard]] TextureRegion resized(const Vec2& s) const;
		// The largest size of the region's aspect inside (w, h); without scaleUp never larger than now.
		[[nodiscard]] TextureRegion fitted(double w, double h, bool scaleUp = true) const;
		[[nodiscard]] TextureRegion fitted(const Vec2& s, bool scaleUp = true) const;

		// Turned about the region's centre; positive angles turn clockwise on screen.
		[[nodiscard]] TexturedQuad rotated(double angle) const;
		// The region at (0, 0) turned about the point, which drawAt of the result places.
		[[nodiscard]] TexturedQuad rotatedAt(double x, double y, double angle) const;
		[[nodiscard]] TexturedQuad rotatedAt(const Vec2& pos, double angle) const;
	};

} // namespace orb
