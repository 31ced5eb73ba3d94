#pragma once
// A round: the scene is dark but for a square at the cursor, and every click on the hidden cat counts and moves
// it; when the time is up the hits become the score.
#include "GameData.hpp"
#include "Spotlight.hpp"
#include "TargetCat.hpp"
#include "TimeGauge.hpp"

class Game : public GameScene
{
public:
	using GameScene::GameScene;

	void update() override;
	void draw() const override;

private:
	TargetCat m_target;
	Spotlight m_spotlight;
	TimeGauge m_timeGauge;
	orb::int32 m_hits = 0;
};
