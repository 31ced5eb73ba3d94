#pragma once
#include <array>
#include <atomic>
#include <mutex>
#include "IOrbakCursor.hpp"
#include "platform/Windows.hpp"

namespace orb
{
	namespace detail
	{
		// What one frame of the cursor reads from the system, in unscaled pixels.
		struct CursorFrameInput
		{
			Point screen{0, 0};
			Point client{0, 0};
			double dpiScaling = 1.0;
			// The letterbox under AspectFit, else the identity.
			Mat3x2 screenTransform = Mat3x2::Identity();
			Point clientSize{0, 0};
			uint64 nowMillisec = 0;
		};

		// Truncates toward zero; NaN becomes 0 and values beyond int32 are clamped.
		[[nodiscard]] int32 TruncateToInt32(double value) noexcept;
		// Rounds halves away from zero, with the same guards.
		[[nodiscard]] int32 RoundToInt32(double value) noexcept;
		// {k, 0, 0, k, x, y} of the scene's letterbox in the back buffer.
		[[nodiscard]] Mat3x2 LetterboxTransform(Point sceneSize, Point backBufferSize) noexcept;
	} // namespace detail

	class CCursor final : public IOrbakCursor
	{
	public:
		CCursor();
		~CCursor() override;
		void init() override;
		void update() override;
		void onMouseMove(int32 x, int32 y) override;
		void onSysKeyUp() override;
		[[nodiscard]] const detail::CursorState<Point>& getScreenState() const noexcept override;
		[[nodiscard]] const detail::CursorState<Point>& getClientRawState() const noexcept override;
		[[nodiscard]] const detail::CursorState<Vec2>& getClientTransformedStateF() const noexcept override;
		[[nodiscard]] const detail::CursorState<Point>& getClientTransformedState() const noexcept override;
		[[nodiscard]] const Array<CursorPosEntry>& getPositionBuffer() const noexcept override;
		void setPos(const Point& pos) override;
		void setLocalTransform(const Mat3x2& matrix) override;
		void setCameraTransform(const Mat3x2& matrix) override;
		void setScreenTransform(const Mat3x2& matrix) override;
		[[nodiscard]] const Mat3x2& getLocalTransform() const noexcept override;
		[[nodiscard]] const Mat3x2& getCameraTransform() const noexcept override;
		[[nodiscard]] const Mat3x2& getScreenTransform() const noexcept override;
		void clipToWindow(bool clip) override;
		void requestStyle(CursorStyle style) override;
		void setDefaultStyle(CursorStyle style) override;
		void applyStyleImmediately(CursorStyle style) override;
		[[nodiscard]] CursorStyle getRequestedStyle() const noexcept override;
		[[nodiscard]] CursorStyle getDefaultStyle() const noexcept override;

		// The frame's work once the system has been read (update reads it, tests make it up).
		void updateFrom(const detail::CursorFrameInput& input);
		// The style last given to the system.
		[[nodiscard]] CursorStyle getAppliedStyle() const noexcept { return m_appliedStyle; }

	private:
		void applyClip();
		void setTransform(Mat3x2& stored, const Mat3x2& matrix);
		void updateProduct();
		// Maps a client point through the inverse, in single precision, widened to double.
		[[nodiscard]] Vec2 toScene(Point client) const noexcept;
		void setSceneCurrent(Vec2 current);
		void setSceneBoth(Vec2 previous, Vec2 current);
		void showStyle(CursorStyle style);

		HWND m_hWnd = nullptr;
		std::mutex m_posMutex;
		Array<CursorPosEntry> m_pendingMoves;
		Array<CursorPosEntry> m_history;
		Array<CursorPosEntry> m_sceneHistory;
		detail::CursorState<Point> m_screen;
		detail::CursorState<Point> m_client;
		detail::CursorState<Vec2> m_sceneF;
		detail::CursorState<Point> m_scene;
		Mat3x2 m_local = Mat3x2::Identity();
		Mat3x2 m_camera = Mat3x2::Identity();
		Mat3x2 m_screenTransform = Mat3x2::Identity();
		Mat3x2 m_product = Mat3x2::Identity();
		Mat3x2 m_inverse = Mat3x2::Identity();
		std::atomic<bool> m_styleRefreshRequested{false};
		bool m_clipToWindow = false;
		std::array<HCURSOR, 8> m_cursors{};
		CursorStyle m_appliedStyle = CursorStyle::Arrow;
		CursorStyle m_defaultStyle = CursorStyle::Arrow;
		CursorStyle m_requestedStyle = CursorStyle::Arrow;
	};
} // namespace orb
