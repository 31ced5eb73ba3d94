/*
 * The viewport is saved as an Optional<Rect> wrapped in another Optional, because the saved
 * viewport may itself be empty (the whole scene). Every positional overload forwards to the
 * Optional<Rect> constructor, which saves the current viewport and then sets the new one.
 */
#include "ScopedViewport2D.hpp"
#include "Renderer2D.hpp"

namespace orb
{
	ScopedViewport2D::ScopedViewport2D(const Optional<Rect>& viewport)
	{
		// Emplacing the outer Optional marks that a restore is due, even when the previous
		// viewport was empty.
		m_oldViewport.emplace(Renderer2D::GetViewport());
		Renderer2D::SetViewport(viewport);
	}

	ScopedViewport2D::ScopedViewport2D(const int32 x, const int32 y, const int32 w, const int32 h)
	    : ScopedViewport2D{Optional<Rect>{Rect{x, y, w, h}}}
	{
	}

	ScopedViewport2D::ScopedViewport2D(const Point pos, const int32 w, const int32 h)
	    : ScopedViewport2D{pos.x, pos.y, w, h}
	{
	}

	ScopedViewport2D::ScopedViewport2D(const int32 x, const int32 y, const Point size)
	    : ScopedViewport2D{x, y, size.x, size.y}
	{
	}

	ScopedViewport2D::ScopedViewport2D(const Point pos, const Point size)
	    : ScopedViewport2D{pos.x, pos.y, size.x, size.y}
	{
	}

	// A source made by the default constructor, or already moved from, leaves this object with
	// nothing to restore.
	ScopedViewport2D::ScopedViewport2D(ScopedViewport2D&& other) noexcept
	{
		if (other.m_oldViewport)
		{
			m_oldViewport.emplace(*other.m_oldViewport);
			other.m_oldViewport.reset();
		}
	}

	ScopedViewport2D::~ScopedViewport2D()
	{
		if (m_oldViewport)
		{
			Renderer2D::SetViewport(*m_oldViewport);
		}
	}
} // namespace orb
