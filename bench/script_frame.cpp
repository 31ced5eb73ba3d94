// Whole frames of the 2D renderer drawn by a script loop, beside the same frames drawn from C++ in the same run
// (the Circles and Sprites cases of bench_renderer_frame):
//   Circles/N        C++: N addCircle calls of radius 16, each in its colour
//   ScriptCircles/N  a script function runs Circle(x, y, 16).draw(c) for the same N movers
//   CircleDraws/N    C++: the engine's Circle(x, y, 16).draw(c) for the same N movers (what the script calls)
//   Sprites/N        C++: N textured 32 x 32 sprites through addTextureRegion
//   TextureDraws/N   C++: the engine's tex.draw(x, y, c) for the same N movers (what the script calls)
//   ScriptSprites/N  a script function runs tex.draw(x, y, c) for the same N movers
// The movers' positions and colours are copied into script arrays before each frame (counted as app_ms, with the
// moving). record_ms is the drawing: the C++ loop, or the script call that runs the whole loop. See
// renderer_frame.cpp for the other counters.
//
// Run from the build directory: bench/bench_script_frame (headless by default).
#include <benchmark/benchmark.h>
#include <angelscript.h>
#include "RendererFrames.hpp"
#include "ScriptBenchHost.hpp"
#include "script/ScriptArray.hpp"
#include "shapes/Circle.hpp"

using namespace orb;

namespace
{
	using namespace bench;

	constexpr const char* DrawingScript = R"(
		Array<double> xs;
		Array<double> ys;
		Array<ColorF> colours;
		Texture sprite;

		void Circles()
		{
			const uint n = xs.size();
			for (uint i = 0; i < n; ++i)
			{
				Circle(xs[i] + 16, ys[i] + 16, 16).draw(colours[i]);
			}
		}

		void Sprites()
		{
			const uint n = xs.size();
			for (uint i = 0; i < n; ++i)
			{
				sprite.draw(xs[i], ys[i], colours[i]);
			}
		}
	)";

	// The script's drawing: stage() hands it the moved shapes, the call runs one of its loops.
	class ScriptDraw
	{
	public:
		explicit ScriptDraw(const char32* function) : m_function{function}
		{
			AngelScript::asIScriptModule* module = m_script.host.getModuleData(m_script.id)->module;
			const auto global = [&](const char* name) { return module->GetAddressOfGlobalVar(module->GetGlobalVarIndexByName(name)); };
			m_xs = static_cast<CScriptArray*>(global("xs"));
			m_ys = static_cast<CScriptArray*>(global("ys"));
			m_colours = static_cast<CScriptArray*>(global("colours"));
			*static_cast<Texture*>(global("sprite")) = Texture{SpriteImage()};
		}

		void stage(const Movers& movers)
		{
			const auto n = static_cast<uint32>(movers.items.size());
			if (m_xs->size() != n)
			{
				m_xs->resize(n);
				m_ys->resize(n);
				m_colours->resize(n);
			}
			for (uint32 i = 0; i < n; ++i)
			{
				const Movers::Mover& m = movers.items[i];
				*static_cast<double*>(m_xs->at(i)) = m.x;
				*static_cast<double*>(m_ys->at(i)) = m.y;
				*static_cast<ColorF*>(m_colours->at(i)) = ColorF{m.color.x, m.color.y, m.color.z, m.color.w};
			}
		}

		void operator()(IOrbakRenderer2D&, const Movers&)
		{
			m_script.prepare(m_function)->Execute();
		}

	private:
		ScriptBenchHost m_script{DrawingScript};
		const char32* m_function;
		CScriptArray* m_xs = nullptr;
		CScriptArray* m_ys = nullptr;
		CScriptArray* m_colours = nullptr;
	};

	void Circles(benchmark::State& state)
	{
		RunFrames(state, 32.0f, MakeCircleDraw);
	}

	void ScriptCircles(benchmark::State& state)
	{
		RunFrames(state, 32.0f, [] { return ScriptDraw{U"void Circles()"}; });
	}

	void CircleDraws(benchmark::State& state)
	{
		RunFrames(state, 32.0f, [] {
			return [](IOrbakRenderer2D&, const Movers& movers) {
				for (const auto& m : movers.items)
				{
					Circle(m.x + 16.0, m.y + 16.0, 16).draw(ColorF{m.color.x, m.color.y, m.color.z, m.color.w});
				}
			};
		});
	}

	void Sprites(benchmark::State& state)
	{
		RunFrames(state, 32.0f, MakeSpriteDraw);
	}

	void TextureDraws(benchmark::State& state)
	{
		RunFrames(state, 32.0f, [] {
			return [texture = Texture{SpriteImage()}](IOrbakRenderer2D&, const Movers& movers) {
				for (const auto& m : movers.items)
				{
					texture.draw(m.x, m.y, ColorF{m.color.x, m.color.y, m.color.z, m.color.w});
				}
			};
		});
	}

	void ScriptSprites(benchmark::State& state)
	{
		RunFrames(state, 32.0f, [] { return ScriptDraw{U"void Sprites()"}; });
	}

	void Frames(benchmark::internal::Benchmark* b)
	{
		b->Arg(10000)->Iterations(30)->Unit(benchmark::kMillisecond)->UseRealTime();
	}
} // namespace

BENCHMARK(Circles)->Apply(Frames);
BENCHMARK(CircleDraws)->Apply(Frames);
BENCHMARK(ScriptCircles)->Apply(Frames);
BENCHMARK(Sprites)->Apply(Frames);
BENCHMARK(TextureDraws)->Apply(Frames);
BENCHMARK(ScriptSprites)->Apply(Frames);

int main(int argc, char** argv)
{
	return bench::RunHeadless(argc, argv);
}
