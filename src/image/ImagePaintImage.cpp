#include "image/ImagePaintImage.hpp"
#include <algorithm>
#include <cstring>
#include "runtime/EngineContext.hpp"
#include "runtime/IOrbakCPU.hpp"
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define ORB_IMAGE_BLEND_X86 1
#endif

// Every loop gives the same pixels: the processor record picks speed, never the result. The blend is done in
// single precision with round-to-nearest-even, so the vector loops follow the scalar one bit for bit: every
// product below 2^24 is exact in float, and the larger ones are formed in the same order everywhere.

namespace orb::detail
{
	namespace
	{
		// The rows both images share after clipping; count 0 means nothing to do.
		struct Overlap
		{
			const Color* src = nullptr;
			Color* dst = nullptr;
			size_t srcStride = 0;
			size_t dstStride = 0;
			size_t columns = 0;
			size_t rows = 0;
		};

		Overlap Clip(const Image& source, Image& destination, const Point position)
		{
			if ((&source == &destination) || source.isEmpty() || destination.isEmpty())
			{
				return {};
			}
			// 64-bit sums: a position near the int32 limits must not wrap into the image.
			const int64 x0 = std::max<int64>(position.x, 0);
			const int64 y0 = std::max<int64>(position.y, 0);
			const int64 x1 = std::min<int64>(destination.width(), int64{source.width()} + position.x);
			const int64 y1 = std::min<int64>(destination.height(), int64{source.height()} + position.y);
			if ((x1 - x0 <= 0) || (y1 - y0 <= 0))
			{
				return {};
			}
			const int64 sx = std::max<int64>(-int64{position.x}, 0);
			const int64 sy = std::max<int64>(-int64{position.y}, 0);
			Overlap o;
			o.srcStride = source.width();
			o.dstStride = destination.width();
			o.src = source.data() + static_cast<size_t>(sy) * o.srcStride + static_cast<size_t>(sx);
			o.dst = destination.data() + static_cast<size_t>(y0) * o.dstStride + static_cast<size_t>(x0);
			o.columns = static_cast<size_t>(x1 - x0);
			o.rows = static_cast<size_t>(y1 - y0);
			return o;
		}

		constexpr bool IsOpaqueWhite(const Color c)
		{
			return (c.r == 255) && (c.g == 255) && (c.b == 255) && (c.a == 255);
		}

		// d' = round((D·d · (wTotal − w) + S·s · w) × inv) with w = sa · alphaScale, for the four tint cases:
		//   opaque white:          D 1,   S 1, alphaScale 1,  wTotal 255,   inv 1/255
		//   white, ca < 255:       D 1,   S 1, alphaScale ca, wTotal 65025, inv 1/65025
		//   colour, ca = 255:      D 255, S c, alphaScale 1,  wTotal 255,   inv 1/65025
		//   colour, ca < 255:      D 255, S c, alphaScale ca, wTotal 65025, inv 1/16581375
		struct PaintRule
		{
			float destScale;
			float sourceScale[3];
			uint32 alphaScale;
			uint32 weightTotal;
			float inverse;
		};

		PaintRule MakePaintRule(const Color tint)
		{
			const bool white = (tint.r == 255) && (tint.g == 255) && (tint.b == 255);
			const bool opaque = (tint.a == 255);
			PaintRule rule{};
			rule.destScale = white ? 1.0f : 255.0f;
			rule.sourceScale[0] = white ? 1.0f : float(tint.r);
			rule.sourceScale[1] = white ? 1.0f : float(tint.g);
			rule.sourceScale[2] = white ? 1.0f : float(tint.b);
			rule.alphaScale = opaque ? 1 : tint.a;
			rule.weightTotal = opaque ? 255 : 65025;
			rule.inverse =
			    (white && opaque) ? (1.0f / 255.0f) : ((white || opaque) ? (1.0f / 65025.0f) : (1.0f / 16581375.0f));
			return rule;
		}

		// Round to nearest, ties to even (the default rounding mode); the value lies in 0 .. 255.
		uint8 RoundToByte(const float v)
		{
#if ORB_IMAGE_BLEND_X86
			return static_cast<uint8>(_mm_cvtss_si32(_mm_set_ss(v)));
#else
			return static_cast<uint8>(std::lrint(v));
#endif
		}

