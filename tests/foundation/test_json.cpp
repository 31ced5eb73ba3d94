/*
 * Exercises JSONDocument, which loads a file into JSONValue handles, and JSONWriter, which builds
 * indented JSON text and saves it. Test documents are written into a TempFolder and loaded by
 * path. A document that fails to load reports isLoaded false with an Empty root, and lookups on
 * Empty values keep returning Empty. The parser accepts comments, trailing commas, NaN and
 * infinities, and BOM-marked UTF-8 or UTF-16, but rejects a second root and U+0000 outside
 * escapes. The writer refuses out-of-place calls by throwing Error while keeping its text, and
 * save succeeds only once the root is complete.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <filesystem>
#include <limits>
#include "FilesTestSupport.hpp"
#include "foundation/Error.hpp"
#include "foundation/JSON.hpp"
#include "foundation/JSONWriter.hpp"

using namespace orb;

namespace
{
	// Every call writes the same doc.json, replacing the previous contents before the document is
	// constructed from that path.
	JSONDocument Load(const TempFolder& folder, const std::string& bytes)
	{
		folder.write("doc.json", bytes);
		return JSONDocument{folder.path("doc.json")};
	}

	// This produces UTF-16LE only for ASCII input: the FF FE byte order mark, then each byte
	// followed by a zero high byte.
	std::string Utf16LE(const std::string& ascii)
	{
		std::string out = "\xFF\xFE";
		for (const char c : ascii)
		{
			out.push_back(c);
			out.push_back('\0');
		}
		return out;
	}

	// Missing or non-number elements show up as -12345, so they stand out in a failed comparison.
	std::vector<double> Numbers(const JSONValue& array)
	{
		std::vector<double> out;
		for (const JSONValue& v : array.arrayView())
		{
			out.push_back(v.getDouble().value_or(-12345.0));
		}
		return out;
	}
} // namespace

TEST(JSONDocument, ParseTable)
{
	// This is 100000 levels of nesting that must still load. The unclosed variant below must fail
	// instead.
	const std::string deepValid = std::string(100000, '[') + std::string(100000, ']');
	// The U+0000 cases are built with explicit lengths, because a plain literal would end at the
	// embedded zero byte.
	const struct
	{
		const char* name;
		std::string bytes;
		bool loads;
	} cases[] = {
	    {"comments and trailing comma", "{ // line\n \"a\": 1, /* block */ \"b\": [1, 2,],\n}", true},
	    {"trailing comma in array", "[1, 2,]", true},
	    {"NaN and infinities", "[NaN, -Infinity, Inf, -Inf]", true},
	    {"comment after the root", "{\"a\": 1} // done\n", true},
	    {"white space around the root", "\n\t [ ] \r\n", true},
	    {"two roots", "1 2", false},
	    {"two objects", "{} {}", false},
	    {"text after the root", "{\"a\": 1} x", false},
	    {"U+0000 between roots", std::string("[1, 2]\0[3]", 10), false},
	    {"U+0000 inside a string", std::string("[\"a\0b\"]", 7), false},
	    {"deep nesting closed", deepValid, true},
	    {"deep nesting unclosed", std::string(200000, '['), false},
	    {"empty file", "", false},
	    {"only a comment", "// nothing\n", false},
	    {"unterminated object", "{\"a\": 1", false},
	    {"UTF-16 with BOM", Utf16LE("{\"a\": [1, 2]}"), true},
	    {"UTF-8 with BOM", "\xEF\xBB\xBF{\"a\": 1}", true},
	};
	TempFolder folder;
	for (const auto& c : cases)
	{
		const JSONDocument document = Load(folder, c.bytes);
		EXPECT_EQ(document.isLoaded(), c.loads) << c.name;
		// A failed load must leave the root Empty and a successful one must not, so both
		// directions are checked.
		EXPECT_EQ(document.root().getType() == JSONValueType::Empty, !c.loads) << c.name;
	}
}

