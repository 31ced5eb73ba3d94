// Fonts and the texts bound to them, for scripts. A script Font is the engine handle itself, so copies share
// the font; a DrawableText is the engine's (font, text) pair, measured and drawn by the engine.
#include <angelscript.h>
#include <new>
#include <utility>
#include "ScriptHandle.hpp"
#include "ScriptTextArguments.hpp"
#include "ScriptSystemBindings.hpp"
#include "script/ScriptBinding.hpp"
#include "text/DrawableText.hpp"
#include "text/Font.hpp"

using namespace AngelScript;

namespace orb::script
{
	namespace
	{
		// A typeface outside the engine's table of font files makes the null font (the engine refuses the row).
		void ConstructFont(const int32 fontSize, const Typeface face, const FontStyle style, Font* self)
		{
			// Builds the engine handle in place in script-owned memory, so the script value is the
			// handle itself.
			new (self) Font(fontSize, face, style);
		}
		// Same as above, but the face is loaded from a file path.
		void ConstructFontFromFile(const int32 fontSize, const String& path, const FontStyle style, Font* self)
		{
			new (self) Font(fontSize, path, style);
		}

		// Pairs the font handle with the text in place.
		void ConstructText(const Font& font, const String& text, DrawableText* self) { new (self) DrawableText(font, text); }

		// Moves the text into Font's call operator. RegisterTextMethods uses this for the
		// remaining opCall forms.
		DrawableText TextOfFont(const Font& font, String&& text) { return font(std::move(text)); }
	} // namespace

	void RegisterFont(asIScriptEngine* engine)
	{
		// Default aliases Regular at 2, so both names give the same value. Each FontStyle value is
		// the sum of its bits: BoldItalicBitmap is 1 + 2 + 4 = 7.
		RegisterEnumValues(engine, "Typeface",
		                   {{"Thin", 0}, {"Light", 1}, {"Regular", 2}, {"Medium", 3}, {"Bold", 4}, {"Heavy", 5},
		                    {"Black", 6}, {"Default", 2}});
		// A bit set: 1 bold, 2 italic, 4 the face's embedded bitmaps.
		RegisterEnumValues(engine, "FontStyle",
		                   {{"Default", 0}, {"Bold", 1}, {"Italic", 2}, {"BoldItalic", 3}, {"Bitmap", 4},
		                    {"BoldBitmap", 5}, {"ItalicBitmap", 6}, {"BoldItalicBitmap", 7}});

		// The null and copy constructors come from the shared handle helpers. The two constructors
		// below differ by their second argument, a Typeface or a path, and both default the style.
		RegisterHandleConstructors<Font>(engine, "Font");
		engine->RegisterObjectBehaviour("Font", asBEHAVE_CONSTRUCT,
		                                "void f(int32, Typeface typeface = Typeface::Default, FontStyle style = FontStyle::Default)",
		                                asFUNCTION(ConstructFont), asCALL_CDECL_OBJLAST);
		engine->RegisterObjectBehaviour("Font", asBEHAVE_CONSTRUCT,
		                                "void f(int32, const String& in path, FontStyle style = FontStyle::Default)",
		                                asFUNCTION(ConstructFontFromFile), asCALL_CDECL_OBJLAST);
		// Destruction calls the handle's destructor in place, through the shared helper.
		RegisterHandleDestructor<Font>(engine, "Font");

		RegisterHandleAssign<Font>(engine, "Font");
		RegisterHandleQueries<Font>(engine, "Font");
		// Each query binds straight to a Font member with thiscall, without a wrapper.
		const Binding queries[] = {
		    {"const String& familyName() const", asMETHOD(Font, familyName)},
		    {"const String& styleName() const", asMETHOD(Font, styleName)},
		    {"int32 fontSize() const", asMETHOD(Font, fontSize)},
		    {"int32 ascent() const", asMETHOD(Font, ascent)},
		    {"int32 descent() const", asMETHOD(Font, descent)},
		    {"int32 height() const", asMETHOD(Font, height)},
		};
		for (const Binding& row : queries)
		{
			engine->RegisterObjectMethod("Font", row.declaration, row.function, asCALL_THISCALL);
		}
		// DrawableText holds a String and a Font: returned by value it travels through the generic convention.
		engine->RegisterObjectMethod("Font", "DrawableText opCall() const",
		                             Generic<Pick<DrawableText() const>(&Font::operator())>(), asCALL_GENERIC);
		// Font::operator() is overloaded, so Pick selects the no-argument and String forms for
		// these two opCall overloads.
		engine->RegisterObjectMethod("Font", "DrawableText opCall(const String& in) const",
		                             Generic<Pick<DrawableText(const String&) const>(&Font::operator())>(), asCALL_GENERIC);
		// Further opCall overloads are declared by joining this prefix and this suffix around each
		// argument list.
		RegisterTextMethods<TextOfFont>(engine, "Font", "DrawableText opCall", ") const");
	}

