#pragma once
#include "foundation/Color.hpp"
#include "foundation/Optional.hpp"
#include "foundation/PointVector.hpp"
#include "foundation/Types.hpp"
#include "shapes/Rect.hpp"
#include "IOrbakScreenCapture.hpp"

namespace orb
{
	class IOrbakGraphics
	{
	public:
		static IOrbakGraphics* Create();

		virtual ~IOrbakGraphics() = default;
		virtual void init() = 0;
		virtual bool present() = 0;
		virtual void clear() = 0;
		virtual void flush() = 0;
		virtual void setSceneResolveFiltered(bool enabled) = 0;
		[[nodiscard]] virtual bool getSceneResolveFiltered() const = 0;
		virtual void setBackgroundColor(const ColorF& color) = 0;
		virtual void setLetterboxColor(const ColorF& color) = 0;
		virtual void setTargetFrameRateHz(const Optional<double>& targetFrameRateHz) = 0;
		[[nodiscard]] virtual Optional<double> getTargetFrameRateHz() const = 0;
		[[nodiscard]] virtual double getDPIScaling() const = 0;
		[[nodiscard]] virtual double getDisplayRefreshRateHz() const = 0;
		virtual void skipClearScreen() = 0;
		[[nodiscard]] virtual const Point& getBackBufferSize() const = 0;
		[[nodiscard]] virtual const Point& getSceneSize() const = 0;
		virtual void resizeScene(const Point& sceneSize) = 0;
		virtual void resizeBuffers(const Point& backBufferSize, const Point& sceneSize) = 0;
		[[nodiscard]] virtual Optional<Rect> getFullscreenRect() = 0;
		// The next successful present copies the scene into the capture image. A back end without capture
		// keeps the defaults: no request is taken and the image stays empty.
		virtual void requestScreenCapture() {}
		[[nodiscard]] virtual const Image& getScreenCapture() const;
		[[nodiscard]] virtual detail::ScreenCaptureStatus getScreenCaptureStatus() const { return detail::ScreenCaptureStatus::None; }
		// Re-reads the display's refresh rate and DPI (the window asks after display changes).
		virtual void updateDisplayInfo() = 0;
	};
} // namespace orb
