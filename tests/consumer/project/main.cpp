// Reaches the engine through the one public header only.
#include <Orbak.hpp>

void Main()
{
	orb::Window::SetTitle(U"Orbak consumer");
	orb::Scene::SetBackground(orb::Scene::DefaultBackgroundColor);
	const orb::Image image{8, 8, orb::Color{255, 0, 0}};
	const orb::Texture texture{image};
	while (orb::System::Update())
	{
		texture.draw(orb::Scene::CenterF());
		if (orb::Scene::FrameCount() >= 2 || orb::Mouse::Wheel() != 0.0)
		{
			orb::System::Exit();
		}
	}
}
