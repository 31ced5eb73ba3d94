/*
 * Textures are created through the texture component, and each asset id is wrapped in a shared
 * AssetHandle, so copies of a Texture share one handle. Size and description are fetched from the
 * component on every query. A one-colour draw sends the whole texture straight to the 2D renderer.
 * Every other draw, and every sub-image, transform or fitting method, works through a
 * TextureRegion built from this texture, a uv rectangle and a drawn size. The constructors and
 * release first check that the engine exists.
 */
#include "Texture.hpp"
#include <algorithm>
#include "IOrbakRenderer2D.hpp"
#include "IOrbakTexture.hpp"
#include "TextureRegion.hpp"
#include "image/Image.hpp"
#include "runtime/EngineContext.hpp"
#include "runtime/Profiler.hpp"
#include "text/Emoji.hpp"
#include "text/Icon.hpp"

namespace orb
{
	namespace
	{
		void CheckEngine()
		{
			detail::CheckEngineForHandle(U"`Texture` must be initialized after engine setup.");
		}

		// Every constructor that makes an asset passes through here, so the profiler counts it.
		// The empty handles made by the default constructor and release are not counted.
		[[nodiscard]] std::shared_ptr<AssetHandle<Texture::Tag>> MakeHandle(const AssetID id)
		{
			auto handle = std::make_shared<AssetHandle<Texture::Tag>>(id);
			Profiler::ReportAssetCreation();
			return handle;
		}

		// For a mipped description the mip chain is generated from the image here; otherwise one
		// level is created. The component pointer is used without a check, so the texture
		// component must exist.
		[[nodiscard]] AssetID CreateFromImage(const Image& image, const TextureDesc desc)
		{
			IOrbakTexture* component = detail::Engine<IOrbakTexture>();
			if (IsMipped(desc))
			{
				return component->createMipped(image, GenerateMipImages(image), desc);
			}
			return component->create(image, desc);
		}
	} // namespace

	void Texture::Tag::ReleaseAsset(const AssetID id)
	{
		// Handles that outlive the component release nothing; its table dies with it.
		if (IOrbakTexture* component = detail::Engine<IOrbakTexture>())
		{
			component->release(id);
		}
	}

	Texture::Texture()
	{
		CheckEngine();
		// A handle built with no id, and nothing is reported to the profiler.
		m_handle = std::make_shared<AssetHandle<Tag>>();
	}

	Texture::Texture(const Image& image, const TextureDesc desc)
	{
		CheckEngine();
		m_handle = MakeHandle(CreateFromImage(image, desc));
	}

	Texture::Texture(const String& path, const TextureDesc desc)
	{
		CheckEngine();
		m_handle = MakeHandle(CreateFromImage(Image{path}, desc));
	}

	Texture::Texture(const String& rgbPath, const String& alphaPath, const TextureDesc desc)
	{
		CheckEngine();
		m_handle = MakeHandle(CreateFromImage(Image{rgbPath, alphaPath}, desc));
	}

	Texture::Texture(const Color& rgb, const String& alphaPath, const TextureDesc desc)
	{
		CheckEngine();
		m_handle = MakeHandle(CreateFromImage(Image{rgb, alphaPath}, desc));
	}

	Texture::Texture(const Emoji& emoji, const TextureDesc desc)
	{
		CheckEngine();
		m_handle = MakeHandle(CreateFromImage(Emoji::CreateImage(emoji), desc));
	}

	Texture::Texture(const Icon& icon, const TextureDesc desc)
	{
		CheckEngine();
		m_handle = MakeHandle(CreateFromImage(Icon::CreateImage(icon.code, icon.size), desc));
	}

	// The caller supplies the mip levels, so desc is passed on as given and IsMipped is not
	// consulted.
	Texture::Texture(const Image& image, const Array<Image>& mipImages, const TextureDesc desc)
	{
		CheckEngine();
		m_handle = MakeHandle(detail::Engine<IOrbakTexture>()->createMipped(image, mipImages, desc));
	}

