// Fonts and drawable texts from scripts, inside an engine whose font component runs and whose draws are
// recorded (no GPU).
#include <string>
#include "ScriptTestSupport.hpp"
#include "text/Font.hpp"
#include "text/TextTestSupport.hpp"

namespace orb::test
{
	namespace
	{
		// Fixture that adds a FontEngine to the script host test. It lives for the whole test, so
		// the fonts and texts the scripts create can be measured, and their draws can be counted
		// without a GPU.
		class ScriptTextTest : public ScriptHostTest
		{
		protected:
			// Font component for each test of this fixture; its renderer().draws is read at the
			// end of DrawableTextMeasuresAndDraws.
			FontEngine fonts;
		};

		// Helpers the scripts below share.
		const std::string Helpers = R"(
			bool Inside(const RectF& in a, const RectF& in b)
			{
				return a.x >= b.x && a.y >= b.y && a.x + a.w <= b.x + b.w && a.y + a.h <= b.y + b.h;
			}
			bool SamePlace(const RectF& in drawn, const RectF& in region)
			{
				return drawn.x == region.x && drawn.y == region.y && drawn.h == region.h && drawn.w >= region.w - 1;
			}
			bool ByValue(DrawableText t, const Font& in f) { return t.font == f; }
		)";
	} // namespace

	// Registration must leave no messages. Each type's method, property and behaviour counts then
	// pin its whole interface, so adding or dropping a binding fails here. For Font, 12 + 1 + 1 +
	// 10 gives the 24 methods. Its 5 behaviours and DrawableText's 4 are the constructors and
	// destructor listed in ValueHandleBehavioursRunInTheirFixedOrder.
	TEST_F(ScriptTextTest, DeclaredMembersAreComplete)
	{
		EXPECT_THAT(Utf8(host.retrieveMessages()), ::testing::IsEmpty());
		AngelScript::asIScriptEngine* engine = host.getEngine();
		const struct
		{
			const char* type;
			AngelScript::asUINT methods, properties, behaviours;
		} types[] = {
		    // 12 handle and query methods, opCall without arguments, with a String, and for 1 to 10 values.
		    {"Font", 24, 0, 5},
		    // opAssign and 18 measuring and drawing methods, then the 8 that paint onto an Image.
		    {"DrawableText", 27, 2, 4},
		};
		for (const auto& t : types)
		{
			const AngelScript::asITypeInfo* info = engine->GetTypeInfoByName(t.type);
			ASSERT_NE(info, nullptr) << t.type;
			EXPECT_EQ(info->GetMethodCount(), t.methods) << t.type;
			EXPECT_EQ(info->GetPropertyCount(), t.properties) << t.type;
			EXPECT_EQ(info->GetBehaviourCount(), t.behaviours) << t.type;
		}
		for (const char* enumName : {"Typeface", "FontStyle"})
		{
			// Both enums must declare exactly eight values each.
			EXPECT_EQ(engine->GetTypeInfoByName(enumName)->GetEnumValueCount(), 8u) << enumName;
		}
		// The last variadic call operator takes ten values.
		const AngelScript::asITypeInfo* font = engine->GetTypeInfoByName("Font");
		// The method at the last index must take ten parameters, the top of the 1-to-10 variadic
		// set.
		EXPECT_EQ(font->GetMethodByIndex(font->GetMethodCount() - 1)->GetParamCount(), 10u);
	}

	// Script results are compared with a Font built in C++ from the same size and typeface. The
	// expected names and metrics therefore come from the font library itself, not from fixed
	// strings.
	TEST_F(ScriptTextTest, FontExpressions)
	{
		const Font regular{20};
		const Font bold{20, Typeface::Bold};
		// Guards the comparisons below: if the built-in face did not load, both sides could be
		// empty, and the name checks would pass on nothing.
		ASSERT_FALSE(regular.isEmpty());
		// The call operator joins its arguments' formatted texts with nothing between them: 1,
		// "a", 2.5 gives "1a2.5", and ten numbers give "12345678910". Whitespace inside a String
		// argument passes through unchanged. Unknown typefaces, unknown files and sizes 0, -3 or
		// 100000 all give the empty font, whose height is 0 and whose region is a zero-size
		// rectangle at the given point. == compares identity, so two separately built Font(20)
		// differ.
		expectExpressions({
		    {"Font(20)(1, \"a\", 2.5).text", "1a2.5"},
		    {"Font(20)(\"kept  as\\tis\").text", "kept  as\tis"},
		    {"Font(20)().text.isEmpty()", "true"},
		    {"Font(20)(1, 2, 3, 4, 5, 6, 7, 8, 9, 10).text", "12345678910"},
		    {"Font(20)(true, ' ', Point(1, 2)).text", "true (1, 2)"},
		    {"Font(20)(Timer(Duration(3723.5)), ' ', CustomStopwatch()).text", "1:02:03.50 0:00:00.00"},
		    {"Font(20)(Font(20)).text", "[Font value (Format not implemented)]"},
		    {"Font().isEmpty()", "true"},
		    {"bool(Font())", "false"},
		    {"Font().id()", "0"},
		    {"Font(20).isEmpty()", "false"},
		    {"bool(Font(20))", "true"},
		    // Typefaces outside the built-in table make the null font.
		    {"Font(20, Typeface(99)).isEmpty()", "true"},
		    {"Font(20, Typeface(-1)).isEmpty()", "true"},
		    {"Font(20, Typeface(99)).height()", "0"},
		    {"Font(20, Typeface(99))(\"text\").region(3, 4)", "(3, 4, 0, 0)"},
		    {"Font(20, \"no such font.ttf\").isEmpty()", "true"},
		    // Absurd sizes too.
		    {"Font(0).isEmpty()", "true"},
		    {"Font(-3).isEmpty()", "true"},
		    {"Font(100000, Typeface::Bold).isEmpty()", "true"},
		    {"Font(20).fontSize()", "20"},
		    {"Font(20).familyName()", regular.familyName().toUTF8()},
		    {"Font(20).styleName()", regular.styleName().toUTF8()},
		    {"Font(20, Typeface::Bold).styleName()", bold.styleName().toUTF8()},
		    {"Font(20).ascent()", std::to_string(regular.ascent())},
		    {"Font(20).height() == Font(20).ascent() + Font(20).descent()", "true"},
		    {"Font(20) == Font(20)", "false"},
		    {"Typeface::Default == Typeface::Regular", "true"},
		    {"int(FontStyle::BoldItalic) == int(FontStyle::Bold) + int(FontStyle::Italic)", "true"},
		    {"int(FontStyle::BoldItalicBitmap)", "7"},
		    {"int(Typeface::Black)", "6"},
		});
		// Copy initialisation, assignment and copy construction all share the font, so the three
		// compare equal with a nonzero id. release empties only the variable it is called on. The
		// italic style flag leaves the regular face's style name unchanged.
		expectScripts({
		    {"bool Main() { Font f(20); Font g = f; Font h(g); return f == g && g == h && f.id() != 0; }", "true"},
		    {"bool Main() { Font f(20); Font g; g = f; f.release(); return f.isEmpty() && !g.isEmpty(); }", "true"},
		    {"bool Main() { Font f(20, Typeface::Regular, FontStyle::Italic); return f.styleName() == Font(20).styleName(); }",
		     "true"},
		});
		// A font file by path: the same face as the built-in row.
		const std::string path = CachedFont(U"mplus/mplus-1p-regular.ttf");
		// The cached file's path is spliced between quotes into the script, and the family name
		// read back must match the built-in regular face.
		EXPECT_EQ(expression("Font(20, \"" + path + "\").familyName()"), regular.familyName().toUTF8());
	}

	// Measures and draws DrawableText values from scripts that also get the Helpers functions.
	// region(x, y) puts the top-left at (x, y): for 'ab\nabcd' the height is two font heights and
	// the width is that of 'abcd', the wider line. regionAt centres on the point. drawBase treats
	// y as the baseline, so the top is y - ascent. Drawing into a RectF reports whether the text
	// fit: 1000 by 100 holds it, while a rectangle 1 high does not.
	TEST_F(ScriptTextTest, DrawableTextMeasuresAndDraws)
	{
		expectScripts(
		    {
		        {"String Main() { DrawableText t; return Format(t.text, t.font.isEmpty()); }", "true"},
		        {"String Main() { DrawableText a = Font(20)('x'); DrawableText b = a; b.text = 'y'; "
		         "return Format(a.text, b.text, a.font == b.font); }",
		         "xytrue"},
		        {"bool Main() { Font f(20); DrawableText a(f, 'x'); DrawableText b; b = a; return ByValue(b, f); }", "true"},
		        // The region: top-left at the position, the widest line wide, one font height per line.
		        {"bool Main() { Font f(20); RectF r = f('ab\\nabcd').region(10, 20); "
		         "return r.x == 10 && r.y == 20 && r.h == 2 * f.height() && r.w == f('abcd').region(0, 0).w && r.w > 0; }",
		         "true"},
		        {"Rect Main() { Font f(20); Rect r = f('ab').region(Point(3, 4)); return Rect(r.x, r.y, r.h - f.height(), 0); }",
		         "(3, 4, 0, 0)"},
		        {"Rect Main() { Font f(20); Rect r = f('ab').region(); return Rect(r.x, r.y, 0, 0); }", "(0, 0, 0, 0)"},
		        {"Vec2 Main() { return Font(20)('abc').regionAt(100, 50).center(); }", "(100, 50)"},
		        {"Vec2 Main() { return Font(20)('abc').regionAt(Vec2(7, 9)).center(); }", "(7, 9)"},
		        {"RectF Main() { return Font(20)('').region(5, 6); }", "(5, 6, 0, 0)"},
		        // The glyphs' own box lies inside the layout's region.
		        {"bool Main() { DrawableText t = Font(30)('Hg'); RectF b = t.boundingRect(4, 5); "
		         "return b.w > 0 && b.h > 0 && Inside(b, t.region(4, 5)); }",
		         "true"},
		        {"bool Main() { DrawableText t = Font(30)('Hg'); RectF b = t.boundingRectAt(50, 50); "
		         "return b.w > 0 && Inside(b, t.regionAt(50, 50)); }",
		         "true"},
		        // Each draw returns the rectangle drawn: where the layout is, its lines high (glyph overhangs may
		        // widen it).
		        {"bool Main() { DrawableText t = Font(20)('ab'); return SamePlace(t.draw(10, 20), t.region(10, 20)) "
		         "&& SamePlace(t.draw(Vec2(1, 2), Palette::Red), t.region(Vec2(1, 2))) "
		         "&& SamePlace(t.drawAt(40, 30), t.regionAt(40, 30)); }",
		         "true"},
		        {"bool Main() { Font f(20); RectF r = f('ab').drawBase(10, 40); return r.y == 40 - f.ascent() && r.x == 10; }",
		         "true"},
		        {"bool Main() { Font f(20); RectF r = f('ab').drawBase(Vec2(10, 40)); return r.y == 40 - f.ascent(); }",
		         "true"},
		        {"bool Main() { Font f(20); RectF r = f('ab').drawBaseAt(10, 40); return r.h == f.height(); }", "true"},
		        {"String Main() { DrawableText t = Font(20)('one two three four'); "
		         "return Format(t.draw(RectF(0, 0, 1000, 100)), t.draw(RectF(0, 0, 1000, 1))); }",
		         "truefalse"},
		        // A new font in the property is what the next measure uses.
		        {"bool Main() { DrawableText t = Font(10)('ab'); double small = t.region(0, 0).h; t.font = Font(40); "
		         "return t.region(0, 0).h > small; }",
		         "true"},
		    },
		    Helpers);
		// Confirms that the scripts' draws reached the recording renderer.
		EXPECT_GT(fonts.renderer().draws.size(), 0u);
	}
} // namespace orb::test

