// Texture creation and refills through the d3d11-over-GL layer (llvmpipe in CI):
//   BM_DynamicFillImage      whole 256 x 256 refill from CPU pixels
//   BM_DynamicFillRegion     a 32 x 32 region of the same texture
//   BM_DynamicFillColor/<n>  a whole n x n dynamic texture filled with one colour; faults = minor page faults a
//                            fill (memory the fill takes afresh)
//   BM_RenderTargetReadBack  clear and read a 256 x 256 render target back into an Image
//   Create/<case>            the engine creating a texture from CPU pixels, and a bare GL program creating and
//                            uploading the same texture, in turn in one run (see CreateCases); each creation is
//                            timed by the wall clock up to glFinish, so llvmpipe's work is in it. Counters:
//                            engine_ms, peer_ms (medians), engine_over_peer; engine_mean_ms, peer_mean_ms and
//                            engine_faults, peer_faults (minor page faults a creation: the driver's first
//                            touches of fresh memory, which the medians mostly leave out)
//   CreateAccount/<case>     the same engine creations with every GL call of the layer between two glFinish
//                            calls; prints each call's share (as FrameAccount does for frames)
//   AtlasAccount             the same for a glyph atlas's texture: first creation, growth, refill
// Run from the build directory; headless defaults (SDL's offscreen driver, Mesa's GL 3.3 overrides) are set
// when the environment does not choose.
#include <benchmark/benchmark.h>
#include <SDL.h>
#include <sys/resource.h>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <memory>
#include <numeric>
#include <vector>
#include "BareGL.hpp"
#include "FrameTiming.hpp"
#include "graphics/CTexture_D3D11.hpp"
#include "graphics/D3D11Texture.hpp"
#include "graphics/DynamicTexture.hpp"
#include "graphics/Texture.hpp"
#include "image/Image.hpp"
#include "platform/gl/GLContext.hpp"
#include "platform/user32/WindowHandle.hpp"
#include "text/DrawableText.hpp"
#include "text/Font.hpp"

using namespace orb;

namespace
{
	constexpr int32 Side = 256;

	struct Device
	{
		SDL_Window* window = nullptr;
		HWND hwnd = nullptr;
		ComPtr<ID3D11Device> device;
		ComPtr<ID3D11DeviceContext> context;

		Device()
		{
			SDL_InitSubSystem(SDL_INIT_VIDEO);
			SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
			SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
			SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
			window = SDL_CreateWindow("bench", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
			hwnd = platform::RegisterSdlWindow(window);
			const D3D_FEATURE_LEVEL level = D3D_FEATURE_LEVEL_10_1;
			D3D11CreateDevice(nullptr, D3D_DRIVER_TYPE_WARP, nullptr, 0, &level, 1, D3D11_SDK_VERSION,
			                  device.GetAddressOf(), nullptr, context.GetAddressOf());
		}
		~Device()
		{
			context.Reset();
			device.Reset();
			platform::DestroyGLContext();
			platform::UnregisterSdlWindow(hwnd);
			SDL_DestroyWindow(window);
		}
	};

	// A dynamic 256 x 256 texture of one colour with its device; the device outlives the texture.
	struct DynamicFixture
	{
		Device d;
		Image image{size_t{Side}, Color{10, 20, 30, 255}};
		Texture_D3D11 texture{
		    Texture_D3D11::DynamicTag{},   d.device.Get(),       image.size(), image.data(), image.stride(),
		    TextureFormat::R8G8B8A8_Unorm, TextureDesc::Unmipped};
	};

	void BM_DynamicFillImage(benchmark::State& state)
	{
		DynamicFixture f;
		for (auto _ : state)
		{
			benchmark::DoNotOptimize(f.texture.fill(f.d.context.Get(), f.image.data(), f.image.stride(), true));
		}
		state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(f.image.size_bytes()));
	}

