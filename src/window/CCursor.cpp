/*
 * Tracks the pointer once per frame in three spaces: screen and client positions scaled by the DPI
 * factor, and scene positions found by passing client positions through the inverse of the local,
 * camera and screen transforms. update gathers the system's input into a CursorFrameInput, using a
 * touch position from CMouse when there is one and the cursor position otherwise. It hands that
 * input to updateFrom, which does all the bookkeeping. Moves reported through onMouseMove are
 * queued under a mutex and merged into a one-second position history on the next update. Style
 * requests are applied only while the pointer is inside the client area and fall back to the
 * default style after each frame. init must run first to load the cursor handles and take the
 * window.
 */
#include "CCursor.hpp"
#include <algorithm>
#include <cmath>
#include <limits>
#include "IOrbakMouse.hpp"
#include "IOrbakWindow.hpp"
#include "CMouse.hpp"
#include "foundation/Time.hpp"
#include "graphics/D3D11FramePacing.hpp"
#include "graphics/IOrbakGraphics.hpp"
#include "platform/user32/Cursor.hpp"
#include "platform/user32/User32.hpp"
#include "runtime/EngineContext.hpp"
#include "runtime/Logger.hpp"

namespace orb
{
	namespace detail
	{
		namespace
		{
			// Entries that are at least this many milliseconds older than the frame time are
			// dropped from the history.
			constexpr uint64 HistoryMillisec = 1000;

			// Clamps to the int32 range: 3e9 gives 2147483647, infinities give the limits, and NaN
			// gives 0.
			int32 ClampToInt32(const double value) noexcept
			{
				// A singular transform or an absurd scale gives NaN or infinities: never convert those as they are.
				if (std::isnan(value))
				{
					return 0;
				}
				constexpr double lo = std::numeric_limits<int32>::min();
				constexpr double hi = std::numeric_limits<int32>::max();
				return static_cast<int32>((value < lo) ? lo : (hi < value) ? hi : value);
			}

			Point TruncatePoint(const Vec2 v) noexcept
			{
				// Truncation is toward zero: -0.7 and 0.7 both give 0.
				return {TruncateToInt32(v.x), TruncateToInt32(v.y)};
			}

			Point Scaled(const Point p, const double s) noexcept
			{
				// Rounded, not truncated: (101, 50) at a scaling of 1.5 becomes (152, 75).
				return {RoundToInt32(p.x * s), RoundToInt32(p.y * s)};
			}

			template <class T> void Advance(CursorState<T>& state, const T current) noexcept
			{
				// The delta is the new value minus the one it replaces, so two calls with the same
				// value leave a zero delta.
				state.previous = state.current;
				state.current = current;
				state.delta = current - state.previous;
			}

			double DPIScaling()
			{
				const auto* graphics = Engine<IOrbakGraphics>();
				// Without a graphics component, positions are left unscaled.
				return graphics ? graphics->getDPIScaling() : 1.0;
			}
		} // namespace

		int32 TruncateToInt32(const double value) noexcept
		{
			return ClampToInt32(std::trunc(value));
		}

		int32 RoundToInt32(const double value) noexcept
		{
			return ClampToInt32(std::round(value));
		}

		Mat3x2 LetterboxTransform(const Point sceneSize, const Point backBufferSize) noexcept
		{
			const auto box =
			    ComputeLetterbox(static_cast<float>(sceneSize.x), static_cast<float>(sceneSize.y),
			                     static_cast<float>(backBufferSize.x), static_cast<float>(backBufferSize.y));
			// A uniform scale with the box's offset as translation. Through updateProduct, its
			// inverse maps back-buffer client positions into the scene.
			return {box.scale, 0.0f, 0.0f, box.scale, box.x, box.y};
		}
	} // namespace detail

	IOrbakCursor* IOrbakCursor::Create()
	{
		return new CCursor();
	}

	CCursor::CCursor() = default;

	CCursor::~CCursor()
	{
		LOG_TRACE(U"CCursor::~CCursor()");
	}

	void CCursor::init()
	{
		LOG_TRACE(U"CCursor::init()");
		if (const auto* window = detail::Engine<IOrbakWindow>())
		{
			m_hWnd = window->getHWND();
		}
		// The order must follow CursorStyle's values, because showStyle indexes m_cursors by the
		// style's integer value.
		const LPCWSTR names[] = {IDC_ARROW, IDC_IBEAM, IDC_CROSS, IDC_HAND, IDC_NO, IDC_SIZENS, IDC_SIZEWE};
		for (std::size_t i = 0; i < std::size(names); ++i)
		{
			m_cursors[i] = ::LoadCursorW(nullptr, names[i]);
		}
		// Hidden keeps the null handle.
		::SetCursor(m_cursors[static_cast<std::size_t>(CursorStyle::Arrow)]);
		LOG_INFO(U"ℹ️ CCursor initialized");
	}

