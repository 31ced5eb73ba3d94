// A whole-engine program that draws a texture and two shapes where the cursor is: a 1000 x 600 client showing
// an 800 x 600 scene letterboxed (bars of 100 pixels left and right). Drawing happens at half size under a
// camera that doubles it, with the cursor transformed alike, so the cursor is read in the drawing's units.
// PrintScreen saves the scene under "Screenshot/".
#include <Orbak.hpp>
#include <chrono>
#include <string>
#include <thread>
#include "graphics/IOrbakGraphics.hpp"
#include "graphics/IOrbakRenderer2D.hpp"
#include "image/Image.hpp"
#include "runtime/EngineContext.hpp"
#include "support/ProgramIO.hpp"

using namespace orb;
using orbtest::Env;
using orbtest::Say;

namespace
{
	// Left half green, right half yellow: the halves tell the texture from a plain rectangle.
	Image TwoToneImage()
	{
		Image image{8, 8, Color{0, 255, 0}};
		for (uint32 y = 0; y < 8; ++y)
		{
			for (uint32 x = 4; x < 8; ++x)
			{
				image(x, y) = Color{255, 255, 0};
			}
		}
		return image;
	}
} // namespace

void Main()
{
	Window::SetTitle(Unicode::FromUTF8(Env("ORB_TEST_TITLE")));
	Window::Resize(1000, 600, WindowResizeOption::KeepSceneSize);
	detail::Engine<IOrbakGraphics>()->setBackgroundColor(ColorF{0.2, 0.2, 0.2});
	IOrbakRenderer2D& renderer = *detail::Engine<IOrbakRenderer2D>();
	const Texture texture{TwoToneImage()};
	constexpr Float4 Red{1, 0, 0, 1}, Blue{0, 0, 1, 1};

	Vec2 last{-100000, -100000};
	bool ready = false;
	while (System::Update())
	{
		// The cursor maps through the letterbox of the resized back buffer only once the window has its size.
		if (!ready && detail::Engine<IOrbakGraphics>()->getBackBufferSize() == Point{1000, 600})
		{
			ready = true;
			Say("READY");
		}
		const Vec2 scene = Cursor::PosF();
		const Transformer2D camera{Mat3x2::Scale(2), true, Transformer2D::Target::SetCamera};
		const Vec2 p = Cursor::PosF();
		const float x = static_cast<float>(p.x), y = static_cast<float>(p.y);
		texture.drawAt(p);
		renderer.addCircle(Float2{x + 15, y}, 5, Red, Red);
		renderer.addRect(FloatRect{x - 5, y + 10, x + 5, y + 20}, Blue);
		if (scene != last)
		{
			last = scene;
			Say("SCENE " + std::to_string(scene.x) + " " + std::to_string(scene.y) + " DRAWN AT " +
			    std::to_string(p.x) + " " + std::to_string(p.y));
		}
		std::this_thread::sleep_for(std::chrono::milliseconds{5});
	}
}
