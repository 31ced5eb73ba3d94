// Distance-field fonts at 800 x 600 on the machine's GL (llvmpipe in CI):
//   Generation      glyphs rendered into a new font's atlas per second (Latin, kana, kanji at base 32 and 64),
//                   beside FreeType's one-channel SDF renderer on the same glyphs at the same pixel size and a
//                   spread equal to our range in pixels (2 shape units); counters engine_glyphs_s,
//                   peer_glyphs_s, engine_over_peer (we make three channels, it makes one)
//   TextFrame       2 000 characters a frame from one base-32 SDF font drawn at 16, 32, 64 or 128 px, and the
//                   same text from a bitmap font of that size in the same run: fps and sdf_text_ms (main-thread
//                   CPU of the draw calls: the engine's cost of the text), flush_cpu_ms and other_cpu_ms as in
//                   bench_text_frame; sdf_ns_char, bitmap_ns_char, sdf_over_bitmap
//   CacheOrGenerate a font made from a saved glyph cache and its text drawn, against a new font rendering the
//                   same 300 glyphs and drawing them: cache_ms, generate_ms, generate_over_cache; the cache's
//                   cache_create_ms (making the font) and cache_draw_ms (the draw and its flush), and apart from
//                   it the parts of making it: faces_ms (an empty font: its faces opened), png_ms (decoding
//                   the atlas), json_ms (parsing the glyph file), texture_ms (a texture of the atlas);
//                   cache_faults and texture_faults, minor page faults (first touches of memory pages); the
//                   first round apart from the later ones: cache_first_ms, cache_first_faults, cache_later_ms
//
// Run from the build directory with, when headless:
//   SDL_VIDEODRIVER=offscreen MESA_GL_VERSION_OVERRIDE=3.3 MESA_GLSL_VERSION_OVERRIDE=330 bench/bench_sdf_font
// (those three are set here when they are missing).
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H
#include <sys/resource.h>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include "EngineScene.hpp"
#include "foundation/JSON.hpp"
#include "foundation/Resource.hpp"
#include "foundation/Unicode.hpp"
#include "graphics/DynamicTexture.hpp"
#include "image/Image.hpp"
#include "text/CSDFFont.hpp"
#include "text/DrawableText.hpp"
#include "text/Font.hpp"

using namespace orb;

namespace
{
	using bench::Now;
	constexpr size_t FrameCharacters = 2'000, PerLine = 50;

	CSDFFont& SDF()
	{
		return static_cast<CSDFFont&>(*detail::Engine<IOrbakSDFFont>());
	}

	std::string RegularPath()
	{
		return Unicode::ToUTF8(EngineCacheDirectory() + U"font/mplus/mplus-1p-regular.ttf");
	}

	// The peer: FreeType's own signed-distance renderer on a face of its own.
	class FreeTypeSDF
	{
	public:
		FreeTypeSDF(const int pixelSize, const int spread)
		{
			FT_Init_FreeType(&m_library);
			FT_Property_Set(m_library, "sdf", "spread", &spread);
			FT_New_Face(m_library, RegularPath().c_str(), 0, &m_face);
			FT_Set_Pixel_Sizes(m_face, 0, FT_UInt(pixelSize));
		}
		~FreeTypeSDF()
		{
			FT_Done_Face(m_face);
			FT_Done_FreeType(m_library);
		}
		FreeTypeSDF(const FreeTypeSDF&) = delete;
		FreeTypeSDF& operator=(const FreeTypeSDF&) = delete;

		[[nodiscard]] bool has(const char32 c) const { return m_face && FT_Get_Char_Index(m_face, c) != 0; }

		void render(const String& text)
		{
			for (const char32 c : text)
			{
				if (FT_Load_Glyph(m_face, FT_Get_Char_Index(m_face, c), FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) == 0 &&
				    FT_Render_Glyph(m_face->glyph, FT_RENDER_MODE_SDF) == 0)
				{
					benchmark::DoNotOptimize(m_face->glyph->bitmap.buffer);
				}
			}
		}

	private:
		FT_Library m_library = nullptr;
		FT_Face m_face = nullptr;
	};

	// Distinct characters of one script that the face has.
	String Script(const int64_t which, const FreeTypeSDF& face)
	{
		const char32 ranges[3][2] = {{U'!', U'~'}, {U'ぁ', U'ヺ'}, {U'\u4E00', U'\u9FA0'}};
		const size_t counts[3] = {90, 170, 200};
		String text;
		for (char32 c = ranges[which][0]; c <= ranges[which][1] && text.size() < counts[which]; ++c)
		{
			if (face.has(c))
			{
				text.push_back(c);
			}
		}
		return text;
	}

