/*
 * Checks the host's registration as a whole. Init leaves no messages, a probe script names every
 * declared type, and declaration order sets the type ids. Every global constant smaller than four
 * bytes owns a zeroed full word. The registration functions, and chosen value types' behaviours,
 * appear in a fixed order of function ids. FunctionsOf gathers what one registration leaves
 * behind, and Shape renders a behaviour's signature for the order tests.
 */
#include <algorithm>
#include <climits>
#include <cstring>
#include "ScriptTestSupport.hpp"
#include "runtime/EngineContext.hpp"

namespace orb::test
{
	namespace
	{
		// Application object types get asTYPEID_APPOBJECT plus their sequence number; ObjectId(15)
		// is the id expected for String below.
		constexpr int ObjectId(const int sequence) { return AngelScript::asTYPEID_APPOBJECT + sequence; }
	}

	TEST_F(ScriptHostTest, InitRegistersWithoutMessages)
	{
		EXPECT_TRUE(host.retrieveMessages().empty());
	}

	// Declares one variable of each type, so the script is rejected and createFromCode gives 0 if
	// any type is not declared. size_t big holds 4294967296, which is 2^32. Copied to uint64 and
	// shifted right by 32, it gives 1, which run must return, showing size_t keeps all 64 bits.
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

	// Type ids follow declaration order, so inserting a declaration shifts every later id. String
	// is object 15 and Print_impl is object 75. Enums such as UserAction (76) and GMInstrument
	// (88) have plain ids without the object flag, and size_t resolves to the uint64 id.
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
		// A template instance such as Optional<int> is checked only for the template flag in its
		// id, not for a fixed number.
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
			// Object types take their size from type info, primitives from GetSizeOfPrimitiveType.
			// Sizes of 0 or less, and of four bytes or more, are skipped.
			const int size = type ? static_cast<int>(type->GetSize()) : engine->GetSizeOfPrimitiveType(typeId);
			if ((size <= 0) || (size >= 4))
			{
				continue;
			}
			// Qualified name for messages, e.g. "Arg::samplingRate", or just "none" in the global
			// namespace.
			const std::string full = std::string{space} + (*space ? "::" : "") + name;
			unsigned char word[4];
			// Reads the whole word the engine reads. Bytes from size up to 3 must be zero: for a
			// one-byte tag these are bytes 1, 2 and 3.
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

	namespace
	{
		using AngelScript::asIScriptFunction;

		// What one registration function leaves behind that no other one adds to: a type's behaviours, a
		// namespace's functions, or the global functions of one name.
		struct Registered
		{
			enum Kind
			{
				Type,
				Space,
				Name,
			} kind;
			// A type name or declaration, a namespace, or a function name, according to kind.
			const char* name;
		};

		// Type entries take every behaviour of the type. The other kinds scan all global
		// functions, so a Name entry leaves out a namespaced function of the same name.
		std::vector<asIScriptFunction*> FunctionsOf(AngelScript::asIScriptEngine* engine, const Registered& r)
		{
			std::vector<asIScriptFunction*> functions;
			if (r.kind == Registered::Type)
			{
				const AngelScript::asITypeInfo* type = engine->GetTypeInfoByDecl(r.name);
				type = type ? type : engine->GetTypeInfoByName(r.name); // a template
				for (AngelScript::asUINT i = 0; type && (i < type->GetBehaviourCount()); ++i)
				{
					functions.push_back(type->GetBehaviourByIndex(i, nullptr));
				}
				return functions;
			}
			for (AngelScript::asUINT i = 0; i < engine->GetGlobalFunctionCount(); ++i)
			{
				asIScriptFunction* f = engine->GetGlobalFunctionByIndex(i);
				const std::string space = f->GetNamespace();
				// Space matches the namespace exactly. Name needs the global namespace and the
				// exact function name, so Max matches only a global function named Max.
				if ((r.kind == Registered::Space) ? (space == r.name) : (space.empty() && (f->GetName() == std::string{r.name})))
				{
					functions.push_back(f);
				}
			}
			return functions;
		}

