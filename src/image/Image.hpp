#pragma once
#include "foundation/Array.hpp"
#include "foundation/Color.hpp"
#include "foundation/PointVector.hpp"
#include "foundation/String.hpp"
#include "image/ImageFormat.hpp"
#include "shapes/Rect.hpp"

namespace cv
{
	class Mat;
}

namespace orb
{
	struct Emoji;
	struct Icon;
	class Polygon;

	enum class FloodFillConnectivity : int32
	{
		Value4 = 4,
		Value8 = 8,
	};

	// RGBA8 raster in main memory, rows top to bottom without padding, at most MaxSide pixels per side.
	class Image
	{
	public:
		static constexpr uint32 MaxSide = 8192;

		using value_type = Color;
		using iterator = Color*;
		using const_iterator = const Color*;

		Image() = default;
		Image(size_t width, size_t height);
		Image(size_t width, size_t height, const Color& color);
		explicit Image(size_t side);
		Image(size_t side, const Color& color);
		explicit Image(Point size);
		Image(Point size, const Color& color);

		explicit Image(const String& path);
		Image(const String& rgbPath, const String& alphaPath);
		Image(const Color& rgb, const String& alphaPath);
		// Pictures rendered by the font component (text/EmojiIcon.cpp).
		explicit Image(const Emoji& emoji);
		explicit Image(const Icon& icon);

		Image(const Image& other) = default;
		Image(Image&& other) noexcept;
		Image& operator=(const Image& other);
		Image& operator=(Image&& other) noexcept;
		~Image() = default;

		Image& assign(const Image& other);
		[[nodiscard]] Image cloned() const { return *this; }

		void fill(const Color& color);
		void clear();
		void release();
		void shrink_to_fit();

		void resize(size_t width, size_t height);
		void resize(Point size);
		void resize(size_t width, size_t height, const Color& color);
		void resize(Point size, const Color& color);
		void resizeRows(size_t rows, const Color& color);

		[[nodiscard]] Image clipped(const Rect& rect) const;
		[[nodiscard]] Image clipped(int32 x, int32 y, int32 w, int32 h) const;
		[[nodiscard]] Image clipped(Point pos, int32 w, int32 h) const;
		[[nodiscard]] Image clipped(int32 x, int32 y, Point size) const;
		[[nodiscard]] Image clipped(Point pos, Point size) const;

		[[nodiscard]] uint32 width() const noexcept { return m_width; }
		[[nodiscard]] uint32 height() const noexcept { return m_height; }
		[[nodiscard]] Point size() const noexcept
		{
			return Point{static_cast<int32>(m_width), static_cast<int32>(m_height)};
		}
		[[nodiscard]] uint32 stride() const noexcept { return m_width * 4; }
		[[nodiscard]] size_t num_pixels() const noexcept { return size_t{m_width} * m_height; }
		[[nodiscard]] size_t size_bytes() const noexcept { return num_pixels() * 4; }
		[[nodiscard]] bool isEmpty() const noexcept { return m_data.empty(); }
		[[nodiscard]] explicit operator bool() const noexcept { return !isEmpty(); }

		// The pixel storage, read and written directly by textures, capture and the codecs.
		[[nodiscard]] Array<Color>& pixels() noexcept { return m_data; }
		[[nodiscard]] const Array<Color>& pixels() const noexcept { return m_data; }
		[[nodiscard]] Color* data() noexcept { return m_data.data(); }
		[[nodiscard]] const Color* data() const noexcept { return m_data.data(); }
		[[nodiscard]] uint8* dataAsUint8() noexcept { return reinterpret_cast<uint8*>(m_data.data()); }
		[[nodiscard]] const uint8* dataAsUint8() const noexcept
		{
			return reinterpret_cast<const uint8*>(m_data.data());
		}
		[[nodiscard]] iterator begin() noexcept { return m_data.data(); }
		[[nodiscard]] iterator end() noexcept { return m_data.data() + m_data.size(); }
		[[nodiscard]] const_iterator begin() const noexcept { return m_data.data(); }
		[[nodiscard]] const_iterator end() const noexcept { return m_data.data() + m_data.size(); }

		[[nodiscard]] Color& operator()(size_t x, size_t y) { return m_data[y * m_width + x]; }
		[[nodiscard]] const Color& operator()(size_t x, size_t y) const { return m_data[y * m_width + x]; }
		[[nodiscard]] Color& operator[](Point pos) { return m_data[size_t(pos.y) * m_width + size_t(pos.x)]; }
		[[nodiscard]] const Color& operator[](Point pos) const
		{
			return m_data[size_t(pos.y) * m_width + size_t(pos.x)];
		}

