/*
 * Times file output and text helpers: BinaryWriter taking 16-byte writes, TextWriter writing
 * 10,000 lines as UTF-8 with BOM and as UTF-16LE, encoding detection over about 1 MiB of UTF-8,
 * and date and duration formatting. The write benchmarks open and close a fresh writer in every
 * iteration on a per-process temporary path and remove the file at the end.
 */
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include "foundation/BinaryWriter.hpp"
#include "foundation/DateTime.hpp"
#include "foundation/Duration.hpp"
#include "foundation/FileSystem.hpp"
#include "foundation/ReaderView.hpp"
#include "foundation/TextEncoding.hpp"
#include "foundation/TextWriter.hpp"

using namespace orb;

namespace
{
	String TempFile(const char* name)
	{
		// The process id keeps concurrent runs from sharing a file; the ASCII path is widened byte
		// by byte into UTF-32.
		const std::string path = "/tmp/orbak-bench-" + std::to_string(::getpid()) + "-" + name;
		return String{std::u32string(path.begin(), path.end())};
	}
} // namespace

// Many small writes go through the 64 KiB buffer.
static void BM_BinaryWriterSmallWrites(benchmark::State& state)
{
	const String path = TempFile("small.bin");
	const char bytes[16] = {};
	for (auto _ : state)
	{
		BinaryWriter writer{path};
		for (int i = 0; i < 65536; ++i)
		{
			writer.write(bytes, sizeof(bytes));
		}
		benchmark::DoNotOptimize(writer.close());
	}
	// 65,536 writes of 16 bytes make 1 MiB per iteration.
	state.SetBytesProcessed(state.iterations() * 65536 * 16);
	FileSystem::Remove(path);
}
BENCHMARK(BM_BinaryWriterSmallWrites);

static void BM_TextWriterLines(benchmark::State& state)
{
	const String path = TempFile("lines.txt");
	// The emoji makes every line carry characters beyond ASCII, so both encodings have real
	// conversion to do.
	const String line = U"<tr><td>0.123</td><td>Debug</td><td>📤 BinaryReader: Opened file</td></tr>\n";
	const auto encoding = static_cast<TextEncoding>(state.range(0));
	for (auto _ : state)
	{
		TextWriter writer{path, encoding};
		for (int i = 0; i < 10000; ++i)
		{
			writer.writeln(line);
		}
		benchmark::DoNotOptimize(writer.close());
	}
	FileSystem::Remove(path);
}
BENCHMARK(BM_TextWriterLines)
    ->Arg(static_cast<int>(TextEncoding::UTF8WithBOM))
    ->Arg(static_cast<int>(TextEncoding::UTF16LE));

static void BM_DetectEncoding(benchmark::State& state)
{
	std::string text;
	// Repeats a line holding two- and three-byte UTF-8 sequences until the text is at least 1 <<
	// 20 bytes.
	while (text.size() < (1 << 20))
	{
		text += "plain text with an accent \xC3\xA9 and a euro \xE2\x82\xAC\n";
	}
	for (auto _ : state)
	{
		ReaderView view{text.data(), static_cast<int64>(text.size())};
		benchmark::DoNotOptimize(DetectEncoding(view));
	}
	state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_DetectEncoding);

static void BM_FormatPatterns(benchmark::State& state)
{
	const DateTime dt{2021, 2, 13, 13, 5, 9, 42};
	for (auto _ : state)
	{
		benchmark::DoNotOptimize(dt.format(U"yyyyMMdd-HHmmss-SSS"));
		benchmark::DoNotOptimize(FormatDuration(3725.5, U"H:mm:ss.xx"));
	}
}
BENCHMARK(BM_FormatPatterns);

BENCHMARK_MAIN();
