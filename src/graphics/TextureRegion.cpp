/*
 * Turns a texture region into drawing calls and derived shapes. Every draw path ends in an
 * anonymous Draw helper or in drawClipped. These hand the renderer a rectangle given by its edges
 * (left, top, right, bottom) together with the uv rectangle, and return the drawn area as position
 * and size. When the engine has no 2D renderer, nothing is drawn but the rectangle is still
 * returned. The transform methods copy the texture into a new region with a changed uv rectangle
 * or size, while the rotation methods build a TexturedQuad instead.
 */
#include "TextureRegion.hpp"
#include <algorithm>
#include <cmath>
#include "IOrbakRenderer2D.hpp"
#include "runtime/EngineContext.hpp"

namespace orb
{
	namespace
	{
		// Converts position and size to the edge form the renderer takes: (10, 20, 30, 40) gives
		// left 10, top 20, right 40, bottom 60.
		[[nodiscard]] FloatRect Corners(const double x, const double y, const double w, const double h) noexcept
		{
			return FloatRect{x, y, x + w, y + h};
		}

		// Shared by every single-colour draw and drawAt; x and y are already the top-left corner,
		// and the returned rectangle is the region's full size there.
		RectF Draw(const TextureRegion& region, const double x, const double y, const ColorF& color)
		{
			if (auto* renderer = detail::Engine<IOrbakRenderer2D>())
			{
				renderer->addTextureRegion(region.texture, Corners(x, y, region.size.x, region.size.y), region.uvRect,
				                           color.toFloat4());
			}
			return RectF{x, y, region.size.x, region.size.y};
		}

		RectF Draw(const TextureRegion& region, const double x, const double y, const ColorF& c0, const ColorF& c1,
		           const ColorF& c2, const ColorF& c3)
		{
			// The four colours reach the renderer as one array, in the corner order the header
			// gives.
			const Float4 colors[4] = {c0.toFloat4(), c1.toFloat4(), c2.toFloat4(), c3.toFloat4()};
			if (auto* renderer = detail::Engine<IOrbakRenderer2D>())
			{
				renderer->addTextureRegion(region.texture, Corners(x, y, region.size.x, region.size.y), region.uvRect,
				                           colors);
			}
			return RectF{x, y, region.size.x, region.size.y};
		}

		// The corners (0, 0), (w, 0), (w, h), (0, h) turned by angle about `pivot`.
		[[nodiscard]] TexturedQuad Rotated(const TextureRegion& region, const Vec2 pivot, const double angle)
		{
			// Sine and cosine are computed once and reused for all four corners.
			const double s = std::sin(angle), c = std::cos(angle);
			const auto turn = [&](const double px, const double py)
			{
				const double dx = px - pivot.x, dy = py - pivot.y;
				// Rotates the corner's offset from the pivot; with y pointing down, a positive
				// angle turns clockwise, e.g. pivot (0, 0) and angle pi/2 send (w, 0) to (0, w).
				return Vec2{pivot.x + dx * c - dy * s, pivot.y + dx * s + dy * c};
			};
			const double w = region.size.x, h = region.size.y;
			// The pivot becomes the quad's center, so drawAt on the result puts the pivot on the
			// given point.
			return TexturedQuad{region.texture, region.uvRect, Quad{turn(0, 0), turn(w, 0), turn(w, h), turn(0, h)},
			                    Float2{pivot}};
		}
	} // namespace

	// The uv rectangle spans the whole texture and the size is the texture's pixel size.
	TextureRegion::TextureRegion(const Texture& _texture)
	    : texture{_texture}, uvRect{0, 0, 1, 1}, size{Float2{_texture.size()}}
	{
	}

	TextureRegion::TextureRegion(const Texture& _texture, const FloatRect& uv, const Vec2& _size)
	    : texture{_texture}, uvRect{uv}, size{_size}
	{
	}

	TextureRegion::TextureRegion(const Texture& _texture, const float l, const float t, const float r, const float b,
	                             const double w, const double h)
	    : texture{_texture}, uvRect{l, t, r, b}, size{Vec2{w, h}}
	{
	}

	RectF TextureRegion::region(const double x, const double y) const
	{
		return RectF{x, y, size.x, size.y};
	}

