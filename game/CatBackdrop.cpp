/*
 * Cycles the backdrop's cats: shown while the stopwatch reads under m_showSeconds, then faded out
 * and, once fully transparent, placed anew with the stopwatch restarted.
 */
#include "CatBackdrop.hpp"
#include "CatEmoji.hpp"

using namespace orb;

CatBackdrop::CatBackdrop() : m_texture{CatEmoji(), TextureDesc::Mipped}, m_stopwatch{true}
{
	placeCats();
}

void CatBackdrop::placeCats()
{
	m_positions.clear();
	m_count = Random(1, 1);
	for (int32 i = 0; i < m_count; ++i)
	{
		m_positions.push_back(RandomVec2(RectF{Scene::Rect()}));
	}
}

void CatBackdrop::update()
{
	if (m_stopwatch.usF() / 1e6 < m_showSeconds)
	{
		m_fade.update(true, Scene::DeltaTime());
		return;
	}
	// Paused so the fade-out's frames add no shown time.
	m_stopwatch.pause();
	m_fade.update(false, Scene::DeltaTime());
	if (m_fade.value() == 0.0)
	{
		m_stopwatch.restart();
		placeCats();
	}
}

void CatBackdrop::draw() const
{
	for (const Vec2& pos : m_positions)
	{
		m_texture.drawAt(pos, ColorF{1, 1, 1, m_fade.value()});
	}
}
