// A whole-engine program for the Scene functions: it reports, one line per fact, what they return and what the
// frames show, for its test to judge. It waits on frames with a deadline, never on a frame count.
#include <Orbak.hpp>
#include <chrono>
#include <climits>
#include <cstdio>
#include <string>
#include <thread>
#include "foundation/Unicode.hpp"
#include "graphics/IOrbakGraphics.hpp"
#include "runtime/EngineContext.hpp"
#include "support/ProgramIO.hpp"
#include "support/ProgramLoop.hpp"

using namespace orb;
using orbtest::UpdateUntil;
using orbtest::Say;
using orbtest::UpdateUntil;

namespace
{
	std::string Text(const double v)
	{
		char buf[64];
		std::snprintf(buf, sizeof(buf), "%.6f", v);
		return buf;
	}
	std::string Text(const Vec2& v) { return Text(v.x) + " " + Text(v.y); }
	std::string Text(const Point& p) { return std::to_string(p.x) + " " + std::to_string(p.y); }
	std::string Text(const Color& c)
	{
		return std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b) + " " + std::to_string(c.a);
	}

	// The centre pixel of the next presented scene, as the engine's capture copies it.
	std::string CapturedCenter()
	{
		auto* graphics = detail::Engine<IOrbakGraphics>();
		graphics->requestScreenCapture();
		if (!UpdateUntil([&] { return graphics->getScreenCaptureStatus() != detail::ScreenCaptureStatus::Requested; }) ||
		    graphics->getScreenCaptureStatus() != detail::ScreenCaptureStatus::Captured)
		{
			return "no capture";
		}
		const Image& image = graphics->getScreenCapture();
		return Text(image(image.width() / 2, image.height() / 2));
	}

	void ReportResize(const int32 w, const int32 h)
	{
		const std::string what = "RESIZE " + std::to_string(w) + " " + std::to_string(h) + ": ";
		try
		{
			Scene::Resize(w, h);
			Say(what + "SIZE " + Text(Scene::Size()));
		}
		catch (const Error& e)
		{
			Say(what + Unicode::ToUTF8(e.what()) + " SIZE " + Text(Scene::Size()));
		}
	}

	void Geometry()
	{
		Scene::Resize(Point{801, 601});
		const auto r = Scene::Rect();
		Say("SIZE " + Text(Scene::Size()) + " W " + std::to_string(Scene::Width()) + " H " +
		    std::to_string(Scene::Height()) + " CENTER " + Text(Scene::Center()) + " CENTERF " + Text(Scene::CenterF()) +
		    " RECT " + std::to_string(r.x) + " " + std::to_string(r.y) + " " + std::to_string(r.w) + " " +
		    std::to_string(r.h));
		for (const Point size : {Point{0, 600}, Point{800, 0}, Point{-1, 600}, Point{8193, 600}, Point{600, 8193},
		                         Point{INT32_MIN, 1}, Point{8192, 1}, Point{1, 8192}, Point{800, 600}})
		{
			ReportResize(size.x, size.y);
		}
	}

	void Colors()
	{
		Say("DEFAULT BACKGROUND " + CapturedCenter());
		Scene::SetBackground(ColorF{0.8, 0.2, 0.4});
		// A colour set now is the clear colour from the next frame on.
		(void)System::Update();
		Say("BACKGROUND " + CapturedCenter());
	}

	void Letterbox()
	{
		Say("SCALE MODE " + std::to_string(static_cast<int>(Scene::GetScaleMode())));
		// A 400 x 300 scene in a 1000 x 600 client: twice the size, 100-pixel bars left and right.
		Scene::Resize(400, 300);
		Window::Resize(1000, 600, WindowResizeOption::KeepSceneSize);
		const bool resized = UpdateUntil(
		    [] { return detail::Engine<IOrbakGraphics>()->getBackBufferSize() == Point{1000, 600}; });
		Say(std::string{"BACK BUFFER "} + (resized ? "1000 600" : "not resized"));
		for (const Vec2 p : {Vec2{100, 0}, Vec2{300, 200}, Vec2{900, 600}, Vec2{0, 0}})
		{
			Say("FIT " + Text(p) + " -> " + Text(Scene::ClientToScene(p)));
		}
		Scene::SetScaleMode(ScaleMode::ResizeFill);
		Say("SCALE MODE " + std::to_string(static_cast<int>(Scene::GetScaleMode())) + " FILL 300 200 -> " +
		    Text(Scene::ClientToScene(Vec2{300, 200})));
		Scene::SetScaleMode(ScaleMode::AspectFit);
	}

	// A frame of at least `sleep` after the one before it.
	void SlowFrame(const std::chrono::milliseconds sleep)
	{
		std::this_thread::sleep_for(sleep);
		(void)System::Update();
	}

	void FrameClock()
	{
		Say("MAX " + Text(Scene::GetMaxDeltaTime()));
		Scene::SetMaxDeltaTime(0.05);
		double before = Scene::Time();
		SlowFrame(std::chrono::milliseconds{200});
		Say("CAPPED MAX " + Text(Scene::GetMaxDeltaTime()) + " DELTA " + Text(Scene::DeltaTime()) + " GREW " +
		    Text(Scene::Time() - before));
		Scene::SetMaxDeltaTime(-1);
		before = Scene::Time();
		SlowFrame(std::chrono::milliseconds{20});
		Say("NEGATIVE MAX " + Text(Scene::GetMaxDeltaTime()) + " DELTA " + Text(Scene::DeltaTime()) + " GREW " +
		    Text(Scene::Time() - before));
		Scene::SetMaxDeltaTime(1000);
		SlowFrame(std::chrono::milliseconds{20});
		Say(std::string{"UNCAPPED "} + ((Scene::DeltaTime() >= 0.02) ? "at least the sleep" : Text(Scene::DeltaTime())));
		const int32 frames = Scene::FrameCount();
		(void)System::Update();
		Say("FRAME COUNT GREW " + std::to_string(Scene::FrameCount() - frames));
	}
} // namespace

void Main()
{
	Say("BEFORE FIRST FRAME TIME " + Text(Scene::Time()) + " FRAMES " + std::to_string(Scene::FrameCount()));
	(void)System::Update();
	Say("FIRST FRAME DELTA " + Text(Scene::DeltaTime()) + " TIME " + Text(Scene::Time()) + " FRAMES " +
	    std::to_string(Scene::FrameCount()));
	Geometry();
	Colors();
	Letterbox();
	FrameClock();
	Say("DONE");
}
