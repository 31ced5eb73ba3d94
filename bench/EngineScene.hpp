#pragma once
// The engine with graphics, image files and fonts on an 800 x 600 SDL window, presenting immediately, for the
// whole-frame text benchmarks; and the clocks they read.
#include <SDL.h>
#include <ctime>
#include <memory>
#include "graphics/CGraphics_D3D11.hpp"
#include "graphics/D3D11RenderTarget.hpp"
#include "graphics/IOrbakRenderer2D.hpp"
#include "image/IOrbakImageFormat.hpp"
#include "platform/gl/GLContext.hpp"
#include "platform/user32/WindowHandle.hpp"
#include "runtime/EngineContext.hpp"
#include "text/IOrbakFont.hpp"

namespace orb::bench
{
	constexpr int Width = 800, Height = 600;

	inline double Now(const clockid_t clock)
	{
		timespec t{};
		clock_gettime(clock, &t);
		return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
	}

	class EngineScene
	{
	public:
		EngineScene()
		{
			SDL_InitSubSystem(SDL_INIT_VIDEO);
			SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
			SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
			SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
			m_window = SDL_CreateWindow("bench", 0, 0, Width, Height, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
			m_hwnd = platform::RegisterSdlWindow(m_window);
			m_engine = std::make_unique<EngineContext>();
			graphics = dynamic_cast<CGraphics_D3D11*>(detail::Engine<IOrbakGraphics>());
			renderer = detail::Engine<IOrbakRenderer2D>();
			detail::Engine<IOrbakImageFormat>()->init();
			graphics->initWithWindow({m_hwnd, Point{Width, Height}, [] { return Rect{0, 0, Width, Height}; }});
			graphics->setTargetFrameRateHz(0.0);
			detail::Engine<IOrbakFont>()->init();
		}
		~EngineScene()
		{
			m_engine.reset();
			platform::DestroyGLContext();
			platform::UnregisterSdlWindow(m_hwnd);
			SDL_DestroyWindow(m_window);
		}
		EngineScene(const EngineScene&) = delete;
		EngineScene& operator=(const EngineScene&) = delete;

		[[nodiscard]] bool ready() const { return graphics && renderer && graphics->getRenderTarget(); }

		CGraphics_D3D11* graphics = nullptr;
		IOrbakRenderer2D* renderer = nullptr;

	private:
		SDL_Window* m_window = nullptr;
		HWND m_hwnd = nullptr;
		std::unique_ptr<EngineContext> m_engine;
	};
} // namespace orb::bench
