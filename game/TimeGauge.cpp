/*
 * The timer rises from 0 to 1 over PlaySeconds while updated.
 */
#include "TimeGauge.hpp"
#include <numbers>

using namespace orb;

TimeGauge::TimeGauge() : m_font{17, Typeface::Regular, FontStyle::Default}
{
}

void TimeGauge::update(const double deltaSec)
{
	m_timer.update(true, deltaSec);
}

void TimeGauge::draw() const
{
	constexpr double TwoPi = 2 * std::numbers::pi;
	// At 5 s the value is 0.25, so 1.5π of the disc remains.
	m_circle.drawPie(TwoPi, TwoPi - m_timer.value() * TwoPi, ColorF{1, 1, 1, 1});
	m_font(U"TIME LIMIT").drawAt(Vec2{m_circle.x, m_circle.y - 43}, ColorF{1, 1, 1, 1});
}
