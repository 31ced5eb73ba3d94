/*
 * Keeps the cat's centre, its picture and a hit outline; update and draw both place them by
 * topLeft, so clicks match the drawn pixels.
 */
#include "TargetCat.hpp"
#include "CatEmoji.hpp"

using namespace orb;

TargetCat::TargetCat()
{
	m_pos = RandomVec2(RectF{Scene::Rect()});
	m_image = Emoji::CreateImage(CatEmoji());
	m_hitShape = m_image.alphaToPolygon(1, false);
	m_texture = Texture{CatEmoji(), TextureDesc::Mipped};
}

Vec2 TargetCat::topLeft() const noexcept
{
	return m_pos - Vec2{static_cast<double>(m_image.width() / 2), static_cast<double>(m_image.height() / 2)};
}

bool TargetCat::update()
{
	// The outline is moved to the drawn corner each frame.
	if (!m_hitShape.movedBy(topLeft()).leftClicked())
	{
		return false;
	}
	m_pos = RandomVec2(RectF{Scene::Rect()});
	return true;
}

void TargetCat::draw() const
{
	m_texture.draw(topLeft(), ColorF{1, 1, 1, 1});
}