	void Generation(benchmark::State& state)
	{
		bench::EngineScene scene;
		if (!scene.ready())
		{
			state.SkipWithError("no graphics device");
			return;
		}
		detail::Engine<IOrbakSDFFont>()->init();
		const int32 baseSize = int32(state.range(1));
		FreeTypeSDF peer{baseSize, int(std::lround(2.0 * baseSize * 64.0 / 1000.0))};
		const String text = Script(state.range(0), peer);
		double engine = 0;
		for (auto _ : state)
		{
			const AssetID id = SDF().create(Typeface::Regular, baseSize, FontStyle::Default);
			const double t0 = Now(CLOCK_THREAD_CPUTIME_ID);
			SDF().preload(id, text);
			engine += Now(CLOCK_THREAD_CPUTIME_ID) - t0;
			SDF().release(id);
		}
		const double p0 = Now(CLOCK_THREAD_CPUTIME_ID);
		for (int64_t i = 0; i < state.iterations(); ++i)
		{
			peer.render(text);
		}
		const double plain = Now(CLOCK_THREAD_CPUTIME_ID) - p0;
		const double glyphs = double(text.size()) * double(state.iterations());
		state.counters["engine_glyphs_s"] = glyphs / engine;
		state.counters["peer_glyphs_s"] = glyphs / plain;
		state.counters["engine_over_peer"] = plain / engine;
	}

	// Latin, kana and kanji in turn, a line feed every PerLine characters.
	String FrameText()
	{
		const String pool = U"The quick brown fox jumps over the lazy dog. あいうえおかきくけこさしすせそたちつてと"
		                    U"アイウエオカキクケコサシスセソ日本語文字表示速度計測東京大阪春夏秋冬山川海空雨雪風";
		String text;
		for (size_t i = 0; i < FrameCharacters; ++i)
		{
			text.push_back(pool[(i * 7) % pool.size()]);
			if ((i + 1) % PerLine == 0)
			{
				text.push_back(U'\n');
			}
		}
		return text;
	}

	void TextFrame(benchmark::State& state)
	{
		bench::EngineScene scene;
		if (!scene.ready())
		{
			state.SkipWithError("no graphics device");
			return;
		}
		detail::Engine<IOrbakSDFFont>()->init();
		const double size = double(state.range(0));
		const AssetID sdf = SDF().create(Typeface::Regular, 32, FontStyle::Default);
		const Font bitmap{int32(size), Typeface::Regular};
		const String text = FrameText();
		SDF().preload(sdf, text);
		const Float4 range{float(2.0 * 32.0 * 64.0 / 1000.0), 0, 0, 0};

		double record = 0, flush = 0, process = 0;
		const auto frame = [&](const auto& draw)
		{
			const double p0 = Now(CLOCK_PROCESS_CPUTIME_ID);
			scene.graphics->clear();
			const double t0 = Now(CLOCK_THREAD_CPUTIME_ID);
			draw();
			const double t1 = Now(CLOCK_THREAD_CPUTIME_ID);
			scene.renderer->flush();
			const double t2 = Now(CLOCK_THREAD_CPUTIME_ID);
			scene.graphics->getRenderTarget()->resolve();
			scene.graphics->present();
			glFinish();
			record += t1 - t0;
			flush += t2 - t1;
			process += Now(CLOCK_PROCESS_CPUTIME_ID) - p0;
		};
		const auto drawSDF = [&]
		{
			scene.renderer->setSDFParameters(range);
			SDF().draw(sdf, size, text, Vec2{4, 4}, ColorF{1.0}, 1.0);
		};
		const auto drawBitmap = [&] { bitmap(text).draw(Vec2{4, 4}, ColorF{1.0}); };
		frame(drawSDF);
		frame(drawBitmap);
		record = flush = process = 0;
		for (auto _ : state)
		{
			frame(drawSDF);
		}
		const double sdfRecord = record, sdfFlush = flush, sdfProcess = process;
		record = 0;
		for (int64_t i = 0; i < state.iterations(); ++i)
		{
			frame(drawBitmap);
		}
		const double frames = double(state.iterations()), chars = frames * FrameCharacters;
		bench::SetTextFrameCounters(state, "sdf_text_ms", frames, sdfRecord, sdfFlush, sdfProcess);
		state.counters["sdf_ns_char"] = sdfRecord * 1e9 / chars;
		state.counters["bitmap_ns_char"] = record * 1e9 / chars;
		state.counters["sdf_over_bitmap"] = sdfRecord / record;
	}

	// Minor page faults of the process so far: first touches of memory pages, dear on a virtual machine.
	long MinorFaults()
	{
		rusage usage{};
		getrusage(RUSAGE_SELF, &usage);
		return usage.ru_minflt;
	}