	void BM_DynamicFillRegion(benchmark::State& state)
	{
		DynamicFixture f;
		for (auto _ : state)
		{
			benchmark::DoNotOptimize(
			    f.texture.fillRegion(f.d.context.Get(), f.image.data(), f.image.stride(), Rect{64, 64, 32, 32}, true));
		}
	}

	int64_t MinorFaultsNow();

	void BM_DynamicFillColor(benchmark::State& state)
	{
		Device d;
		const int32 side = int32(state.range(0));
		std::unique_ptr<Texture_D3D11> texture;
		{
			const Image image{size_t(side), Color{10, 20, 30, 255}};
			texture =
			    std::make_unique<Texture_D3D11>(Texture_D3D11::DynamicTag{}, d.device.Get(), image.size(), image.data(),
			                                    image.stride(), TextureFormat::R8G8B8A8_Unorm, TextureDesc::Unmipped);
		}
		const int64_t faults = MinorFaultsNow();
		for (auto _ : state)
		{
			benchmark::DoNotOptimize(texture->fill(d.context.Get(), ColorF{0.5, 0.25, 0.0, 1.0}, true));
		}
		state.counters["faults"] = double(MinorFaultsNow() - faults) / double(state.iterations());
		state.SetBytesProcessed(state.iterations() * int64_t(side) * side * 4);
	}

	void BM_RenderTargetReadBack(benchmark::State& state)
	{
		Device d;
		{
			Texture_D3D11 texture{Texture_D3D11::RenderTag{}, d.device.Get(), Point{Side, Side},
			                      TextureFormat::R8G8B8A8_Unorm, TextureDesc::Unmipped};
			Image image;
			for (auto _ : state)
			{
				texture.clearRT(d.context.Get(), ColorF{0.5, 0.25, 0.0, 1.0});
				texture.readRT(d.device.Get(), d.context.Get(), image);
				benchmark::DoNotOptimize(image.data());
			}
		}
	}

	// ---------------------------------------------------------------- creation
	using bench::WallNow;

	int64_t MinorFaultsNow()
	{
		rusage usage{};
		getrusage(RUSAGE_SELF, &usage);
		return usage.ru_minflt;
	}

	// An image whose pixels differ, so that nothing on the way can take a shortcut for a uniform one.
	Image NoiseImage(const int32 width, const int32 height)
	{
		Image image{size_t(width), size_t(height)};
		uint32 x = 0x9E3779B9u;
		Color* pixel = image.data();
		for (size_t i = 0; i < image.num_pixels(); ++i)
		{
			x ^= x << 13;
			x ^= x >> 17;
			x ^= x << 5;
			pixel[i] = Color{uint8(x), uint8(x >> 8), uint8(x >> 16), uint8(x >> 24)};
		}
		return image;
	}