		[[nodiscard]] Color& getPixel_Clamp(int32 x, int32 y);
		[[nodiscard]] const Color& getPixel_Clamp(int32 x, int32 y) const;
		[[nodiscard]] Color& getPixel_Clamp(Point pos) { return getPixel_Clamp(pos.x, pos.y); }
		[[nodiscard]] const Color& getPixel_Clamp(Point pos) const { return getPixel_Clamp(pos.x, pos.y); }
		[[nodiscard]] Color& getPixel_Repeat(int32 x, int32 y);
		[[nodiscard]] const Color& getPixel_Repeat(int32 x, int32 y) const;
		[[nodiscard]] Color& getPixel_Repeat(Point pos) { return getPixel_Repeat(pos.x, pos.y); }
		[[nodiscard]] const Color& getPixel_Repeat(Point pos) const { return getPixel_Repeat(pos.x, pos.y); }
		[[nodiscard]] Color& getPixel_Mirror(int32 x, int32 y);
		[[nodiscard]] const Color& getPixel_Mirror(int32 x, int32 y) const;
		[[nodiscard]] Color& getPixel_Mirror(Point pos) { return getPixel_Mirror(pos.x, pos.y); }
		[[nodiscard]] const Color& getPixel_Mirror(Point pos) const { return getPixel_Mirror(pos.x, pos.y); }

		[[nodiscard]] ColorF sample_Clamp(double x, double y) const;
		[[nodiscard]] ColorF sample_Clamp(const Vec2& pos) const { return sample_Clamp(pos.x, pos.y); }
		[[nodiscard]] ColorF sample_Repeat(double x, double y) const;
		[[nodiscard]] ColorF sample_Repeat(const Vec2& pos) const { return sample_Repeat(pos.x, pos.y); }
		[[nodiscard]] ColorF sample_Mirror(double x, double y) const;
		[[nodiscard]] ColorF sample_Mirror(const Vec2& pos) const { return sample_Mirror(pos.x, pos.y); }

		Image& floodFill(Point seed, const Color& color,
		                 FloodFillConnectivity connectivity = FloodFillConnectivity::Value4, int32 lowerDifference = 0,
		                 int32 upperDifference = 0);

		// Blends this image, multiplied by the tint, over the destination at the position; the destination's
		// alpha stays. Painting an image onto itself does nothing.
		void paint(Image& destination, Point position, Color tint) const;
		// Writes this image, multiplied by the tint, into the destination, all four channels.
		void overwrite(Image& destination, Point position, Color tint) const;

		// Outlines of the pixels whose alpha (or red, for the grayscale forms) exceeds the threshold, in image
		// coordinates: a pixel's corner is its top-left corner, and an opaque run ends half a pixel short of the
		// next pixel. The single forms give the largest polygon (the first of equal ones), or the empty one.
		[[nodiscard]] Polygon alphaToPolygon(uint32 threshold = 160, bool allowHoles = true) const;
		[[nodiscard]] Polygon alphaToPolygonCentered(uint32 threshold = 160, bool allowHoles = true) const;
		[[nodiscard]] Polygon grayscaleToPolygon(uint32 threshold = 160, bool allowHoles = true) const;
		[[nodiscard]] Polygon grayscaleToPolygonCentered(uint32 threshold = 160, bool allowHoles = true) const;
		[[nodiscard]] Array<Polygon> alphaToPolygons(uint32 threshold = 160, bool allowHoles = true) const;
		[[nodiscard]] Array<Polygon> grayscaleToPolygons(uint32 threshold = 160, bool allowHoles = true) const;

		bool save(const String& path, ImageFormat format = ImageFormat::Unspecified) const;
		bool saveWithDialog() const;

	private:
		Array<Color> m_data;
		uint32 m_width = 0;
		uint32 m_height = 0;
	};

	// Writes the grey level of every pixel into a CV_8UC1 matrix already sized height x width.
	void ConvertToGrayMat(const Image& image, cv::Mat& mat);

	// The mip levels below level 0: each halves the previous one until a side reaches 1.
	[[nodiscard]] Array<Image> GenerateMipImages(const Image& image);

	namespace detail
	{
		// Moves each later repeat of a ring point half a unit aside, at right angles to the edge from its
		// predecessor, so that the ring stops touching itself; a repeat at its predecessor stays put.
		void SeparateRepeatedPoints(Array<Vec2>& ring);

		// One mip level: halves each side (at least 1) by bilinear sampling.
		[[nodiscard]] Image HalveImage(const Image& image);
	} // namespace detail
} // namespace orb
