// Text frames at 800 x 600, presented without vsync, on the machine's GL (llvmpipe in CI), beside a plain
// FreeType + HarfBuzz render of the same text:
//   CacheHits     10 000 mixed Latin, kana and kanji characters at 20 px, drawn every frame from the glyph atlas
//   CacheMisses   the first draw of 1 000 kanji a font has not seen (glyph rendering into the atlas), against
//                 FreeType rendering those glyphs alone
//
// Counters of CacheHits, per frame: fps; text_ms = main-thread CPU of the draw calls (layout, glyph lookup,
// quads into the sprite batch: the engine's cost of the text); flush_cpu_ms = main-thread CPU of the renderer's
// flush (its replay and uploads, with Mesa's main-thread work inside the GL calls); other_cpu_ms = the rest of
// the process (Mesa's rasteriser threads, resolve, present); text_ns_char = text_ms a character; peer_ns_char =
// one plain FreeType + HarfBuzz render of the same text a character (shape each line, load and render each
// glyph, blend it into a CPU buffer), measured in the same run; peer_over_text.
// Counters of CacheMisses, per batch of 1 000 kanji: engine_ms (the whole first draw) = glyphs_ms (rendering
// into the atlas) + texture_ms (the atlas into a new texture) + the quads; peer_ms (FreeType load and render of
// the same glyphs, on a face as fresh as the font's); engine_over_peer, glyphs_over_peer; glyph_faults and
// texture_faults, the minor page faults (first touches of memory pages) while rendering and while making the
// texture, most of which are the driver's when it takes fresh memory for the texture; peer_upload_ms and
// peer_upload_faults, a bare GL program uploading an image of the atlas's size into a new texture (the texture
// step's peer), and engine_over_peer_and_upload = engine_ms / (peer_ms + peer_upload_ms).
//
// Run from the build directory with, when headless:
//   SDL_VIDEODRIVER=offscreen MESA_GL_VERSION_OVERRIDE=3.3 MESA_GLSL_VERSION_OVERRIDE=330 bench/bench_text_frame
// (those three are set here when they are missing).
#include <benchmark/benchmark.h>
#include <SDL.h>
#include <epoxy/gl.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>
#include <sys/resource.h>
#include <cstdlib>
#include <memory>
#include <vector>
#include "BareGL.hpp"
#include "EngineScene.hpp"
#include "foundation/Resource.hpp"
#include "foundation/Unicode.hpp"
#include "text/DrawableText.hpp"
#include "text/IOrbakFont.hpp"

using namespace orb;

namespace
{
	using bench::Height;
	using bench::Now;
	using bench::Width;
	using Scene = bench::EngineScene;
	constexpr int FontSize = 20;
	constexpr size_t Characters = 10'000, PerLine = 50, LinesPerBlock = 20;

	// Latin, hiragana, katakana and common kanji in turn, a line feed every PerLine characters.
	Array<String> MixedBlocks()
	{
		const String pool = U"The quick brown fox jumps over the lazy dog. あいうえおかきくけこさしすせそたちつてと"
		                    U"アイウエオカキクケコサシスセソ日本語文字表示速度計測東京大阪春夏秋冬山川海空雨雪風";
		Array<String> blocks;
		String block;
		for (size_t i = 0; i < Characters; ++i)
		{
			block.push_back(pool[(i * 7) % pool.size()]);
			if ((i + 1) % PerLine == 0)
			{
				if ((i + 1) % (PerLine * LinesPerBlock) == 0)
				{
					blocks.push_back(block);
					block.clear();
				}
				else
				{
					block.push_back(U'\n');
				}
			}
		}
		return blocks;
	}

	// The peer: what a program without a glyph cache does to show the same text once.
	class PlainFreeType
	{
	public:
		PlainFreeType()
		{
			FT_Init_FreeType(&m_library);
			const std::string path = Unicode::ToUTF8(EngineCacheDirectory() + U"font/mplus/mplus-1p-regular.ttf");
			FT_New_Face(m_library, path.c_str(), 0, &m_face);
			FT_Set_Pixel_Sizes(m_face, 0, FontSize);
			m_font = hb_ft_font_create_referenced(m_face);
			m_buffer = hb_buffer_create();
		}
		~PlainFreeType()
		{
			hb_buffer_destroy(m_buffer);
			hb_font_destroy(m_font);
			FT_Done_Face(m_face);
			FT_Done_FreeType(m_library);
		}
		PlainFreeType(const PlainFreeType&) = delete;
		PlainFreeType& operator=(const PlainFreeType&) = delete;

