/*
 * Implements an RGBA8 raster stored as one row-major Array of Color with its width and height,
 * plus the lookups and filters built on it. The sizing constructors, the resize overloads and
 * resizeRows clear the image when a side exceeds MaxSide, and they grow storage through
 * AppendPixels, so the pixel count and the sides stay in step. Pixel reads wrap out-of-range
 * coordinates by clamping, repeating or mirroring. The sample_ methods blend four such pixels
 * bilinearly, and GenerateMipImages chains HalveImage so that each level is made from the one
 * before it.
 */
#include "image/Image.hpp"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace orb
{
	namespace
	{
		// Sets the pixels, copying ever larger runs of the already written ones.
		void FillPixels(Color* dst, size_t count, const Color& color)
		{
			// Zero pixels leave dst untouched; the doubling loop below needs one written pixel to
			// copy from.
			if (count == 0)
			{
				return;
			}
			dst[0] = color;
			// Each pass copies everything written so far, capped by what remains. For count 5 the
			// copies are 1, 2 and then 1 pixel, so the run doubles and only about log2(count)
			// memcpy calls are made.
			for (size_t done = 1; done < count;)
			{
				const size_t n = std::min(done, count - done);
				std::memcpy(dst + done, dst, n * sizeof(Color));
				done += n;
			}
		}

		// The element-wise fill of std::vector stores a four-byte pixel one byte at a time; pixels are
		// written instead as block copies, which keeps a 1920 x 1080 allocation near memset speed.
		void AppendPixels(Array<Color>& pixels, size_t count, const Color& color)
		{
			constexpr size_t BlockSize = 8192;
			// A stack buffer of at most 8192 ready pixels is filled once and then inserted
			// repeatedly, so a large image costs about count / 8192 block inserts.
			Color block[BlockSize];
			FillPixels(block, std::min(count, BlockSize), color);
			if (pixels.empty())
			{
				// Only an empty array is reserved exactly; when appending to existing pixels,
				// capacity is left to insert.
				pixels.reserve(count);
			}
			while (count > 0)
			{
				const size_t n = std::min(count, BlockSize);
				pixels.insert(pixels.end(), block, block + n);
				count -= n;
			}
		}

		[[nodiscard]] constexpr bool IsOverLimit(size_t width, size_t height) noexcept
		{
			// Only the upper bound is checked, so zero sides pass and give an empty pixel array.
			return (width > Image::MaxSide) || (height > Image::MaxSide);
		}

		// A signed size is widened with its sign, so a negative side counts as over the limit.
		[[nodiscard]] constexpr size_t Widen(int32 v) noexcept
		{
			// Example: -1 becomes the largest size_t, which IsOverLimit rejects, so
			// Image(Point{-1, 4}) ends up empty.
			return static_cast<size_t>(static_cast<int64>(v));
		}

		[[nodiscard]] constexpr int64 Clamp(int64 v, int64 side) noexcept
		{
			// Needs side >= 1; with side 4, -3 maps to 0 and 9 maps to 3.
			return std::clamp<int64>(v, 0, side - 1);
		}

		[[nodiscard]] constexpr int64 Repeat(int64 v, int64 side) noexcept
		{
			// Needs a nonzero side and continues the pattern below zero: with side 4, 5 maps to 1,
			// -1 to 3 and -4 to 0.
			return (v >= 0) ? (v % side) : (side - ((-v - 1) % side) - 1);
		}

		// The edge pixel repeats at each reflection: -1 maps to 0 and side maps to side - 1.
		[[nodiscard]] constexpr int64 Mirror(int64 v, int64 side) noexcept
		{
			// Repeating over twice the side and folding the upper half back gives the period. With
			// side 4, v = 5 repeats to 5, which is at least 4, so it folds to 8 - 5 - 1 = 2.
			const int64 m = Repeat(v, side * 2);
			return (m < side) ? m : (side * 2 - m - 1);
		}

		// Sampling coordinates far outside any image cannot name a different pixel; keep the cast defined.
		[[nodiscard]] double LimitCoordinate(double v) noexcept
		{
			constexpr double Limit = 1073741824.0;
			return std::isnan(v) ? 0.0 : std::clamp(v, -Limit, Limit);
		}

		template <int64 (*Address)(int64, int64)> ColorF SampleBilinear(const Image& image, double x, double y)
		{
			// Callers must not sample an empty image; transparent black rather than a division by zero if they do.
			if (image.isEmpty())
			{
				return ColorF{0.0, 0.0, 0.0, 0.0};
			}
			x = LimitCoordinate(x);
			y = LimitCoordinate(y);
			const int64 w = image.width(), h = image.height();
			// The cast truncates, so for x = 2.25 the left column is 2 and fx is 0.25; Address
			// then wraps both 2 and 3 into the image.
			const int64 x0 = static_cast<int64>(x), y0 = static_cast<int64>(y);
			const double fx = x - static_cast<double>(x0), fy = y - static_cast<double>(y0);
			const int64 xa = Address(x0, w), xb = Address(x0 + 1, w);
			const int64 ya = Address(y0, h), yb = Address(y0 + 1, h);
			const Color* px = image.data();
			// Channels are read through a byte pointer that starts at r, so indices 0 to 3 walk
			// the four channels of one Color.
			const uint8* c00 = &px[ya * w + xa].r;
			const uint8* c10 = &px[ya * w + xb].r;
			const uint8* c01 = &px[yb * w + xa].r;
			const uint8* c11 = &px[yb * w + xb].r;
			double out[4];
			for (int i = 0; i < 4; ++i)
			{
				const double a = c00[i], b = c10[i], c = c01[i], d = c11[i];
				// Expanded bilinear blend of the four corners, scaled to 0..1. At fx = fy = 0 it
				// gives a / 255, and at fx = 1, fy = 0 it gives b / 255.
				out[i] = ((a - b - c + d) * fx * fy + (b - a) * fx + (c - a) * fy + a) / 255.0;
			}
			return ColorF{out[0], out[1], out[2], out[3]};
		}
	} // namespace

	Image::Image(size_t width, size_t height)
	{
		resize(width, height);
	}

	Image::Image(size_t width, size_t height, const Color& color)
	{
		resize(width, height, color);
	}

	Image::Image(size_t side) : Image(side, side) {}

	Image::Image(size_t side, const Color& color) : Image(side, side, color) {}

	Image::Image(Point size) : Image(Widen(size.x), Widen(size.y)) {}

	Image::Image(Point size, const Color& color) : Image(Widen(size.x), Widen(size.y), color) {}

	Image::Image(Image&& other) noexcept
	    : m_data(std::move(other.m_data)), m_width(std::exchange(other.m_width, 0)),
	      m_height(std::exchange(other.m_height, 0))
	{
		// Resets the moved-from array explicitly, so the source's data agrees with its zeroed
		// sides whatever the Array move leaves behind.
		other.m_data = Array<Color>{};
	}

	Image& Image::operator=(const Image& other)
	{
		return assign(other);
	}

	Image& Image::operator=(Image&& other) noexcept
	{
		// A self-move would otherwise move the array into itself and then empty it.
		if (this != &other)
		{
			m_data = std::move(other.m_data);
			other.m_data = Array<Color>{};
			m_width = std::exchange(other.m_width, 0);
			m_height = std::exchange(other.m_height, 0);
		}
		return *this;
	}

	Image& Image::assign(const Image& other)
	{
		if (this != &other)
		{
			m_data = other.m_data;
			m_width = other.m_width;
			m_height = other.m_height;
		}
		return *this;
	}

	void Image::fill(const Color& color)
	{
		// Runs the doubling copy over the whole array; the sides are unchanged and an empty image
		// stays empty.
		FillPixels(data(), m_data.size(), color);
	}

	void Image::clear()
	{
		// Goes through Array::clear, whereas release installs a new empty Array.
		m_data.clear();
		m_width = m_height = 0;
	}

	void Image::release()
	{
		m_data = Array<Color>{};
		m_width = m_height = 0;
	}

	void Image::shrink_to_fit()
	{
		m_data.shrink_to_fit();
	}

	void Image::resize(size_t width, size_t height)
	{
		// A side over MaxSide empties the image rather than keeping the old contents.
		if (IsOverLimit(width, height))
		{
			clear();
			return;
		}
		if ((width == m_width) && (height == m_height))
		{
			return;
		}
		// Existing pixels keep their index in the array; only the tail is cut or padded with
		// transparent black. When the width changes, old pixels therefore land at other
		// coordinates: 4 x 2 to 2 x 4 keeps all 8 pixels in the same order.
		const size_t count = width * height;
		if (count <= m_data.size())
		{
			m_data.resize(count);
		}
		else
		{
			AppendPixels(m_data, count - m_data.size(), Color{0, 0, 0, 0});
		}
		m_width = static_cast<uint32>(width);
		m_height = static_cast<uint32>(height);
	}

	void Image::resize(Point size)
	{
		resize(Widen(size.x), Widen(size.y));
	}

	void Image::resize(size_t width, size_t height, const Color& color)
	{
		if (IsOverLimit(width, height))
		{
			clear();
			return;
		}
		// The same size returns early, so the existing pixels are kept and color is not applied;
		// use fill to repaint.
		if ((width == m_width) && (height == m_height))
		{
			return;
		}
		// Any other size discards all pixels and fills the whole new area with color.
		m_data.clear();
		AppendPixels(m_data, width * height, color);
		m_width = static_cast<uint32>(width);
		m_height = static_cast<uint32>(height);
	}

	void Image::resize(Point size, const Color& color)
	{
		resize(Widen(size.x), Widen(size.y), color);
	}

	void Image::resizeRows(size_t rows, const Color& color)
	{
		// Checked before the limit, so an image already at this height is never cleared here.
		if (rows == m_height)
		{
			return;
		}
		if (IsOverLimit(m_width, rows))
		{
			clear();
			return;
		}
		// The width is unchanged, so existing rows stay in place. New rows at the bottom take
		// color, and a smaller count drops rows from the bottom.
		const size_t count = size_t{m_width} * rows;
		if (count <= m_data.size())
		{
			m_data.resize(count);
		}
		else
		{
			AppendPixels(m_data, count - m_data.size(), color);
		}
		m_height = static_cast<uint32>(rows);
	}

	Image Image::clipped(const Rect& rect) const
	{
		// A negative width or height wraps to a huge uint32 and yields an empty image.
		const uint32 w = static_cast<uint32>(rect.w), h = static_cast<uint32>(rect.h);
		if (IsOverLimit(w, h))
		{
			return Image{};
		}
		// Parts of the rectangle outside this image stay transparent black, because resize fills
		// new pixels that way.
		Image result(w, h);
		for (uint32 i = 0; i < h; ++i)
		{
			const int64 sy = int64{rect.y} + i;
			if ((sy < 0) || (sy >= m_height))
			{
				continue;
			}
			// Copy the run of columns that falls inside this image.
			const int64 x0 = std::max<int64>(rect.x, 0);
			// Example: rect.x = -2, w = 5 on a 4-wide image copies source columns 0 to 2 into
			// result columns 2 to 4.
			const int64 x1 = std::min<int64>(int64{rect.x} + w, m_width);
			if (x0 < x1)
			{
				std::copy(m_data.data() + sy * m_width + x0, m_data.data() + sy * m_width + x1,
				          result.data() + size_t{i} * w + (x0 - rect.x));
			}
		}
		return result;
	}

	Image Image::clipped(int32 x, int32 y, int32 w, int32 h) const
	{
		return clipped(Rect{x, y, w, h});
	}

	Image Image::clipped(Point pos, int32 w, int32 h) const
	{
		return clipped(Rect{pos.x, pos.y, w, h});
	}

	Image Image::clipped(int32 x, int32 y, Point size) const
	{
		return clipped(Rect{x, y, size.x, size.y});
	}

	Image Image::clipped(Point pos, Point size) const
	{
		return clipped(Rect{pos.x, pos.y, size.x, size.y});
	}

	Color& Image::getPixel_Clamp(int32 x, int32 y)
	{
		// Rows and columns are wrapped independently before indexing; the wrap helpers need
		// nonzero sides, so these lookups are for non-empty images.
		return m_data[Clamp(y, m_height) * m_width + Clamp(x, m_width)];
	}

	const Color& Image::getPixel_Clamp(int32 x, int32 y) const
	{
		return m_data[Clamp(y, m_height) * m_width + Clamp(x, m_width)];
	}

	Color& Image::getPixel_Repeat(int32 x, int32 y)
	{
		return m_data[Repeat(y, m_height) * m_width + Repeat(x, m_width)];
	}

	const Color& Image::getPixel_Repeat(int32 x, int32 y) const
	{
		return m_data[Repeat(y, m_height) * m_width + Repeat(x, m_width)];
	}

	Color& Image::getPixel_Mirror(int32 x, int32 y)
	{
		return m_data[Mirror(y, m_height) * m_width + Mirror(x, m_width)];
	}

	const Color& Image::getPixel_Mirror(int32 x, int32 y) const
	{
		return m_data[Mirror(y, m_height) * m_width + Mirror(x, m_width)];
	}

	ColorF Image::sample_Clamp(double x, double y) const
	{
		// Clamp, Repeat and Mirror are passed as template arguments, so each sampler is its own
		// instantiation of the same bilinear code.
		return SampleBilinear<Clamp>(*this, x, y);
	}

	ColorF Image::sample_Repeat(double x, double y) const
	{
		return SampleBilinear<Repeat>(*this, x, y);
	}

	ColorF Image::sample_Mirror(double x, double y) const
	{
		return SampleBilinear<Mirror>(*this, x, y);
	}

	namespace detail
	{
		Image HalveImage(const Image& image)
		{
			if (image.isEmpty())
			{
				return Image{};
			}
			const uint32 w = image.width(), h = image.height();
			// Each side halves by integer division but never drops below 1: 5 x 1 becomes 2 x 1.
			const uint32 W = (w > 1) ? (w / 2) : 1, H = (h > 1) ? (h / 2) : 1;
			Image result(W, H);
			// Output pixel i maps to source x = i * (w - 1) / (W - 1), so the first and last
			// output columns land on the source edges. For example, w = 5 and W = 2 samples x = 0
			// and x = 4; with W = 1 only x = 0 is taken.
			const float scaleX = static_cast<float>(w - 1) / static_cast<float>(std::max<uint32>(W - 1, 1));
			const float scaleY = static_cast<float>(h - 1) / static_cast<float>(std::max<uint32>(H - 1, 1));
			const Color* src = image.data();
			Color* dst = result.data();
			for (uint32 j = 0; j < H; ++j)
			{
				const float sy = scaleY * static_cast<float>(j);
				// The neighbour is capped at the last row, so the final sample, whose fraction is
				// zero, does not read past the image.
				const uint32 y0 = static_cast<uint32>(sy), y1 = std::min(y0 + 1, h - 1);
				const float fy = sy - static_cast<float>(y0);
				for (uint32 i = 0; i < W; ++i)
				{
					const float sx = scaleX * static_cast<float>(i);
					const uint32 x0 = static_cast<uint32>(sx), x1 = std::min(x0 + 1, w - 1);
					const float fx = sx - static_cast<float>(x0);
					const uint8* p00 = &src[size_t{y0} * w + x0].r;
					const uint8* p10 = &src[size_t{y0} * w + x1].r;
					const uint8* p01 = &src[size_t{y1} * w + x0].r;
					const uint8* p11 = &src[size_t{y1} * w + x1].r;
					uint8* out = &dst[size_t{j} * W + i].r;
					for (int c = 0; c < 4; ++c)
					{
						const float bottom = p01[c] * (1.0f - fx) + p11[c] * fx;
						const float top = p00[c] * (1.0f - fx) + p10[c] * fx;
						// Blends vertically between the two horizontal blends; the cast truncates
						// rather than rounds.
						out[c] = static_cast<uint8>(bottom * fy + top * (1.0f - fy));
					}
				}
			}
			return result;
		}
	} // namespace detail

	Array<Image> GenerateMipImages(const Image& image)
	{
		Array<Image> levels;
		if (image.isEmpty())
		{
			return levels;
		}
		uint32 w = image.width(), h = image.height();
		size_t count = 0;
		// Counts halvings until either side would be 1. For example, 8 x 2 gives one level of 4 x
		// 1, and 1 x N gives none.
		while ((w > 1) && (h > 1))
		{
			w /= 2;
			h /= 2;
			++count;
		}
		// Reserved so that the loop appends without reallocating.
		levels.reserve(count);
		for (size_t i = 0; i < count; ++i)
		{
			// The first level halves the input; every later level halves the level just appended.
			levels.push_back(detail::HalveImage(i == 0 ? image : levels.back()));
		}
		return levels;
	}
} // namespace orb