	void CCursor::update()
	{
		// The clip is refreshed every frame, so it follows the window when it moves or is resized.
		applyClip();
		detail::CursorFrameInput input;
		input.dpiScaling = detail::DPIScaling();

		Optional<Point> touch;
		if (const auto* mouse = dynamic_cast<const CMouse*>(detail::Engine<IOrbakMouse>()))
		{
			touch = mouse->getTouchPos();
		}
		// Starts from the last screen position, which stays if GetCursorPos fails. A touch
		// position, when present, replaces the system cursor and is taken as screen coordinates.
		POINT screen{m_screen.current.x, m_screen.current.y};
		if (touch)
		{
			screen = POINT{touch->x, touch->y};
		}
		else
		{
			::GetCursorPos(&screen);
		}
		POINT client = screen;
		::ScreenToClient(m_hWnd, &client);
		input.screen = {screen.x, screen.y};
		input.client = {client.x, client.y};

		if (const auto* window = detail::Engine<IOrbakWindow>())
		{
			input.clientSize = window->getWindowState().clientSize;
			// Without a window the graphics component has no render targets to ask.
			const auto* graphics = detail::Engine<IOrbakGraphics>();
			if (graphics && window->getHWND() && window->getScaleMode() == ScaleMode::AspectFit)
			{
				// Only in AspectFit mode does the screen transform come from the letterbox;
				// otherwise the input's default transform is used. Either way, updateFrom replaces
				// whatever setScreenTransform stored.
				input.screenTransform =
				    detail::LetterboxTransform(graphics->getSceneSize(), graphics->getBackBufferSize());
			}
		}
		input.nowMillisec = Time::GetMillisec();
		updateFrom(input);
	}

	void CCursor::updateFrom(const detail::CursorFrameInput& input)
	{
		// The transform product is rebuilt before the scene position is computed. The scene's
		// previous value is the last scene current, not a recomputation.
		const Point client = detail::Scaled(input.client, input.dpiScaling);
		detail::Advance(m_screen, detail::Scaled(input.screen, input.dpiScaling));
		detail::Advance(m_client, client);

		m_screenTransform = input.screenTransform;
		updateProduct();
		setSceneCurrent(toScene(client));

		// After a system key release the applied style is reset to Arrow, so any requested style
		// other than Arrow is set again.
		if (m_styleRefreshRequested.exchange(false))
		{
			m_appliedStyle = CursorStyle::Arrow;
		}
		if (client.intersects(Rect{0, 0, input.clientSize.x, input.clientSize.y}))
		{
			if (m_requestedStyle != m_appliedStyle)
			{
				showStyle(m_requestedStyle);
			}
			// Requests last one frame: each frame the request falls back to the default, so a
			// style must be requested every frame to stay.
			m_requestedStyle = m_defaultStyle;
		}
		else
		{
			// Outside, the system shows its own arrow; the request waits for the pointer to come back.
			m_appliedStyle = CursorStyle::Arrow;
		}

		{
			std::lock_guard lock{m_posMutex};
			if (!m_pendingMoves.empty())
			{
				// Queued moves replace the frame's own sample. Only when none arrived is the
				// polled client position recorded.
				m_history.insert(m_history.end(), m_pendingMoves.begin(), m_pendingMoves.end());
				m_pendingMoves.clear();
			}
			else
			{
				m_history.push_back({client, input.nowMillisec});
			}
		}
		const uint64 now = input.nowMillisec;
		// With now at 5000, an entry at 4000 is removed and one at 4001 is kept. Entries stamped
		// after now are kept.
		m_history.erase(std::remove_if(m_history.begin(), m_history.end(),
		                               [now](const CursorPosEntry& e)
		                               { return (now >= e.time) && (now - e.time >= detail::HistoryMillisec); }),
		                m_history.end());

		Array<CursorPosEntry> sceneHistory;
		sceneHistory.reserve(m_history.size());
		// The scene history is rebuilt from all entries with the current transforms, so it follows
		// transform changes.
		for (const auto& entry : m_history)
		{
			sceneHistory.push_back({detail::TruncatePoint(toScene(entry.position)), entry.time});
		}
		m_sceneHistory = std::move(sceneHistory);
	}

	void CCursor::onMouseMove(const int32 x, const int32 y)
	{
		const uint64 now = Time::GetMillisec();
		// Locked because moves may be queued while update drains the queue.
		std::lock_guard lock{m_posMutex};
		m_pendingMoves.push_back({Point{x, y}, now});
	}

	void CCursor::onSysKeyUp()
	{
		m_styleRefreshRequested.store(true);
	}

	const detail::CursorState<Point>& CCursor::getScreenState() const noexcept
	{
		return m_screen;
	}

	const detail::CursorState<Point>& CCursor::getClientRawState() const noexcept
	{
		return m_client;
	}

	const detail::CursorState<Vec2>& CCursor::getClientTransformedStateF() const noexcept
	{
		return m_sceneF;
	}

	const detail::CursorState<Point>& CCursor::getClientTransformedState() const noexcept
	{
		return m_scene;
	}

	const Array<CursorPosEntry>& CCursor::getPositionBuffer() const noexcept
	{
		return m_sceneHistory;
	}

