/*
 * Declares the cursor component's interface: a factory, init and per-frame update, two calls
 * marked for the window thread, position states in screen, raw client and transformed client
 * space, a timed position buffer, three transform matrices, window clipping and cursor styles. The
 * position getters return const references, so callers read the component's own objects rather
 * than copies.
 */
#pragma once
#include "CursorStyle.hpp"
#include "foundation/Array.hpp"
#include "foundation/Mat3x2.hpp"
#include "foundation/PointVector.hpp"
#include "foundation/Types.hpp"

namespace orb
{
	// A cursor position with its time in milliseconds of Time::GetMillisec.
	struct CursorPosEntry
	{
		Point position;
		uint64 time;
	};

	namespace detail
	{
		// Previous, current and delta of one coordinate type; all three start at {0, 0}, so a
		// state read before any update is all zero.
		template <class T> struct CursorState
		{
			T previous{0, 0};
			T current{0, 0};
			T delta{0, 0};
		};
	} // namespace detail

	class IOrbakCursor
	{
	public:
		static IOrbakCursor* Create();

		virtual ~IOrbakCursor() = default;
		virtual void init() = 0;
		virtual void update() = 0;
		// Window thread.
		virtual void onMouseMove(int32 x, int32 y) = 0;
		// Window thread.
		virtual void onSysKeyUp() = 0;
		// Point is used for screen, raw client and integer transformed states; only the F variant
		// carries the transformed position as Vec2.
		[[nodiscard]] virtual const detail::CursorState<Point>& getScreenState() const noexcept = 0;
		[[nodiscard]] virtual const detail::CursorState<Point>& getClientRawState() const noexcept = 0;
		[[nodiscard]] virtual const detail::CursorState<Vec2>& getClientTransformedStateF() const noexcept = 0;
		[[nodiscard]] virtual const detail::CursorState<Point>& getClientTransformedState() const noexcept = 0;
		[[nodiscard]] virtual const Array<CursorPosEntry>& getPositionBuffer() const noexcept = 0;
		virtual void setPos(const Point& pos) = 0;
		// The local, camera and screen matrices are set separately, and each has a matching getter
		// below.
		virtual void setLocalTransform(const Mat3x2& matrix) = 0;
		virtual void setCameraTransform(const Mat3x2& matrix) = 0;
		virtual void setScreenTransform(const Mat3x2& matrix) = 0;
		[[nodiscard]] virtual const Mat3x2& getLocalTransform() const noexcept = 0;
		[[nodiscard]] virtual const Mat3x2& getCameraTransform() const noexcept = 0;
		[[nodiscard]] virtual const Mat3x2& getScreenTransform() const noexcept = 0;
		virtual void clipToWindow(bool clip) = 0;
		// Requested and default styles are stored apart and can be read back through the two
		// getters at the end.
		virtual void requestStyle(CursorStyle style) = 0;
		virtual void setDefaultStyle(CursorStyle style) = 0;
		virtual void applyStyleImmediately(CursorStyle style) = 0;
		[[nodiscard]] virtual CursorStyle getRequestedStyle() const noexcept = 0;
		[[nodiscard]] virtual CursorStyle getDefaultStyle() const noexcept = 0;
	};
} // namespace orb
