/*
 * Answers scene queries and forwards scene settings to the engine context's graphics, window,
 * system and renderer interfaces, looking each one up again on every call. Without the interface,
 * queries give fixed defaults (size 0 by 0, AspectFit, a default FrameTime, frame count 0) and
 * settings are dropped.
 */
#include "Scene.hpp"
#include "EngineContext.hpp"
#include "IOrbakSystem.hpp"
#include "foundation/Error.hpp"
#include "graphics/IOrbakGraphics.hpp"
#include "graphics/IOrbakRenderer2D.hpp"
#include "window/IOrbakWindow.hpp"

namespace orb::Scene
{
	namespace
	{
		Point SceneSize()
		{
			const auto* graphics = detail::Engine<IOrbakGraphics>();
			return graphics ? graphics->getSceneSize() : Point{0, 0};
		}

		// Without an engine the block's defaults.
		FrameTime Frame()
		{
			auto* system = detail::Engine<IOrbakSystem>();
			return system ? system->getFrameTime() : FrameTime{};
		}
	} // namespace

	void Resize(const Point& size)
	{
		// One unsigned comparison per side also rejects 0 and every negative side.
		if (static_cast<uint32>(size.x) - 1 > 8191 || static_cast<uint32>(size.y) - 1 > 8191)
		{
			// Worked numbers: 8192 becomes 8191 and passes, 8193 becomes 8192 and throws, and 0
			// wraps to 4294967295 and throws. The check runs before the engine lookup, so a bad
			// size throws even when there is no engine.
			throw Error{U"Scene::Resize(): width and height must be in the range [1, 8192]"};
		}
		if (auto* graphics = detail::Engine<IOrbakGraphics>())
		{
			graphics->resizeScene(size);
		}
	}

	void Resize(const int32 width, const int32 height)
	{
		Resize(Point{width, height});
	}

	Point Size()
	{
		return SceneSize();
	}

	int32 Width()
	{
		return SceneSize().x;
	}

	int32 Height()
	{
		return SceneSize().y;
	}

	Point Center()
	{
		const Point size = SceneSize();
		// Integer division: an 801 by 601 scene has its centre at (400, 300), where CenterF gives
		// (400.5, 300.5).
		return {size.x / 2, size.y / 2};
	}

	Vec2 CenterF()
	{
		const Point size = SceneSize();
		return {size.x * 0.5, size.y * 0.5};
	}

	orb::Rect Rect()
	{
		const Point size = SceneSize();
		return {0, 0, size.x, size.y};
	}

	void SetBackground(const ColorF& color)
	{
		if (auto* graphics = detail::Engine<IOrbakGraphics>())
		{
			graphics->setBackgroundColor(color);
		}
	}

	void SetLetterbox(const ColorF& color)
	{
		if (auto* graphics = detail::Engine<IOrbakGraphics>())
		{
			graphics->setLetterboxColor(color);
		}
	}

	void SetScaleMode(const ScaleMode scaleMode)
	{
		if (auto* window = detail::Engine<IOrbakWindow>())
		{
			window->setScaleMode(scaleMode);
		}
	}

	ScaleMode GetScaleMode()
	{
		const auto* window = detail::Engine<IOrbakWindow>();
		return window ? window->getScaleMode() : ScaleMode::AspectFit;
	}

	void SetMaxDeltaTime(const double timeSec)
	{
		if (auto* system = detail::Engine<IOrbakSystem>())
		{
			// getFrameTime is assigned through here, so the cap is written into the system's own
			// frame block.
			system->getFrameTime().maxDeltaTime = (timeSec < 0.0) ? 0.0 : timeSec;
		}
	}

	double GetMaxDeltaTime()
	{
		return Frame().maxDeltaTime;
	}

	double DeltaTime()
	{
		return Frame().deltaTime;
	}

	double Time()
	{
		return Frame().time;
	}

	int32 FrameCount()
	{
		const auto* system = detail::Engine<IOrbakSystem>();
		return system ? system->getUserFrameCount() : 0;
	}

	Vec2 ClientToScene(const Vec2& pos)
	{
		const auto* window = detail::Engine<IOrbakWindow>();
		const auto* renderer = detail::Engine<IOrbakRenderer2D>();
		// ResizeFill maps client pixels one to one, and so does a missing window or renderer.
		if (!window || !renderer || window->getScaleMode() == ScaleMode::ResizeFill)
		{
			return pos;
		}
		const LetterboxComposition box = renderer->getLetterboxComposition();
		const double s = 1.0 / box.scale;
		// Removes the letterbox offset, then undoes its scale. Example: offset (80, 0), scale 2
		// and client (280, 100) give scene (100, 50).
		return {(pos.x - box.x) * s, (pos.y - box.y) * s};
	}
} // namespace orb::Scene
