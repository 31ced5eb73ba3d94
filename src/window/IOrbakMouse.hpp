#pragma once
#include "foundation/Duration.hpp"
#include "foundation/PointVector.hpp"
#include "foundation/Types.hpp"

namespace orb
{
	class IOrbakMouse
	{
	public:
		static IOrbakMouse* Create();

		virtual ~IOrbakMouse() = default;
		virtual void init() = 0;
		virtual void update() = 0;
		// Codes 8 and above are outside the records: false and zero.
		[[nodiscard]] virtual bool down(uint8 code) const = 0;
		[[nodiscard]] virtual bool pressed(uint8 code) const = 0;
		[[nodiscard]] virtual bool up(uint8 code) const = 0;
		[[nodiscard]] virtual Duration pressedDuration(uint8 code) const = 0;
		// Last frame's wheel notches: x horizontal, y vertical (toward the user positive).
		[[nodiscard]] virtual Vec2 wheel() const = 0;
		// Window thread.
		virtual void onScroll(double vertical, double horizontal) = 0;
	};
} // namespace orb
