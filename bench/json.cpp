// JSON reading and writing beside RapidJSON on the same data: the engine's document reads a UTF-8 file into
// UTF-32 text and parses that; RapidJSON parses the file's UTF-8 bytes directly.
#include <benchmark/benchmark.h>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <unordered_map>
#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include "foundation/FileSystem.hpp"
#include "foundation/JSON.hpp"
#include "foundation/JSONWriter.hpp"
#include "foundation/Unicode.hpp"

using namespace orb;

namespace
{
	// The flags select iterative parsing instead of recursion and accept comments, trailing
	// commas, NaN and Infinity.
	constexpr unsigned ParseFlags = rapidjson::kParseIterativeFlag | rapidjson::kParseCommentsFlag |
	                                rapidjson::kParseTrailingCommasFlag | rapidjson::kParseNanAndInfFlag;
	constexpr int Records = 30000;

	// About 5 MB of glyph-table-like records: names, integers, doubles, nested arrays and objects.
	const std::string& Text()
	{
		static const std::string text = [] {
			std::ostringstream out;
			out << "{\n  \"format\": \"bench\",\n  \"glyphs\": [\n";
			for (int i = 0; i < Records; ++i)
			{
				// The "— ü" part is non-ASCII, so decoding meets multibyte UTF-8 sequences.
				// Doubles print with the stream's default 6 significant digits; for example, 29999
				// * 0.37 = 11099.63 is written as 11099.6.
				out << "    {\n      \"name\": \"glyph " << i << " — ü\",\n      \"codepoint\": " << (0x3000 + i)
				    << ",\n      \"advance\": " << (i * 0.37) << ",\n      \"bounds\": [\n        " << (i % 17)
				    << ",\n        " << -(i % 13) << ",\n        " << (i % 31) * 1.25 << ",\n        " << (i % 7) * 0.5
				    << "\n      ],\n      \"flags\": {\n        \"emoji\": " << ((i % 5) ? "false" : "true")
				    << ",\n        \"kerning\": null\n      }\n    }" << ((i + 1 < Records) ? ",\n" : "\n");
			}
			out << "  ]\n}";
			return out.str();
		}();
		return text;
	}

	std::string FilePath()
	{
		static const std::string path = [] {
			// The process id in the name keeps runs that overlap from sharing a file. The file is
			// written once, on the first call.
			const std::string p = "/tmp/orbak-bench-" + std::to_string(::getpid()) + "-doc.json";
			std::ofstream{p, std::ios::binary} << Text();
			return p;
		}();
		return path;
	}

	String EnginePath()
	{
		const std::string path = FilePath();
		// Each byte is widened to one char32_t, which fits because the path built above is ASCII.
		return String{std::u32string(path.begin(), path.end())};
	}

	std::string ReadBytes(const std::string& path)
	{
		std::ifstream in{path, std::ios::binary};
		// The whole file is read inside the timed loop, so the RapidJSON timing includes file I/O,
		// as the engine's file loading does.
		return std::string{std::istreambuf_iterator<char>{in}, {}};
	}
} // namespace

static void BM_JSONDocumentFile(benchmark::State& state)
{
	const String path = EnginePath();
	for (auto _ : state)
	{
		// The document loads the file itself, so reading the file and converting it to UTF-32 are
		// timed along with parsing.
		const JSONDocument document{path};
		if (!document.isLoaded())
		{
			state.SkipWithError("not loaded");
			// After SkipWithError the loop has to be left explicitly, and break does that.
			break;
		}
		// Looking up one value uses the parsed result, so the parse cannot be optimised away.
		benchmark::DoNotOptimize(document.root()[U"format"].getString());
	}
	state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(Text().size()));
}
BENCHMARK(BM_JSONDocumentFile)->Unit(benchmark::kMillisecond);

static void BM_RapidJSONUtf8File(benchmark::State& state)
{
	const std::string path = FilePath();
	for (auto _ : state)
	{
		const std::string bytes = ReadBytes(path);
		rapidjson::Document document;
		document.Parse<ParseFlags>(bytes.c_str(), bytes.size());
		if (document.HasParseError())
		{
			state.SkipWithError("not parsed");
			break;
		}
		benchmark::DoNotOptimize(document["format"].GetString());
	}
	state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(Text().size()));
}
BENCHMARK(BM_RapidJSONUtf8File)->Unit(benchmark::kMillisecond);

