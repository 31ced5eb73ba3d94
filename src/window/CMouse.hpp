#pragma once
#include <mutex>
#include "IOrbakMouse.hpp"
#include "InputRecords.hpp"
#include "foundation/Optional.hpp"
#include "platform/Windows.hpp"

namespace orb
{
	class CMouse final : public IOrbakMouse
	{
	public:
		CMouse();
		~CMouse() override;
		void init() override;
		void update() override;
		[[nodiscard]] bool down(uint8 code) const override;
		[[nodiscard]] bool pressed(uint8 code) const override;
		[[nodiscard]] bool up(uint8 code) const override;
		[[nodiscard]] Duration pressedDuration(uint8 code) const override;
		[[nodiscard]] Vec2 wheel() const override;
		void onScroll(double vertical, double horizontal) override;

		// Window thread: the records of one WM_TOUCH. The first contact that is not a lift becomes the tracked
		// one until it lifts.
		void onTouch(const TOUCHINPUT* records, std::size_t count);
		// The tracked contact's position in screen pixels while it touches.
		[[nodiscard]] Optional<Point> getTouchPos() const;

	private:
		HWND m_hWnd = nullptr;
		detail::InputRecords<8> m_states;
		mutable std::mutex m_wheelMutex;
		mutable std::mutex m_touchMutex;
		Vec2 m_wheelAccumulated{0.0, 0.0};
		Vec2 m_wheel{0.0, 0.0};
		bool m_touchRegistered = false;
		bool m_tracking = false;
		uint32 m_trackedContactId = 0;
		bool m_touchActive = false;
		Point m_touchPos{0, 0};
	};
} // namespace orb
