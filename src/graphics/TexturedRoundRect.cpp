/*
 * Draws a textured rounded rectangle by building a triangle fan on the CPU and drawing it as a
 * mesh with the texture. draw first fetches the 2D renderer, whose maximum scaling sets the points
 * per corner. It draws nothing when there is no renderer or the mesh is empty. drawAt centres a
 * copy on the point first.
 */
#include "TexturedRoundRect.hpp"
#include <algorithm>
#include <cmath>
#include <numbers>
#include "IOrbakRenderer2D.hpp"
#include "runtime/EngineContext.hpp"

namespace orb
{
	namespace
	{
		// Points per quarter circle for an on-screen radius c; at most 64, so a mesh stays within 256 vertices.
		[[nodiscard]] uint32 CornerPoints(const double c) noexcept
		{
			// Also catches NaN, for which the negated test is true; three is the least count,
			// which keeps n - 1 in the mesh's angle step above zero.
			if (!(c > 1.0))
			{
				return 3;
			}
			if (c <= 6.0)
			{
				return 5;
			}
			if (c <= 12.0)
			{
				return 8;
			}
			// E.g. an on-screen radius of 50 gives 50 * 0.2 + 6 = 16 points.
			return static_cast<uint32>(std::min(c * 0.2 + 6.0, 64.0));
		}
	} // namespace

	TexturedRoundRect::TexturedRoundRect(const Texture& _texture, const FloatRect& uv, const RoundRect& _rect)
	    : rect{_rect}, texture{_texture}, uvRect{uv}
	{
	}

	TexturedRoundRect::TexturedRoundRect(const Texture& _texture, const float l, const float t, const float r,
	                                     const float b, const RoundRect& _rect)
	    : TexturedRoundRect{_texture, FloatRect{l, t, r, b}, _rect}
	{
	}

	const RoundRect& TexturedRoundRect::draw(const ColorF& color) const
	{
		const IOrbakRenderer2D* renderer = detail::Engine<IOrbakRenderer2D>();
		if (!renderer)
		{
			return rect;
		}
		const MeshBuffer2D mesh =
		    detail::BuildTexturedRoundRectMesh(rect, uvRect, color.toFloat4(), renderer->getMaxScaling());
		if (!mesh.indices.isEmpty())
		{
			mesh.draw(texture);
		}
		return rect;
	}

	RoundRect TexturedRoundRect::drawAt(const double x, const double y, const ColorF& color) const
	{
		const RoundRect moved{x - rect.w * 0.5, y - rect.h * 0.5, rect.w, rect.h, rect.r};
		return TexturedRoundRect{texture, uvRect, moved}.draw(color);
	}

	RoundRect TexturedRoundRect::drawAt(const Vec2& pos, const ColorF& color) const
	{
		return drawAt(pos.x, pos.y, color);
	}

	MeshBuffer2D detail::BuildTexturedRoundRectMesh(const RoundRect& rect, const FloatRect& uv, const Float4& color,
	                                                const float maxScaling)
	{
		const double x = rect.x, y = rect.y, w = rect.w, h = rect.h;
		const float fx = static_cast<float>(x), fy = static_cast<float>(y);
		const float fw = static_cast<float>(w), fh = static_cast<float>(h);
		// The uv mapping divides by the float width and height; a shape without area covers no pixel anyway.
		if (!std::isfinite(fx) || !std::isfinite(fy) || !std::isfinite(fw) || !std::isfinite(fh) ||
		    !std::isfinite(rect.r) || fw == 0 || fh == 0)
		{
			return {};
		}
		const double r = std::min({w / 2, h / 2, rect.r});
		const uint32 n = CornerPoints(maxScaling * r);

		Array<Float2> offsets(n);
		for (uint32 i = 0; i < n; ++i)
		{
			// Point 0 sits at the corner's top (offset (0, -r)) and point n - 1 at its right side
			// (offset about (r, 0)).
			const double angle = i * (std::numbers::pi / 2) / (n - 1);
			offsets[i] = Float2{static_cast<float>(std::sin(angle) * r), static_cast<float>(-std::cos(angle) * r)};
		}

		// When the radius is half the height, the sides have no straight part and the touching
		// ends of the upper and lower corners coincide, so one point of each pair is dropped;
		// dropW does the same for the top and bottom edges.
		const uint32 dropH = (h / 2 == r) ? 1 : 0;
		const uint32 dropW = (w / 2 == r) ? 1 : 0;
		const double cl = x + r, cr = x + w - r, ct = y + r, cb = y + h - r;
		const uint32 vertexCount = 4 * n - 2 * dropH - 2 * dropW;

		// A fan of vertexCount - 2 triangles: with n = 3 and no drops this is 12 vertices and 30
		// indices, and a circle (w = h = 2r) has 8 vertices.
		MeshBuffer2D mesh{vertexCount, (vertexCount - 2) * 3};
		uint32 v = 0;
		const auto put = [&](const double px, const double py)
		{
			const Float2 p{static_cast<float>(px), static_cast<float>(py)};
			mesh.vertices[v++] = Vertex2D{p,
			                              Float2{uv.left + (p.x - fx) * (uv.right - uv.left) / fw,
			                                     uv.top + (p.y - fy) * (uv.bottom - uv.top) / fh},
			                              color};
		};
		// Clockwise on screen from the top end of the top-right corner.
		for (uint32 i = 0; i < n - dropH; ++i)
		{
			put(cr + offsets[i].x, ct + offsets[i].y);
		}
		for (uint32 i = n; i-- > dropW;)
		{
			put(cr + offsets[i].x, cb - offsets[i].y);
		}
		for (uint32 i = 0; i < n - dropH; ++i)
		{
			put(cl - offsets[i].x, cb - offsets[i].y);
		}
		for (uint32 i = n; i-- > dropW;)
		{
			put(cl - offsets[i].x, ct + offsets[i].y);
		}

		for (uint32 i = 0; i + 2 < vertexCount; ++i)
		{
			mesh.indices[i * 3 + 0] = 0;
			mesh.indices[i * 3 + 1] = static_cast<uint16>(i + 1);
			mesh.indices[i * 3 + 2] = static_cast<uint16>(i + 2);
		}
		return mesh;
	}
} // namespace orb
