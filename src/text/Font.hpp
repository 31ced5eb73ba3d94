#pragma once
#include <memory>
#include "FontTypes.hpp"
#include "Glyph.hpp"
#include "foundation/String.hpp"
#include "runtime/AssetHandle.hpp"

namespace orb
{
	class Texture;
	struct DrawableText;

	// A shared handle to a font of the font component; the null font measures 0 and draws nothing.
	class Font
	{
	public:
		struct Tag
		{
			static void ReleaseAsset(AssetID id);
		};

		Font();
		explicit Font(int32 fontSize, Typeface typeface = Typeface::Default, FontStyle style = FontStyle::Default);
		Font(int32 fontSize, const String& path, FontStyle style = FontStyle::Default);
		virtual ~Font();

		void release();

		[[nodiscard]] bool isEmpty() const noexcept { return id() == detail::NullAssetID; }
		[[nodiscard]] explicit operator bool() const noexcept { return !isEmpty(); }
		[[nodiscard]] AssetID id() const noexcept { return m_handle->id(); }
		[[nodiscard]] bool operator==(const Font& other) const noexcept { return id() == other.id(); }

		[[nodiscard]] const String& familyName() const;
		[[nodiscard]] const String& styleName() const;
		[[nodiscard]] int32 fontSize() const;
		[[nodiscard]] int32 ascent() const;
		[[nodiscard]] int32 descent() const;
		[[nodiscard]] int32 height() const;

		[[nodiscard]] Array<Glyph> getGlyphs(StringView text) const;
		[[nodiscard]] Array<Glyph> getVerticalGlyphs(StringView text) const;
		[[nodiscard]] GlyphOutline getGlyphOutline(char32 codePoint) const;
		// The glyph atlas, brought up to date.
		[[nodiscard]] const Texture& getTexture() const;

		// An empty text of this font.
		[[nodiscard]] DrawableText operator()() const;
		[[nodiscard]] DrawableText operator()(const String& text) const;
		[[nodiscard]] DrawableText operator()(String&& text) const;

	private:
		std::shared_ptr<AssetHandle<Tag>> m_handle;
	};
} // namespace orb