		// A constructor as "f(<parameter types>)", the destructor as "~".
		std::string Shape(AngelScript::asIScriptEngine* engine, asIScriptFunction* f, const bool destructor)
		{
			if (destructor)
			{
				return "~";
			}
			// Parameters are written as the engine's type declarations, e.g. "f(int, Typeface,
			// FontStyle)". Only each parameter's type id is read, so reference and const markers
			// never appear.
			std::string text = "f(";
			for (AngelScript::asUINT i = 0; i < f->GetParamCount(); ++i)
			{
				int typeId = 0;
				f->GetParam(i, &typeId);
				text += (i ? ", " : "") + std::string{engine->GetTypeDeclaration(typeId)};
			}
			return text + ")";
		}
	} // namespace

	// For each entry, its lowest function id must exceed the previous entry's highest. The groups'
	// id ranges therefore never overlap and follow the listed order. An entry with no functions
	// fails at once.
	TEST_F(ScriptHostTest, RegistrationsRunInTheirFixedOrder)
	{
		// In the order the host's init calls their registration functions; each one's functions come wholly
		// before the next one's.
		using R = Registered;
		const Registered order[] = {
		    {R::Type, "Array"},               {R::Type, "Grid"},                {R::Name, "Max"},
		    {R::Type, "Arg::samplingRate_v"}, {R::Name, "Format"},              {R::Type, "String"},
		    {R::Type, "Optional"},            {R::Type, "Duration"},            {R::Type, "Date"},
		    {R::Type, "DateTime"},            {R::Space, "Time"},               {R::Type, "Stopwatch"},
		    {R::Type, "CustomStopwatch"},     {R::Type, "Timer"},               {R::Type, "MillisecClock"},
		    {R::Type, "MicrosecClock"},       {R::Type, "RDTSCClock"},          {R::Type, "Color"},
		    {R::Type, "ColorF"},              {R::Type, "HSV"},                 {R::Type, "Point"},
		    {R::Type, "Float2"},              {R::Type, "Vec2"},                {R::Type, "Vec3"},
		    {R::Type, "Vec4"},                {R::Type, "Circular"},            {R::Type, "OffsetCircular"},
		    {R::Type, "Mat3x2"},              {R::Type, "Bezier2"},             {R::Type, "Bezier3"},
		    {R::Type, "Line"},                {R::Type, "Rect"},                {R::Type, "RectF"},
		    {R::Type, "Circle"},              {R::Type, "Ellipse"},             {R::Type, "Triangle"},
		    {R::Type, "Quad"},                {R::Type, "RoundRect"},           {R::Type, "Polygon"},
		    {R::Type, "LineString"},          {R::Type, "FloatRect"},           {R::Type, "LineStyle"},
		    {R::Type, "Shape2D"},             {R::Name, "Random"},              {R::Name, "Fmod"},
		    {R::Space, "Periodic"},           {R::Name, "EaseInSine"},          {R::Type, "Image"},
		    {R::Space, "TextToSpeech"},       {R::Type, "SayBuffer"},           {R::Type, "Key"},
		    {R::Space, "Mouse"},              {R::Type, "Wave"},                {R::Type, "Audio"},
		    {R::Type, "TextureFormat"},       {R::Type, "Texture"},             {R::Type, "TextureRegion"},
		    {R::Type, "TexturedQuad"},        {R::Type, "TexturedCircle"},      {R::Type, "TexturedRoundRect"},
		    {R::Type, "DynamicTexture"},      {R::Type, "Font"},                {R::Type, "DrawableText"},
		    {R::Type, "Transformer2D"},       {R::Type, "ScopedViewport2D"},    {R::Type, "Emoji"},
		    {R::Type, "Icon"},                {R::Type, "PrintBuffer"},         {R::Space, "System"},
		    {R::Space, "Window"},             {R::Space, "Cursor"},             {R::Space, "Graphics"},
		    {R::Space, "Scene"},              {R::Space, "Profiler"},           {R::Space, "Dialog"},
		};
		AngelScript::asIScriptEngine* engine = host.getEngine();
		// Starting at -1 lets the first entry's ids pass.
		int previousLast = -1;
		std::string previous = "(start)";
		for (const Registered& r : order)
		{
			const std::vector<asIScriptFunction*> functions = FunctionsOf(engine, r);
			ASSERT_FALSE(functions.empty()) << r.name;
			int first = INT_MAX;
			int last = -1;
			for (asIScriptFunction* f : functions)
			{
				first = std::min(first, f->GetId());
				last = std::max(last, f->GetId());
			}
			EXPECT_LT(previousLast, first) << previous << " reaches past the start of " << r.name;
			previousLast = last;
			previous = r.name;
		}
	}

