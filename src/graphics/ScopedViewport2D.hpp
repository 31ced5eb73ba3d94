#pragma once
// Sets the 2D renderer's viewport for the lifetime of the object and puts the previous one back.
#include "foundation/Optional.hpp"
#include "foundation/PointVector.hpp"
#include "foundation/Types.hpp"
#include "foundation/Uncopyable.hpp"
#include "shapes/Rect.hpp"

namespace orb
{
	class ScopedViewport2D : Uncopyable
	{
	public:
		// Empty: the whole scene.
		// Saves nothing and restores nothing.
		ScopedViewport2D() noexcept = default;
		explicit ScopedViewport2D(const Optional<Rect>& viewport);
		ScopedViewport2D(int32 x, int32 y, int32 w, int32 h);
		ScopedViewport2D(Point pos, int32 w, int32 h);
		ScopedViewport2D(int32 x, int32 y, Point size);
		ScopedViewport2D(Point pos, Point size);
		// The moved-from object restores nothing.
		ScopedViewport2D(ScopedViewport2D&& other) noexcept;
		ScopedViewport2D& operator=(ScopedViewport2D&&) = delete;
		~ScopedViewport2D();

	private:
		// Outer: whether anything is to be restored; inner: the saved viewport.
		Optional<Optional<Rect>> m_oldViewport;
	};
} // namespace orb
