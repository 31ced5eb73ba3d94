/*
 * Builds waves from a sample count, a duration, a function of time or a rendered instrument note;
 * every duration is turned into a count through SampleCount. The instrument path allocates one
 * extra second, lets the sound-font component render into it, then trims the quiet tail.
 */
#include "Wave.hpp"
#include <cmath>
#include "IOrbakSoundFont.hpp"
#include "runtime/EngineContext.hpp"

namespace orb
{
	namespace detail
	{
		uint64 SampleCount(const Duration& duration, const uint32 samplingRate) noexcept
		{
			// Seconds times rate, truncated toward zero: 0.5 s at 44100 Hz gives 22050.0 and so
			// 22050 samples.
			const double n = duration.count() * samplingRate;
			// The negated comparison is also true for NaN, so this one test rejects NaN, negative
			// and zero counts.
			if (!(n > 0.0) || std::isinf(n))
			{
				return 0; // NaN, negative, zero or infinite
			}
			// Beyond 2^53 the count is no longer exact anyway; the allocation then fails on its own.
			return (n >= 9007199254740992.0) ? 9007199254740992ull : static_cast<uint64>(n);
		}
	} // namespace detail

	Wave::Wave(const uint64 count, const uint32 samplingRate) : m_data(count), m_samplingRate{samplingRate} {}

	Wave::Wave(const uint64 count, const WaveSample& sample, const uint32 samplingRate)
	    : m_data(count, sample), m_samplingRate{samplingRate}
	{
	}

	Wave::Wave(const Duration& duration, const uint32 samplingRate)
	    : Wave(detail::SampleCount(duration, samplingRate), samplingRate)
	{
	}

	Wave::Wave(const Duration& duration, const WaveSample& sample, const uint32 samplingRate)
	    : Wave(detail::SampleCount(duration, samplingRate), sample, samplingRate)
	{
	}

	Wave::Wave(const Duration& duration, const std::function<double(double)>& generator, const uint32 samplingRate)
	    : Wave(detail::SampleCount(duration, samplingRate), samplingRate)
	{
		// A rate of 0 makes SampleCount return 0, so this infinite step is never used by the loop.
		const double dt = 1.0 / samplingRate;
		for (uint64 i = 0; i < m_data.size(); ++i)
		{
			const auto v = static_cast<float>(generator(static_cast<double>(i) * dt));
			m_data[i] = {v, v};
		}
	}

	Wave::Wave(const uint8 instrument, const uint8 key, const Duration& duration, const double velocity,
	           const uint32 samplingRate, const float silenceThreshold)
	    : Wave(duration + Duration{1.0}, samplingRate)
	{
		if (IOrbakSoundFont* soundFont = detail::Engine<IOrbakSoundFont>())
		{
			// Only the held length is passed as the note length; the extra second allocated above
			// leaves room for the release.
			soundFont->render(*this, detail::SampleCount(duration, samplingRate), samplingRate, instrument, key,
			                  velocity);
		}
		trimTrailingSilence(silenceThreshold);
	}

	Wave& Wave::operator=(const Wave& other)
	{
		if (this != &other)
		{
			m_data = other.m_data;
		}
		return *this;
	}

	void Wave::trimTrailingSilence(const float threshold)
	{
		if (m_data.size() < 3)
		{
			return;
		}
		uint64 quiet = 0;
		// Counts quiet samples from the end. Stopping at index 2 keeps the unsigned index from
		// wrapping. With ten samples where indices 7 to 9 are quiet, quiet becomes 3, the resize
		// keeps 8 samples and index 7 is zeroed.
		for (uint64 i = m_data.size() - 1; i >= 2; --i)
		{
			if (std::fabs(m_data[i].left) > threshold || std::fabs(m_data[i].right) > threshold)
			{
				break;
			}
			++quiet;
		}
		if (quiet < 2)
		{
			return;
		}
		m_data.resize(m_data.size() - quiet + 1);
		m_data.shrink_to_fit();
		m_data.back() = {0.0f, 0.0f};
	}
} // namespace orb