	// The Dynamic tag keeps this pixel-upload constructor apart from the public ones. Being
	// protected, it can be reached only from derived classes.
	Texture::Texture(Dynamic, const Point size, const void* pixels, const uint32 stride, const TextureFormat format,
	                 const TextureDesc desc)
	{
		CheckEngine();
		m_handle = MakeHandle(detail::Engine<IOrbakTexture>()->createDynamic(size, pixels, stride, format, desc));
	}

	Texture::~Texture() = default;

	// Drops only this object's share of the handle. Other copies keep the asset.
	void Texture::release()
	{
		CheckEngine();
		m_handle = std::make_shared<AssetHandle<Tag>>();
	}

	int32 Texture::width() const
	{
		return size().x;
	}

	int32 Texture::height() const
	{
		return size().y;
	}

	// Each call asks the component again, so width() and height() each make a separate lookup.
	Point Texture::size() const
	{
		return detail::Engine<IOrbakTexture>()->getSize(id());
	}

	TextureDesc Texture::getDesc() const
	{
		return detail::Engine<IOrbakTexture>()->getDesc(id());
	}

	bool Texture::isMipped() const
	{
		// True for Mipped and MippedSRGB.
		return IsMipped(getDesc());
	}

	bool Texture::isSDF() const
	{
		return getDesc() == TextureDesc::SDF;
	}

	Rect Texture::region(const int32 x, const int32 y) const
	{
		// Whole pixels at the texture's own size: a 64 by 32 texture at (10, 20) gives a rectangle
		// at (10, 20) of size 64 by 32.
		return Rect{Point{x, y}, size()};
	}

	Rect Texture::region(const Point pos) const
	{
		return region(pos.x, pos.y);
	}

	RectF Texture::region(const double x, const double y) const
	{
		return RectF{Vec2{x, y}, Vec2{size()}};
	}

	RectF Texture::region(const Vec2& pos) const
	{
		return region(pos.x, pos.y);
	}

	RectF Texture::regionAt(const double x, const double y) const
	{
		const Vec2 s{size()};
		// Centred on (x, y): a 64 by 32 texture at (100, 100) gives RectF{68, 84, 64, 32}.
		return RectF{x - s.x / 2, y - s.y / 2, s};
	}

	RectF Texture::regionAt(const Vec2& pos) const
	{
		return regionAt(pos.x, pos.y);
	}

	namespace
	{
		// The whole texture at (x, y), as its region would draw it, without the region's copy of the handle (two
		// atomic counts a draw).
		RectF DrawWhole(const Texture& texture, const double x, const double y, const ColorF& color)
		{
			// The integer size becomes floats first, since the renderer takes float rectangles.
			const Vec2 size{Float2{texture.size()}};
			// Without a 2D renderer nothing is drawn, but the rectangle is still returned.
			if (auto* renderer = detail::Engine<IOrbakRenderer2D>())
			{
				// The screen rectangle is given as left, top, right, bottom. The uv runs from (0,
				// 0) to (1, 1), so the whole texture is drawn once.
				renderer->addTextureRegion(texture, FloatRect{x, y, x + size.x, y + size.y}, FloatRect{0, 0, 1, 1},
				                           color.toFloat4());
			}
			return RectF{x, y, size.x, size.y};
		}
	} // namespace

	// The one-colour draws are the common ones and skip the region; the rest go through it: the same rectangles
	// and uv.
	RectF Texture::draw(const ColorF& color) const
	{
		return DrawWhole(*this, 0, 0, color);
	}

	RectF Texture::draw(const double x, const double y, const ColorF& color) const
	{
		return DrawWhole(*this, x, y, color);
	}

	RectF Texture::draw(const Vec2& pos, const ColorF& color) const
	{
		return DrawWhole(*this, pos.x, pos.y, color);
	}

	RectF Texture::draw(const ColorF& c0, const ColorF& c1, const ColorF& c2, const ColorF& c3) const
	{
		return TextureRegion{*this}.draw(c0, c1, c2, c3);
	}

