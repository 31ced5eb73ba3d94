/*
 * Owns the single process-wide OpenGL context in one static state object. EnsureGLContext creates
 * it once, and a thread-local flag records whether the calling thread holds it. Acquire, release
 * and bind move the context between threads and window drawables. Threads without the context
 * queue closures, which the holder runs in RunDeferredGLWork when acquiring or presenting.
 * DestroyGLContext runs that queue a last time, then frees the context, any hidden window it made
 * and the cached renderer strings.
 */
#include "platform/gl/GLContext.hpp"
#include <SDL.h>
#include <epoxy/gl.h>
#include <algorithm>
#include <cctype>
#include <mutex>
#include <vector>

namespace orb::platform
{
	namespace
	{
		struct ContextState
		{
			// Guards creation, the deferred queue and teardown.
			std::mutex mutex;
			SDL_GLContext context = nullptr;
			SDL_Window* window = nullptr;    // the window the context was made on
			SDL_Window* ownWindow = nullptr; // our hidden window, when the engine had none
			// The window whose drawable the context was last made current on. Release and acquire
			// reuse it.
			SDL_Window* currentWindow = nullptr;
			std::string renderer;
			std::string vendor;
			std::vector<std::function<void()>> deferred;
		};

		ContextState& State()
		{
			static ContextState state;
			return state;
		}

		// Set when this thread creates, acquires or binds the context, and cleared when it
		// releases or destroys it.
		thread_local bool t_hasContext = false;

		SDL_Window* FindNewestGLWindow()
		{
			// SDL hands out window IDs in creation order; the newest OpenGL window is the engine's.
			SDL_Window* found = nullptr;
			// Keeps the last OpenGL window found below id 4096. With OpenGL windows at ids 1 and
			// 3, window 3 is chosen.
			for (Uint32 id = 1; id < 4096; ++id)
			{
				if (SDL_Window* w = SDL_GetWindowFromID(id); w && (SDL_GetWindowFlags(w) & SDL_WINDOW_OPENGL))
				{
					found = w;
				}
			}
			return found;
		}
	} // namespace

	bool EnsureGLContext()
	{
		auto& s = State();
		std::lock_guard lock{s.mutex};
		if (s.context)
		{
			return true;
		}
		// Video is initialised only when it is not already running.
		if (!(SDL_WasInit(SDL_INIT_VIDEO) & SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
		{
			return false;
		}
		// The attributes are set before any window or context is created, so the new context gets
		// a 3.3 core, double-buffered setup.
		SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
		SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
		SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
		SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
		SDL_Window* window = FindNewestGLWindow();
		if (!window)
		{
			s.ownWindow = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
			window = s.ownWindow;
		}
		if (!window)
		{
			return false;
		}
		s.context = SDL_GL_CreateContext(window);
		if (!s.context)
		{
			// The hidden window goes too, so a later call starts from nothing.
			if (s.ownWindow)
			{
				SDL_DestroyWindow(s.ownWindow);
				s.ownWindow = nullptr;
			}
			return false;
		}
		s.window = window;
		s.currentWindow = window;
		// The creating thread holds the context from here on.
		t_hasContext = true;
		const auto text = [](GLenum name)
		{
			const auto* p = reinterpret_cast<const char*>(glGetString(name));
			// A null string from GL becomes empty.
			return std::string{p ? p : ""};
		};
		s.renderer = text(GL_RENDERER);
		s.vendor = text(GL_VENDOR);
		// sRGB render targets encode on write, as in Direct3D; other formats are unaffected.
		glEnable(GL_FRAMEBUFFER_SRGB);
		return true;
	}

	bool HasGLContext() noexcept
	{
		return t_hasContext;
	}

	bool ReleaseGLContext()
	{
		auto& s = State();
		if (!s.context)
		{
			return false;
		}
		// Unbinds from the current drawable. The context and its window stay alive for the next
		// AcquireGLContext.
		SDL_GL_MakeCurrent(s.currentWindow, nullptr);
		t_hasContext = false;
		return true;
	}

	bool AcquireGLContext()
	{
		auto& s = State();
		if (!s.context)
		{
			return false;
		}
		if (SDL_GL_MakeCurrent(s.currentWindow, s.context) != 0)
		{
			return false;
		}
		t_hasContext = true;
		// Queued work runs as soon as a thread takes the context.
		RunDeferredGLWork();
		return true;
	}

	bool BindGLContextToWindow(SDL_Window* window)
	{
		auto& s = State();
		if (!s.context || !window)
		{
			return false;
		}
		// Already current here on this window, so no MakeCurrent call is needed.
		if (s.currentWindow == window && t_hasContext)
		{
			return true;
		}
		if (SDL_GL_MakeCurrent(window, s.context) != 0)
		{
			return false;
		}
		s.currentWindow = window;
		t_hasContext = true;
		return true;
	}

	const std::string& GLRendererName()
	{
		return State().renderer;
	}

	const std::string& GLVendorName()
	{
		return State().vendor;
	}

	bool IsSoftwareRenderer(const std::string& renderer)
	{
		std::string lower = renderer;
		std::transform(lower.begin(), lower.end(), lower.begin(),
		               [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
		// Substring match on the lowercased name: "Software Rasterizer" matches through "software
		// rasterizer".
		for (const char* name : {"llvmpipe", "softpipe", "swrast", "swiftshader", "lavapipe", "software rasterizer"})
		{
			if (lower.find(name) != std::string::npos)
			{
				return true;
			}
		}
		return false;
	}

	void DeferGLWork(std::function<void()> work)
	{
		auto& s = State();
		std::lock_guard lock{s.mutex};
		s.deferred.push_back(std::move(work));
	}

	void RunDeferredGLWork()
	{
		// A thread without the context runs nothing and leaves the queue as it is.
		if (!t_hasContext)
		{
			return;
		}
		auto& s = State();
		std::vector<std::function<void()>> work;
		{
			std::lock_guard lock{s.mutex};
			// The queue is swapped out under the lock and run outside it. Closures may call
			// DeferGLWork without deadlock, and what they queue waits for the next run.
			work.swap(s.deferred);
		}
		for (auto& w : work)
		{
			w();
		}
	}

	void DestroyGLContext()
	{
		auto& s = State();
		// Runs what it can before locking. Anything still queued afterwards is dropped.
		RunDeferredGLWork();
		std::lock_guard lock{s.mutex};
		s.deferred.clear();
		if (s.context)
		{
			SDL_GL_MakeCurrent(s.currentWindow, nullptr);
			SDL_GL_DeleteContext(s.context);
			s.context = nullptr;
		}
		if (s.ownWindow)
		{
			SDL_DestroyWindow(s.ownWindow);
			s.ownWindow = nullptr;
		}
		s.window = s.currentWindow = nullptr;
		s.renderer.clear();
		s.vendor.clear();
		t_hasContext = false;
	}
} // namespace orb::platform