	RectF TextureRegion::region(const Vec2& pos) const
	{
		return region(pos.x, pos.y);
	}

	RectF TextureRegion::regionAt(const double x, const double y) const
	{
		// Centres the rectangle on the point: size 40x20 at (100, 100) gives (80, 90, 40, 20).
		return RectF{x - size.x * 0.5, y - size.y * 0.5, size.x, size.y};
	}

	RectF TextureRegion::regionAt(const Vec2& pos) const
	{
		return regionAt(pos.x, pos.y);
	}

	RectF TextureRegion::draw(const ColorF& color) const
	{
		return Draw(*this, 0, 0, color);
	}

	RectF TextureRegion::draw(const double x, const double y, const ColorF& color) const
	{
		return Draw(*this, x, y, color);
	}

	RectF TextureRegion::draw(const Vec2& pos, const ColorF& color) const
	{
		return Draw(*this, pos.x, pos.y, color);
	}

	RectF TextureRegion::draw(const ColorF& c0, const ColorF& c1, const ColorF& c2, const ColorF& c3) const
	{
		return Draw(*this, 0, 0, c0, c1, c2, c3);
	}

	RectF TextureRegion::draw(const double x, const double y, const ColorF& c0, const ColorF& c1, const ColorF& c2,
	                          const ColorF& c3) const
	{
		return Draw(*this, x, y, c0, c1, c2, c3);
	}

	RectF TextureRegion::draw(const Vec2& pos, const ColorF& c0, const ColorF& c1, const ColorF& c2,
	                          const ColorF& c3) const
	{
		return Draw(*this, pos.x, pos.y, c0, c1, c2, c3);
	}

	RectF TextureRegion::drawAt(const double x, const double y, const ColorF& color) const
	{
		// Same centring as regionAt, followed by the top-left draw.
		return Draw(*this, x - size.x * 0.5, y - size.y * 0.5, color);
	}

	RectF TextureRegion::drawAt(const Vec2& pos, const ColorF& color) const
	{
		return drawAt(pos.x, pos.y, color);
	}

	RectF TextureRegion::drawAt(const double x, const double y, const ColorF& c0, const ColorF& c1, const ColorF& c2,
	                            const ColorF& c3) const
	{
		return Draw(*this, x - size.x * 0.5, y - size.y * 0.5, c0, c1, c2, c3);
	}

	RectF TextureRegion::drawAt(const Vec2& pos, const ColorF& c0, const ColorF& c1, const ColorF& c2,
	                            const ColorF& c3) const
	{
		return drawAt(pos.x, pos.y, c0, c1, c2, c3);
	}

	RectF TextureRegion::drawClipped(const double x, const double y, const RectF& clip, const ColorF& color) const
	{
		const double sx = size.x, sy = size.y;
		// Left and top are the intersection's top-left corner with the region placed at (x, y).
		const double left = std::max(x, clip.x), top = std::max(y, clip.y);
		const double clipRight = clip.x + clip.w, clipBottom = clip.y + clip.h;
		const RectF empty{left, top, 0, 0};
		// The clip ends before the region starts, or has no width or height.
		if (clipRight <= left || clipBottom <= top)
		{
			return empty;
		}
		const double right = std::min(clipRight, x + sx), bottom = std::min(clipBottom, y + sy);
		// A zero-size region or a NaN coordinate leaves nothing to draw and would divide 0 by 0 below.
		if (clip.x >= right || clip.y >= bottom || !(std::abs(right - left) > 0) || !(std::abs(bottom - top) > 0))
		{
			return empty;
		}
		const double l = uvRect.left, t = uvRect.top, r = uvRect.right, b = uvRect.bottom;
		// Each uv edge moves by the cut-off share of the size. Region 100x50 at (10, 20) with uv
		// (0, 0, 1, 1) and clip (60, 0, 100, 100) gives left 60 and right 110, uv left 0.5 with
		// the other uv edges unchanged, and returns (60, 20, 50, 50). Using r - l and b - t keeps
		// a mirrored or flipped uv mirrored.
		const FloatRect uv{l + (left - x) / sx * (r - l), t + (top - y) / sy * (b - t),
		                   r - (sx + x - right) / sx * (r - l), b - (sy + y - bottom) / sy * (b - t)};
		if (auto* renderer = detail::Engine<IOrbakRenderer2D>())
		{
			renderer->addTextureRegion(texture, FloatRect{left, top, right, bottom}, uv, color.toFloat4());
		}
		return RectF{left, top, right - left, bottom - top};
	}

