/*
 * Starts a round only on clicks within the rounded button.
 */
#include "Title.hpp"

using namespace orb;

void Title::update()
{
	updateMenu();
	if (roundedButton().leftClicked())
	{
		getManager().switchScene(State::Game);
	}
}

void Title::draw() const
{
	drawMenu(U"PELMORA!", U"START");
}