	// Collects each listed type's behaviours and its opAssign with their function ids, sorts them
	// by id and compares the shapes in that order. DynamicTexture, for example, has its destructor
	// before its Image constructor, and every opAssign comes after the behaviours.
	TEST_F(ScriptHostTest, ValueHandleBehavioursRunInTheirFixedOrder)
	{
		const struct
		{
			const char* type;
			std::vector<std::string> order; // behaviours, then opAssign
		} cases[] = {
		    {"Emoji", {"f()", "f(Emoji)", "~", "f(String)", "opAssign"}},
		    {"DrawableText", {"f()", "f(DrawableText)", "f(Font, String)", "~", "opAssign"}},
		    {"Font", {"f()", "f(Font)", "f(int, Typeface, FontStyle)", "f(int, String, FontStyle)", "~", "opAssign"}},
		    {"Audio", {"f()", "f(Audio)", "f(Wave)", "f(String)", "~", "opAssign"}},
		    {"DynamicTexture", {"f()", "f(DynamicTexture)", "~", "f(Image, TextureFormat, TextureDesc)", "opAssign"}},
		};
		AngelScript::asIScriptEngine* engine = host.getEngine();
		for (const auto& c : cases)
		{
			const AngelScript::asITypeInfo* type = engine->GetTypeInfoByName(c.type);
			ASSERT_NE(type, nullptr) << c.type;
			std::vector<std::pair<int, std::string>> registered;
			for (AngelScript::asUINT i = 0; i < type->GetBehaviourCount(); ++i)
			{
				AngelScript::asEBehaviours behaviour{};
				asIScriptFunction* f = type->GetBehaviourByIndex(i, &behaviour);
				registered.emplace_back(f->GetId(), Shape(engine, f, behaviour == AngelScript::asBEHAVE_DESTRUCT));
			}
			// Builds e.g. "Font& opAssign(const Font&in)" to find the copy-assignment method.
			const std::string assign = std::string{c.type} + "& opAssign(const " + c.type + "&in)";
			asIScriptFunction* opAssign = type->GetMethodByDecl(assign.c_str());
			ASSERT_NE(opAssign, nullptr) << assign;
			registered.emplace_back(opAssign->GetId(), "opAssign");
			// Pairs sort by id first; function ids are distinct, so the shape never decides the
			// order.
			std::sort(registered.begin(), registered.end());
			std::vector<std::string> order;
			for (const auto& entry : registered)
			{
				order.push_back(entry.second);
			}
			EXPECT_EQ(order, c.order) << c.type;
		}
	}

	// Enum values are reachable only through their enum's scope: qualified WindowStyle::Sizable
	// compiles to a nonzero asset id, while bare Sizable is rejected with 0.
	TEST_F(ScriptHostTest, EnumValuesNeedTheirScope)
	{
		EXPECT_NE(host.createFromCode(U"int Main() { return int(WindowStyle::Sizable); }", 0), 0u);
		EXPECT_EQ(host.createFromCode(U"int Main() { return int(Sizable); }", 0), 0u);
	}
} // namespace orb::test
