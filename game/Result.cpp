/*
 * Shows the score copied at construction; clicking TITLE clears the shared score.
 */
#include "Result.hpp"

using namespace orb;

void Result::update()
{
	updateMenu();
	if (button().leftClicked())
	{
		getData().score = 0;
		getManager().switchScene(State::Title);
	}
}

void Result::draw() const
{
	drawMenu(Fmt(U"YOUR SCORE: {}", m_score), U"TITLE");
}
