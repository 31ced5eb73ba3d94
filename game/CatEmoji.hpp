#pragma once
// The one picture of the game: the cat emoji, as the font service renders it.
#include <Orbak.hpp>

[[nodiscard]] inline orb::Emoji CatEmoji()
{
	return orb::Emoji{U"\U0001F408"};
}
