// Rectangles and rectangle frames filled pixel by pixel with clipping.
#include <algorithm>
#include <cmath>
#include "image/Image.hpp"
#include "shapes/Rect.hpp"
#include "shapes/RectF.hpp"

namespace orb
{
	namespace
	{
		// A rectangle in 64 bits, so that x + w and the frame bands cannot wrap.
		struct Box
		{
			// Signed, so a negative width or height from the source rectangle makes an empty box
			// rather than a huge one.
			int64 x, y, w, h;
		};

		template <class F> void ForEachPixel(Image& image, const Box& b, F&& f)
		{
			// The box is clipped to the image before any pixel is touched. Example: x = -5, w = 10
			// on an image 8 wide gives x0 = 0, x1 = 5, so columns 0 to 4 are visited.
			const int64 x0 = std::max<int64>(b.x, 0), x1 = std::min<int64>(b.x + b.w, image.width());
			const int64 y0 = std::max<int64>(b.y, 0), y1 = std::min<int64>(b.y + b.h, image.height());
			// Covers a box wholly off the image, a zero or negative width or height, and an empty
			// image.
			if ((x1 - x0 <= 0) || (y1 - y0 <= 0))
			{
				return;
			}
			for (int64 y = y0; y < y1; ++y)
			{
				// Pixels are stored row after row with a stride of exactly width, so row y begins
				// at y · width.
				Color* row = image.data() + size_t(y) * image.width();
				for (int64 x = x0; x < x1; ++x)
				{
					f(row[x]);
				}
			}
		}

		void Overwrite(Image& image, const Box& b, const Color& color)
		{
			// All four channels, alpha included, are replaced.
			ForEachPixel(image, b, [&](Color& p) { p = color; });
		}

		// Paint never changes the destination's alpha; only red, green and blue take the colour.
		void Paint(Image& image, const Box& b, const Color& color)
		{
			if (color.a == 255)
			{
				ForEachPixel(image, b,
				             [&](Color& p)
				             {
					             p.r = color.r;
					             p.g = color.g;
					             p.b = color.b;
				             });
				return;
			}
			// Integer blend truncated by the division. Example: colour red 200 with alpha 128 over
			// red 0 gives (200·128 + 0·127) / 255 = 100.
			const uint32 a = color.a, na = 255 - color.a;
			ForEachPixel(image, b,
			             [&](Color& p)
			             {
				             p.r = uint8((color.r * a + p.r * na) / 255);
				             p.g = uint8((color.g * a + p.g * na) / 255);
				             p.b = uint8((color.b * a + p.b * na) / 255);
			             });
		}

		// Top, left, right, bottom; the bands overlap (and a paint blends twice there) once h < 2 · inner.
		template <class F> void ForEachBand(const Box& r, const int64 inner, const int64 outer, F&& fill)
		{
			// A rectangle with no area draws no frame, however thick the bands would be.
			if ((r.w <= 0) || (r.h <= 0))
			{
				return;
			}
			// Example: r = (10, 10, 20, 20), inner 2, outer 3. The top band is Box{7, 7, 26, 5}
			// (rows 7 to 11), the left band Box{7, 12, 5, 16}, the right band Box{28, 12, 5, 16}
			// and the bottom band Box{7, 28, 26, 5}.
			fill(Box{r.x - outer, r.y - outer, r.w + 2 * outer, inner + outer});
			// The side bands fill only the rows between the top and bottom bands. Their height r.h
			// - 2·inner is zero or less once h ≤ 2·inner, and ForEachPixel then skips them.
			fill(Box{r.x - outer, r.y + inner, inner + outer, r.h - 2 * inner});
			fill(Box{r.x + r.w - inner, r.y + inner, inner + outer, r.h - 2 * inner});
			fill(Box{r.x - outer, r.y + r.h - inner, r.w + 2 * outer, inner + outer});
		}

		Box BoxOf(const Rect& r)
		{
			// Widened to 64 bits, so the band sums in ForEachBand cannot overflow.
			return Box{r.x, r.y, r.w, r.h};
		}

		// Each of x, y, w and h truncated toward zero; NaN gives the empty box. Far values are clamped: beyond
		// the image's largest side they cannot change what is covered.
		Box BoxOf(const RectF& r)
		{
			const auto t = [](const double v)
			{
				constexpr double Limit = 1 << 30;
				return int64(std::clamp(std::trunc(v), -Limit, Limit));
			};
			// Any NaN field empties the whole box, not just that side.
			if (std::isnan(r.x) || std::isnan(r.y) || std::isnan(r.w) || std::isnan(r.h))
			{
				return Box{0, 0, 0, 0};
			}
			return Box{t(r.x), t(r.y), t(r.w), t(r.h)};
		}
	} // namespace

// Defines the four painters once for Rect and once for RectF. The right BoxOf overload is chosen
// by the type of *this, and each painter returns *this so calls can be chained.
#define ORB_RECT_PAINTERS(T)                                                                                           \
	const T& T::overwrite(Image& dst, const Color& color) const                                                        \
	{                                                                                                                  \
		Overwrite(dst, BoxOf(*this), color);                                                                           \
		return *this;                                                                                                  \
	}                                                                                                                  \
	const T& T::paint(Image& dst, const Color& color) const                                                            \
	{                                                                                                                  \
		Paint(dst, BoxOf(*this), color);                                                                               \
		return *this;                                                                                                  \
	}                                                                                                                  \
	const T& T::overwriteFrame(Image& dst, const int32 innerThickness, const int32 outerThickness, const Color& color) \
	    const                                                                                                          \
	{                                                                                                                  \
		ForEachBand(BoxOf(*this), innerThickness, outerThickness, [&](const Box& b) { Overwrite(dst, b, color); });    \
		return *this;                                                                                                  \
	}                                                                                                                  \
	const T& T::paintFrame(Image& dst, const int32 innerThickness, const int32 outerThickness, const Color& color)     \
	    const                                                                                                          \
	{                                                                                                                  \
		ForEachBand(BoxOf(*this), innerThickness, outerThickness, [&](const Box& b) { Paint(dst, b, color); });        \
		return *this;                                                                                                  \
	}

	ORB_RECT_PAINTERS(Rect)
	ORB_RECT_PAINTERS(RectF)
#undef ORB_RECT_PAINTERS
} // namespace orb
