#pragma once
#include "foundation/Optional.hpp"
#include "foundation/PointVector.hpp"
#include "foundation/Types.hpp"
#include "shapes/Rect.hpp"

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
		// The window's DPI divided by 96.
		[[nodiscard]] virtual double getDPIScaling() const = 0;
		[[nodiscard]] virtual const Point& getBackBufferSize() const = 0;
		[[nodiscard]] virtual const Point& getSceneSize() const = 0;
		virtual void resizeScene(const Point& sceneSize) = 0;
		virtual void resizeBuffers(const Point& backBufferSize, const Point& sceneSize) = 0;
		// The desktop rectangle of the display that holds the window, when known.
		[[nodiscard]] virtual Optional<Rect> getFullscreenRect() const = 0;
		// Re-reads the display's refresh rate and DPI (the window asks after display changes).
		virtual void updateDisplayInfo() = 0;
	};
}
