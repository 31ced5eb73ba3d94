// PELMORA!: find the cat in the dark as often as you can in 20 seconds.
#include <Orbak.hpp>
#include "Game.hpp"
#include "Result.hpp"
#include "Title.hpp"

using namespace orb;

void Main()
{
	Window::SetTitle(U"PELMORA!");
	Scene::SetBackground(ColorF{0.3, 0.3, 0.3, 1.0});

	GameManager manager;
	manager.add<Title>(State::Title).add<Game>(State::Game).add<Result>(State::Result);
	manager.setFadeColor(ColorF{1.0, 1.0, 1.0, 1.0});

	while (System::Update())
	{
		if (!manager.update())
		{
			break;
		}
		manager.draw();
	}
}