	void CCursor::setPos(const Point& pos)
	{
		const double s = detail::DPIScaling();
		// pos is in scaled client coordinates; dividing by the scaling gives the system's client
		// coordinates for the move. The client and scene states take pos as given.
		POINT screen{detail::TruncateToInt32(pos.x / s), detail::TruncateToInt32(pos.y / s)};
		::ClientToScreen(m_hWnd, &screen);
		::SetCursorPos(screen.x, screen.y);
		detail::Advance(m_screen, Point{screen.x, screen.y});
		detail::Advance(m_client, pos);
		setSceneCurrent(toScene(pos));
	}

	void CCursor::setLocalTransform(const Mat3x2& matrix)
	{
		setTransform(m_local, matrix);
	}

	void CCursor::setCameraTransform(const Mat3x2& matrix)
	{
		setTransform(m_camera, matrix);
	}

	void CCursor::setScreenTransform(const Mat3x2& matrix)
	{
		setTransform(m_screenTransform, matrix);
	}

	const Mat3x2& CCursor::getLocalTransform() const noexcept
	{
		return m_local;
	}

	const Mat3x2& CCursor::getCameraTransform() const noexcept
	{
		return m_camera;
	}

	const Mat3x2& CCursor::getScreenTransform() const noexcept
	{
		return m_screenTransform;
	}

	void CCursor::clipToWindow(const bool clip)
	{
		m_clipToWindow = clip;
		applyClip();
	}

	void CCursor::requestStyle(const CursorStyle style)
	{
		// Takes effect at the next updateFrom, and only if the pointer is inside the client area.
		m_requestedStyle = style;
	}

	void CCursor::setDefaultStyle(const CursorStyle style)
	{
		m_defaultStyle = style;
	}

	void CCursor::applyStyleImmediately(const CursorStyle style)
	{
		// Sets the cursor at once and records it as applied, without waiting for the next frame.
		showStyle(style);
	}

	CursorStyle CCursor::getRequestedStyle() const noexcept
	{
		return m_requestedStyle;
	}

	CursorStyle CCursor::getDefaultStyle() const noexcept
	{
		return m_defaultStyle;
	}

	void CCursor::applyClip()
	{
		if (!m_clipToWindow)
		{
			::ClipCursor(nullptr);
			return;
		}
		RECT client{};
		if (!::GetClientRect(m_hWnd, &client))
		{
			// If the client rectangle cannot be read, the previous clip stays.
			return;
		}
		POINT origin{client.left, client.top};
		::ClientToScreen(m_hWnd, &origin);
		// Widened to 64 bits so the sums cannot overflow. A client area of 800 by 600 at screen
		// (100, 50) gives the rectangle (100, 50, 899, 649), and an empty area gives a single
		// point.
		const int64 w = int64{client.right} - client.left, h = int64{client.bottom} - client.top;
		const RECT clip{origin.x, origin.y,
		                detail::TruncateToInt32(static_cast<double>(origin.x + std::max<int64>(w - 1, 0))),
		                detail::TruncateToInt32(static_cast<double>(origin.y + std::max<int64>(h - 1, 0)))};
		::ClipCursor(&clip);
	}

	void CCursor::setTransform(Mat3x2& stored, const Mat3x2& matrix)
	{
		// An unchanged matrix does nothing, so the scene delta is kept.
		if (stored == matrix)
		{
			return;
		}
		stored = matrix;
		updateProduct();
		// Both ends are recomputed from the stored client positions, so a change of transform does
		// not show up as pointer motion.
		setSceneBoth(toScene(m_client.previous), toScene(m_client.current));
	}

	void CCursor::updateProduct()
	{
		// The inverse maps client positions into the scene.
		m_product = m_local * m_camera * m_screenTransform;
		m_inverse = m_product.inversed();
	}

	Vec2 CCursor::toScene(const Point client) const noexcept
	{
		const Float2 p = m_inverse.transform(client);
		return {static_cast<double>(p.x), static_cast<double>(p.y)};
	}

	void CCursor::setSceneCurrent(const Vec2 current)
	{
		setSceneBoth(m_sceneF.current, current);
	}

	void CCursor::setSceneBoth(const Vec2 previous, const Vec2 current)
	{
		// For x going from 1.6 to 3.2, the integer state holds previous 1, current 3 and delta 1.
		m_sceneF = {previous, current, current - previous};
		// Each value truncated on its own: the integer delta is the truncated double delta.
		m_scene = {detail::TruncatePoint(m_sceneF.previous), detail::TruncatePoint(m_sceneF.current),
		           detail::TruncatePoint(m_sceneF.delta)};
	}

	void CCursor::showStyle(const CursorStyle style)
	{
		const auto index = static_cast<std::size_t>(style);
		// A style with no loaded handle is ignored, and the applied style is kept.
		if (index >= m_cursors.size())
		{
			return;
		}
		m_appliedStyle = style;
		::SetCursor(m_cursors[index]);
	}
} // namespace orb
