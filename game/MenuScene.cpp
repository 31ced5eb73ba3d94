/*
 * Shared menu logic: updateMenu advances the backdrop and the label's transition, and drawMenu
 * reads them.
 */
#include "MenuScene.hpp"

using namespace orb;

void MenuScene::updateMenu()
{
	m_backdrop.update();
	m_buttonTransition.update(roundedButton().mouseOver(), Scene::DeltaTime());
}

void MenuScene::drawMenu(const String& headline, const String& label) const
{
	m_backdrop.draw();
	roundedButton().draw(ColorF{1.0, 0.3, 0.3, 1.0}).drawFrame(0, 3, ColorF{0.25, 0.25, 0.25, 1.0});
	const DrawableText text = m_font(headline);
	// Shadow drawn first, 2 pixels right and down, so the white text at (600, 410) covers it.
	text.drawAt(Vec2{602, 412}, ColorF{0, 0, 0, 1});
	text.drawAt(Vec2{600, 410}, ColorF{1, 1, 1, 1});
	const double v = m_buttonTransition.value();
	m_font(label).drawAt(m_button.center(), ColorF{v, v, v, 1});
}