	void RegisterDrawableText(asIScriptEngine* engine)
	{
		// font and text are registered by offset, so scripts change a text's font or string in
		// place.
		TypeRegistration text{engine, "DrawableText"};
		text.properties({{"Font font", asOFFSET(DrawableText, font)}, {"String text", asOFFSET(DrawableText, text)}});
		// The null font and an empty text, a copy sharing the font, and the destructor: the handle's own forms.
		RegisterHandleConstructors<DrawableText>(engine, "DrawableText");
		engine->RegisterObjectBehaviour("DrawableText", asBEHAVE_CONSTRUCT, "void f(const Font& in, const String& in)",
		                                asFUNCTION(ConstructText), asCALL_CDECL_OBJLAST);
		RegisterHandleDestructor<DrawableText>(engine, "DrawableText");
		RegisterHandleAssign<DrawableText>(engine, "DrawableText");

		using D = DrawableText;
		using XY = RectF(double, double) const;
		using AtVec2 = RectF(const Vec2&) const;
		using DrawXY = RectF(double, double, const ColorF&) const;
		using DrawVec2 = RectF(const Vec2&, const ColorF&) const;
		// Pick resolves each overloaded member by its exact signature. region() with no argument
		// matches only the Point form, the one region overload with a default, so it returns an
		// integer Rect. region(Vec2) returns a RectF.
		text.methods({
		    {"RectF boundingRect(double x, double y) const", Generic<Pick<XY>(&D::boundingRect)>()},
		    {"RectF boundingRect(const Vec2& in pos = Vec2(0, 0)) const", Generic<Pick<AtVec2>(&D::boundingRect)>()},
		    {"RectF boundingRectAt(double x, double y) const", Generic<Pick<XY>(&D::boundingRectAt)>()},
		    {"RectF boundingRectAt(const Vec2& in pos = Vec2(0, 0)) const", Generic<Pick<AtVec2>(&D::boundingRectAt)>()},
		    {"RectF region(double x, double y) const", Generic<Pick<XY>(&D::region)>()},
		    {"Rect region(const Point& in pos = Point(0, 0)) const", Generic<Pick<Rect(Point) const>(&D::region)>()},
		    {"RectF region(const Vec2& in pos) const", Generic<Pick<AtVec2>(&D::region)>()},
		    {"RectF regionAt(double x, double y) const", Generic<Pick<XY>(&D::regionAt)>()},
		    {"RectF regionAt(const Vec2& in pos) const", Generic<Pick<AtVec2>(&D::regionAt)>()},
		    {"RectF draw(double x, double y, const ColorF& in color = Palette::White) const", Generic<Pick<DrawXY>(&D::draw)>()},
		    {"RectF draw(const Vec2& in pos = Vec2(0, 0), const ColorF& in color = Palette::White) const",
		     Generic<Pick<DrawVec2>(&D::draw)>()},
		    {"RectF drawAt(double x, double y, const ColorF& in color = Palette::White) const", Generic<Pick<DrawXY>(&D::drawAt)>()},
		    {"RectF drawAt(const Vec2& in pos = Vec2(0, 0), const ColorF& in color = Palette::White) const",
		     Generic<Pick<DrawVec2>(&D::drawAt)>()},
		    {"RectF drawBase(double x, double y, const ColorF& in color = Palette::White) const",
		     Generic<Pick<DrawXY>(&D::drawBase)>()},
		    {"RectF drawBase(const Vec2& in pos = Vec2(0, 0), const ColorF& in color = Palette::White) const",
		     Generic<Pick<DrawVec2>(&D::drawBase)>()},
		    {"RectF drawBaseAt(double x, double y, const ColorF& in color = Palette::White) const",
		     Generic<Pick<DrawXY>(&D::drawBaseAt)>()},
		    {"RectF drawBaseAt(const Vec2& in pos = Vec2(0, 0), const ColorF& in color = Palette::White) const",
		     Generic<Pick<DrawVec2>(&D::drawBaseAt)>()},
		    {"bool draw(const RectF& in area, const ColorF& in color = Palette::White) const",
		     Generic<Pick<bool(const RectF&, const ColorF&) const>(&D::draw)>()},
		});
	}
} // namespace orb::script