TEST(JSONDocument, ExtensionsGiveTheirValues)
{
	TempFolder folder;
	// A trailing comma adds no element, so only two numbers come back.
	EXPECT_EQ(Numbers(Load(folder, "[1, 2,]").root()), (std::vector<double>{1, 2}));

	const std::vector<double> special = Numbers(Load(folder, "[NaN, -Infinity, Infinity]").root());
	ASSERT_EQ(special.size(), 3u);
	// NaN never compares equal, so it is checked with isnan.
	EXPECT_TRUE(std::isnan(special[0]));
	EXPECT_EQ(special[1], -std::numeric_limits<double>::infinity());
	EXPECT_EQ(special[2], std::numeric_limits<double>::infinity());

	// UTF-16 input is decoded into the same String form as UTF-8, for keys and values alike.
	EXPECT_EQ(Load(folder, Utf16LE("{\"k\": \"v\"}")).root()[U"k"].getString(), U"v");
}

TEST(JSONDocument, MissingFileIsNotLoaded)
{
	TempFolder folder;
	// A missing file does not throw. The document just stays unloaded, and indexing its Empty root
	// gives Empty again.
	const JSONDocument document{folder.path("absent.json")};
	EXPECT_FALSE(document.isLoaded());
	EXPECT_EQ(document.root()[U"a"].getType(), JSONValueType::Empty);
	EXPECT_FALSE(JSONDocument{}.isLoaded());
}

TEST(JSONDocument, StringEscapesDecodeToCodePoints)
{
	TempFolder folder;
	const JSONDocument document =
	    Load(folder, R"(["\u00e9\ud83d\ude00", "\"\\\/\b\f\n\r\t", "\u0000x", "日本"])");
	ASSERT_TRUE(document.isLoaded());
	std::vector<String> texts;
	for (const JSONValue& v : document.root().arrayView())
	{
		texts.push_back(v.getString());
	}
	ASSERT_EQ(texts.size(), 4u);
	EXPECT_EQ(texts[0], U"é😀");
	EXPECT_EQ(texts[1], U"\"\\/\b\f\n\r\t");
	EXPECT_EQ(texts[2], String(U"\0x", 2));
	EXPECT_EQ(texts[3], U"日本");
}

TEST(JSONValue, LookupByPath)
{
	TempFolder folder;
	const JSONDocument document = Load(folder, R"({"a": {"b": 7, "b": 8, "s": "text"}, "n": null, "arr": [1], "x.y": 1})");
	ASSERT_TRUE(document.isLoaded());
	const JSONValue root = document.root();

	// A dotted path is split into nested member names and walks down one object per part.
	const JSONValue b = root[U"a.b"];
	EXPECT_EQ(b.getType(), JSONValueType::Number);
	EXPECT_EQ(b.getUint32(), 7u); // the first of two equal names wins
	// getString on a number gives an empty String instead of converting.
	EXPECT_EQ(b.getString(), U"");

	const JSONValue missing = root[U"a.c"];
	EXPECT_EQ(missing.getType(), JSONValueType::Empty);
	// Empty is not Null: a missing member is not null, has no number, and indexing it stays Empty.
	EXPECT_FALSE(missing.isNull());
	EXPECT_FALSE(missing.getDouble().has_value());
	EXPECT_EQ(missing[U"z"].getType(), JSONValueType::Empty);

	// An empty path returns the value itself, and a dotted lookup can start again from any object
	// value.
	EXPECT_EQ(root[U""].getType(), JSONValueType::Object);
	EXPECT_EQ(root[U""][U"a.s"].getString(), U"text");
	EXPECT_TRUE(root[U"n"].isNull());

	// Lookup in a value that is not an object, and names that cannot be reached.
	EXPECT_EQ(root[U"arr.0"].getType(), JSONValueType::Empty);
	// a.s.t passes through a string and n.a passes through null, so neither can go further.
	EXPECT_EQ(root[U"a.s.t"].getType(), JSONValueType::Empty);
	EXPECT_EQ(root[U"n.a"].getType(), JSONValueType::Empty);
	// x.y is split into x then y, and there is no member x, so a key that itself contains a dot
	// cannot be reached.
	EXPECT_EQ(root[U"x.y"].getType(), JSONValueType::Empty);
	// A trailing dot leaves an empty last name that matches nothing, unlike an empty whole path.
	EXPECT_EQ(root[U"a."].getType(), JSONValueType::Empty);
}

