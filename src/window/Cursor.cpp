/*
 * Forwards the cursor API to the engine's cursor component, which is looked up anew on every call,
 * and gives neutral answers when there is none. Each position getter picks one of three state sets
 * (screen, raw client or transformed client, the last in whole or fractional form) and returns its
 * current, previous or delta member. Without the component, setters do nothing, styles read as
 * Arrow, transforms read as identity and positions come from default-constructed states.
 */
#include "Cursor.hpp"
#include "IOrbakCursor.hpp"
#include "Window.hpp"
#include "runtime/EngineContext.hpp"

namespace orb::Cursor
{
	namespace
	{
		IOrbakCursor* Component()
		{
			return detail::Engine<IOrbakCursor>();
		}

		// Without an engine every position is the origin.
		const detail::CursorState<Point>& Empty()
		{
			// A function-local static, so the returned reference stays valid after the call.
			static const detail::CursorState<Point> empty;
			return empty;
		}

		const detail::CursorState<Point>& Screen()
		{
			const auto* c = Component();
			return c ? c->getScreenState() : Empty();
		}

		const detail::CursorState<Point>& Client()
		{
			const auto* c = Component();
			return c ? c->getClientRawState() : Empty();
		}

		const detail::CursorState<Point>& Scene()
		{
			const auto* c = Component();
			return c ? c->getClientTransformedState() : Empty();
		}

		// The fractional variant keeps its own empty state, since Empty holds Point members.
		const detail::CursorState<Vec2>& SceneF()
		{
			static const detail::CursorState<Vec2> empty;
			const auto* c = Component();
			return c ? c->getClientTransformedStateF() : empty;
		}

		// Built once and kept, so callers may hold the reference that GetLocalTransform and
		// GetCameraTransform return.
		const Mat3x2& Identity()
		{
			static const Mat3x2 identity = Mat3x2::Identity();
			return identity;
		}
	} // namespace

	Point Pos()
	{
		return Scene().current;
	}
	Point PreviousPos()
	{
		return Scene().previous;
	}
	Point Delta()
	{
		return Scene().delta;
	}
	Vec2 PosF()
	{
		return SceneF().current;
	}
	Vec2 PreviousPosF()
	{
		return SceneF().previous;
	}
	Vec2 DeltaF()
	{
		return SceneF().delta;
	}
	Point PosRaw()
	{
		return Client().current;
	}
	Point PreviousPosRaw()
	{
		return Client().previous;
	}
	Point DeltaRaw()
	{
		return Client().delta;
	}
	Point ScreenPos()
	{
		return Screen().current;
	}
	Point PreviousScreenPos()
	{
		return Screen().previous;
	}
	Point ScreenDelta()
	{
		return Screen().delta;
	}

	// Uses the raw client position, not the scene one, so the local and camera transforms cannot
	// move it off the rectangle at the origin sized by the window's client size.
	bool OnClientRect()
	{
		const Point size = Window::GetState().clientSize;
		return PosRaw().intersects(Rect{0, 0, size.x, size.y});
	}

	void SetPos(const Point& pos)
	{
		if (auto* c = Component())
		{
			c->setPos(pos);
		}
	}

	void SetPos(const int32 x, const int32 y)
	{
		SetPos(Point{x, y});
	}

	void ClipToWindow(const bool clip)
	{
		if (auto* c = Component())
		{
			c->clipToWindow(clip);
		}
	}

	void RequestStyle(const CursorStyle style)
	{
		if (auto* c = Component())
		{
			c->requestStyle(style);
		}
	}

	void SetDefaultStyle(const CursorStyle style)
	{
		if (auto* c = Component())
		{
			c->setDefaultStyle(style);
		}
	}

	CursorStyle GetRequestedStyle()
	{
		const auto* c = Component();
		return c ? c->getRequestedStyle() : CursorStyle::Arrow;
	}

	CursorStyle GetDefaultStyle()
	{
		const auto* c = Component();
		return c ? c->getDefaultStyle() : CursorStyle::Arrow;
	}

	void SetLocalTransform(const Mat3x2& matrix)
	{
		if (auto* c = Component())
		{
			c->setLocalTransform(matrix);
		}
	}

	const Mat3x2& GetLocalTransform()
	{
		const auto* c = Component();
		return c ? c->getLocalTransform() : Identity();
	}

	void SetCameraTransform(const Mat3x2& matrix)
	{
		if (auto* c = Component())
		{
			c->setCameraTransform(matrix);
		}
	}

	const Mat3x2& GetCameraTransform()
	{
		const auto* c = Component();
		return c ? c->getCameraTransform() : Identity();
	}
} // namespace orb::Cursor
