#include <cstring>
#include "ScriptTestSupport.hpp"
#include "runtime/EngineContext.hpp"

namespace orb::test
{
	namespace
	{
		constexpr int ObjectId(const int sequence) { return AngelScript::asTYPEID_APPOBJECT + sequence; }
	}

	TEST_F(ScriptHostTest, InitRegistersWithoutMessages)
	{
		EXPECT_TRUE(host.retrieveMessages().empty());
	}

	TEST_F(ScriptHostTest, ProbeScriptNamesEveryDeclaredType)
	{
		// Asset handles exist only inside an engine.
		const EngineContext engine;
		const char32* probe = UR"(
int Main()
{
	Arg::samplingRate_ a0; Arg::samplingRate_v a1;
	String s; None_t n; Optional<int> o; Duration d; Date date; DateTime dt; Stopwatch sw; CustomStopwatch csw;
	Timer t; MillisecClock mc; MicrosecClock uc; RDTSCClock rc; Color c; ColorF cf; HSV h; Point p; Float2 f2;
	Vec2 v2; Vec3 v3; Vec4 v4; Circular ci; OffsetCircular oc; Mat3x2 m; Bezier2 b2; Bezier3 b3; Line l; Rect r;
	RectF rf; Circle cc; Ellipse e; Triangle tr; Quad q; RoundRect rr; Polygon pg; MultiPolygon mp; LineString ls;
	FloatRect fr; LineStyle lst; LineStyleParameters lsp; Shape2D sh; Image img; SayBuffer@ sb; Say_impl si; Key k;
	WaveSample ws; Wave w; Audio au; TextureFormat tf; Texture tx; TextureRegion tg; TexturedQuad tq;
	TexturedCircle tc; TexturedRoundRect trr; DynamicTexture dyn; Font fo; DrawableText dtx; Transformer2D t2;
	ScopedViewport2D sv; Emoji em; Icon ic; PrintBuffer@ pb; Print_impl pi;
	UserAction e0; WindowStyle e1; WindowResizeOption e2; ScaleMode e3; CursorStyle e4; ImageFormat e5;
	FloodFillConnectivity e6; TextureFormatValue e7; TextureDesc e8; Typeface e9; FontStyle e10; PianoKey e11;
	GMInstrument e12;
	size_t big = 4294967296;
	uint64 same = big;
	return int(same >> 32);
}
)";
		const AssetID id = host.createFromCode(probe, 0);
		EXPECT_TRUE(host.retrieveMessages().empty());
		ASSERT_NE(id, 0u);
		EXPECT_EQ(run(id).result, 1);
	}

	TEST_F(ScriptHostTest, DeclarationOrderFixesTypeIds)
	{
		AngelScript::asIScriptEngine* engine = host.getEngine();
		const struct
		{
			const char* declaration;
			int id;
		} rows[] = {
		    {"Arg::samplingRate_", ObjectId(13)}, {"String", ObjectId(15)},     {"None_t", ObjectId(16)},
		    {"Color", ObjectId(26)},              {"LineString", ObjectId(49)}, {"Print_impl", ObjectId(75)},
		    {"UserAction", 76},                   {"GMInstrument", 88},         {"size_t", AngelScript::asTYPEID_UINT64},
		};
		for (const auto& row : rows)
		{
			EXPECT_EQ(engine->GetTypeIdByDecl(row.declaration), row.id) << row.declaration;
		}
		const int optional = engine->GetTypeIdByDecl("Optional<int>");
		EXPECT_TRUE(optional & AngelScript::asTYPEID_TEMPLATE);
	}

	TEST_F(ScriptHostTest, ConstantsSmallerThanAWordKeepAZeroedWord)
	{
		// The script engine reads a global of fewer than four bytes as a whole 32-bit word: every such constant
		// must own the rest of the word, zeroed (an AddressSanitizer build reports any that does not own it).
		AngelScript::asIScriptEngine* engine = host.getEngine();
		std::vector<std::string> checked;
		for (AngelScript::asUINT i = 0; i < engine->GetGlobalPropertyCount(); ++i)
		{
			const char* name = nullptr;
			const char* space = nullptr;
			int typeId = 0;
			void* address = nullptr;
			engine->GetGlobalPropertyByIndex(i, &name, &space, &typeId, nullptr, nullptr, &address);
			const AngelScript::asITypeInfo* type = engine->GetTypeInfoById(typeId);
			const int size = type ? static_cast<int>(type->GetSize()) : engine->GetSizeOfPrimitiveType(typeId);
			if ((size <= 0) || (size >= 4))
			{
				continue;
			}
			const std::string full = std::string{space} + (*space ? "::" : "") + name;
			unsigned char word[4];
			std::memcpy(word, address, sizeof word);
			for (int b = size; b < 4; ++b)
			{
				EXPECT_EQ(word[b], 0) << full << " byte " << b;
			}
			checked.push_back(full);
		}
		// The one-byte tags, and the 136 three-byte key constants.
		EXPECT_EQ(checked.size(), 5u + 136u);
		EXPECT_THAT(checked, ::testing::IsSupersetOf({"Arg::samplingRate", "none", "unspecified", "Say", "Print", "MouseL",
		                                              "KeyUnderscore_JIS"}));
	}

	TEST_F(ScriptHostTest, EnumValuesNeedTheirScope)
	{
		EXPECT_NE(host.createFromCode(U"int Main() { return int(WindowStyle::Sizable); }", 0), 0u);
		EXPECT_EQ(host.createFromCode(U"int Main() { return int(Sizable); }", 0), 0u);
	}
} // namespace orb::test
