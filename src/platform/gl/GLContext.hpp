#pragma once
// The one OpenGL context behind d3d11/dxgi and its hand-off between threads.
#include <functional>
#include <string>

struct SDL_Window;

namespace orb::platform
{
	// Creates the context on first use (window thread, during set-up): on the newest OpenGL-capable SDL
	// window, else on a hidden window of the layer's own. False when no context can be made.
	[[nodiscard]] bool EnsureGLContext();

	// True when the calling thread holds the context.
	[[nodiscard]] bool HasGLContext() noexcept;

	// Hand-off points: the window thread releases after set-up, the main thread acquires first and releases
	// last, the window thread acquires again for teardown. Each returns false when there is no context.
	bool ReleaseGLContext();
	bool AcquireGLContext();

	// Makes the context current on the given window's drawable (present); keeps the thread's ownership.
	bool BindGLContextToWindow(SDL_Window* window);

	// GL_RENDERER and GL_VENDOR of the context; empty before it exists.
	[[nodiscard]] const std::string& GLRendererName();
	[[nodiscard]] const std::string& GLVendorName();
	// True for software rasterisers (llvmpipe, softpipe, swrast, ...).
	[[nodiscard]] bool IsSoftwareRenderer(const std::string& renderer);

	// Work that needs the context, queued by threads that do not hold it; run at the next present
	// (or earlier, when the context thread calls RunDeferredGLWork).
	void DeferGLWork(std::function<void()> work);
	void RunDeferredGLWork();

	// Tears the context down (tests and process end).
	void DestroyGLContext();
} // namespace orb::platform
