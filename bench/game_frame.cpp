// Frames of PELMORA! at 800 x 600, presented without vsync, on the machine's GL (llvmpipe in CI), in one run:
//   Empty             the cleared frame alone
//   TitleScene        the title scene updated and drawn: backdrop cat, button and frame, headline and shadow, label
//   PlayingScene      the playing scene updated and drawn: the cat texture, the dark polygon moved to a pointer that
//                     moves every frame, the time pie and "TIME LIMIT"
//   GameConstruction  making the playing scene: two renders of the cat emoji, its alpha outline, a mipped texture;
//                     it happens on the white peak of a fade, so it shows as one long frame there
//
// Counters per frame: frame_ms (wall clock, the whole frame up to glFinish); over_empty (frame_ms / Empty's,
// measured earlier in the same run); engine_ms = record_ms + flush_ms, the engine's main-thread CPU share, as
// bench_renderer_frame measures it: record_ms the scene's update and draw (thread CPU), flush_ms the renderer's
// flush minus the time inside GL calls; cpu_ms the whole process's CPU time (engine, Mesa's threads).
//
// Run from the build directory with, when headless:
//   SDL_VIDEODRIVER=offscreen MESA_GL_VERSION_OVERRIDE=3.3 MESA_GLSL_VERSION_OVERRIDE=330 bench/bench_game_frame
// (those three are set here when they are missing).
#include <cmath>
#include <cstdlib>
#include "FrameTiming.hpp"
#include "Game.hpp"
#include "Title.hpp"
#include "window/Cursor.hpp"

using namespace orb;
using namespace orb::bench;

namespace
{
	// Empty's frame time, for the others' ratio.
	double g_emptyFrameMs = 0;

	// A pointer circling the scene centre, one step a frame.
	Point PointerAt(const int64 frame)
	{
		const double angle = static_cast<double>(frame) * 0.05;
		return Point{400 + static_cast<int32>(std::lround(300 * std::sin(angle))),
		             300 + static_cast<int32>(std::lround(200 * std::cos(angle)))};
	}

	// makeScene runs once the engine and its fonts are up and returns the scene to update and draw, or null.
	template <class MakeScene> void RunFrames(benchmark::State& state, MakeScene makeScene)
	{
		EngineScene bench;
		if (!bench.ready())
		{
			state.SkipWithError("no graphics device");
			return;
		}
		Scene::SetBackground(ColorF{0.3, 0.3, 0.3, 1.0});
		GameManager manager;
		const auto scene = makeScene(manager);
		const WrapperCost wrapper = MeasureWrapperCost();
		double wall = 0, record = 0, flush = 0, process = 0;
		int64 frames = 0;
		const auto frame = [&]
		{
			Cursor::SetPos(PointerAt(frames++));
			const double wall0 = WallNow(), process0 = ProcessNow();
			bench.graphics->clear();
			const double t0 = ThreadNow();
			if (scene)
			{
				scene->update();
				scene->draw();
			}
			const double t1 = ThreadNow(), w1 = WallNow();
			const uint64 callsBefore = g_glTime.calls;
			g_glTime.wall = 0;
			bench.renderer->flush();
			const double w2 = WallNow();
			const double inGL = g_glTime.wall;
			const auto calls = static_cast<double>(g_glTime.calls - callsBefore);
			bench.graphics->getRenderTarget()->resolve();
			bench.graphics->present();
			glFinish(); // the offscreen driver's swap does not wait: count finished frames
			record += t1 - t0;
			flush += (w2 - w1) - inGL - calls * wrapper.outside;
			process += ProcessNow() - process0;
			wall += WallNow() - wall0;
		};
		// The first frame puts the glyphs into the atlas and compiles llvmpipe's shaders; it also resolves the GL
		// entry points, so the wrappers go in after it.
		frame();
		wall = record = flush = process = 0;
		FrameGL::install();
		for (auto _ : state)
		{
			frame();
		}
		FrameGL::remove();

		const double iterations = static_cast<double>(state.iterations());
		const auto perFrame = [&](const double seconds) { return benchmark::Counter(seconds * 1e3 / iterations); };
		const double frameMs = wall * 1e3 / iterations;
		state.counters["frame_ms"] = frameMs;
		state.counters["over_empty"] = g_emptyFrameMs > 0 ? frameMs / g_emptyFrameMs : 0.0;
		state.counters["engine_ms"] = perFrame(record + flush);
		state.counters["record_ms"] = perFrame(record);
		state.counters["flush_ms"] = perFrame(flush);
		state.counters["cpu_ms"] = perFrame(process);
		if (!scene)
		{
			g_emptyFrameMs = frameMs;
		}
	}

	void Empty(benchmark::State& state)
	{
		RunFrames(state, [](GameManager&) { return std::unique_ptr<GameScene>{}; });
	}

	void TitleScene(benchmark::State& state)
	{
		RunFrames(state, [](GameManager& manager) -> std::unique_ptr<GameScene>
		          { return std::make_unique<Title>(State::Title, std::make_shared<GameData>(), &manager); });
	}

	void PlayingScene(benchmark::State& state)
	{
		RunFrames(state, [](GameManager& manager) -> std::unique_ptr<GameScene>
		          { return std::make_unique<Game>(State::Game, std::make_shared<GameData>(), &manager); });
	}

	void GameConstruction(benchmark::State& state)
	{
		EngineScene bench;
		if (!bench.ready())
		{
			state.SkipWithError("no graphics device");
			return;
		}
		GameManager manager;
		const auto data = std::make_shared<GameData>();
		// The first one loads the emoji face.
		Game{State::Game, data, &manager};
		for (auto _ : state)
		{
			Game game{State::Game, data, &manager};
			benchmark::DoNotOptimize(&game);
		}
	}
} // namespace

BENCHMARK(Empty)->MinTime(2.0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(TitleScene)->MinTime(2.0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PlayingScene)->MinTime(2.0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(GameConstruction)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
	return orb::bench::RunHeadless(argc, argv);
}
