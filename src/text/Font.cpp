/*
 * Creates fonts in the engine's font component and answers each query by passing the font's asset
 * id to that component. A Font holds a shared AssetHandle, so all copies share one id. Each
 * creating constructor checks that the engine is set up before it touches the component.
 * MakeHandle wraps the new id and reports the creation to the profiler.
 */
#include "Font.hpp"
#include "DrawableText.hpp"
#include "IOrbakFont.hpp"
#include "graphics/Texture.hpp"
#include "runtime/EngineContext.hpp"

namespace orb
{
	namespace
	{
		[[nodiscard]] IOrbakFont& Component()
		{
			return *detail::Engine<IOrbakFont>();
		}

		void CheckEngine()
		{
			detail::CheckEngineForHandle(U"`Font` must be initialized after engine setup.");
		}

		[[nodiscard]] std::shared_ptr<AssetHandle<Font::Tag>> MakeHandle(const AssetID id)
		{
			auto handle = std::make_shared<AssetHandle<Font::Tag>>(id);
			Profiler::ReportAssetCreation();
			return handle;
		}
	} // namespace

	void Font::Tag::ReleaseAsset(const AssetID id)
	{
		// Handles that outlive the component release nothing; its table dies with it.
		if (IOrbakFont* component = detail::Engine<IOrbakFont>())
		{
			component->release(id);
		}
	}

	Font::Font()
	{
		CheckEngine();
		// Builds the handle without creating anything in the component.
		m_handle = std::make_shared<AssetHandle<Tag>>();
	}

	Font::Font(const int32 fontSize, const Typeface typeface, const FontStyle style)
	{
		CheckEngine();
		// The component creates the font from the typeface, size and style and returns its id,
		// which is then wrapped in a new handle.
		m_handle = MakeHandle(Component().create(typeface, fontSize, style));
	}

	Font::Font(const int32 fontSize, const String& path, const FontStyle style)
	{
		CheckEngine();
		m_handle = MakeHandle(Component().create(path, fontSize, style));
	}

	Font::~Font() = default;

	void Font::release()
	{
		// Swaps in a fresh default handle instead of changing the old one, so other Font copies
		// that still share the old handle keep their font.
		m_handle = std::make_shared<AssetHandle<Tag>>();
	}

	const String& Font::familyName() const { return Component().getFamilyName(id()); }
	const String& Font::styleName() const { return Component().getStyleName(id()); }
	int32 Font::fontSize() const { return Component().getFontSize(id()); }
	int32 Font::ascent() const { return Component().getAscent(id()); }
	int32 Font::descent() const { return Component().getDescent(id()); }
	// The line height is descent plus ascent: ascent 24 and descent 6 give 30.
	int32 Font::height() const { return descent() + ascent(); }

	Array<Glyph> Font::getGlyphs(const StringView text) const { return Component().getGlyphs(id(), text); }
	Array<Glyph> Font::getVerticalGlyphs(const StringView text) const
	{
		return Component().getVerticalGlyphs(id(), text);
	}
	GlyphOutline Font::getGlyphOutline(const char32 codePoint) const
	{
		return Component().getGlyphOutline(id(), codePoint);
	}
	const Texture& Font::getTexture() const { return Component().getTexture(id()); }

	// Each text copies this Font, so the text shares this font's handle.
	DrawableText Font::operator()() const { return DrawableText{*this, String{}}; }
	DrawableText Font::operator()(const String& text) const { return DrawableText{*this, text}; }
	DrawableText Font::operator()(String&& text) const { return DrawableText{*this, std::move(text)}; }
} // namespace orb
