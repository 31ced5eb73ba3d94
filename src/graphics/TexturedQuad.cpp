/*
 * Draws a textured quad through the 2D renderer, if there is one, and returns its corners. The
 * offset draws build a moved copy and draw it, returning by value because the copy ends with the
 * statement.
 */
#include "TexturedQuad.hpp"
#include "IOrbakRenderer2D.hpp"
#include "runtime/EngineContext.hpp"

namespace orb
{
	TexturedQuad::TexturedQuad(const Texture& _texture, const FloatRect& uv, const Quad& _quad, const Float2& _center)
	    : quad{_quad}, texture{_texture}, uvRect{uv}, center{_center}
	{
	}

	TexturedQuad::TexturedQuad(const Texture& _texture, const float l, const float t, const float r, const float b,
	                           const Quad& _quad, const Float2& _center)
	    : TexturedQuad{_texture, FloatRect{l, t, r, b}, _quad, _center}
	{
	}

	const Quad& TexturedQuad::draw(const ColorF& color) const
	{
		// The corners are narrowed to float pairs, the form the renderer takes.
		const FloatQuad corners{Float2{quad.p0}, Float2{quad.p1}, Float2{quad.p2}, Float2{quad.p3}};
		if (auto* renderer = detail::Engine<IOrbakRenderer2D>())
		{
			renderer->addTexturedQuad(texture, corners, uvRect, color.toFloat4());
		}
		return quad;
	}

	Quad TexturedQuad::draw(const double x, const double y, const ColorF& color) const
	{
		return TexturedQuad{texture, uvRect, quad.movedBy(x, y), center}.draw(color);
	}

	Quad TexturedQuad::draw(const Vec2& pos, const ColorF& color) const
	{
		return draw(pos.x, pos.y, color);
	}

	Quad TexturedQuad::drawAt(const double x, const double y, const ColorF& color) const
	{
		// Shifts so the stored center lands on the point: center (5, 5) drawn at (100, 100) moves
		// the quad by (95, 95).
		return draw(x - center.x, y - center.y, color);
	}

	Quad TexturedQuad::drawAt(const Vec2& pos, const ColorF& color) const
	{
		return drawAt(pos.x, pos.y, color);
	}
} // namespace orb
