#pragma once
#include <array>
#include <memory>
#include "IOrbakFFT.hpp"

struct kiss_fftr_state;

namespace orb
{
	class CFFT final : public IOrbakFFT
	{
	public:
		static constexpr size_t MaxSize = 16384;
		static constexpr int32 SizeCount = 7;

		CFFT();
		~CFFT() override;
		void init() override;
		void analyze(SpectrumResult& result, const float* samples, size_t count, uint32 samplingRate,
		             FFTSizeIndex size) override;
		void analyze(SpectrumResult& result, const Array<WaveSampleS16>& samples, uint32 position,
		             uint32 samplingRate, FFTSizeIndex size) override;
		void analyze(SpectrumResult& result, const Wave& wave, uint32 position, FFTSizeIndex size) override;

	private:
		struct Complex
		{
			float r, i;
		};

		// The size, or 0 when the index is not one of the seven or init has not run.
		[[nodiscard]] size_t sizeOf(FFTSizeIndex size) const noexcept;
		void transformAndStore(SpectrumResult& result, uint32 samplingRate, FFTSizeIndex size);
		static void clear(SpectrumResult& result, uint32 samplingRate);

		std::array<kiss_fftr_state*, SizeCount> m_setups{};
		// The mono input of every analysis.
		std::unique_ptr<float[]> m_samples;
		// The transform is out of place and writes N/2 + 1 values: one more than N floats hold.
		std::unique_ptr<Complex[]> m_spectrum;
	};
}
