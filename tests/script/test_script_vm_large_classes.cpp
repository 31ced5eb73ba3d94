// Script classes at and past the largest member offset the bytecode can address (32767): a class whose members fit
// reads, writes and copies its last member in place; one whose member would start past it is refused at build.
#include <algorithm>
#include <string>
#include "ScriptTestSupport.hpp"

namespace orb::test
{
	namespace
	{
		constexpr int LcLastOffset = 32767;

		// Filler members and the bytes each takes in a script object: values that are not POD are held by pointer.
		struct LcFiller
		{
			const char* type;
			int size;
		};

		constexpr LcFiller LcQuads{"Quad", 64};
		constexpr LcFiller LcDoubles{"double", 8};
		constexpr LcFiller LcStrings{"String", 8};

		// Declarations that take the bytes from `from` up to `to`: fillers while they fit, then int32, then int8.
		std::string LcFill(const LcFiller& filler, int from, const int to, int& count)
		{
			std::string out;
			const auto add = [&](const char* type, const int size)
			{
				for (; from + size <= to; from += size)
				{
					out += std::string(type) + " f" + std::to_string(count++) + ";\n";
				}
			};
			add(filler.type, filler.size);
			add("int32", 4);
			add("int8", 1);
			return out;
		}

		enum class LcShape
		{
			Plain,
			Shared,
			Derived, // the base holds `first` and fills to LcBaseEnd, the class the rest
			Mixin,   // the class holds `first`, a mixin the rest
		};

		constexpr int LcBaseEnd = 20000;

		struct LcRow
		{
			const char* what;
			LcShape shape;
			LcFiller filler;
			const char* type;  // of the member `last`
			int offset;        // where `last` starts
			const char* write; // a statement storing the value into `%last` (% is the object, or nothing in a method)
			const char* read;  // the value back as an int
			int value;         // what `read` gives once `write` ran
		};

		std::string LcWith(std::string text, const std::string& object)
		{
			for (size_t at = text.find('%'); at != std::string::npos; at = text.find('%', at + object.size()))
			{
				text.replace(at, 1, object);
			}
			return text;
		}

		// The script of a row, its class named `name`, and the line the class starts on. Main writes `last`
		// through a method and from outside, copies the object by assignment and into an array, reads every copy
		// back and sums what it read; `first` must keep its value throughout.
		std::string LcScript(const LcRow& row, const std::string& name, int header, int& classLine)
		{
			int count = 0;
			std::string script = "class LcBox { int v; LcBox() {} LcBox(int x) { v = x; } }\n";
			std::string body = "int32 first;\n";
			int at = header + 4;
			if (row.shape == LcShape::Derived)
			{
				script += "class LcBase {\n" + body + LcFill(row.filler, at, LcBaseEnd, count) + "}\n";
				body.clear();
				at = LcBaseEnd;
			}
			const std::string rest = LcFill(row.filler, at, row.offset, count) + row.type + " last;\n";
			if (row.shape == LcShape::Mixin)
			{
				script += "mixin class LcRest {\n" + rest + "}\n";
			}
			else
			{
				body += rest;
			}
			const std::string methods =
			    "void put() { " + LcWith(row.write, "") + " }\nint get() { return " + LcWith(row.read, "") + "; }\n";
			classLine = static_cast<int>(std::count(script.begin(), script.end(), '\n')) + 1;
			const char* const heads[] = {"class ", "shared class ", "class ", "class "};
			const char* const bases[] = {"", "", " : LcBase", " : LcRest"};
			const int shape = static_cast<int>(row.shape);
			script += heads[shape] + name + bases[shape] + " {\n" + body + methods + "}\n";
			const auto read = [&](const char* object) { return LcWith(row.read, object); };
			script += "int Main() {\n";
			script += name + " a; a.first = 7; a.put();\n";
			script += name + " b; b = a;\n";
			script += name + " c; c.first = 7; " + LcWith(row.write, "c.") + "\n";
			script += "Array<" + name + "> arr(2); arr[1] = b;\n";
			script += "if (a.first != 7 || b.first != 7 || c.first != 7 || arr[1].first != 7) { return -1; }\n";
			script += "return a.get() + " + read("b.") + " + " + read("c.") + " + " + read("arr[1].") + ";\n}\n";
			return script;
		}
	} // namespace

	class ScriptVmLargeClassTest : public ScriptHostTest
	{
	protected:
		// Where a script object's first member starts: what the object holds for the engine comes before it.
		int firstMemberOffset()
		{
			const AssetID id = compile("class LcProbe { int8 a; }");
			EXPECT_NE(id, 0u) << compileErrors;
			int offset = -1;
			if (id != 0)
			{
				host.getModuleData(id)->module->GetTypeInfoByName("LcProbe")->GetProperty(0, nullptr, nullptr, nullptr,
				                                                                          nullptr, &offset);
				host.release(id);
			}
			return offset;
		}