	// The bare GL program's creation: a texture of the image's size made and filled, with the filtering a
	// program sets; `sub` makes the storage first and fills it with glTexSubImage2D; `mips` adds
	// glGenerateMipmap. Returns the texture, deleted by the caller outside the timing.
	GLuint PeerCreate(const Image& image, const bool sub, const bool mips)
	{
		GLuint texture = 0;
		glGenTextures(1, &texture);
		glBindTexture(GL_TEXTURE_2D, texture);
		glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
		const auto w = GLsizei(image.width()), h = GLsizei(image.height());
		if (sub)
		{
			glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
			glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, image.data());
		}
		else
		{
			glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.data());
		}
		if (mips)
		{
			glGenerateMipmap(GL_TEXTURE_2D);
		}
		glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mips ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
		glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
		glBindTexture(GL_TEXTURE_2D, 0);
		return texture;
	}

	// The same level by level from mip images made on the CPU beforehand (what an engine with CPU mips uploads).
	GLuint PeerCreateLevels(const Image& image, const Array<Image>& mips)
	{
		GLuint texture = 0;
		glGenTextures(1, &texture);
		glBindTexture(GL_TEXTURE_2D, texture);
		glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
		for (size_t level = 0; level <= mips.size(); ++level)
		{
			const Image& i = (level == 0) ? image : mips[level - 1];
			glTexImage2D(GL_TEXTURE_2D, GLint(level), GL_RGBA8, GLsizei(i.width()), GLsizei(i.height()), 0, GL_RGBA,
			             GL_UNSIGNED_BYTE, i.data());
		}
		glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, GLint(mips.size()));
		glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
		glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
		glBindTexture(GL_TEXTURE_2D, 0);
		return texture;
	}

	enum CreateCase : int64_t
	{
		Dynamic768x512,       // DynamicTexture{image} / glTexImage2D
		Static1024,           // Texture{image} / glTexImage2D
		Mipped1024,           // Texture{image, Mipped} (mip images made on the CPU) / glTexImage2D + glGenerateMipmap
		MippedLevels1024,     // Texture{image, mips, Mipped} with the mips made beforehand / the levels uploaded
		DynamicSub768x512,    // DynamicTexture{image} / glTexImage2D without pixels, then glTexSubImage2D
		RenderTexture768x512, // createRT(size) and its first clear / an empty texture, a framebuffer, a clear
	};

	const char* CaseName(const int64_t c)
	{
		switch (c)
		{
		case Dynamic768x512:
			return "DynamicTexture 768 x 512";
		case Static1024:
			return "Texture 1024 x 1024 from an Image";
		case Mipped1024:
			return "Texture 1024 x 1024, Mipped (CPU mip images)";
		case MippedLevels1024:
			return "Texture 1024 x 1024 with given mip images";
		case DynamicSub768x512:
			return "DynamicTexture 768 x 512 (peer: storage + glTexSubImage2D)";
		default:
			return "render texture 768 x 512 and its first clear";
		}
	}

	struct CreateInputs
	{
		Image image;
		Array<Image> mips;
		explicit CreateInputs(const int64_t c)
		    : image{(c == Dynamic768x512 || c == DynamicSub768x512 || c == RenderTexture768x512)
		                ? NoiseImage(768, 512)
		                : NoiseImage(1024, 1024)},
		      mips{(c == MippedLevels1024) ? GenerateMipImages(image) : Array<Image>{}}
		{
		}
	};

	// The engine's creation of a case; the returned holder keeps the texture until the caller drops it.
	std::shared_ptr<void> EngineCreate(const int64_t c, const CreateInputs& in)
	{
		switch (c)
		{
		case Dynamic768x512:
		case DynamicSub768x512:
			return std::make_shared<DynamicTexture>(in.image);
		case Static1024:
			return std::make_shared<Texture>(in.image);
		case Mipped1024:
			return std::make_shared<Texture>(in.image, TextureDesc::Mipped);
		case MippedLevels1024:
			return std::make_shared<Texture>(in.image, in.mips, TextureDesc::Mipped);
		default:
		{
			auto* component = detail::Engine<IOrbakTexture>();
			const AssetID id = component->createRT(Point{768, 512}, TextureFormat::R8G8B8A8_Unorm);
			component->clearRT(id, ColorF{0.25, 0.5, 0.75, 1.0});
			return std::shared_ptr<void>{nullptr, [component, id](void*) { component->release(id); }};
		}
		}
	}

	GLuint PeerCreate(const int64_t c, const CreateInputs& in)
	{
		switch (c)
		{
		case Dynamic768x512:
		case Static1024:
			return PeerCreate(in.image, false, false);
		case Mipped1024:
			return PeerCreate(in.image, false, true);
		case MippedLevels1024:
			return PeerCreateLevels(in.image, in.mips);
		case DynamicSub768x512:
			return PeerCreate(in.image, true, false);
		default:
		{
			GLuint texture = 0, fbo = 0;
			glGenTextures(1, &texture);
			glBindTexture(GL_TEXTURE_2D, texture);
			glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 768, 512, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
			glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
			glGenFramebuffers(1, &fbo);
			glBindFramebuffer(GL_FRAMEBUFFER, fbo);
			glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
			const GLfloat colour[4] = {0.25f, 0.5f, 0.75f, 1.0f};
			glClearBufferfv(GL_COLOR, 0, colour);
			glBindFramebuffer(GL_FRAMEBUFFER, 0);
			glDeleteFramebuffers(1, &fbo);
			glBindTexture(GL_TEXTURE_2D, 0);
			return texture;
		}
		}
	}

	double Median(std::vector<double> v)
	{
		std::sort(v.begin(), v.end());
		const size_t n = v.size();
		return (n == 0) ? 0.0 : (n % 2) ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
	}

	// Engine and peer creations in turn, each on its own context, each up to glFinish; the destruction is
	// outside the timing.
	void Create(benchmark::State& state)
	{
		bench::EngineScene scene{false};
		if (!scene.ready())
		{
			state.SkipWithError("no graphics device");
			return;
		}
		const bench::CurrentGL engineGL;
		auto peer = std::make_unique<bench::BareGL>(64, 64, 1);
		const bench::CurrentGL peerGL;
		engineGL.restore();
		const int64_t c = state.range(0);
		const CreateInputs in{c};
		int64_t engineFaults = 0, peerFaults = 0;
		const auto engineOnce = [&]
		{
			const int64_t f = MinorFaultsNow();
			const double t = WallNow();
			auto held = EngineCreate(c, in);
			glFinish();
			const double seconds = WallNow() - t;
			engineFaults += MinorFaultsNow() - f;
			held.reset();
			return seconds;
		};
		const auto peerOnce = [&]
		{
			peerGL.restore();
			const int64_t f = MinorFaultsNow();
			const double t = WallNow();
			const GLuint texture = PeerCreate(c, in);
			glFinish();
			const double seconds = WallNow() - t;
			peerFaults += MinorFaultsNow() - f;
			glDeleteTextures(1, &texture);
			engineGL.restore();
			return seconds;
		};
		engineOnce(); // warm-up: first uses of the driver's paths
		peerOnce();
		engineFaults = peerFaults = 0;
		std::vector<double> engine, bare;
		for (auto _ : state)
		{
			engine.push_back(engineOnce());
			bare.push_back(peerOnce());
		}
		peerGL.restore();
		peer.reset();
		engineGL.restore();
		state.SetLabel(CaseName(c));
		state.counters["engine_ms"] = Median(engine) * 1e3;
		state.counters["peer_ms"] = Median(bare) * 1e3;
		state.counters["engine_over_peer"] = Median(engine) / Median(bare);
		// Means and fresh pages: a creation whose storage the driver takes from memory never touched before
		// pays a page fault per 4 KiB page, which the medians leave out.
		const double n = double(engine.size());
		state.counters["engine_mean_ms"] = std::accumulate(engine.begin(), engine.end(), 0.0) * 1e3 / n;
		state.counters["peer_mean_ms"] = std::accumulate(bare.begin(), bare.end(), 0.0) * 1e3 / n;
		state.counters["engine_faults"] = double(engineFaults) / n;
		state.counters["peer_faults"] = double(peerFaults) / n;
	}

	// GL entry points of texture creation, beside those of the frame (FrameTiming.hpp).