	RectF Texture::draw(const double x, const double y, const ColorF& c0, const ColorF& c1, const ColorF& c2,
	                    const ColorF& c3) const
	{
		return TextureRegion{*this}.draw(x, y, c0, c1, c2, c3);
	}

	RectF Texture::draw(const Vec2& pos, const ColorF& c0, const ColorF& c1, const ColorF& c2, const ColorF& c3) const
	{
		return TextureRegion{*this}.draw(pos, c0, c1, c2, c3);
	}

	RectF Texture::drawAt(const double x, const double y, const ColorF& color) const
	{
		// Half the size is taken off so that (x, y) is the centre: a 50 by 30 texture drawn at (0,
		// 0) starts at (-25, -15).
		const Vec2 size{Float2{this->size()}};
		return DrawWhole(*this, x - size.x * 0.5, y - size.y * 0.5, color);
	}

	RectF Texture::drawAt(const Vec2& pos, const ColorF& color) const
	{
		return drawAt(pos.x, pos.y, color);
	}

	RectF Texture::drawAt(const double x, const double y, const ColorF& c0, const ColorF& c1, const ColorF& c2,
	                      const ColorF& c3) const
	{
		return TextureRegion{*this}.drawAt(x, y, c0, c1, c2, c3);
	}

	RectF Texture::drawAt(const Vec2& pos, const ColorF& c0, const ColorF& c1, const ColorF& c2, const ColorF& c3) const
	{
		return TextureRegion{*this}.drawAt(pos, c0, c1, c2, c3);
	}

	RectF Texture::drawClipped(const double x, const double y, const RectF& clip, const ColorF& color) const
	{
		return TextureRegion{*this}.drawClipped(x, y, clip, color);
	}

	RectF Texture::drawClipped(const Vec2& pos, const RectF& clip, const ColorF& color) const
	{
		return TextureRegion{*this}.drawClipped(pos, clip, color);
	}

	RectF Texture::drawAtClipped(const double x, const double y, const RectF& clip, const ColorF& color) const
	{
		return TextureRegion{*this}.drawAtClipped(x, y, clip, color);
	}

	RectF Texture::drawAtClipped(const Vec2& pos, const RectF& clip, const ColorF& color) const
	{
		return TextureRegion{*this}.drawAtClipped(pos, clip, color);
	}

	TextureRegion Texture::operator()(const double x, const double y, const double w, const double h) const
	{
		const Vec2 s{size()};
		// Pixels become uv by dividing by the texture size, while the drawn size stays w by h. On
		// a 256 by 128 texture, (64, 32, 32, 32) gives uv (0.25, 0.25) to (0.375, 0.5), drawn 32
		// by 32.
		return TextureRegion{*this, FloatRect{x / s.x, y / s.y, (x + w) / s.x, (y + h) / s.y}, Vec2{w, h}};
	}

	TextureRegion Texture::operator()(const Vec2& pos, const double w, const double h) const
	{
		return (*this)(pos.x, pos.y, w, h);
	}

	TextureRegion Texture::operator()(const double x, const double y, const double s) const
	{
		// A square of side s.
		return (*this)(x, y, s, s);
	}

	TextureRegion Texture::operator()(const double x, const double y, const Vec2& s) const
	{
		return (*this)(x, y, s.x, s.y);
	}

	TextureRegion Texture::operator()(const Vec2& pos, const Vec2& s) const
	{
		return (*this)(pos.x, pos.y, s.x, s.y);
	}

	TextureRegion Texture::operator()(const RectF& rect) const
	{
		return (*this)(rect.x, rect.y, rect.w, rect.h);
	}

	TextureRegion Texture::uv(const double u, const double v, const double w, const double h) const
	{
		const Vec2 s{size()};
		// The drawn size is the uv span times the texture size: uv(0.5, 0, 0.5, 1) of a 256 by 128
		// texture draws 128 by 128.
		return TextureRegion{*this, FloatRect{u, v, u + w, v + h}, Vec2{s.x * w, s.y * h}};
	}

