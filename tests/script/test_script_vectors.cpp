/*
 * Checks the script bindings of the vector, matrix and colour types against the engine and against
 * fixed expected text. CountsOf reads a type's registered members back through the engine's
 * reflection API, and TypeIdOf is registered by one test so that scripts can compare result types.
 * ColorKeywords parses a colour keyword table from a file on disk, so that every Palette constant
 * can be matched to its keyword by lowercased name. Other tests compile or run scripts through the
 * fixture and compare their printed results, their compile errors or the integer exceptions they
 * raise.
 */
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include "ScriptTestSupport.hpp"
#include "foundation/Palette.hpp"

namespace orb::test
{
	namespace
	{
		using namespace AngelScript;

		// One row of registered member counts, used both for the expected values and for what
		// CountsOf measures; `type` is the name the row describes.
		struct MemberCounts
		{
			const char* type;
			asUINT properties, constructors, methods, namespaceFunctions;
		};

		// A name the engine does not know gives all-zero counts, so a missing registration fails
		// every comparison instead of dereferencing null.
		MemberCounts CountsOf(asIScriptEngine* engine, const char* type)
		{
			MemberCounts counts{type, 0, 0, 0, 0};
			const asITypeInfo* info = engine->GetTypeInfoByName(type);
			if (!info)
			{
				return counts;
			}
			counts.properties = info->GetPropertyCount();
			for (asUINT i = 0; i < info->GetBehaviourCount(); ++i)
			{
				asEBehaviours behaviour{};
				info->GetBehaviourByIndex(i, &behaviour);
				// Plain and list constructors both count, and the bool adds 0 or 1; copy and other
				// behaviours are skipped.
				counts.constructors += (behaviour == asBEHAVE_CONSTRUCT) || (behaviour == asBEHAVE_LIST_CONSTRUCT);
			}
			counts.methods = info->GetMethodCount();
			for (asUINT i = 0; i < engine->GetGlobalFunctionCount(); ++i)
			{
				// The whole namespace must equal the type name, so functions such as Point::Up
				// count, while functions in a deeper namespace like "Point::X" do not.
				counts.namespaceFunctions += std::string{engine->GetGlobalFunctionByIndex(i)->GetNamespace()} == type;
			}
			return counts;
		}

		// The type id of any script value, so that a test can tell a Vec2 result from a Float2 one.
		void TypeIdOf(asIScriptGeneric* generic) { generic->SetReturnDWord(static_cast<asDWORD>(generic->GetArgTypeId(0))); }

		// "name": [r, g, b] lines of the packaged colour keyword table.
		std::map<std::string, Color> ColorKeywords()
		{
			// A missing file leaves the stream and the map empty, which the size assertion in
			// PaletteKeywordsHaveTheirWebValues reports.
			std::ifstream file{"/usr/share/nodejs/color-name/index.js"};
			std::stringstream text;
			text << file.rdbuf();
			const std::string all = text.str();
			// Captures a quoted word and three decimal numbers in brackets; for example `"abc":
			// [1, 2, 3]` gives the key abc and channels 1, 2, 3.
			const std::regex line{R"re("(\w+)":\s*\[\s*(\d+),\s*(\d+),\s*(\d+)\s*\])re"};
			std::map<std::string, Color> out;
			for (auto it = std::sregex_iterator(all.begin(), all.end(), line); it != std::sregex_iterator(); ++it)
			{
				// Reads capture group i of the current match as a decimal number and narrows it to
				// a channel byte.
				const auto channel = [&](int i) { return static_cast<uint8>(std::stoi((*it)[i].str())); };
				// Alpha is always 255. If a name appears twice, the later match overwrites the
				// earlier one.
				out[(*it)[1].str()] = Color{channel(2), channel(3), channel(4), 255};
			}
			return out;
		}
	} // namespace

	TEST_F(ScriptHostTest, InitialisationWithTheVectorAndColourBindingsReportsNothing)
	{
		// The fixture has already registered the bindings, so any message logged during that
		// registration fails this test.
		EXPECT_THAT(Utf8(host.retrieveMessages()), ::testing::IsEmpty());
	}