TEST(JSONValue, TypesAndGetters)
{
	TempFolder folder;
	const JSONDocument document = Load(
	    folder, R"([3000000000, -1, 3, 3.0, 3.5, -2147483648, 4294967296, 1e300, true, "s", null, {}, [], -0.0])");
	ASSERT_TRUE(document.isLoaded());
	std::vector<JSONValue> v;
	for (const JSONValue& e : document.root().arrayView())
	{
		v.push_back(e);
	}
	ASSERT_EQ(v.size(), 14u);

	// getInt32 and getUint32 give a value only for whole numbers that fit the type. 3000000000
	// fits only uint32, -1 only int32, and 3.0 counts as whole. 3.5, 4294967296, 1e300 and true
	// give nothing, and -0.0 reads as 0 for both.
	const struct
	{
		int index;
		Optional<int32> i32;
		Optional<uint32> u32;
	} integers[] = {
	    {0, none, 3000000000u},  {1, -1, none},    {2, 3, 3u},     {3, 3, 3u},   {4, none, none},
	    {5, -2147483647 - 1, none}, {6, none, none}, {7, none, none}, {8, none, none}, {13, 0, 0u},
	};
	for (const auto& c : integers)
	{
		EXPECT_EQ(v[c.index].getInt32(), c.i32) << c.index;
		EXPECT_EQ(v[c.index].getUint32(), c.u32) << c.index;
	}
	// getDouble works for any number but gives nothing for a string.
	EXPECT_EQ(v[2].getDouble(), 3.0);
	EXPECT_EQ(v[4].getDouble(), 3.5);
	EXPECT_FALSE(v[9].getDouble().has_value());

	const JSONValueType types[] = {JSONValueType::Number, JSONValueType::Number, JSONValueType::Number,
	                               JSONValueType::Number, JSONValueType::Number, JSONValueType::Number,
	                               JSONValueType::Number, JSONValueType::Number, JSONValueType::Bool,
	                               JSONValueType::String, JSONValueType::Null,   JSONValueType::Object,
	                               JSONValueType::Array,  JSONValueType::Number};
	for (std::size_t i = 0; i < v.size(); ++i)
	{
		EXPECT_EQ(v[i].getType(), types[i]) << i;
	}
	EXPECT_EQ(v[9].getString(), U"s");

	// Views of the wrong kind are empty; empty containers give empty views.
	EXPECT_TRUE(v[9].arrayView().first == v[9].arrayView().second);
	EXPECT_TRUE(v[12].objectView().first == v[12].objectView().second);
	EXPECT_TRUE(v[11].objectView().first == v[11].objectView().second);
	EXPECT_TRUE(v[12].arrayView().first == v[12].arrayView().second);
}

TEST(JSONValue, MembersInDocumentOrder)
{
	TempFolder folder;
	const JSONDocument document = Load(folder, R"({"z": 1, "a": "two", "m": [3]})");
	ASSERT_TRUE(document.isLoaded());
	std::vector<String> keys;
	std::vector<JSONValueType> types;
	for (const JSONMember& member : document.root().objectView())
	{
		keys.push_back(member.key);
		types.push_back(member.value.getType());
	}
	EXPECT_EQ(keys, (std::vector<String>{U"z", U"a", U"m"}));
	EXPECT_EQ(types, (std::vector<JSONValueType>{JSONValueType::Number, JSONValueType::String, JSONValueType::Array}));

	// A copied iterator keeps its place when the original moves on.
	auto [it, last] = document.root().objectView();
	// Iterators are values: the copy keeps its own position when the original advances.
	const JSONMemberIterator first = it;
	++it;
	EXPECT_EQ((*first).key, U"z");
	EXPECT_EQ((*it).key, U"a");
}

// name and both array iterators outlive the JSONDocument they came from. Reading them after other
// documents have been loaded must still give kept, 10 and 20.
TEST(JSONValue, HandlesKeepTheirDocumentAlive)
{
	TempFolder folder;
	JSONValue name;
	JSONArrayIterator element;
	JSONArrayIterator end;
	{
		const JSONDocument document = Load(folder, R"({"name": "kept", "list": [10, 20]})");
		ASSERT_TRUE(document.isLoaded());
		name = document.root()[U"name"];
		std::tie(element, end) = document.root()[U"list"].arrayView();
	}
	// Fill the heap with other documents so that freed memory would be reused.
	for (int i = 0; i < 20; ++i)
	{
		const JSONDocument other = Load(folder, R"({"name": "other", "list": [30, 40]})");
		ASSERT_TRUE(other.isLoaded());
	}
	EXPECT_EQ(name.getString(), U"kept");
	ASSERT_FALSE(element == end);
	EXPECT_EQ((*element).getInt32(), 10);
	++element;
	EXPECT_EQ((*element).getInt32(), 20);
	++element;
	EXPECT_TRUE(element == end);
}