		// Shapes each line, renders each glyph and blends it into the buffer.
		void render(const Array<String>& blocks)
		{
			for (const String& block : blocks)
			{
				int penY = 0;
				size_t begin = 0;
				while (begin <= block.size())
				{
					size_t end = begin;
					while (end < block.size() && block[end] != U'\n')
					{
						++end;
					}
					renderLine(block.data() + begin, end - begin, penY);
					penY += FontSize + 4;
					begin = end + 1;
				}
			}
		}

		// Loads and renders each glyph of the text, nothing else.
		void renderGlyphs(const String& text)
		{
			for (const char32 c : text)
			{
				if (c == U'\n')
				{
					continue;
				}
				FT_Load_Glyph(m_face, FT_Get_Char_Index(m_face, c), FT_LOAD_NO_BITMAP);
				FT_Render_Glyph(m_face->glyph, FT_RENDER_MODE_NORMAL);
				benchmark::DoNotOptimize(m_face->glyph->bitmap.buffer);
			}
		}

	private:
		void renderLine(const char32* text, const size_t length, const int penY)
		{
			hb_buffer_reset(m_buffer);
			hb_buffer_add_utf32(m_buffer, reinterpret_cast<const uint32_t*>(text), int(length), 0, int(length));
			hb_buffer_guess_segment_properties(m_buffer);
			hb_shape(m_font, m_buffer, nullptr, 0);
			unsigned int count = 0;
			const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(m_buffer, &count);
			const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(m_buffer, &count);
			int penX = 0;
			for (unsigned int i = 0; i < count; ++i)
			{
				if (FT_Load_Glyph(m_face, infos[i].codepoint, FT_LOAD_NO_BITMAP) != 0 ||
				    FT_Render_Glyph(m_face->glyph, FT_RENDER_MODE_NORMAL) != 0)
				{
					continue;
				}
				blit(m_face->glyph, penX + m_face->glyph->bitmap_left, penY + FontSize - m_face->glyph->bitmap_top);
				penX += positions[i].x_advance / 64;
			}
		}

		void blit(const FT_GlyphSlot slot, const int x0, const int y0)
		{
			const FT_Bitmap& b = slot->bitmap;
			for (int y = 0; y < int(b.rows); ++y)
			{
				for (int x = 0; x < int(b.width); ++x)
				{
					const int tx = x0 + x, ty = y0 + y;
					if (tx < 0 || ty < 0 || tx >= Width || ty >= Height)
					{
						continue;
					}
					uint8* d = &m_target[(size_t(ty) * Width + size_t(tx)) * 4];
					const int a = b.buffer[y * b.pitch + x];
					for (int k = 0; k < 3; ++k)
					{
						d[k] = uint8((d[k] * (255 - a) + 255 * a) / 255);
					}
				}
			}
		}

		FT_Library m_library = nullptr;
		FT_Face m_face = nullptr;
		hb_font_t* m_font = nullptr;
		hb_buffer_t* m_buffer = nullptr;
		std::vector<uint8> m_target = std::vector<uint8>(size_t(Width) * Height * 4);
	};