		// The byte offset the built class gives its member `last`, or -1.
		int lastOffset(const AssetID id, const std::string& name)
		{
			const AngelScript::asITypeInfo* type = host.getModuleData(id)->module->GetTypeInfoByName(name.c_str());
			for (AngelScript::asUINT i = 0; type && (i < type->GetPropertyCount()); ++i)
			{
				const char* member = nullptr;
				int offset = -1;
				type->GetProperty(i, &member, nullptr, nullptr, nullptr, &offset);
				if (std::string(member) == "last")
				{
					return offset;
				}
			}
			return -1;
		}
	};

	// Each class puts its member `last` on the last offset a member of its type can start at, or one byte past it,
	// behind fillers of the kind the row names. One that fits is read and written in place, through `this` and from
	// outside, and copied whole; one past is refused with the class, the member and its offset, at the class.
	TEST_F(ScriptVmLargeClassTest, AClassWhoseMembersPassTheLastAddressableOffsetIsRefusedAndOneThatFitsWorks)
	{
		const int header = firstMemberOffset();
		ASSERT_GT(header, 0);
		ASSERT_EQ(header % 4, 0);
		const LcRow rows[] = {
		    {"int8 on the last byte", LcShape::Plain, LcQuads, "int8", LcLastOffset, "%last = 99;", "int(%last)", 99},
		    {"int8 one byte past", LcShape::Plain, LcQuads, "int8", LcLastOffset + 1, "%last = 99;", "int(%last)", 99},
		    {"double after doubles, at the last aligned offset", LcShape::Plain, LcDoubles, "double", LcLastOffset - 3,
		     "%last = 49.5;", "int(%last * 2)", 99},
		    {"double after doubles, past", LcShape::Plain, LcDoubles, "double", LcLastOffset + 1, "%last = 49.5;",
		     "int(%last * 2)", 99},
		    {"String after Strings, constructed with the object", LcShape::Plain, LcStrings, "String", LcLastOffset - 3,
		     "%last = 'ninety-nine';", "int(%last.length())", 11},
		    {"String after Strings, past", LcShape::Plain, LcStrings, "String", LcLastOffset + 1,
		     "%last = 'ninety-nine';", "int(%last.length())", 11},
		    {"handle", LcShape::Plain, LcQuads, "LcBox@", LcLastOffset - 3, "@%last = LcBox(99);", "%last.v", 99},
		    {"handle past", LcShape::Plain, LcQuads, "LcBox@", LcLastOffset + 1, "@%last = LcBox(99);", "%last.v", 99},
		    {"array held by pointer", LcShape::Plain, LcQuads, "Array<int>", LcLastOffset - 3,
		     "%last.resize(3); %last[2] = 99;", "%last[2]", 99},
		    {"inline value type starting on the last offset and reaching past it", LcShape::Plain, LcQuads, "Quad",
		     LcLastOffset - 3, "%last = Quad(0, 0, 0, 0, 0, 0, 0, 99);", "int(%last.p3.y)", 99},
		    {"inline value type past", LcShape::Plain, LcQuads, "Quad", LcLastOffset + 1,
		     "%last = Quad(0, 0, 0, 0, 0, 0, 0, 99);", "int(%last.p3.y)", 99},
		    {"shared class", LcShape::Shared, LcQuads, "int32", LcLastOffset - 3, "%last = 99;", "%last", 99},
		    {"shared class past", LcShape::Shared, LcQuads, "int32", LcLastOffset + 1, "%last = 99;", "%last", 99},
		    {"derived class", LcShape::Derived, LcQuads, "int32", LcLastOffset - 3, "%last = 99;", "%last", 99},
		    {"derived class pushing past its base", LcShape::Derived, LcQuads, "int32", LcLastOffset + 1, "%last = 99;",
		     "%last", 99},
		    {"members from a mixin", LcShape::Mixin, LcQuads, "int32", LcLastOffset - 3, "%last = 99;", "%last", 99},
		    {"members from a mixin past", LcShape::Mixin, LcQuads, "int32", LcLastOffset + 1, "%last = 99;", "%last",
		     99},
		};
		for (const LcRow& row : rows)
		{
			SCOPED_TRACE(row.what);
			// Each row its own class name: a shared class outlives the module that declared it
			const std::string name = "Big" + std::to_string(&row - rows);
			int classLine = 0;
			const AssetID id = compile(LcScript(row, name, header, classLine));
			if (row.offset > LcLastOffset)
			{
				EXPECT_EQ(id, 0u) << "built, and would address `last` outside the object";
				EXPECT_EQ(compileErrors, "[error] snippet.as(" + std::to_string(classLine) + "): Class '" + name +
				                             "' is too large: member 'last' would start at byte offset " +
				                             std::to_string(row.offset) +
				                             ", past the largest offset the bytecode can address (32767)\n");
				if (id != 0)
				{
					host.release(id);
				}
				continue;
			}
			ASSERT_NE(id, 0u) << compileErrors;
			EXPECT_EQ(lastOffset(id, name), row.offset);
			EXPECT_EQ(call(id, "Main"), std::to_string(4 * row.value));
			host.release(id);
		}
	}
} // namespace orb::test