	TEST_F(ScriptHostTest, VectorAndMatrixTypesHaveTheirMembers)
	{
		// Each row lists properties, constructors, methods and namespace functions, in
		// MemberCounts order.
		const MemberCounts expected[] = {
		    {"Point", 2, 3, 74, 9},  {"Float2", 2, 5, 61, 9}, {"Vec2", 2, 5, 61, 9},
		    {"Vec3", 3, 5, 58, 12},  {"Vec4", 4, 9, 75, 7},   {"Mat3x2", 6, 2, 15, 11},
		    {"Circular", 2, 3, 7, 0}, {"OffsetCircular", 3, 3, 16, 0},
		};
		for (const MemberCounts& e : expected)
		{
			const MemberCounts got = CountsOf(host.getEngine(), e.type);
			EXPECT_EQ(got.properties, e.properties) << e.type;
			EXPECT_EQ(got.constructors, e.constructors) << e.type;
			EXPECT_EQ(got.methods, e.methods) << e.type;
			EXPECT_EQ(got.namespaceFunctions, e.namespaceFunctions) << e.type;
		}
	}

	TEST_F(ScriptHostTest, ColourAndVectorExpressionsGiveTheEngineNumbers)
	{
		asIScriptEngine* engine = host.getEngine();
		// The ?&in parameter accepts a value of any type. Comparing two TypeIdOf results therefore
		// checks the type an operator returns; for example, Point + Float2 must give a Float2.
		ASSERT_GE(engine->RegisterGlobalFunction("int TypeIdOf(const ?&in)", asFUNCTION(TypeIdOf), asCALL_GENERIC), 0);
		// The values of comma-separated expressions are joined with no separator: Point(3,
		// 4).length() and lengthSq() give "5" and "25", hence "525". Channels wrap, so Color(300,
		// 0, 0).r is 300 - 256 = 44.
		expectExpressions({
		    {"Color(300, 0, 0).r", "44"},
		    {"Color(128)", "(128, 128, 128, 255)"},
		    {"Color(Palette::Red, 128)", "(255, 0, 0, 128)"},
		    {"Color(ColorF(0.5, 1.2, -0.1, 1))", "(128, 255, 0, 255)"},
		    {"ColorF(Color(255, 0, 51))", "(1, 0, 0.2, 1)"},
		    {"~Color(10, 20, 30, 40)", "(245, 235, 225, 40)"},
		    {"Color(0, 0, 255).grayscale0_255()", "29"},
		    {"Color(0, 0, 0).lerp(Color(255, 255, 255), 0.5)", "(127, 127, 127, 255)"},
		    {"Color(1, 2, 3, 4).asUint32()", "67305985"},
		    {"Color(255, 16, 1).toHex()", "FF1001"},
		    {"Color('#FF000080')", "(255, 0, 0, 128)"},
		    {"(ColorF(0.2, 0.4, 0.6, 0.5) + ColorF(0.1, 0.1, 0.1, 0.9)).a", "0.5"},
		    {"(ColorF(1, 1, 1, 0.5) * ColorF(0.5, 0.5, 0.5, 0.5)).a", "0.25"},
		    {"Transparency(0.25)", "(1, 1, 1, 0.75)"},
		    {"ToColor(0.5)", "(128, 128, 128, 255)"},
		    {"ToColor(2.0)", "(255, 255, 255, 255)"},
		    {"ColorF(0.1, 0.2, 0.3, 0.4).abgr()", "(0.4, 0.3, 0.2, 0.1)"},
		    {"HSV(30, 0.5, 0.5) + HSV(350, 0.8, 0.7)", "(380, 1, 1, 1)"},
		    {"HSV(10, 0.2, 0.3) - HSV(20, 0.5, 0.1)", "(-10, 0, 0.2, 1)"},
		    {"HSV(480).toColor() == HSV(120).toColor(), HSV(120).toColor()", "true(0, 255, 0, 255)"},
		    {"HSV(240).toColor(100).a, HSV(240).toColorF(0.5).a", "1000.5"},
		    {"HSV(Color(255, 0, 0))", "(0, 1, 1, 1)"},
		    {"HueToColor(60)", "(255, 255, 0, 255)"},
		    {"Point(7, -7) / 2, Point(7, -7) / Point(2, 2)", "(3, -3)(3, -3)"},
		    {"Point(1, 2) + Float2(0.5, 0.25)", "(1.5, 2.25)"},
		    {"TypeIdOf(Point(1, 2) + Float2(0.5, 0.25)) == TypeIdOf(Float2(0, 0))", "true"},
		    {"2 * Point(1, 2), TypeIdOf(2 * Point(1, 2)) == TypeIdOf(Point(0, 0))", "(2, 4)true"},
		    {"0.5 * Point(1, 2), TypeIdOf(0.5 * Point(1, 2)) == TypeIdOf(Vec2(0, 0))", "(0.5, 1)true"},
		    {"Point(3, 4).length(), Point(3, 4).lengthSq()", "525"},
		    {"Point(0, 0).distanceFrom(Float2(3, 4))", "5"},
		    {"Point(0, 0).lerp(Vec2(10, 20), 1.5)", "(15, 30)"},
		    {"Point::Up(), Point::Left(3), Point::All(7)", "(0, -1)(-3, 0)(7, 7)"},
		    {"Point(0, 0).intersects(Vec2(0.9, 0.0)), Point(0, 0).intersects(Vec2(1.0, 0.0))", "truefalse"},
		    {"Point(2, 3).yx(), Point(2, 3).yy()", "(3, 2)(3, 3)"},
		    {"Vec2(Float2(Vec2(0.1, 0.2))).x == double(float(0.1)), Vec2(Float2(Vec2(0.1, 0.2))).x == 0.1", "truefalse"},
		    {"2.0f * Float2(1.5, 2.5), Float2(1, 0).cross(Float2(0, 1))", "(3, 5)1"},
		    {"Float2(0.5, 0.5).intersects(Point(0, 0)), Float2(1, 0).intersects(Float2(0, 0))", "truefalse"},
		    {"Vec2(1.9, -1.9).asPoint()", "(1, -1)"},
		    {"3 * Vec2(1, 2), Vec2(0, 1).cross(Vec2(1, 0))", "(3, 6)-1"},
		    {"Vec3(1, 0, 0).cross(Vec3(0, 1, 0)), Vec3(1, 2, 3).dot(Vec3(4, 5, 6))", "(0, 0, 1)32"},
		    {"Vec3::Up(), Vec2::Up(), Vec3::Backward(2)", "(0, 1, 0)(0, -1)(0, 0, -2)"},
		    {"Vec3(1, 2, 3).zyx(), Vec3(1, 2, 3).xz(), 2 * Vec3(1, 2, 3)", "(3, 2, 1)(1, 3)(2, 4, 6)"},
		    {"Vec4(Vec2(1, 2), Vec2(3, 4)), Vec4(1, Vec2(2, 3), 4), Vec4(Vec3(1, 2, 3), 4), Vec4(1, Vec3(2, 3, 4)), "
		     "Vec4(1, 2, Vec2(3, 4))",
		     "(1, 2, 3, 4)(1, 2, 3, 4)(1, 2, 3, 4)(1, 2, 3, 4)(1, 2, 3, 4)"},
		    {"Vec4(1, 2, 3, 4).wzyx(), Vec4(1, 2, 3, 4).yzw(), Vec4(1, 2, 3, 4).zw()", "(4, 3, 2, 1)(2, 3, 4)(3, 4)"},
		    {"0.5 * Vec4(2, 4, 6, 8), Vec4::UnitW()", "(1, 2, 3, 4)(0, 0, 0, 1)"},
		    {"Circular(Vec2(0, 0)).theta == 3.141592653589793, Circular(Vec2(-0.0, 0)).theta == 3.141592653589793",
		     "truetrue"},
		    {"Circular(Vec2(0, -1)), Circular(Vec2(-1, 0))", "(1, 0)(1, -1.5708)"},
		    {"-Circular(2, 0), -Circular(2, -1.5707963267948966)", "(2, 3.14159)(2, 1.5708)"},
		    {"Circular(1, 3).rotated(1), Circular(1, 0).toVec2()", "(1, 4)(0, -1)"},
		    {"OffsetCircular(Vec2(10, 10), Vec2(10, 0)), OffsetCircular(Vec2(10, 10), Vec2(10, 0)).toVec2()",
		     "(10, 10, 10, 0)(10, 0)"},
		    {"OffsetCircular(Vec2(1, 2), 3, 0) + Vec2(1, 1)", "(2, 3, 3, 0)"},
		    {"Mat3x2::Translate(0.1, 0).transform(Vec2(0, 0)).x == 0.10000000149011612", "true"},
		    {"(Mat3x2::Translate(5, 0) * Mat3x2::Scale(2.0)).transform(Vec2(1, 0))", "(12, 0)"},
		    {"(Mat3x2::Scale(2.0) * Mat3x2::Translate(5, 0)).transform(Vec2(1, 0))", "(7, 0)"},
		    {"Mat3x2::Scale(2.0, Float2(10, 10)), Mat3x2::Screen(5, 6)", "((2, 0),(0, 2),(-10, -10))((1, 0),(0, 1),(5, 6))"},
		    {"Mat3x2::Rotate(1.5707963267948966).transform(Vec2(1, 0)).y", "1"},
		    {"Mat3x2(1, 2, 3, 4, 5, 6).determinant(), Mat3x2(1, 2, 3, 4, 5, 6)._32", "-26"},
		    {"Mat3x2::ShearX(1).transform(Vec2(0, 1)), Mat3x2::Translate(Float2(0.5, 0.5)).transform(Point(3, 4))",
		     "(-1, 1)(3.5, 4.5)"},
		    {"Circular(1, 0.5)", "(1, 0.5)"},
		});
		// Each whole script's String Main() result is compared with the expected text.
		expectScripts({
		    {"String Main() { ColorF c(1); c.oopSubAssign(ColorF(0.25, 0.5, 1, 0)); return Format(c); }", "(0.75, 0.5, 0, 1)"},
		    {"String Main() { OffsetCircular o(Vec2(1, 1), 5, 1); o.setTarget(Vec2(1, 1)); return Format(o.r, ' ', "
		     "o.theta == 3.141592653589793); }",
		     "0 true"},
		    {"String Main() { OffsetCircular o(Vec2(1, 2), 3, 0); o += Vec2(1, 1); return Format(o); }", "(2, 3, 3, 0)"},
		    {"String Main() { Vec4 v(0, 0, 0, 0); v.set(Vec3(1, 2, 3), 9); Color c = HSV(0); return Format(v, c); }",
		     "(1, 2, 3, 9)(255, 0, 0, 255)"},
		    {"String Main() { Vec2 v = {1.5, 2.5}; Point p = {1, 2}; Vec3 w = {1, 2, 3}; return Format(v, p, w); }",
		     "(1.5, 2.5)(1, 2)(1, 2, 3)"},
		});
	}

