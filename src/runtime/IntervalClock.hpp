#pragma once
#include "foundation/String.hpp"

namespace orb
{
	// Remembers one reading of a counter when made and reports the difference to the current reading: as a
	// number, in the App log or as a print overlay line, written as the digits followed by the unit.
	template <class Counter> class IntervalClock
	{
	public:
		IntervalClock() : m_start{Counter::Read()} {}

		[[nodiscard]] uint64 elapsed() const { return Counter::Read() - m_start; }

		// "1234ms", "56us", "987654cycles"
		[[nodiscard]] String text() const;
		void log() const;
		void print() const;

	private:
		uint64 m_start;
	};

	namespace detail
	{
		struct MillisecCounter
		{
			static uint64 Read();
			static constexpr const char32* Unit = U"ms";
		};
		struct MicrosecCounter
		{
			static uint64 Read();
			static constexpr const char32* Unit = U"us";
		};
		struct CycleCounter
		{
			static uint64 Read();
			static constexpr const char32* Unit = U"cycles";
		};
	} // namespace detail

	using MillisecClock = IntervalClock<detail::MillisecCounter>;
	using MicrosecClock = IntervalClock<detail::MicrosecCounter>;
	// The processor's time-stamp counter, in cycles.
	using RDTSCClock = IntervalClock<detail::CycleCounter>;

	extern template class IntervalClock<detail::MillisecCounter>;
	extern template class IntervalClock<detail::MicrosecCounter>;
	extern template class IntervalClock<detail::CycleCounter>;
} // namespace orb
