// The call operators that turn shapes into textured shapes; the shape headers only declare them so that
// src/shapes needs no graphics header.
#include "TextureRegion.hpp"
#include "TexturedCircle.hpp"
#include "TexturedQuad.hpp"
#include "TexturedRoundRect.hpp"
#include "shapes/Circle.hpp"
#include "shapes/Quad.hpp"
#include "shapes/Rect.hpp"
#include "shapes/RectF.hpp"
#include "shapes/RoundRect.hpp"

namespace orb
{
	namespace
	{
		constexpr FloatRect WholeTexture{0, 0, 1, 1};

		[[nodiscard]] TexturedQuad RectQuad(const RectF& rect, const Texture& texture, const FloatRect& uv)
		{
			return TexturedQuad{texture, uv, Quad{rect.tl(), rect.tr(), rect.br(), rect.bl()}, Float2{rect.center()}};
		}
	} // namespace

	TexturedQuad Rect::operator()(const Texture& texture) const
	{
		return RectQuad(*this, texture, WholeTexture);
	}

	TexturedQuad Rect::operator()(const TextureRegion& region) const
	{
		return RectQuad(*this, region.texture, region.uvRect);
	}

	TexturedQuad RectF::operator()(const Texture& texture) const
	{
		return RectQuad(*this, texture, WholeTexture);
	}

	TexturedQuad RectF::operator()(const TextureRegion& region) const
	{
		return RectQuad(*this, region.texture, region.uvRect);
	}

	// A free quad has no given centre; drawAt places the mean of its corners.
	TexturedQuad Quad::operator()(const Texture& texture) const
	{
		return TexturedQuad{texture, WholeTexture, *this, Float2{(p0 + p1 + p2 + p3) / 4.0}};
	}

	TexturedQuad Quad::operator()(const TextureRegion& region) const
	{
		return TexturedQuad{region.texture, region.uvRect, *this, Float2{(p0 + p1 + p2 + p3) / 4.0}};
	}

	TexturedCircle Circle::operator()(const Texture& texture) const
	{
		return TexturedCircle{texture, WholeTexture, *this};
	}

	TexturedCircle Circle::operator()(const TextureRegion& region) const
	{
		return TexturedCircle{region.texture, region.uvRect, *this};
	}

	TexturedRoundRect RoundRect::operator()(const Texture& texture) const
	{
		return TexturedRoundRect{texture, WholeTexture, *this};
	}

	TexturedRoundRect RoundRect::operator()(const TextureRegion& region) const
	{
		return TexturedRoundRect{region.texture, region.uvRect, *this};
	}
} // namespace orb