	TextureRegion Texture::uv(const RectF& rect) const
	{
		return uv(rect.x, rect.y, rect.w, rect.h);
	}

	TextureRegion Texture::mirrored(const bool mirror) const
	{
		// With left and right uv swapped, u runs from 1 to 0 across the quad, so the image is
		// mirrored horizontally.
		return TextureRegion{*this, mirror ? FloatRect{1, 0, 0, 1} : FloatRect{0, 0, 1, 1}, Vec2{size()}};
	}

	TextureRegion Texture::flipped(const bool flip) const
	{
		// With top and bottom v swapped, the image is flipped vertically.
		return TextureRegion{*this, flip ? FloatRect{0, 1, 1, 0} : FloatRect{0, 0, 1, 1}, Vec2{size()}};
	}

	TextureRegion Texture::scaled(const double s) const
	{
		return scaled(s, s);
	}

	TextureRegion Texture::scaled(const double sx, const double sy) const
	{
		const Vec2 s{size()};
		// The full uv range at a scaled size: scaled(2, 0.5) of a 64 by 32 texture draws 128 by
		// 16.
		return TextureRegion{*this, FloatRect{0, 0, 1, 1}, Vec2{s.x * sx, s.y * sy}};
	}

	TextureRegion Texture::scaled(const Vec2& s) const
	{
		return scaled(s.x, s.y);
	}

	TextureRegion Texture::resized(const double s) const
	{
		const Vec2 own{size()};
		// One factor for both sides keeps the aspect: resized(128) of a 64 by 32 texture gives k =
		// 2 and draws 128 by 64.
		const double k = s / std::max(own.x, own.y);
		return TextureRegion{*this, FloatRect{0, 0, 1, 1}, Vec2{own.x * k, own.y * k}};
	}

	TextureRegion Texture::resized(const double w, const double h) const
	{
		// Both sides are set independently, so the aspect can change.
		return TextureRegion{*this, FloatRect{0, 0, 1, 1}, Vec2{w, h}};
	}

	TextureRegion Texture::resized(const Vec2& s) const
	{
		return resized(s.x, s.y);
	}

	TextureRegion Texture::repeated(const double x, const double y) const
	{
		const Vec2 s{size()};
		// The uv span equals the counts, and the drawn size grows with them: repeated(3, 2) of a
		// 64 by 32 texture has uv up to (3, 2) and draws 192 by 64.
		return TextureRegion{*this, FloatRect{0, 0, x, y}, Vec2{s.x * x, s.y * y}};
	}

	TextureRegion Texture::repeated(const Vec2& count) const
	{
		return repeated(count.x, count.y);
	}

	TextureRegion Texture::mapped(const double w, const double h) const
	{
		const Vec2 s{size()};
		// One texel per pixel from the top-left corner: mapped(32, 16) of a 64 by 32 texture gives
		// uv up to (0.5, 0.5) and draws 32 by 16. A window larger than the texture gives uv past
		// 1.
		return TextureRegion{*this, FloatRect{0.0, 0.0, w / s.x, h / s.y}, Vec2{w, h}};
	}

	TextureRegion Texture::mapped(const Vec2& s) const
	{
		return mapped(s.x, s.y);
	}

	TextureRegion Texture::fitted(const double w, const double h, const bool scaleUp) const
	{
		return TextureRegion{*this}.fitted(w, h, scaleUp);
	}

	TextureRegion Texture::fitted(const Vec2& s, const bool scaleUp) const
	{
		return fitted(s.x, s.y, scaleUp);
	}

	TexturedQuad Texture::rotated(const double angle) const
	{
		return TextureRegion{*this}.rotated(angle);
	}

	TexturedQuad Texture::rotatedAt(const double x, const double y, const double angle) const
	{
		return TextureRegion{*this}.rotatedAt(x, y, angle);
	}

	TexturedQuad Texture::rotatedAt(const Vec2& pos, const double angle) const
	{
		return rotatedAt(pos.x, pos.y, angle);
	}
} // namespace orb
