#pragma once
// What the title and the result have in common: a white headline with a black shadow over a rounded red button
// whose label turns from black to white while the cursor is over it, in front of the cat backdrop.
#include "CatBackdrop.hpp"
#include "GameData.hpp"

class MenuScene : public GameScene
{
public:
	using GameScene::GameScene;

protected:
	// Moves the backdrop and the label's colour; call first in the scene's update.
	void updateMenu();
	void drawMenu(const orb::String& headline, const orb::String& label) const;

	[[nodiscard]] const orb::RectF& button() const noexcept { return m_button; }
	[[nodiscard]] orb::RoundRect roundedButton() const noexcept { return m_button.rounded(20); }

private:
	orb::Font m_font{30, orb::Typeface::Regular, orb::FontStyle::Default};
	orb::RectF m_button{500, 440, 200, 60};
	orb::Transition m_buttonTransition{orb::Duration{0.4}, orb::Duration{0.2}};
	CatBackdrop m_backdrop;
};