		void PaintRowScalar(const Color* src, Color* dst, const size_t count, const PaintRule& rule)
		{
			for (size_t i = 0; i < count; ++i)
			{
				const uint32 w = src[i].a * rule.alphaScale;
				const float ws = float(w);
				const float wd = float(rule.weightTotal - w);
				const uint8 s[3] = {src[i].r, src[i].g, src[i].b};
				uint8* d[3] = {&dst[i].r, &dst[i].g, &dst[i].b};
				for (int c = 0; c < 3; ++c)
				{
					const float num = (float(*d[c]) * rule.destScale) * wd + (float(s[c]) * rule.sourceScale[c]) * ws;
					*d[c] = RoundToByte(num * rule.inverse);
				}
			}
		}

		void OverwriteRowScalar(const Color* src, Color* dst, const size_t count, const float (&scale)[4])
		{
			for (size_t i = 0; i < count; ++i)
			{
				dst[i] = Color{RoundToByte(float(src[i].r) * scale[0]), RoundToByte(float(src[i].g) * scale[1]),
				               RoundToByte(float(src[i].b) * scale[2]), RoundToByte(float(src[i].a) * scale[3])};
			}
		}

#if ORB_IMAGE_BLEND_X86
		// One pixel per step, its four channels in one register.
		__m128 LoadPixelSSE2(const Color* p)
		{
			int32 word;
			std::memcpy(&word, p, 4);
			const __m128i zero = _mm_setzero_si128();
			const __m128i bytes = _mm_cvtsi32_si128(word);
			return _mm_cvtepi32_ps(_mm_unpacklo_epi16(_mm_unpacklo_epi8(bytes, zero), zero));
		}

		void StorePixelSSE2(Color* p, const __m128 v)
		{
			const __m128i i32 = _mm_cvtps_epi32(v);
			const __m128i i16 = _mm_packs_epi32(i32, i32);
			const int32 word = _mm_cvtsi128_si32(_mm_packus_epi16(i16, i16));
			std::memcpy(p, &word, 4);
		}

		void PaintRowSSE2(const Color* src, Color* dst, const size_t count, const PaintRule& rule)
		{
			const __m128 destScale = _mm_set1_ps(rule.destScale);
			const __m128 sourceScale = _mm_setr_ps(rule.sourceScale[0], rule.sourceScale[1], rule.sourceScale[2], 0.0f);
			const __m128 inverse = _mm_set1_ps(rule.inverse);
			const __m128 rgbMask = _mm_castsi128_ps(_mm_setr_epi32(-1, -1, -1, 0));
			for (size_t i = 0; i < count; ++i)
			{
				const uint32 w = src[i].a * rule.alphaScale;
				const __m128 d = LoadPixelSSE2(dst + i);
				const __m128 num =
				    _mm_add_ps(_mm_mul_ps(_mm_mul_ps(d, destScale), _mm_set1_ps(float(rule.weightTotal - w))),
				               _mm_mul_ps(_mm_mul_ps(LoadPixelSSE2(src + i), sourceScale), _mm_set1_ps(float(w))));
				const __m128 blended = _mm_mul_ps(num, inverse);
				// The destination keeps its alpha.
				StorePixelSSE2(dst + i, _mm_or_ps(_mm_and_ps(rgbMask, blended), _mm_andnot_ps(rgbMask, d)));
			}
		}

		void OverwriteRowSSE2(const Color* src, Color* dst, const size_t count, const float (&scale)[4])
		{
			const __m128 s = _mm_loadu_ps(scale);
			for (size_t i = 0; i < count; ++i)
			{
				StorePixelSSE2(dst + i, _mm_mul_ps(LoadPixelSSE2(src + i), s));
			}
		}

#define ORB_TARGET_SSE41 __attribute__((target("sse4.1")))

		ORB_TARGET_SSE41 __m128 LoadPixelSSE41(const Color* p)
		{
			int32 word;
			std::memcpy(&word, p, 4);
			return _mm_cvtepi32_ps(_mm_cvtepu8_epi32(_mm_cvtsi32_si128(word)));
		}

		ORB_TARGET_SSE41 void StorePixelSSE41(Color* p, const __m128 v)
		{
			const __m128i i32 = _mm_cvtps_epi32(v);
			const __m128i i16 = _mm_packus_epi32(i32, i32);
			const int32 word = _mm_cvtsi128_si32(_mm_packus_epi16(i16, i16));
			std::memcpy(p, &word, 4);
		}

