// The glyph cache of an SDF font: the atlas image and a JSON file with the font's identity, the packing
// cursor, the code-point table and every glyph record. Loading checks the whole file before taking any of it.
#include <charconv>
#include <cmath>
#include <string>
#include "SDFFontData.hpp"
#include "foundation/BinaryWriter.hpp"
#include "foundation/Error.hpp"
#include "foundation/Format.hpp"
#include "foundation/JSON.hpp"
#include "foundation/JSONWriter.hpp"
#include "foundation/Parse.hpp"
#include "foundation/Unicode.hpp"
#include "image/IOrbakImageFormat.hpp"
#include "image/ImageFormatCodecs.hpp"
#include "runtime/EngineContext.hpp"

namespace orb
{
	namespace
	{
		constexpr StringView CacheFormat = U"Tolvane MSDF Font";
		constexpr int32 CacheVersion = 1;
		constexpr int32 MaxAtlasHeight = 4096;

		// Reads "(a, b, ...)": any one non-blank character before, between and after the numbers, blanks
		// skipped before each number and separator.
		class ParenthesisedReader
		{
		public:
			explicit ParenthesisedReader(const String& text) : m_text{Unicode::ToUTF8(text)} {}

			bool separator()
			{
				skipBlanks();
				if (m_pos >= m_text.size())
				{
					return false;
				}
				++m_pos;
				return true;
			}

			template <class T> bool number(T& value)
			{
				skipBlanks();
				const char* first = m_text.data() + m_pos;
				const auto [end, error] = std::from_chars(first, m_text.data() + m_text.size(), value);
				if (error != std::errc{})
				{
					return false;
				}
				m_pos += size_t(end - first);
				return true;
			}

		private:
			void skipBlanks()
			{
				while ((m_pos < m_text.size()) && ((m_text[m_pos] == ' ') || (m_text[m_pos] == '\t')))
				{
					++m_pos;
				}
			}

			std::string m_text;
			size_t m_pos = 0;
		};

		// Reads the separators and N numbers of a parenthesised text; false when any is missing.
		template <class T, size_t N> bool ReadParenthesised(const String& text, T (&values)[N])
		{
			ParenthesisedReader reader{text};
			for (T& value : values)
			{
				if (!reader.separator() || !reader.number(value))
				{
					return false;
				}
			}
			return reader.separator();
		}

		[[nodiscard]] bool IsDecimal(const String& key)
		{
			return !key.isEmpty() && std::all_of(key.begin(), key.end(), [](const char32 c) { return (U'0' <= c) && (c <= U'9'); });
		}

		[[nodiscard]] double FiniteOr0(const Optional<double>& value)
		{
			return (value && std::isfinite(*value)) ? *value : 0.0;
		}

		// An atlas is read back far more often than it is written, so a PNG one is coded to decode quickly (an
		// ordinary PNG all the same). Any other format, and an empty atlas, is saved as Image::save saves it.
		bool SaveAtlas(const Image& atlas, const String& path)
		{
			const IOrbakImageFormat* formats = detail::Engine<IOrbakImageFormat>();
			if (atlas.isEmpty() || !formats || (formats->getFormatFromFilePath(path) != ImageFormat::PNG))
			{
				return atlas.save(path);
			}
			BinaryWriter writer{path, OpenMode::Truncate};
			return ImageFormat_PNG{}.encode(atlas, writer, ImageFormat_PNG::QuickDecodingFilter,
			                                ImageFormat_PNG::QuickDecodingLevel);
		}
	} // namespace

	bool SDFFontData::saveGlyphs(const StringView imagePath, const StringView jsonPath) const
	{
		if (!SaveAtlas(m_atlas, String{imagePath}))
		{
			return false;
		}
		JSONWriter json;
		json.startObject();
		json.key(U"format");
		json.writeString(CacheFormat);
		json.key(U"version");
		json.writeInt32(CacheVersion);

		json.key(U"Property");
		json.startObject();
		json.key(U"familyName");
		json.writeString(m_familyName);
		json.key(U"styleName");
		json.writeString(m_styleName);
		json.key(U"baseSize");
		json.writeInt32(m_baseSize);
		json.key(U"penPos");
		json.writeString(Format(m_penPos));
		json.key(U"nullCharacterIndex");
		if (m_nullCharacterIndex)
		{
			json.writeUint32(*m_nullCharacterIndex);
		}
		else
		{
			json.writeNull();
		}
		json.endObject();

		json.key(U"CodePoints");
		json.startObject();
		for (const auto& [codePoint, index] : m_glyphIndexTable)
		{
			json.key(Format(uint32(codePoint)));
			json.writeUint32(index);
		}
		json.endObject();

		json.key(U"Glyphs");
		json.startArray();
		for (size_t i = 0; i < m_glyphs.size(); ++i)
		{
			const SDFGlyphInfo& glyph = m_glyphs[i];
			json.startObject();
			json.key(U"index");
			json.writeUint64(i);
			FormatBuffer rect;
			rect.setDecimalPlaces(10);
			AppendFormatted(rect, glyph.bitmapRect);
			json.key(U"bitmapRect");
			json.writeString(rect.string);
			json.key(U"offset");
			json.writeString(Format(glyph.offset));
			json.key(U"bearingY");
			json.writeDouble(glyph.bearingY);
			json.key(U"xAdvance");
			json.writeDouble(glyph.xAdvance);
			json.key(U"yAdvance");
			json.writeDouble(glyph.yAdvance);
			json.endObject();
		}
		json.endArray();
		json.endObject();
		return json.save(jsonPath);
	}

