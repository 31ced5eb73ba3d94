/*
 * Implements the interval clocks for three counters: milliseconds, microseconds and processor
 * time-stamp cycles. Each clock formats its elapsed count with the counter's unit, then writes it
 * to the application log or adds it to the print overlay. Because the members are defined here,
 * only the three explicit instantiations at the end exist.
 */
#include "IntervalClock.hpp"
#include "EngineContext.hpp"
#include "Logger.hpp"
#include "foundation/Format.hpp"
#include "foundation/Time.hpp"
#include "platform/kernel32/CPUID.hpp"
#include "text/IOrbakPrint.hpp"

namespace orb
{
	namespace detail
	{
		uint64 MillisecCounter::Read() { return Time::GetMillisec(); }
		uint64 MicrosecCounter::Read() { return Time::GetMicrosec(); }
		// Raw time-stamp counter ticks, not a unit of time.
		uint64 CycleCounter::Read() { return platform::ReadTimeStampCounter(); }
	} // namespace detail

	template <class Counter> String IntervalClock<Counter>::text() const
	{
		return ToString(elapsed()) + Counter::Unit;
	}

	template <class Counter> void IntervalClock<Counter>::log() const { Logger::WriteApp(text()); }

	template <class Counter> void IntervalClock<Counter>::print() const
	{
		// Does nothing when no engine context exists.
		if (IOrbakPrint* overlay = detail::Engine<IOrbakPrint>())
		{
			overlay->add(text());
		}
	}

	// Any other counter type would fail to link, since the member definitions exist only in this
	// file.
	template class IntervalClock<detail::MillisecCounter>;
	template class IntervalClock<detail::MicrosecCounter>;
	template class IntervalClock<detail::CycleCounter>;
} // namespace orb
