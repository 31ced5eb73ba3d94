#include <Orbak.hpp>

using namespace orb;

void Main()
{
	// The game's scenes arrive with the window and renderer; until then the program ends at once.
}