		ORB_TARGET_SSE41 void PaintRowSSE41(const Color* src, Color* dst, const size_t count, const PaintRule& rule)
		{
			const __m128 destScale = _mm_set1_ps(rule.destScale);
			const __m128 sourceScale = _mm_setr_ps(rule.sourceScale[0], rule.sourceScale[1], rule.sourceScale[2], 0.0f);
			const __m128 inverse = _mm_set1_ps(rule.inverse);
			for (size_t i = 0; i < count; ++i)
			{
				const uint32 w = src[i].a * rule.alphaScale;
				const __m128 d = LoadPixelSSE41(dst + i);
				const __m128 num =
				    _mm_add_ps(_mm_mul_ps(_mm_mul_ps(d, destScale), _mm_set1_ps(float(rule.weightTotal - w))),
				               _mm_mul_ps(_mm_mul_ps(LoadPixelSSE41(src + i), sourceScale), _mm_set1_ps(float(w))));
				// Lane 3 (alpha) comes from the destination unchanged.
				StorePixelSSE41(dst + i, _mm_blend_ps(_mm_mul_ps(num, inverse), d, 0x8));
			}
		}

		ORB_TARGET_SSE41 void OverwriteRowSSE41(const Color* src, Color* dst, const size_t count,
		                                        const float (&scale)[4])
		{
			const __m128 s = _mm_loadu_ps(scale);
			for (size_t i = 0; i < count; ++i)
			{
				StorePixelSSE41(dst + i, _mm_mul_ps(LoadPixelSSE41(src + i), s));
			}
		}
#endif

		template <class Row, class Rule> void ForEachRow(const Overlap& o, const Row row, const Rule& rule)
		{
			const Color* src = o.src;
			Color* dst = o.dst;
			for (size_t y = 0; y < o.rows; ++y, src += o.srcStride, dst += o.dstStride)
			{
				row(src, dst, o.columns, rule);
			}
		}
	} // namespace

	ImageBlendLoop ChooseImageBlendLoop()
	{
#if ORB_IMAGE_BLEND_X86
		// Read on every call: a test or a program may replace the record at any time.
		if (const IOrbakCPU* cpu = Engine<IOrbakCPU>())
		{
			const CPUInfo& info = cpu->getCPUInfo();
			if (info.SSE41)
			{
				return ImageBlendLoop::SSE41;
			}
			return (info.SSE3 || info.SSE2) ? ImageBlendLoop::SSE2 : ImageBlendLoop::Scalar;
		}
		return ImageBlendLoop::SSE2; // part of x86-64 itself
#else
		return ImageBlendLoop::Scalar;
#endif
	}

	void PaintImage(const Image& source, Image& destination, const Point position, const Color tint,
	                const ImageBlendLoop loop)
	{
		const Overlap o = Clip(source, destination, position);
		if (o.rows == 0)
		{
			return;
		}
		const PaintRule rule = MakePaintRule(tint);
		switch (loop)
		{
#if ORB_IMAGE_BLEND_X86
		case ImageBlendLoop::SSE41:
			return ForEachRow(o, PaintRowSSE41, rule);
		case ImageBlendLoop::SSE2:
			return ForEachRow(o, PaintRowSSE2, rule);
#endif
		default:
			return ForEachRow(o, PaintRowScalar, rule);
		}
	}

	void OverwriteImage(const Image& source, Image& destination, const Point position, const Color tint,
	                    const ImageBlendLoop loop)
	{
		const Overlap o = Clip(source, destination, position);
		if (o.rows == 0)
		{
			return;
		}
		if (IsOpaqueWhite(tint))
		{
			ForEachRow(
			    o, [](const Color* src, Color* dst, const size_t n, int) { std::memcpy(dst, src, n * sizeof(Color)); },
			    0);
			return;
		}
		// round(s × (c × 1/255)), the factor formed once per channel.
		const float inv = 1.0f / 255.0f;
		const float scale[4] = {float(tint.r) * inv, float(tint.g) * inv, float(tint.b) * inv, float(tint.a) * inv};
		switch (loop)
		{
#if ORB_IMAGE_BLEND_X86
		case ImageBlendLoop::SSE41:
			return ForEachRow(o, OverwriteRowSSE41, scale);
		case ImageBlendLoop::SSE2:
			return ForEachRow(o, OverwriteRowSSE2, scale);
#endif
		default:
			return ForEachRow(o, OverwriteRowScalar, scale);
		}
	}
} // namespace orb::detail

namespace orb
{
	void Image::paint(Image& destination, const Point position, const Color tint) const
	{
		detail::PaintImage(*this, destination, position, tint, detail::ChooseImageBlendLoop());
	}

	void Image::overwrite(Image& destination, const Point position, const Color tint) const
	{
		detail::OverwriteImage(*this, destination, position, tint, detail::ChooseImageBlendLoop());
	}
} // namespace orb
