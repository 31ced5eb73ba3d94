/*
 * A round's frame: a click on the cat is counted before the gauge advances, so a last-frame hit
 * still reaches the stored score.
 */
#include "Game.hpp"

using namespace orb;

void Game::update()
{
	if (m_target.update())
	{
		++m_hits;
	}
	m_spotlight.update();
	m_timeGauge.update(Scene::DeltaTime());
	if (m_timeGauge.isOver())
	{
		getData().score = m_hits;
		getManager().switchScene(State::Result);
	}
}

void Game::draw() const
{
	m_target.draw();
	m_spotlight.draw();
	m_timeGauge.draw();
}