	void CacheOrGenerate(benchmark::State& state)
	{
		bench::EngineScene scene;
		if (!scene.ready())
		{
			state.SkipWithError("no graphics device");
			return;
		}
		detail::Engine<IOrbakSDFFont>()->init();
		const std::filesystem::path folder =
		    std::filesystem::temp_directory_path() /
		    ("orb_bench_sdf_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
		std::filesystem::create_directories(folder);
		const MSDFFontCache cache{Unicode::Widen((folder / "atlas.png").string()),
		                          Unicode::Widen((folder / "glyphs.json").string())};
		String text;
		for (char32 c = U'\u4E00'; text.size() < 300; ++c)
		{
			text.push_back(c);
		}
		{
			const AssetID id = SDF().create(Typeface::Regular, 32, FontStyle::Default);
			SDF().preload(id, text);
			SDF().saveGlyphs(id, cache.imagePath, cache.jsonPath);
			// The first distance-field draw of a context compiles its shaders: neither path's cost.
			SDF().draw(id, 32, text, Vec2{0, 0}, ColorF{1.0}, 1.0);
			scene.renderer->flush();
			glFinish();
			SDF().release(id);
		}
		double fromCache = 0, generated = 0, cacheCreate = 0, faces = 0, png = 0, json = 0, texture = 0;
		long cacheFaults = 0, textureFaults = 0;
		const auto measure = [&](const auto& create, double* creation)
		{
			const long f0 = MinorFaults();
			const double t0 = Now(CLOCK_THREAD_CPUTIME_ID);
			const AssetID id = create();
			const double t1 = Now(CLOCK_THREAD_CPUTIME_ID);
			if (creation)
			{
				cacheFaults += MinorFaults() - f0;
			}
			SDF().draw(id, 32, text, Vec2{0, 0}, ColorF{1.0}, 1.0);
			scene.renderer->flush();
			const double seconds = Now(CLOCK_THREAD_CPUTIME_ID) - t0;
			if (creation)
			{
				*creation += t1 - t0;
			}
			SDF().release(id);
			return seconds;
		};
		// The parts of a font from its cache, each made apart: an empty font (its faces opened), the atlas
		// decoded from its PNG file, the JSON file parsed, a texture of the atlas made.
		const auto parts = [&]
		{
			const double tf = Now(CLOCK_THREAD_CPUTIME_ID);
			SDF().release(SDF().create(Typeface::Regular, 32, FontStyle::Default));
			const double t0 = Now(CLOCK_THREAD_CPUTIME_ID);
			faces += t0 - tf;
			const Image atlas{cache.imagePath};
			const double t1 = Now(CLOCK_THREAD_CPUTIME_ID);
			const JSONDocument document{cache.jsonPath};
			const double t2 = Now(CLOCK_THREAD_CPUTIME_ID);
			const long f2 = MinorFaults();
			const DynamicTexture made{atlas, TextureDesc::SDF};
			const double t3 = Now(CLOCK_THREAD_CPUTIME_ID);
			textureFaults += MinorFaults() - f2;
			benchmark::DoNotOptimize(document.root().getType());
			png += t1 - t0;
			json += t2 - t1;
			texture += t3 - t2;
		};
		// The first font from the cache lands on fresh pages (nothing of the atlas's size was freed before it);
		// later ones reuse the pages the previous round freed.
		double firstCache = 0;
		long firstFaults = 0;
		bool first = true;
		for (auto _ : state)
		{
			const long faultsBefore = cacheFaults;
			const double seconds =
			    measure([&] { return SDF().create(cache, Typeface::Regular, 32, FontStyle::Default); }, &cacheCreate);
			if (first)
			{
				firstCache = seconds;
				firstFaults = cacheFaults - faultsBefore;
				first = false;
			}
			fromCache += seconds;
			generated += measure([&] { return SDF().create(Typeface::Regular, 32, FontStyle::Default); }, nullptr);
			parts();
		}
		std::filesystem::remove_all(folder);
		const double n = double(state.iterations());
		const auto ms = [n](const double seconds) { return benchmark::Counter(seconds * 1e3 / n); };
		state.counters["cache_ms"] = ms(fromCache);
		state.counters["generate_ms"] = ms(generated);
		state.counters["generate_over_cache"] = generated / fromCache;
		state.counters["cache_create_ms"] = ms(cacheCreate);
		state.counters["cache_draw_ms"] = ms(fromCache - cacheCreate);
		state.counters["faces_ms"] = ms(faces);
		state.counters["png_ms"] = ms(png);
		state.counters["json_ms"] = ms(json);
		state.counters["texture_ms"] = ms(texture);
		state.counters["cache_faults"] = double(cacheFaults) / n;
		state.counters["cache_first_ms"] = benchmark::Counter(firstCache * 1e3);
		state.counters["cache_first_faults"] = double(firstFaults);
		state.counters["cache_later_ms"] = benchmark::Counter((fromCache - firstCache) * 1e3 / std::max(n - 1, 1.0));
		state.counters["texture_faults"] = double(textureFaults) / n;
	}
} // namespace

BENCHMARK(Generation)
    ->ArgsProduct({{0, 1, 2}, {32, 64}})
    ->ArgNames({"script", "base"})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(TextFrame)
    ->Arg(16)
    ->Arg(32)
    ->Arg(64)
    ->Arg(128)
    ->ArgName("px")
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(CacheOrGenerate)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
	return bench::RunHeadless(argc, argv);
}
