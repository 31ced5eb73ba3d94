#include <gtest/gtest.h>
#include <cmath>
#include <numbers>
#include <vector>
#include "audio/CFFT.hpp"
#include "audio/Wave.hpp"

using namespace orb;

namespace
{
	constexpr FFTSizeIndex Sizes[] = {FFTSizeIndex::_256, FFTSizeIndex::_512, FFTSizeIndex::_1024,
	                                  FFTSizeIndex::_2048, FFTSizeIndex::_4096, FFTSizeIndex::_8192,
	                                  FFTSizeIndex::_16384};

	size_t N(const FFTSizeIndex k) { return size_t{256} << static_cast<int>(k); }

	// Single-precision transforms differ in rounding from one library to another: compare with a tolerance.
	void ExpectNear(const float actual, const double expected, const std::string& what)
	{
		EXPECT_LE(std::fabs(actual - expected), 1e-6 + 1e-5 * std::fabs(expected)) << what << ": " << actual;
	}

	// Every bin holds `other` except bin 0 (`bin0`) and, when given, bin `at` (`value`).
	void ExpectSpectrum(const SpectrumResult& r, const size_t n, const double bin0, const double other,
	                    const size_t at = 0, const double value = 0.0)
	{
		ASSERT_EQ(r.buffer.size(), n / 2) << "N " << n;
		for (size_t i = 0; i < n / 2; ++i)
		{
			const double expected = (i == 0) ? bin0 : (at != 0 && i == at) ? value : other;
			ExpectNear(r.buffer[i], expected, "N " + std::to_string(n) + " bin " + std::to_string(i));
		}
	}

	class FFTTest : public ::testing::Test
	{
	protected:
		void SetUp() override { fft.init(); }
		CFFT fft;
		SpectrumResult result;
	};
} // namespace

TEST_F(FFTTest, PureSignalsGiveTheirAmplitudesInEverySize)
{
	for (const FFTSizeIndex k : Sizes)
	{
		const size_t n = N(k);
		std::vector<float> cosine(n), constant(n, 0.25f), alternating(n);
		for (size_t j = 0; j < n; ++j)
		{
			cosine[j] = static_cast<float>(0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(j) / 8.0));
			alternating[j] = (j % 2 == 0) ? 1.0f : -1.0f;
		}
		fft.analyze(result, cosine.data(), n, 44100, k);
		ExpectSpectrum(result, n, 0.0, 0.0, n / 8, 0.5);
		fft.analyze(result, constant.data(), n, 44100, k);
		ExpectSpectrum(result, n, 0.5, 0.0); // the 0 Hz term counts twice
		fft.analyze(result, alternating.data(), n, 44100, k);
		ExpectSpectrum(result, n, 2.0, 0.0); // the N/2 term lands in bin 0
		EXPECT_EQ(result.samplingRate, 44100u);
		EXPECT_DOUBLE_EQ(result.resolution, 44100.0 / static_cast<double>(n));
	}
	fft.analyze(result, std::vector<float>(1024).data(), 1024, 44100, FFTSizeIndex::_1024);
	EXPECT_EQ(result.resolution, 43.06640625);
	EXPECT_EQ(result.buffer.size(), 512u);
}

TEST_F(FFTTest, FloatInputIsPaddedOrCutToTheSize)
{
	for (const FFTSizeIndex k : Sizes)
	{
		const size_t n = N(k);
		const std::vector<float> ones(n, 1.0f);
		fft.analyze(result, ones.data(), n, 8000, k);
		// Half as many samples: nothing of the call before may remain.
		const std::vector<float> quarter(n / 2, 0.25f);
		fft.analyze(result, quarter.data(), quarter.size(), 8000, k);
		ExpectNear(result.buffer[0], 0.25, "padded bin 0");
		// Twice as many: only the first N count.
		std::vector<float> twice(2 * n, 0.0f);
		std::fill(twice.begin() + static_cast<std::ptrdiff_t>(n), twice.end(), 1.0f);
		fft.analyze(result, twice.data(), twice.size(), 8000, k);
		ExpectSpectrum(result, n, 0.0, 0.0);
		fft.analyze(result, nullptr, 100, 8000, k);
		ExpectSpectrum(result, n, 0.0, 0.0);
	}
}