	void CacheHits(benchmark::State& state)
	{
		Scene scene;
		if (!scene.ready())
		{
			state.SkipWithError("no graphics device");
			return;
		}
		const Font font{FontSize, Typeface::Regular};
		const Array<String> blocks = MixedBlocks();
		double record = 0, flush = 0, process = 0;
		const auto frame = [&]()
		{
			const double p0 = Now(CLOCK_PROCESS_CPUTIME_ID);
			scene.graphics->clear();
			const double t0 = Now(CLOCK_THREAD_CPUTIME_ID);
			for (const String& block : blocks)
			{
				font(block).draw(Vec2{4, 4}, ColorF{1.0});
			}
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
		frame(); // renders every glyph once and grows the batch
		record = flush = process = 0;
		for (auto _ : state)
		{
			frame();
		}
		// The peer, over as many frames, after the engine's.
		PlainFreeType peer;
		const double q0 = Now(CLOCK_THREAD_CPUTIME_ID);
		for (int64_t i = 0; i < state.iterations(); ++i)
		{
			peer.render(blocks);
		}
		const double peerSeconds = Now(CLOCK_THREAD_CPUTIME_ID) - q0;

		const double frames = double(state.iterations()), chars = frames * Characters;
		bench::SetTextFrameCounters(state, "text_ms", frames, record, flush, process);
		state.counters["text_ns_char"] = record * 1e9 / chars;
		state.counters["peer_ns_char"] = peerSeconds * 1e9 / chars;
		state.counters["peer_over_text"] = peerSeconds / record;
	}

	// Minor page faults of the process so far: first touches of memory pages, dear on a virtual machine.
	long MinorFaults()
	{
		rusage usage{};
		getrusage(RUSAGE_SELF, &usage);
		return usage.ru_minflt;
	}

	void CacheMisses(benchmark::State& state)
	{
		Scene scene;
		if (!scene.ready())
		{
			state.SkipWithError("no graphics device");
			return;
		}
		// The bare GL peer of the texture step: a program uploading an image of the atlas's size into a new
		// texture, on a context of its own. Its textures stay until the end: memory it freed would otherwise
		// be the engine's next texture's, sparing it the first touches of fresh pages that a first draw pays.
		std::vector<GLuint> bareTextures;
		const bench::CurrentGL engineGL;
		auto bare = std::make_unique<bench::BareGL>(64, 64, 1);
		const bench::CurrentGL bareGL;
		engineGL.restore();
		std::vector<uint8> pixels;
		double engine = 0, plain = 0, glyphs = 0, texture = 0, upload = 0;
		long glyphFaults = 0, textureFaults = 0, uploadFaults = 0;
		char32 next = 0x4E00;
		for (auto _ : state)
		{
			// A new font each time: every kanji is a miss, as on a font's first use.
			state.PauseTiming();
			const Font font{FontSize, Typeface::Regular};
			PlainFreeType peer;
			String kanji;
			for (; kanji.size() < 1000; ++next)
			{
				kanji.push_back(next);
				if (kanji.size() % PerLine == 0)
				{
					kanji.push_back(U'\n');
				}
			}
			state.ResumeTiming();
			const double t0 = Now(CLOCK_THREAD_CPUTIME_ID);
			peer.renderGlyphs(kanji);
			// The draw in its three parts: glyphs into the atlas (measuring renders them), the atlas into the
			// texture, the quads.
			const long f1 = MinorFaults();
			const double t1 = Now(CLOCK_THREAD_CPUTIME_ID);
			benchmark::DoNotOptimize(font(kanji).getXAdvances());
			const double t2 = Now(CLOCK_THREAD_CPUTIME_ID);
			const long f2 = MinorFaults();
			benchmark::DoNotOptimize(font.getTexture().id());
			const double t3 = Now(CLOCK_THREAD_CPUTIME_ID);
			const long f3 = MinorFaults();
			glyphFaults += f2 - f1;
			textureFaults += f3 - f2;
			font(kanji).draw(Vec2{0, 0}, ColorF{1.0});
			const double t4 = Now(CLOCK_THREAD_CPUTIME_ID);
			plain += t1 - t0;
			glyphs += t2 - t1;
			texture += t3 - t2;
			engine += t4 - t1;
			state.PauseTiming();
			scene.renderer->flush();
			const Point size = font.getTexture().size();
			pixels.resize(size_t(size.x) * size_t(size.y) * 4, 0xFF);
			bareGL.restore();
			const long u0 = MinorFaults();
			const double p0 = Now(CLOCK_THREAD_CPUTIME_ID);
			GLuint name = 0;
			glGenTextures(1, &name);
			glBindTexture(GL_TEXTURE_2D, name);
			glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
			upload += Now(CLOCK_THREAD_CPUTIME_ID) - p0;
			uploadFaults += MinorFaults() - u0;
			bareTextures.push_back(name);
			engineGL.restore();
			state.ResumeTiming();
		}
		bareGL.restore();
		glDeleteTextures(GLsizei(bareTextures.size()), bareTextures.data());
		bare.reset();
		engineGL.restore();
		const double n = double(state.iterations());
		state.counters["engine_ms"] = benchmark::Counter(engine * 1e3 / n);
		state.counters["peer_ms"] = benchmark::Counter(plain * 1e3 / n);
		state.counters["engine_over_peer"] = engine / plain;
		state.counters["glyphs_ms"] = benchmark::Counter(glyphs * 1e3 / n);
		state.counters["texture_ms"] = benchmark::Counter(texture * 1e3 / n);
		state.counters["glyphs_over_peer"] = glyphs / plain;
		state.counters["glyph_faults"] = double(glyphFaults) / n;
		state.counters["texture_faults"] = double(textureFaults) / n;
		state.counters["peer_upload_ms"] = benchmark::Counter(upload * 1e3 / n);
		state.counters["peer_upload_faults"] = double(uploadFaults) / n;
		state.counters["engine_over_peer_and_upload"] = engine / (plain + upload);
	}
} // namespace

BENCHMARK(CacheHits)->Iterations(30)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(CacheMisses)->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
	return bench::RunHeadless(argc, argv);
}