namespace orb::test
{
	// Counts the 17 constants in namespace LanguageCode, each of which must be const, and the 11
	// functions in namespace TextToSpeech. With no speech engine, Speak and HasLanguage return
	// false and GetVolume reports 1.
	TEST_F(ScriptHostTest, LanguageCodesAndSpeechFunctions)
	{
		AngelScript::asIScriptEngine* engine = host.getEngine();
		int codes = 0;
		for (AngelScript::asUINT i = 0; i < engine->GetGlobalPropertyCount(); ++i)
		{
			const char* name = nullptr;
			const char* space = nullptr;
			bool isConst = false;
			engine->GetGlobalPropertyByIndex(i, &name, &space, nullptr, &isConst);
			// Constants are picked out by their namespace string alone; the name is used only to
			// label a failing const check.
			if (std::string{space} == "LanguageCode")
			{
				++codes;
				EXPECT_TRUE(isConst) << name;
			}
		}
		EXPECT_EQ(codes, 17);
		int functions = 0;
		for (AngelScript::asUINT i = 0; i < engine->GetGlobalFunctionCount(); ++i)
		{
			// Adds one for each global function whose namespace is exactly TextToSpeech.
			functions += (std::string{engine->GetGlobalFunctionByIndex(i)->GetNamespace()} == "TextToSpeech");
		}
		EXPECT_EQ(functions, 11);

		// Without an engine nothing is spoken and nothing fails.
		expectExpressions({
		    {"LanguageCode::Unspecified", "0"},
		    {"LanguageCode::EnglishUS", "1033"},
		    {"LanguageCode::ArabicSA", "1025"},
		    {"LanguageCode::ChineseHK", "3076"},
		    {"LanguageCode::SpanishES", "1034"},
		    {"TextToSpeech::Speak('x')", "false"},
		    {"TextToSpeech::HasLanguage(LanguageCode::EnglishUS)", "false"},
		    {"TextToSpeech::GetVolume()", "1"},
		});
		// Say and a SayBuffer accept << with strings and numbers, and the script still returns
		// normally.
		expectScripts({{"int Main() { Say << 'a' << 1; SayBuffer b; b << 'c'; return 1; }", "1"}});
		// Both scripts must be rejected, which compile reports as 0: a LanguageCode constant
		// cannot be assigned, and neither can Say.
		EXPECT_EQ(compile("void Main() { LanguageCode::Korean = 1; }"), 0u);
		EXPECT_EQ(compile("void Main() { Say = Say; }"), 0u);
	}
} // namespace orb::test