TEST_F(FFTTest, WaveWindowEndsTwoSamplesBeforeThePosition)
{
	for (const FFTSizeIndex k : Sizes)
	{
		const size_t n = N(k);
		// An impulse at sample 0 is flat (2/N per bin, bin 0 also holding the N/2 term) while inside the window.
		Wave wave{2 * n, 22050};
		wave[0] = {0.5f, 1.5f};
		const double flat = 2.0 / static_cast<double>(n);
		const struct
		{
			uint64 position;
			bool holdsTheImpulse;
		} cases[] = {{0, true}, {n + 1, true}, {n + 2, false}, {100 * n, false}};
		for (const auto& c : cases)
		{
			fft.analyze(result, wave, static_cast<uint32>(c.position), k);
			SCOPED_TRACE("position " + std::to_string(c.position));
			if (c.holdsTheImpulse)
			{
				ExpectSpectrum(result, n, flat * std::numbers::sqrt2, flat);
			}
			else
			{
				ExpectSpectrum(result, n, 0.0, 0.0);
			}
			EXPECT_EQ(result.samplingRate, 22050u);
		}
		// A wave shorter than N: the whole wave, then zeros.
		const Wave shortWave{n / 2, WaveSample{0.125f, 0.375f}, 22050};
		fft.analyze(result, shortWave, 0, k);
		ExpectNear(result.buffer[0], 0.25, "short wave bin 0");
	}
}

TEST_F(FFTTest, RingIsReadBackwardsFromThePositionAndWraps)
{
	for (const FFTSizeIndex k : Sizes)
	{
		const size_t n = N(k);
		// One loud frame at n + 5 of a ring of 2N: (16384 + 16384) / 65536 = 0.5, a flat 1/N per bin when read.
		Array<WaveSampleS16> ring(2 * n);
		ring[n + 5] = {16384, 16384};
		const double flat = 1.0 / static_cast<double>(n);
		const struct
		{
			uint64 position;
			bool holdsTheFrame;
		} cases[] = {
		    {0, true}, // the last N frames of the ring
		    {n + 5, false},
		    {n + 6, true},
		    {2 * n + n + 6, true}, // past the ring: modulo its length
		    {2 * n + n + 5, false},
		};
		for (const auto& c : cases)
		{
			fft.analyze(result, ring, static_cast<uint32>(c.position), 48000, k);
			SCOPED_TRACE("position " + std::to_string(c.position));
			if (c.holdsTheFrame)
			{
				ExpectSpectrum(result, n, flat * std::numbers::sqrt2, flat);
			}
			else
			{
				ExpectSpectrum(result, n, 0.0, 0.0);
			}
		}
		fft.analyze(result, Array<WaveSampleS16>{}, 7, 48000, k);
		ExpectSpectrum(result, n, 0.0, 0.0);
	}
}

TEST_F(FFTTest, SizeIndexOutsideTheSevenGivesAnEmptyResult)
{
	const std::vector<float> samples(16384, 1.0f);
	const Wave wave{16384, 44100};
	const Array<WaveSampleS16> ring(16384);
	for (const int32 index : {-1, 7, 1000})
	{
		const auto k = static_cast<FFTSizeIndex>(index);
		for (int slot = 2; slot <= 4; ++slot)
		{
			result.buffer.resize(10, 1.0f);
			result.resolution = 5.0;
			if (slot == 2)
			{
				fft.analyze(result, samples.data(), samples.size(), 44100, k);
			}
			else if (slot == 3)
			{
				fft.analyze(result, ring, 0, 44100, k);
			}
			else
			{
				fft.analyze(result, wave, 0, k);
			}
			EXPECT_TRUE(result.buffer.isEmpty()) << index << " slot " << slot;
			EXPECT_EQ(result.resolution, 0.0);
		}
	}
	// Before init nothing is there to transform with.
	CFFT fresh;
	fresh.analyze(result, samples.data(), samples.size(), 44100, FFTSizeIndex::_256);
	EXPECT_TRUE(result.buffer.isEmpty());
}