	TEST_F(ScriptHostTest, ScriptsCannotChangeOrMisnameColours)
	{
		// Each snippet must fail to compile. The first assigns to a constant Palette entry, the
		// next two use names the Palette lacks, and the last uses -= on ColorF, which is rejected
		// even though the method oopSubAssign is callable, as the earlier script shows.
		for (const char* code : {
		         "void Main() { Palette::Red = Color(0, 0, 0); }",
		         "Color Main() { return Palette::Lightgray; }",
		         "Color Main() { return Palette::Grey; }",
		         "void Main() { ColorF c(1); c -= ColorF(0.5); }",
		     })
		{
			// compile gives 0 when the build fails, and compileErrors then holds the messages.
			EXPECT_EQ(compile(code), 0u) << code;
			EXPECT_THAT(compileErrors, ::testing::HasSubstr("error")) << code;
		}
		expectExpressions({
		    {"Palette::Lightgrey == Color(211, 211, 211), Palette::Aqua == Palette::Cyan", "truetrue"},
		    {"Palette::DefaultBackground, Palette::Green", "(11, 22, 33, 255)(0, 128, 0, 255)"},
		});
	}

	TEST_F(ScriptHostTest, PaletteKeywordsHaveTheirWebValues)
	{
		const std::map<std::string, Color> keywords = ColorKeywords();
		// A changed or absent file would make every per-name check below meaningless, so the test
		// stops here.
		ASSERT_EQ(keywords.size(), 148u) << "the packaged keyword table is missing or changed";
		asIScriptEngine* engine = host.getEngine();
		int checked = 0;
		for (asUINT i = 0; i < engine->GetGlobalPropertyCount(); ++i)
		{
			const char* name = nullptr;
			const char* space = nullptr;
			void* address = nullptr;
			bool isConst = false;
			// The null arguments skip the type id and reference outputs, which this check does not
			// need.
			engine->GetGlobalPropertyByIndex(i, &name, &space, nullptr, &isConst, nullptr, &address);
			// DefaultBackground has no keyword; its value is checked separately below.
			if (std::string{space} != "Palette" || std::string{name} == "DefaultBackground")
			{
				continue;
			}
			std::string keyword = name;
			// Palette names are capitalised, while the table's keys are lowercase; for example,
			// Lightgrey becomes lightgrey.
			for (char& c : keyword)
			{
				c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
			}
			// A Palette name with no keyword aborts the test, since keywords.at below would
			// otherwise throw.
			ASSERT_TRUE(keywords.contains(keyword)) << name;
			// The property address points at the host's Color variable, so its bytes are compared
			// directly.
			const Color value = *static_cast<const Color*>(address);
			EXPECT_EQ(value, keywords.at(keyword)) << name;
			EXPECT_TRUE(isConst) << name;
			++checked;
		}
		// 140 named entries are checked, fewer than the 148 keywords, so some keywords have no
		// Palette entry (Grey is rejected above). Index 140, just past them, holds
		// DefaultBackground's colour.
		EXPECT_EQ(checked, 140);
		EXPECT_EQ(Palette::Entries[140].color, (Color{11, 22, 33, 255}));
	}

