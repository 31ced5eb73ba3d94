#pragma once
// The title: the game's name over a START button that starts a round when clicked inside its rounded shape.
#include "MenuScene.hpp"

class Title : public MenuScene
{
public:
	using MenuScene::MenuScene;

	void update() override;
	void draw() const override;
};