namespace
{
	void WriteExample(JSONWriter& writer)
	{
		writer.startObject();
		writer.key(U"x");
		writer.writeInt32(1);
		writer.key(U"y");
		writer.startArray();
		writer.writeDouble(0.5);
		writer.writeNull();
		writer.endArray();
		writer.endObject();
	}
} // namespace

TEST(JSONWriter, ExampleSavedAsBytes)
{
	TempFolder folder;
	JSONWriter writer;
	WriteExample(writer);
	// save adds a UTF-8 BOM and CRLF line ends to the two-space indented text, while text() itself
	// uses LF, as the other tests show.
	ASSERT_TRUE(writer.save(folder.path("out.json")));
	const std::string expected = "\xEF\xBB\xBF{\r\n"
	                             "  \"x\": 1,\r\n"
	                             "  \"y\": [\r\n"
	                             "    0.5,\r\n"
	                             "    null\r\n"
	                             "  ]\r\n"
	                             "}\r\n";
	EXPECT_EQ(folder.read("out.json"), expected);

	// Saving again replaces the file rather than appending.
	ASSERT_TRUE(writer.save(folder.path("out.json")));
	EXPECT_EQ(folder.read("out.json"), expected);
}

TEST(JSONWriter, ScalarsAndEmptyContainers)
{
	// writeDouble marks its output as a double: 1.0 and 0.0 keep .0, and 1e21 uses an exponent. A
	// null char32 pointer writes null. Any single value is a complete document. Empty containers
	// close on the same line, but a container inside an array goes on its own indented line.
	const struct
	{
		void (*write)(JSONWriter&);
		const char32* text;
	} cases[] = {
	    {[](JSONWriter& w) { w.writeDouble(1.0); }, U"1.0"},
	    {[](JSONWriter& w) { w.writeDouble(0.0); }, U"0.0"},
	    {[](JSONWriter& w) { w.writeDouble(1e21); }, U"1e21"},
	    {[](JSONWriter& w) { w.writeDouble(-0.1); }, U"-0.1"},
	    {[](JSONWriter& w) { w.writeInt32(-2147483647 - 1); }, U"-2147483648"},
	    {[](JSONWriter& w) { w.writeUint32(4294967295u); }, U"4294967295"},
	    {[](JSONWriter& w) { w.writeUint64(18446744073709551615u); }, U"18446744073709551615"},
	    {[](JSONWriter& w) { w.writeString(static_cast<const char32*>(nullptr)); }, U"null"},
	    {[](JSONWriter& w) { w.writeString(String{U"s"}); }, U"\"s\""},
	    {[](JSONWriter& w) { w.startObject(); w.endObject(); }, U"{}"},
	    {[](JSONWriter& w) { w.startArray(); w.endArray(); }, U"[]"},
	    {[](JSONWriter& w) { w.startArray(); w.startObject(); w.endObject(); w.endArray(); }, U"[\n  {}\n]"},
	};
	for (const auto& c : cases)
	{
		JSONWriter writer;
		c.write(writer);
		EXPECT_TRUE(writer.isComplete()) << String{c.text}.toUTF8();
		EXPECT_EQ(writer.text(), StringView{c.text});
	}
}

TEST(JSONWriter, StringEscapes)
{
	JSONWriter writer;
	writer.startObject();
	writer.key(U"k\"\n");
	String text{U"\"\\\b\t\n\f\r\x01\x1F é😀/"};
	text.push_back(U'\0');
	writer.writeString(text);
	writer.endObject();
	EXPECT_EQ(String{writer.text()}.toUTF8(), R"({
  "k\"\n": "\"\\\b\t\n\f\r\u0001\u001F é😀/\u0000"
})");
}