	TEST_F(ScriptHostTest, PointDivisionRaisesWhatScriptIntegersRaise)
	{
		// Division by zero, and INT_MIN divided by -1, raise the script engine's integer
		// exceptions. When such an exception is caught, p still holds its old value, so neither p
		// = p / x nor p /= 0 stores anything. Addition, multiplication and negation wrap instead:
		// 2147483647 + 1 gives -2147483648, and lengthSq of (65536, 65536) is 2^32 + 2^32 = 2^33,
		// which is 0 in 32 bits.
		expectScripts({
		    {"String Main() { Point p(4, 4); p = p / 0; return Format(p); }", "Divide by zero"},
		    {"String Main() { Point p(-2147483647 - 1, 4); return Format(p / -1); }", "Overflow in integer division"},
		    {"String Main() { Point p(4, -2147483647 - 1); return Format(p / Point(1, -1)); }", "Overflow in integer division"},
		    {"String Main() { Point p(4, 4); p /= 0; return Format(p); }", "Divide by zero"},
		    {"String Main() { Point p(4, 4); try { p /= 0; } catch { return 'caught ' + Format(p); } return 'no'; }",
		     "caught (4, 4)"},
		    {"String Main() { Point p(1, 2); try { p = p / Point(0, 1); } catch { return 'caught ' + Format(p); } return 'no'; }",
		     "caught (1, 2)"},
		    {"String Main() { return Format(Point(2147483647, 0) + Point(1, 0), Point(-2147483647 - 1, 0) * -1); }",
		     "(-2147483648, 0)(-2147483648, 0)"},
		    {"String Main() { return Format(-Point(-2147483647 - 1, 5), Point(65536, 65536).lengthSq()); }",
		     "(-2147483648, -5)0"},
		});
	}
} // namespace orb::test
