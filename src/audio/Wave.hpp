#pragma once
// The engine's in-memory sound: contiguous stereo float samples with a sampling rate. Copies are deep; copy
// assignment replaces the samples only and keeps the target's rate.
#include <functional>
#include "foundation/Array.hpp"
#include "foundation/Duration.hpp"
#include "foundation/String.hpp"

namespace orb
{
	struct WaveSample
	{
		float left = 0.0f;
		float right = 0.0f;

		friend bool operator==(const WaveSample&, const WaveSample&) = default;
	};

	// One frame of 16-bit stereo, as audio capture rings hold it.
	struct WaveSampleS16
	{
		int16 left = 0;
		int16 right = 0;
	};

	class Wave
	{
	public:
		static constexpr uint32 MinSamplingRate = 4000;
		static constexpr uint32 DefaultSamplingRate = 44100;
		static constexpr uint32 MaxSamplingRate = 192000;

		using value_type = WaveSample;
		using iterator = WaveSample*;
		using const_iterator = const WaveSample*;

		Wave() = default;
		explicit Wave(uint64 count, uint32 samplingRate = DefaultSamplingRate);
		Wave(uint64 count, const WaveSample& sample, uint32 samplingRate = DefaultSamplingRate);
		// A non-finite or negative duration gives no samples.
		explicit Wave(const Duration& duration, uint32 samplingRate = DefaultSamplingRate);
		Wave(const Duration& duration, const WaveSample& sample, uint32 samplingRate = DefaultSamplingRate);
		// Sample i holds the generator's value at i / rate seconds on both channels.
		Wave(const Duration& duration, const std::function<double(double)>& generator,
		     uint32 samplingRate = DefaultSamplingRate);
		// A General MIDI program of the built-in bank playing a MIDI key: held for the duration, released in one
		// more second, then trimmed of its quiet tail. Silent (three samples) when the bank cannot be loaded.
		Wave(uint8 instrument, uint8 key, const Duration& duration, double velocity = 1.0,
		     uint32 samplingRate = DefaultSamplingRate, float silenceThreshold = 0.01f);

		// Decoded by the audio-format component; the empty Wave when the file cannot be decoded.
		explicit Wave(const String& path);

		Wave(const Wave&) = default;
		Wave(Wave&&) noexcept = default;
		Wave& operator=(const Wave& other);
		Wave& operator=(Wave&& other) noexcept = default;
		Wave& assign(const Wave& other) { return *this = other; }

		[[nodiscard]] uint32 samplingRate() const noexcept { return m_samplingRate; }
		void setSamplingRate(uint32 samplingRate) noexcept { m_samplingRate = samplingRate; }
		[[nodiscard]] uint64 samples() const noexcept { return m_data.size(); }
		[[nodiscard]] uint64 lengthSample() const noexcept { return m_data.size(); }
		[[nodiscard]] double lengthSec() const noexcept
		{
			return static_cast<double>(m_data.size()) / static_cast<double>(m_samplingRate);
		}
		[[nodiscard]] uint64 size() const noexcept { return m_data.size(); }
		[[nodiscard]] bool isEmpty() const noexcept { return m_data.empty(); }
		explicit operator bool() const noexcept { return !isEmpty(); }

		void push_back(const WaveSample& sample) { m_data.push_back(sample); }
		void reserve(uint64 count) { m_data.reserve(count); }

		[[nodiscard]] WaveSample* data() noexcept { return m_data.data(); }
		[[nodiscard]] const WaveSample* data() const noexcept { return m_data.data(); }
		[[nodiscard]] WaveSample& operator[](uint64 i) noexcept { return m_data[i]; }
		[[nodiscard]] const WaveSample& operator[](uint64 i) const noexcept { return m_data[i]; }
		[[nodiscard]] iterator begin() noexcept { return m_data.data(); }
		[[nodiscard]] iterator end() noexcept { return m_data.data() + m_data.size(); }
		[[nodiscard]] const_iterator begin() const noexcept { return m_data.data(); }
		[[nodiscard]] const_iterator end() const noexcept { return m_data.data() + m_data.size(); }

		// Drops the quiet tail (both channels at or below the threshold) but one sample, which becomes (0, 0).
		// The first two samples are never examined.
		void trimTrailingSilence(float threshold);

	private:
		Array<WaveSample> m_data;
		uint32 m_samplingRate = DefaultSamplingRate;
	};

	namespace detail
	{
		// Whole samples in a duration: 0 for negative or NaN, saturated for huge or infinite ones.
		[[nodiscard]] uint64 SampleCount(const Duration& duration, uint32 samplingRate) noexcept;
	}
} // namespace orb
