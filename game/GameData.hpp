#pragma once
// What the scenes share: the last round's score, from the end of play until the title is shown again.
#include <Orbak.hpp>
#include "State.hpp"

struct GameData
{
	orb::int32 score = 0;
};

using GameScene = orb::IScene<State, GameData>;
using GameManager = orb::SceneManager<State, GameData>;
