/*
 * Computes real-input FFT spectra with kiss_fftr at sizes of 256 << k. init allocates one plan per
 * size, plus one sample buffer and one spectrum buffer sized for the largest. Each analyze
 * overload fills the first n samples, padding with zeros, and transformAndStore then writes n/2
 * magnitudes and the bin spacing. All calls use the shared buffers without a lock.
 */
#include "CFFT.hpp"
#include <kiss_fftr.h>
#include <algorithm>
#include <cmath>
#include "Wave.hpp"
#include "runtime/Logger.hpp"

namespace orb
{
	IOrbakFFT* IOrbakFFT::Create() { return new CFFT(); }

	// The Complex buffer is reinterpreted as kiss_fft_cpx, so only the matching size is checked
	// here.
	static_assert(sizeof(kiss_fft_cpx) == 2 * sizeof(float));

	CFFT::CFFT() = default;

	CFFT::~CFFT()
	{
		LOG_TRACE(U"CFFT::~CFFT()");
		for (kiss_fftr_state* setup : m_setups)
		{
			if (setup)
			{
				kiss_fftr_free(setup);
			}
		}
	}

	void CFFT::init()
	{
		LOG_TRACE(U"CFFT::init()");
		for (int32 k = 0; k < SizeCount; ++k)
		{
			if (!m_setups[k])
			{
				// For example, k=0 gives 256 points and k=3 gives 2048. A plan that already exists
				// is kept, so calling init again allocates nothing new.
				m_setups[k] = kiss_fftr_alloc(256 << k, 0, nullptr, nullptr);
			}
		}
		if (!m_samples)
		{
			m_samples = std::make_unique<float[]>(MaxSize);
			m_spectrum = std::make_unique<Complex[]>(MaxSize / 2 + 1);
		}
		LOG_INFO(U"ℹ️ CFFT initialized");
	}

	size_t CFFT::sizeOf(const FFTSizeIndex size) const noexcept
	{
		const auto k = static_cast<int32>(size);
		// Answers 0 before init, for an index out of range, or when a plan could not be allocated;
		// every caller then clears the result instead of transforming.
		if (k < 0 || k >= SizeCount || !m_setups[k] || !m_samples)
		{
			return 0;
		}
		return size_t{256} << k;
	}

	void CFFT::clear(SpectrumResult& result, const uint32 samplingRate)
	{
		result.buffer.clear();
		result.resolution = 0.0;
		result.samplingRate = samplingRate;
	}

	void CFFT::analyze(SpectrumResult& result, const float* samples, const size_t count, const uint32 samplingRate,
	                   const FFTSizeIndex size)
	{
		const size_t n = sizeOf(size);
		if (n == 0)
		{
			return clear(result, samplingRate);
		}
		// Leftovers of an earlier, longer call must not leak into a short one.
		const size_t copied = samples ? std::min(count, n) : 0;
		std::copy_n(samples, copied, m_samples.get());
		std::fill(m_samples.get() + copied, m_samples.get() + n, 0.0f);
		transformAndStore(result, samplingRate, size);
	}

	void CFFT::analyze(SpectrumResult& result, const Array<WaveSampleS16>& samples, const uint32 position,
	                   const uint32 samplingRate, const FFTSizeIndex size)
	{
		const size_t n = sizeOf(size);
		if (n == 0)
		{
			return clear(result, samplingRate);
		}
		const uint64 length = samples.size();
		if (length == 0)
		{
			std::fill_n(m_samples.get(), n, 0.0f);
		}
		else
		{
			// Walks backward from the position, so the newest frame comes first. For example,
			// length 4 and position 5 start at p=1 and read frames 0, 3, 2, 1, 0, …, wrapping as
			// needed.
			uint64 p = position % length;
			for (size_t j = 0; j < n; ++j)
			{
				p = (p == 0 ? length : p) - 1;
				const WaveSampleS16& frame = samples[p];
				// The sum of two int16 values lies within ±65536, so this is the channel mean
				// divided by 32768, which falls in [-1, 1).
				m_samples[j] = static_cast<float>(int32{frame.left} + int32{frame.right}) * (1.0f / 65536.0f);
			}
		}
		transformAndStore(result, samplingRate, size);
	}

	void CFFT::analyze(SpectrumResult& result, const Wave& wave, const uint32 position, const FFTSizeIndex size)
	{
		const size_t n = sizeOf(size);
		if (n == 0)
		{
			return clear(result, wave.samplingRate());
		}
		// The window ends two samples before the position; signed, so that an early position starts at 0.
		const int64 from = static_cast<int64>(position) - static_cast<int64>(n) - 1;
		// For example, n=256 at position 1000 gives frames 743 to 998, while position 100 gives
		// from=-157 and so starts at frame 0.
		const uint64 start = static_cast<uint64>(std::max<int64>(from, 0));
		const uint64 end = std::min<uint64>(wave.samples(), start + n);
		size_t j = 0;
		for (uint64 i = start; i < end; ++i, ++j)
		{
			m_samples[j] = (wave[i].left + wave[i].right) * 0.5f;
		}
		// Zeros fill the window where it runs past the wave's end.
		std::fill(m_samples.get() + j, m_samples.get() + n, 0.0f);
		transformAndStore(result, wave.samplingRate(), size);
	}

	void CFFT::transformAndStore(SpectrumResult& result, const uint32 samplingRate, const FFTSizeIndex size)
	{
		const size_t n = sizeOf(size);
		const size_t half = n / 2;
		result.buffer.resize(half);
		auto* out = reinterpret_cast<kiss_fft_cpx*>(m_spectrum.get());
		kiss_fftr(m_setups[static_cast<int32>(size)], m_samples.get(), out);
		// Dividing by n/2 scales each bin to the amplitude of a full-scale sine at that frequency.
		const float scale = 1.0f / static_cast<float>(half);
		// Bin 0 pairs the 0 Hz term with the N/2 term, both real.
		result.buffer[0] = std::sqrt(out[0].r * out[0].r + out[half].r * out[half].r) * scale;
		for (size_t i = 1; i < half; ++i)
		{
			result.buffer[i] = std::sqrt(out[i].r * out[i].r + out[i].i * out[i].i) * scale;
		}
		result.samplingRate = samplingRate;
		// For example, 44100 Hz over 2048 points gives about 21.5 Hz per bin.
		result.resolution = static_cast<double>(samplingRate) / static_cast<double>(n);
	}
}