TEST(JSONWriter, RefusedCallsThrowAndKeepTheText)
{
	// Each refused call throws an Error whose message names the method and its argument. A key
	// outside an object, a lone surrogate and NaN or infinite doubles are all refused.
	const struct
	{
		void (*write)(JSONWriter&);
		const char32* message;
	} cases[] = {
	    {[](JSONWriter& w) { w.writeDouble(std::nan("")); }, U"JSONWriter::writeDouble(nan): failed"},
	    {[](JSONWriter& w) { w.writeDouble(-INFINITY); }, U"JSONWriter::writeDouble(-inf): failed"},
	    {[](JSONWriter& w) { w.key(U"k"); }, U"JSONWriter::key(k): failed"},
	    {[](JSONWriter& w) { w.writeString(StringView{U"\xD800", 1}); }, U"JSONWriter::writeString(\xD800): failed"},
	    {[](JSONWriter& w) { w.endObject(); }, U"JSONWriter::endObject(): failed"},
	    {[](JSONWriter& w) { w.endObject(); }, U"JSONWriter::endObject(): failed"},
	};
	for (const auto& c : cases)
	{
		JSONWriter writer;
		// Each case runs inside an array that already holds 1. The later 2 must land with one
		// comma, as if the refused call never happened.
		writer.startArray();
		writer.writeInt32(1);
		try
		{
			c.write(writer);
			ADD_FAILURE() << "no throw: " << String{c.message}.toUTF8();
		}
		catch (const Error& e)
		{
			EXPECT_EQ(e.what(), c.message);
		}
		writer.writeInt32(2);
		writer.endArray();
		EXPECT_EQ(writer.text(), StringView{U"[\n  1,\n  2\n]"});
	}

	// Values that do not fit their place: a value where a key is due, a second root.
	JSONWriter object;
	// Inside an object only key or endObject may come before a value. After a key only a value may
	// follow. Once the root closes, nothing more is accepted.
	object.startObject();
	EXPECT_THROW(object.writeInt32(1), Error);
	EXPECT_THROW(object.endArray(), Error);
	EXPECT_THROW(object.writeString(U"v"), Error);
	object.key(U"a");
	EXPECT_THROW(object.key(U"b"), Error);
	EXPECT_THROW(object.endObject(), Error);
	object.writeNull();
	object.endObject();
	EXPECT_THROW(object.writeNull(), Error);
	EXPECT_THROW(object.startArray(), Error);
	EXPECT_EQ(object.text(), StringView{U"{\n  \"a\": null\n}"});
}

TEST(JSONWriter, IncompleteOrUnwritableSaveFails)
{
	TempFolder folder;
	const struct
	{
		void (*write)(JSONWriter&);
		bool complete;
	} cases[] = {
	    {[](JSONWriter&) {}, false},
	    {[](JSONWriter& w) { w.startObject(); }, false},
	    {[](JSONWriter& w) { w.startObject(); w.key(U"a"); }, false},
	    {[](JSONWriter& w) { w.startArray(); w.startArray(); w.endArray(); }, false},
	    {[](JSONWriter& w) { w.writeNull(); }, true},
	};
	for (const auto& c : cases)
	{
		JSONWriter writer;
		c.write(writer);
		EXPECT_EQ(writer.isComplete(), c.complete);
		EXPECT_EQ(writer.save(folder.path("maybe.json")), c.complete);
		EXPECT_EQ(std::filesystem::exists(folder.native("maybe.json")), c.complete);
		// The file is removed so each case's exists check sees only its own save.
		std::filesystem::remove(folder.native("maybe.json"));
	}

	JSONWriter writer;
	writer.writeNull();
	folder.write("file", "x");
	// A path under a regular file cannot be created, so save returns false instead of throwing.
	EXPECT_FALSE(writer.save(folder.path("file/below.json")));
}

TEST(JSONWriter, RoundTripThroughDocument)
{
	TempFolder folder;
	JSONWriter writer;
	writer.startObject();
	writer.key(U"name");
	writer.writeString(U"Ünïcode \"quoted\"\n");
	writer.key(U"values");
	writer.startArray();
	writer.writeInt32(-5);
	// 1ull << 40 is 1099511627776, beyond uint32. 0.1 must read back as exactly the same double.
	writer.writeUint64(1ull << 40);
	writer.writeDouble(0.1);
	writer.endArray();
	writer.endObject();
	ASSERT_TRUE(writer.save(folder.path("round.json")));

	const JSONDocument document{folder.path("round.json")};
	ASSERT_TRUE(document.isLoaded());
	EXPECT_EQ(document.root()[U"name"].getString(), U"Ünïcode \"quoted\"\n");
	EXPECT_EQ(Numbers(document.root()[U"values"]), (std::vector<double>{-5, 1099511627776.0, 0.1}));
}
