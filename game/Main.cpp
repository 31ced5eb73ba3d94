#include <Orbak.hpp>

using namespace orb;

void Main()
{
	// The game's scenes arrive with the renderer; until then the window runs until it is closed.
	while (System::Update())
	{
	}
}