	RectF TextureRegion::drawClipped(const Vec2& pos, const RectF& clip, const ColorF& color) const
	{
		return drawClipped(pos.x, pos.y, clip, color);
	}

	RectF TextureRegion::drawAtClipped(const double x, const double y, const RectF& clip, const ColorF& color) const
	{
		return drawClipped(x - size.x * 0.5, y - size.y * 0.5, clip, color);
	}

	RectF TextureRegion::drawAtClipped(const Vec2& pos, const RectF& clip, const ColorF& color) const
	{
		return drawAtClipped(pos.x, pos.y, clip, color);
	}

	TextureRegion TextureRegion::mirrored(const bool mirror) const
	{
		if (!mirror)
		{
			return *this;
		}
		// Swapping the uv left and right edges turns the picture horizontally at the same size;
		// mirroring twice restores the original uv.
		return TextureRegion{texture, FloatRect{uvRect.right, uvRect.top, uvRect.left, uvRect.bottom}, size};
	}

	TextureRegion TextureRegion::flipped(const bool flip) const
	{
		if (!flip)
		{
			return *this;
		}
		// Swapping the uv top and bottom edges turns the picture vertically; the size is
		// unchanged.
		return TextureRegion{texture, FloatRect{uvRect.left, uvRect.bottom, uvRect.right, uvRect.top}, size};
	}

	TextureRegion TextureRegion::scaled(const double s) const
	{
		return scaled(s, s);
	}

	TextureRegion TextureRegion::scaled(const double sx, const double sy) const
	{
		// Multiplies the current size, keeping the texture and uv rectangle.
		return TextureRegion{texture, uvRect, Vec2{size.x * sx, size.y * sy}};
	}

	TextureRegion TextureRegion::scaled(const Vec2& s) const
	{
		return scaled(s.x, s.y);
	}

	TextureRegion TextureRegion::resized(const double s) const
	{
		return resized(s, s);
	}

	TextureRegion TextureRegion::resized(const double w, const double h) const
	{
		// Sets the size outright, ignoring the current one.
		return TextureRegion{texture, uvRect, Vec2{w, h}};
	}

	TextureRegion TextureRegion::resized(const Vec2& s) const
	{
		return resized(s.x, s.y);
	}

	TextureRegion TextureRegion::fitted(double w, double h, const bool scaleUp) const
	{
		const double sw = size.x, sh = size.y;
		// Without scaleUp the target box is first capped at the current size, so fitting 200x100
		// into (400, 400) leaves it 200x100.
		if (!scaleUp)
		{
			w = std::min(w, sw);
			h = std::min(h, sh);
		}
		// A source without width (or height) keeps that side 0 instead of dividing by it.
		if (sw == 0 || sh == 0)
		{
			return resized(sw == 0 ? 0.0 : w, sh == 0 ? 0.0 : h);
		}
		// Width is the tighter side here: 200x100 fitted into (50, 50) has 0.5 > 0.25, so the
		// result is 50x25.
		if (h / sh > w / sw)
		{
			return resized(w, w / sw * sh);
		}
		return resized(h / sh * sw, h);
	}

	TextureRegion TextureRegion::fitted(const Vec2& s, const bool scaleUp) const
	{
		return fitted(s.x, s.y, scaleUp);
	}

	TexturedQuad TextureRegion::rotated(const double angle) const
	{
		// Pivots at the centre while the unturned region sits at (0, 0), so drawAt on the quad
		// centres it on a point.
		return Rotated(*this, Vec2{size.x * 0.5, size.y * 0.5}, angle);
	}

	TexturedQuad TextureRegion::rotatedAt(const double x, const double y, const double angle) const
	{
		return Rotated(*this, Vec2{x, y}, angle);
	}

	TexturedQuad TextureRegion::rotatedAt(const Vec2& pos, const double angle) const
	{
		return rotatedAt(pos.x, pos.y, angle);
	}
} // namespace orb
