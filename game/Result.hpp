#pragma once
// The result: the round's score over a TITLE button that also answers clicks in its square corners.
#include "MenuScene.hpp"

class Result : public MenuScene
{
public:
	using MenuScene::MenuScene;

	void update() override;
	void draw() const override;

private:
	orb::int32 m_score = getData().score;
};