namespace
{
	// The same records through either writer's interface.
	template <class Writer, class Key, class Str, class Int, class Dbl, class Null, class Bool>
	void WriteRecords(Writer& w, Key key, Str str, Int integer, Dbl dbl, Null null, Bool boolean)
	{
		w.startObject();
		key(U"format");
		str(U"bench");
		key(U"glyphs");
		w.startArray();
		for (int i = 0; i < Records; ++i)
		{
			w.startObject();
			key(U"name");
			// Every record uses this same literal, unlike the text read by the parse benchmarks,
			// so Utf8 finds it in the cache after the first record.
			str(U"glyph name — ü");
			key(U"codepoint");
			integer(0x3000 + i);
			key(U"advance");
			dbl(i * 0.37);
			key(U"bounds");
			w.startArray();
			integer(i % 17);
			integer(-(i % 13));
			dbl((i % 31) * 1.25);
			dbl((i % 7) * 0.5);
			w.endArray();
			key(U"flags");
			w.startObject();
			key(U"emoji");
			boolean(i % 5 == 0);
			key(U"kerning");
			null();
			w.endObject();
			w.endObject();
		}
		w.endArray();
		w.endObject();
	}

	// UTF-8 of the few literals, converted once, as a program writing UTF-8 would have them.
	const std::string& Utf8(const char32_t* text)
	{
		// The cache is keyed on the literal's address, not its contents; each call site passes a
		// fixed literal, so each is converted to UTF-8 only once.
		static std::unordered_map<const char32_t*, std::string> cache;
		auto it = cache.find(text);
		if (it == cache.end())
		{
			it = cache.emplace(text, String{text}.toUTF8()).first;
		}
		return it->second;
	}

	struct RapidAdapter
	{
		// The reference binds to the PrettyWriter built in the same loop iteration, so an adapter
		// must not outlive that writer.
		rapidjson::PrettyWriter<rapidjson::StringBuffer>& w;
		void startObject() { w.StartObject(); }
		void endObject() { w.EndObject(); }
		void startArray() { w.StartArray(); }
		void endArray() { w.EndArray(); }
	};
} // namespace

static void BM_JSONWriterText(benchmark::State& state)
{
	int64_t bytes = 0;
	for (auto _ : state)
	{
		JSONWriter w;
		// Both writers emit booleans as the integers 1 and 0, not as true and false, so their
		// outputs hold the same values.
		WriteRecords(
		    w, [&](const char32_t* k) { w.key(k); }, [&](const char32_t* s) { w.writeString(s); },
		    [&](int v) { w.writeInt32(v); }, [&](double v) { w.writeDouble(v); }, [&] { w.writeNull(); },
		    [&](bool b) { b ? w.writeUint32(1) : w.writeUint32(0); });
		// The UTF-32 text is converted to UTF-8 inside the timed loop, so both writer benchmarks
		// end with UTF-8 bytes.
		const std::string text = Unicode::ToUTF8(w.text());
		// Every iteration writes the same records, so the size from the last iteration times the
		// iteration count gives the total bytes.
		bytes = static_cast<int64_t>(text.size());
		benchmark::DoNotOptimize(text.data());
	}
	state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_JSONWriterText)->Unit(benchmark::kMillisecond);

static void BM_RapidJSONUtf8Writer(benchmark::State& state)
{
	int64_t bytes = 0;
	for (auto _ : state)
	{
		rapidjson::StringBuffer buffer;
		rapidjson::PrettyWriter<rapidjson::StringBuffer> writer{buffer};
		// Two-space indentation matches the layout of the generated Text.
		writer.SetIndent(' ', 2);
		RapidAdapter w{writer};
		WriteRecords(
		    w, [&](const char32_t* k) { const std::string& u = Utf8(k); writer.Key(u.data(), static_cast<rapidjson::SizeType>(u.size())); },
		    [&](const char32_t* s) { const std::string& u = Utf8(s); writer.String(u.data(), static_cast<rapidjson::SizeType>(u.size())); },
		    [&](int v) { writer.Int(v); }, [&](double v) { writer.Double(v); }, [&] { writer.Null(); },
		    [&](bool b) { writer.Uint(b ? 1 : 0); });
		bytes = static_cast<int64_t>(buffer.GetSize());
		benchmark::DoNotOptimize(buffer.GetString());
	}
	state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_RapidJSONUtf8Writer)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
