#pragma once
#include "Spectrum.hpp"

namespace orb
{
	class Wave;
	struct WaveSampleS16;

	class IOrbakFFT
	{
	public:
		static IOrbakFFT* Create();

		virtual ~IOrbakFFT() = default;
		virtual void init() = 0;
		// `count` mono samples; fewer than N are padded with zeros, more are cut to N.
		virtual void analyze(SpectrumResult& result, const float* samples, size_t count, uint32 samplingRate,
		                     FFTSizeIndex size) = 0;
		// The N frames before `position` in a ring of frames, newest first.
		virtual void analyze(SpectrumResult& result, const Array<WaveSampleS16>& samples, uint32 position,
		                     uint32 samplingRate, FFTSizeIndex size) = 0;
		// The N samples of the wave that end two before `position` (from the start when fewer precede it).
		virtual void analyze(SpectrumResult& result, const Wave& wave, uint32 position, FFTSizeIndex size) = 0;
	};
}