// clang-format off
#define ORB_TEXTURE_GL(X)                                                                                             \
	X(glGenTextures) X(glDeleteTextures) X(glTexImage2D) X(glTexImage2DMultisample) X(glPixelStorei)                  \
	X(glGenFramebuffers) X(glDeleteFramebuffers) X(glFramebufferTexture2D) X(glGenerateMipmap) X(glGetTexImage)       \
	X(glCheckFramebufferStatus)
	// clang-format on
	struct TextureGL
	{
		// libepoxy resolves an entry point at its first call only while its pointer is still its own stub, so
		// each one is called once before the wrappers go in.
		static void resolve()
		{
			GLuint texture = 0, fbo = 0;
			const uint32 pixel = 0;
			uint32 back = 0;
			glGenTextures(1, &texture);
			glBindTexture(GL_TEXTURE_2D, texture);
			glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
			glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
			glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &pixel);
			glGenerateMipmap(GL_TEXTURE_2D);
			glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, &back);
			glGenFramebuffers(1, &fbo);
			glBindFramebuffer(GL_FRAMEBUFFER, fbo);
			glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
			benchmark::DoNotOptimize(glCheckFramebufferStatus(GL_FRAMEBUFFER));
			glBindFramebuffer(GL_FRAMEBUFFER, 0);
			glDeleteFramebuffers(1, &fbo);
			glBindTexture(GL_TEXTURE_2D, 0);
			glDeleteTextures(1, &texture);
			glGenTextures(1, &texture);
			glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, texture);
			glTexImage2DMultisample(GL_TEXTURE_2D_MULTISAMPLE, 4, GL_RGBA8, 1, 1, GL_TRUE);
			glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);
			glDeleteTextures(1, &texture);
			glFinish();
		}
		static void install()
		{
			resolve();
			bench::FrameGL::install();
#define ORB_INSTALL(f) bench::TimedGL<epoxy_##f>::install(#f);
			ORB_TEXTURE_GL(ORB_INSTALL)
#undef ORB_INSTALL
		}
		static void remove()
		{
#define ORB_REMOVE(f) bench::TimedGL<epoxy_##f>::remove();
			ORB_TEXTURE_GL(ORB_REMOVE)
#undef ORB_REMOVE
			bench::FrameGL::remove();
		}
	};

	// Accounted steps: every wrapped GL call between glFinish calls, the rest as "outside GL", kept step by step
	// so that both the median (memory the driver reuses) and the mean (with the steps whose storage was fresh
	// memory, a page fault per 4 KiB page) can be shown.
	struct Account
	{
		struct Row
		{
			std::vector<double> ms;
			uint64 calls = 0;
		};
		std::map<std::string, Row> rows;
		std::vector<double> outside, whole, faults;

		void run(const std::function<void()>& step)
		{
			bench::g_account.clear();
			bench::g_accounting = true;
			const int64_t f = MinorFaultsNow();
			const double t = WallNow();
			step();
			bench::g_realFinish();
			const double seconds = WallNow() - t;
			faults.push_back(double(MinorFaultsNow() - f));
			bench::g_accounting = false;
			double gl = 0;
			for (const auto& [label, row] : bench::g_account)
			{
				Row& r = rows[label];
				r.ms.resize(whole.size(), 0.0);
				r.ms.push_back(row.seconds * 1e3);
				r.calls += row.calls;
				gl += row.seconds;
			}
			whole.push_back(seconds * 1e3);
			outside.push_back((seconds - gl) * 1e3);
			bench::g_account.clear();
		}

		void print(const std::string& what)
		{
			const size_t n = std::max<size_t>(whole.size(), 1);
			const auto mean = [n](const std::vector<double>& v)
			{ return std::accumulate(v.begin(), v.end(), 0.0) / double(n); };
			std::vector<std::pair<std::string, Row*>> sorted;
			for (auto& [label, row] : rows)
			{
				row.ms.resize(n, 0.0);
				sorted.emplace_back(label, &row);
			}
			std::sort(sorted.begin(), sorted.end(),
			          [&](const auto& a, const auto& b) { return mean(a.second->ms) > mean(b.second->ms); });
			std::printf(
			    "\n%s, %zu creations, each GL call between glFinish calls (ms a creation: median, mean; calls):\n",
			    what.c_str(), n);
			const auto line = [&](const std::string& label, const std::vector<double>& v, const double calls)
			{ std::printf("  %-56s %9.3f %9.3f %6.1f\n", label.c_str(), Median(v), mean(v), calls); };
			for (const auto& [label, row] : sorted)
			{
				line(label, row->ms, double(row->calls) / double(n));
			}
			line("outside GL (engine, layer, bench)", outside, 0);
			line("whole creation", whole, 0);
			std::printf("  %-56s %9.0f %9.0f\n", "first touches of fresh memory pages (minor faults)", Median(faults),
			            mean(faults));
			std::fflush(stdout);
		}
	};

	struct AccountScene : bench::EngineScene
	{
		AccountScene() : bench::EngineScene(true) {}
		~AccountScene() { TextureGL::remove(); }
		AccountScene(const AccountScene&) = delete;
		AccountScene& operator=(const AccountScene&) = delete;
	};

	// 1 000 consecutive kanji from `first`.
	String Kanji(const char32 first)
	{
		String text;
		for (char32 c = first; text.size() < 1000; ++c)
		{
			text.push_back(c);
		}
		return text;
	}

	void CreateAccount(benchmark::State& state)
	{
		AccountScene scene;
		if (!scene.ready())
		{
			state.SkipWithError("no graphics device");
			return;
		}
		const int64_t c = state.range(0);
		const CreateInputs in{c};
		EngineCreate(c, in).reset(); // warm-up, and libepoxy resolves the entry points
		glFinish();
		TextureGL::install();
		Account account;
		for (auto _ : state)
		{
			std::shared_ptr<void> held;
			account.run([&] { held = EngineCreate(c, in); });
			held.reset();
		}
		account.print(CaseName(c));
	}

	// The glyph atlas of a new 20 px font: its first texture (after 1 000 new kanji), its growth after 2 000 more
	// (re-created) and a refill of the same size after one more; the glyphs are rendered into the atlas before
	// each step, so only the texture's part is accounted.
	void AtlasAccount(benchmark::State& state)
	{
		AccountScene scene;
		if (!scene.ready())
		{
			state.SkipWithError("no graphics device");
			return;
		}
		{
			const Font warm{20, Typeface::Regular};
			benchmark::DoNotOptimize(warm(Kanji(0x4E00)).getXAdvances());
			benchmark::DoNotOptimize(warm.getTexture().id());
			glFinish();
		}
		TextureGL::install();
		Account first, growth, refill;
		const auto step = [](Account& account, const Font& font)
		{ account.run([&] { benchmark::DoNotOptimize(font.getTexture().id()); }); };
		// Every font is new, so the same kanji are new to each (those of CacheMisses in bench_text_frame).
		const char32 next = 0x4E00;
		Point firstSize, grownSize;
		for (auto _ : state)
		{
			const Font font{20, Typeface::Regular};
			benchmark::DoNotOptimize(font(Kanji(next)).getXAdvances());
			step(first, font);
			firstSize = font.getTexture().size();
			benchmark::DoNotOptimize(font(Kanji(next + 1000) + Kanji(next + 2000)).getXAdvances());
			step(growth, font);
			grownSize = font.getTexture().size();
			benchmark::DoNotOptimize(font(U"A").getXAdvances()); // a glyph that fits: the same size
			step(refill, font);
		}
		first.print("glyph atlas, first texture (" + std::to_string(firstSize.x) + " x " + std::to_string(firstSize.y) +
		            ")");
		growth.print("glyph atlas, growth to " + std::to_string(grownSize.x) + " x " + std::to_string(grownSize.y) +
		             " (a new texture)");
		refill.print("glyph atlas, refill of the same size");
	}

	void CreateCases(benchmark::internal::Benchmark* b)
	{
		for (const int64_t c :
		     {Dynamic768x512, Static1024, Mipped1024, MippedLevels1024, DynamicSub768x512, RenderTexture768x512})
		{
			b->Arg(c);
		}
	}
} // namespace

BENCHMARK(BM_DynamicFillImage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DynamicFillRegion)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DynamicFillColor)->Arg(256)->Arg(1024)->Arg(4096)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderTargetReadBack)->Unit(benchmark::kMicrosecond);
BENCHMARK(Create)->Apply(CreateCases)->Iterations(15)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(CreateAccount)->Apply(CreateCases)->Iterations(9)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(AtlasAccount)->Iterations(7)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
	return orb::bench::RunHeadless(argc, argv);
}
