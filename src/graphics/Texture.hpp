#pragma once
#include <memory>
#include "TextureDesc.hpp"
#include "TextureFormat.hpp"
#include "foundation/Array.hpp"
#include "foundation/Color.hpp"
#include "foundation/PointVector.hpp"
#include "foundation/String.hpp"
#include "runtime/AssetHandle.hpp"
#include "shapes/Rect.hpp"
#include "shapes/RectF.hpp"

namespace orb
{
	class Image;
	struct Emoji;
	struct Icon;
	struct TextureRegion;
	struct TexturedQuad;

	// A shared handle to a GPU texture of the texture component; an empty handle draws the null texture.
	class Texture
	{
	public:
		struct Tag
		{
			static void ReleaseAsset(AssetID id);
		};

		Texture();
		explicit Texture(const Image& image, TextureDesc desc = TextureDesc::Unmipped);
		explicit Texture(const String& path, TextureDesc desc = TextureDesc::Unmipped);
		Texture(const String& rgbPath, const String& alphaPath, TextureDesc desc = TextureDesc::Unmipped);
		Texture(const Color& rgb, const String& alphaPath, TextureDesc desc = TextureDesc::Unmipped);
		explicit Texture(const Emoji& emoji, TextureDesc desc = TextureDesc::Mipped);
		explicit Texture(const Icon& icon, TextureDesc desc = TextureDesc::Mipped);
		Texture(const Image& image, const Array<Image>& mipImages, TextureDesc desc);

		virtual ~Texture();

		void release();

		[[nodiscard]] bool isEmpty() const noexcept { return id() == detail::NullAssetID; }
		[[nodiscard]] explicit operator bool() const noexcept { return !isEmpty(); }
		[[nodiscard]] AssetID id() const noexcept { return m_handle->id(); }
		[[nodiscard]] bool operator==(const Texture& other) const noexcept { return id() == other.id(); }

		[[nodiscard]] int32 width() const;
		[[nodiscard]] int32 height() const;
		[[nodiscard]] Point size() const;
		[[nodiscard]] TextureDesc getDesc() const;
		[[nodiscard]] bool isMipped() const;
		[[nodiscard]] bool isSDF() const;

		// Where the texture would be drawn, at its own size.
		[[nodiscard]] Rect region(int32 x, int32 y) const;
		[[nodiscard]] Rect region(Point pos = Point{0, 0}) const;
		[[nodiscard]] RectF region(double x, double y) const;
		[[nodiscard]] RectF region(const Vec2& pos) const;
		[[nodiscard]] RectF regionAt(double x, double y) const;
		[[nodiscard]] RectF regionAt(const Vec2& pos) const;

		// Each returns the rectangle drawn. Four-colour forms take the corners top-left, top-right,
		// bottom-right, bottom-left.
		RectF draw(const ColorF& color = ColorF{1.0}) const;
		RectF draw(double x, double y, const ColorF& color = ColorF{1.0}) const;
		RectF draw(const Vec2& pos, const ColorF& color = ColorF{1.0}) const;
		RectF draw(const ColorF& c0, const ColorF& c1, const ColorF& c2, const ColorF& c3) const;
		RectF draw(double x, double y, const ColorF& c0, const ColorF& c1, const ColorF& c2, const ColorF& c3) const;
		RectF draw(const Vec2& pos, const ColorF& c0, const ColorF& c1, const ColorF& c2, const ColorF& c3) const;
		RectF drawAt(double x, double y, const ColorF& color = ColorF{1.0}) const;
		RectF drawAt(const Vec2& pos, const ColorF& color = ColorF{1.0}) const;
		RectF drawAt(double x, double y, const ColorF& c0, const ColorF& c1, const ColorF& c2, const ColorF& c3) const;
		RectF drawAt(const Vec2& pos, const ColorF& c0, const ColorF& c1, const ColorF& c2, const ColorF& c3) const;
		// Only the part inside the clip is drawn; a miss draws nothing and gives a zero-size rectangle.
		RectF drawClipped(double x, double y, const RectF& clip, const ColorF& color = ColorF{1.0}) const;
		RectF drawClipped(const Vec2& pos, const RectF& clip, const ColorF& color = ColorF{1.0}) const;
		RectF drawAtClipped(double x, double y, const RectF& clip, const ColorF& color = ColorF{1.0}) const;
		RectF drawAtClipped(const Vec2& pos, const RectF& clip, const ColorF& color = ColorF{1.0}) const;

		// Sub-images in pixels.
		[[nodiscard]] TextureRegion operator()(double x, double y, double w, double h) const;
		[[nodiscard]] TextureRegion operator()(const Vec2& pos, double w, double h) const;
		[[nodiscard]] TextureRegion operator()(double x, double y, double size) const;
		[[nodiscard]] TextureRegion operator()(double x, double y, const Vec2& size) const;
		[[nodiscard]] TextureRegion operator()(const Vec2& pos, const Vec2& size) const;
		[[nodiscard]] TextureRegion operator()(const RectF& rect) const;
		// Sub-images in texture coordinates.
		[[nodiscard]] TextureRegion uv(double u, double v, double w, double h) const;
		[[nodiscard]] TextureRegion uv(const RectF& rect) const;

		[[nodiscard]] TextureRegion mirrored(bool mirror = true) const;
		[[nodiscard]] TextureRegion flipped(bool flip = true) const;
		[[nodiscard]] TextureRegion scaled(double s) const;
		[[nodiscard]] TextureRegion scaled(double sx, double sy) const;
		[[nodiscard]] TextureRegion scaled(const Vec2& s) const;
		// The longer side becomes s.
		[[nodiscard]] TextureRegion resized(double s) const;
		[[nodiscard]] TextureRegion resized(double w, double h) const;
		[[nodiscard]] TextureRegion resized(const Vec2& size) const;
		// Tiled x by y times (needs a wrapping sampler to show).
		[[nodiscard]] TextureRegion repeated(double x, double y) const;
		[[nodiscard]] TextureRegion repeated(const Vec2& count) const;
		// A w by h pixel window from the top-left corner, drawn at that size.
		[[nodiscard]] TextureRegion mapped(double w, double h) const;
		[[nodiscard]] TextureRegion mapped(const Vec2& size) const;
		// The largest size of the texture's aspect inside (w, h); without scaleUp never larger than the texture.
		[[nodiscard]] TextureRegion fitted(double w, double h, bool scaleUp = true) const;
		[[nodiscard]] TextureRegion fitted(const Vec2& size, bool scaleUp = true) const;

		// Turned about the texture's centre; positive angles turn clockwise on screen.
		[[nodiscard]] TexturedQuad rotated(double angle) const;
		// The texture at (0, 0) turned about the point, which drawAt of the result places.
		[[nodiscard]] TexturedQuad rotatedAt(double x, double y, double angle) const;
		[[nodiscard]] TexturedQuad rotatedAt(const Vec2& pos, double angle) const;

	protected:
		struct Dynamic
		{
		};

		Texture(Dynamic, Point size, const void* pixels, uint32 stride, TextureFormat format, TextureDesc desc);

		std::shared_ptr<AssetHandle<Tag>> m_handle;
	};
} // namespace orb