	bool SDFFontData::loadGlyphs(const String& imagePath, const String& jsonPath)
	{
		if (imagePath.isEmpty() || jsonPath.isEmpty() || !m_face.isLoaded() || !m_glyphs.empty())
		{
			return false;
		}
		Image image{imagePath};
		if (image.isEmpty())
		{
			return false;
		}
		const JSONDocument document{jsonPath};
		if (!document.isLoaded())
		{
			return false;
		}
		const JSONValue root = document.root();
		if ((root[U"format"].getString() != CacheFormat) || (root[U"version"].getInt32().value_or(0) > CacheVersion) ||
		    (root[U"Property.familyName"].getString() != m_familyName) ||
		    (root[U"Property.styleName"].getString() != m_styleName) ||
		    (root[U"Property.baseSize"].getInt32().value_or(0) != m_baseSize))
		{
			return false;
		}

		// Glyphs whose rectangle is not wholly inside the atlas image keep their place in the array (indices
		// stay as saved) but no code point may name them: those code points are rendered afresh.
		Array<SDFGlyphInfo> glyphs;
		Array<bool> usable;
		double lowestBottom = 0;
		for (const JSONValue& element : root[U"Glyphs"].arrayView())
		{
			SDFGlyphInfo glyph;
			double rect[4] = {0, 0, 0, 0};
			const bool rectRead = ReadParenthesised(element[U"bitmapRect"].getString(), rect) &&
			                      std::all_of(std::begin(rect), std::end(rect), [](const double v) { return std::isfinite(v); });
			const bool inside = rectRead && (rect[0] >= 0) && (rect[1] >= 0) && (rect[2] >= 0) && (rect[3] >= 0) &&
			                    (rect[0] + rect[2] <= image.width()) && (rect[1] + rect[3] <= image.height());
			if (inside)
			{
				glyph.bitmapRect = RectF{rect[0], rect[1], rect[2], rect[3]};
				lowestBottom = std::max(lowestBottom, rect[1] + rect[3]);
			}
			double offset[2] = {0, 0};
			if (ReadParenthesised(element[U"offset"].getString(), offset) && std::isfinite(offset[0]) &&
			    std::isfinite(offset[1]))
			{
				glyph.offset = Vec2{offset[0], offset[1]};
			}
			glyph.bearingY = FiniteOr0(element[U"bearingY"].getDouble());
			glyph.xAdvance = FiniteOr0(element[U"xAdvance"].getDouble());
			glyph.yAdvance = FiniteOr0(element[U"yAdvance"].getDouble());
			glyphs.push_back(glyph);
			usable.push_back(inside);
		}
		const auto names = [&](const uint32 index) { return (index < glyphs.size()) && usable[index]; };

		HashTable<char32, uint32> table;
		table.max_load_factor(0.9f);
		for (const JSONMember& member : root[U"CodePoints"].objectView())
		{
			// A key that is not a decimal code point means the file is not a cache this font wrote.
			if (!IsDecimal(member.key))
			{
				return false;
			}
			uint32 codePoint = 0;
			try
			{
				codePoint = ParseInt<uint32>(member.key, 10);
			}
			catch (const ParseError&)
			{
				return false;
			}
			if (const uint32 index = member.value.getUint32().value_or(0); names(index))
			{
				table.emplace(char32(codePoint), index);
			}
		}

		// Only an explicit null leaves the index unset: an absent member, or one that is not an index, names
		// glyph 0.
		Optional<uint32> nullIndex;
		if (const JSONValue member = root[U"Property.nullCharacterIndex"]; !member.isNull())
		{
			if (const uint32 index = member.getUint32().value_or(0); names(index))
			{
				nullIndex = index;
			}
		}

		// Without a readable cursor, or with one outside the atlas, packing starts again at the top left.
		int64 pen[2] = {0, 0};
		Point penPos{0, 0};
		if (ReadParenthesised(root[U"Property.penPos"].getString(), pen) && (0 <= pen[0]) &&
		    (pen[0] <= int64(image.width())) && (0 <= pen[1]) && (pen[1] <= MaxAtlasHeight))
		{
			penPos = Point{int32(pen[0]), int32(pen[1])};
		}

		m_atlas = std::move(image);
		m_texture = DynamicTexture{m_atlas, TextureDesc::SDF};
		m_penPos = penPos;
		// The cursor's row is the lowest one.
		m_rowBottom = std::max(penPos.y, int32(std::ceil(lowestBottom)));
		m_nullCharacterIndex = nullIndex;
		m_glyphIndexTable = std::move(table);
		m_glyphs = std::move(glyphs);
		return true;
	}
} // namespace orb
