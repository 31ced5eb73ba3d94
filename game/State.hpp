#pragma once
// The game's scenes.
#include <Orbak.hpp>

enum class State : orb::int32
{
	Title = 0,
	Game = 1,
	Result = 2,
};
