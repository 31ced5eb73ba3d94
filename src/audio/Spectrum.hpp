#pragma once
// Magnitude spectra: the seven transform sizes and what an analysis fills in.
#include "foundation/Array.hpp"

namespace orb
{
	// N = 256 << index.
	enum class FFTSizeIndex : int32
	{
		_256,
		_512,
		_1024,
		_2048,
		_4096,
		_8192,
		_16384,
	};

	struct SpectrumResult
	{
		// N/2 magnitudes; bin i stands for i * samplingRate / N Hz. Bin 0 also holds the N/2 term.
		Array<float> buffer;
		// Hertz per bin.
		double resolution = 0.0;
		uint32 samplingRate = 0;
	};
}
