#pragma once
// Shared pieces of the graphics tests: an engine context whose log is captured, and a GL window for the layer.
#include <gtest/gtest.h>
#include <SDL.h>
#include <memory>
#include <string>
#include <vector>
#include <array>
#include "platform/d3d11/D3D11.hpp"
#include "platform/gl/GLContext.hpp"
#include "platform/kernel32/Kernel.hpp"
#include "platform/user32/WindowHandle.hpp"
#include "runtime/EngineContext.hpp"
#include "runtime/IOrbakLogger.hpp"

namespace orb::test
{
	// An engine context with every log level echoed into `lines`.
	class LoggedEngine
	{
	public:
		LoggedEngine()
		{
			platform::SetDebugOutputHook([this](std::string_view text) { lines.emplace_back(text); });
			m_engine = std::make_unique<EngineContext>();
			detail::Engine<IOrbakLogger>()->setOutputLevel(LogOutputLevel{2});
		}
		~LoggedEngine()
		{
			m_engine.reset();
			platform::SetDebugOutputHook({});
		}
		[[nodiscard]] bool logged(const std::string& text) const { return count(text) > 0; }
		[[nodiscard]] int count(const std::string& text) const
		{
			int n = 0;
			for (const auto& l : lines)
			{
				n += (l.find(text) != std::string::npos);
			}
			return n;
		}
		void reset() { m_engine.reset(); }

		std::vector<std::string> lines;

	private:
		std::unique_ptr<EngineContext> m_engine;
	};

	// A shown OpenGL 3.3 core window registered as an HWND; the layer's context goes with it.
	class GLWindow
	{
	public:
		GLWindow(int w, int h)
		{
			EXPECT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
			SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
			SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
			SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
			window = SDL_CreateWindow("graphics test", 0, 0, w, h, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
			EXPECT_NE(window, nullptr) << SDL_GetError();
			hwnd = platform::RegisterSdlWindow(window);
		}
		~GLWindow()
		{
			platform::DestroyGLContext();
			platform::UnregisterSdlWindow(hwnd);
			SDL_DestroyWindow(window);
		}

		SDL_Window* window = nullptr;
		HWND hwnd = nullptr;
	};

	// Bytes r, g, b, a of one pixel of an 8-bit RGBA texture, through a staging copy.
	inline std::array<int, 4> ReadPixel(ID3D11Device* device, ID3D11DeviceContext* context, ID3D11Texture2D* texture,
	                                    int x, int y)
	{
		D3D11_TEXTURE2D_DESC d{};
		texture->GetDesc(&d);
		d.Usage = D3D11_USAGE_STAGING;
		d.BindFlags = 0;
		d.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
		ComPtr<ID3D11Texture2D> staging;
		EXPECT_EQ(device->CreateTexture2D(&d, nullptr, staging.GetAddressOf()), S_OK);
		context->CopyResource(staging.Get(), texture);
		D3D11_MAPPED_SUBRESOURCE m{};
		EXPECT_EQ(context->Map(staging.Get(), 0, D3D11_MAP_READ, 0, &m), S_OK);
		const auto* p = static_cast<const uint8_t*>(m.pData) + y * m.RowPitch + x * 4;
		const std::array<int, 4> pixel{p[0], p[1], p[2], p[3]};
		context->Unmap(staging.Get(), 0);
		return pixel;
	}
} // namespace orb::test
