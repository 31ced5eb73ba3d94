/*
 * Pairs a circle with a texture and uv rectangle and passes them to the 2D renderer, if there is
 * one. The positioned draws build a temporary copy centred on the point with the same radius, then
 * draw that copy.
 */
#include "TexturedCircle.hpp"
#include "IOrbakRenderer2D.hpp"
#include "runtime/EngineContext.hpp"

namespace orb
{
	TexturedCircle::TexturedCircle(const Texture& _texture, const FloatRect& uv, const Circle& _circle)
	    : circle{_circle}, texture{_texture}, uvRect{uv}
	{
	}

	TexturedCircle::TexturedCircle(const Texture& _texture, const float l, const float t, const float r, const float b,
	                               const Circle& _circle)
	    : TexturedCircle{_texture, FloatRect{l, t, r, b}, _circle}
	{
	}

	const Circle& TexturedCircle::draw(const ColorF& color) const
	{
		if (auto* renderer = detail::Engine<IOrbakRenderer2D>())
		{
			renderer->addTexturedCircle(texture, circle, uvRect, color.toFloat4());
		}
		return circle;
	}

	Circle TexturedCircle::draw(const double x, const double y, const ColorF& color) const
	{
		// Returns by value because the temporary and its circle end with this statement.
		return TexturedCircle{texture, uvRect, Circle{x, y, circle.r}}.draw(color);
	}

	Circle TexturedCircle::draw(const Vec2& pos, const ColorF& color) const
	{
		return draw(pos.x, pos.y, color);
	}
} // namespace orb
