#pragma once
// The time left to play: a white disc that shrinks like a clock hand sweeping it away, under "TIME LIMIT".
#include <Orbak.hpp>

class TimeGauge
{
public:
	static constexpr double PlaySeconds = 20.0;

	TimeGauge();

	void update(double deltaSec);
	// Once PlaySeconds of updates have passed.
	[[nodiscard]] bool isOver() const noexcept { return m_timer.value() == 1.0; }
	void draw() const;

private:
	orb::Transition m_timer{orb::Duration{PlaySeconds}, orb::Duration{0.0}};
	orb::Circle m_circle{55, 60, 30};
	orb::Font m_font;
};
