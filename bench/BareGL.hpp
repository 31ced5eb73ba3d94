/*
 * Declares the benchmark floor. BareGL owns an SDL window, its GL 3.3 core context and, when more
 * than one sample is asked for, a multisampled framebuffer. A frame is begin(), then drawing (for
 * example through BareSprites), then end(). BareSprites issues GL calls in its constructor, draw
 * and destructor, so BareGL's context must be current for all of them, which CurrentGL can
 * restore. FloorRatioReporter gathers each repetition's fps counter by case name and, after the
 * run, prints engine and floor medians side by side. RunWithFloorRatios installs that reporter for
 * a run.
 */
#pragma once
// The floor for whole-frame benchmarks: what a plain SDL + GL 3.3 program has to do for the engine's picture.
// A frame clears a 4x multisampled framebuffer (or, without multisampling, the window's), draws, resolves with
// one glBlitFramebuffer into the window, swaps and waits with glFinish, as the engine's benchmarks do.
// The engine/floor ratios are printed after the run by FloorRatioReporter.
#include <benchmark/benchmark.h>
#include <SDL.h>
#include <epoxy/gl.h>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace orb::bench
{
	class BareGL
	{
	public:
		// On any failure the constructor returns early with m_context null, so callers must check
		// ready() before use.
		BareGL(const int width, const int height, const int samples) : m_width{width}, m_height{height}
		{
			SDL_InitSubSystem(SDL_INIT_VIDEO);
			SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
			SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
			SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
			SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
			m_window = SDL_CreateWindow("floor", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
			// SDL_GL_CreateContext also makes the new context current, so the GL calls below act
			// on it.
			m_context = m_window ? SDL_GL_CreateContext(m_window) : nullptr;
			if (!m_context)
			{
				return;
			}
			// A swap interval of 0 turns off vsync, so the swap does not hold frames to the
			// display rate.
			SDL_GL_SetSwapInterval(0);
			// With samples of 1 or less, m_fbo stays 0, so begin() clears the window's framebuffer
			// and end() skips the blit.
			if (samples > 1)
			{
				glGenRenderbuffers(1, &m_colour);
				glBindRenderbuffer(GL_RENDERBUFFER, m_colour);
				// With samples 4, this is 4x RGBA8 storage at window size. A multisample resolve
				// blit needs source and destination rectangles of equal size.
				glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
				glGenFramebuffers(1, &m_fbo);
				glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
				glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_colour);
			}
			glViewport(0, 0, width, height);
		}
		~BareGL()
		{
			// GL ignores a zero name, so these deletes also work when no framebuffer was made.
			if (m_context)
			{
				glDeleteFramebuffers(1, &m_fbo);
				glDeleteRenderbuffers(1, &m_colour);
				// The context is released from the window before it is deleted.
				SDL_GL_MakeCurrent(m_window, nullptr);
				SDL_GL_DeleteContext(m_context);
			}
			if (m_window)
			{
				SDL_DestroyWindow(m_window);
			}
		}
		BareGL(const BareGL&) = delete;
		BareGL& operator=(const BareGL&) = delete;

		[[nodiscard]] bool ready() const { return m_context != nullptr; }

		void begin(const float r, const float g, const float b)
		{
			// GL_FRAMEBUFFER binds m_fbo for both reading and drawing; 0 means the window.
			glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
			glClearColor(r, g, b, 1.0f);
			glClear(GL_COLOR_BUFFER_BIT);
		}

		void end()
		{
			if (m_fbo)
			{
				glBindFramebuffer(GL_READ_FRAMEBUFFER, m_fbo);
				glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
				// This single blit resolves the multisampled colour into the window.
				glBlitFramebuffer(0, 0, m_width, m_height, 0, 0, m_width, m_height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
			}
			SDL_GL_SwapWindow(m_window);
			glFinish(); // count finished frames, as the engine's benchmarks do
		}

	private:
		// These are fixed at construction and give the blit rectangle.
		int m_width, m_height;
		SDL_Window* m_window = nullptr;
		SDL_GLContext m_context = nullptr;
		GLuint m_colour = 0, m_fbo = 0;
	};

	// The calling thread's current GL context, made current again by restore(): the floor and the engine run
	// their frames in turn on their own contexts.
	struct CurrentGL
	{
		// Both values are read when a CurrentGL is constructed, not when restore() is called.
		SDL_Window* window = SDL_GL_GetCurrentWindow();
		SDL_GLContext context = SDL_GL_GetCurrentContext();
		void restore() const { SDL_GL_MakeCurrent(window, context); }
	};

	// Textured, coloured quads in one glDrawElements: position, texture coordinate and colour per vertex
	// (32 bytes, as the engine's vertices), alpha blended, a linearly filtered texture without mip levels.
	class BareSprites
	{
	public:
		struct Vertex
		{
			float x, y, u, v, r, g, b, a;
		};

		// The constructor needs a current context, and rgba must hold texWidth * texHeight * 4
		// bytes.
		BareSprites(const int width, const int height, const int texWidth, const int texHeight, const void* rgba)
		{
			const char* vs = "#version 330 core\n"
			                 "uniform vec2 scale;\n"
			                 "in vec2 pos; in vec2 uv; in vec4 colour;\n"
			                 "out vec2 v_uv; out vec4 v_colour;\n"
			                 "void main() { gl_Position = vec4(pos * scale + vec2(-1.0, 1.0), 0.0, 1.0);\n"
			                 "  v_uv = uv; v_colour = colour; }\n";
			const char* fs = "#version 330 core\n"
			                 "uniform sampler2D t0;\n"
			                 "in vec2 v_uv; in vec4 v_colour; out vec4 o;\n"
			                 "void main() { o = texture(t0, v_uv) * v_colour; }\n";
			m_program = glCreateProgram();
			for (const auto& [type, text] : {std::pair{GL_VERTEX_SHADER, vs}, std::pair{GL_FRAGMENT_SHADER, fs}})
			{
				const GLuint shader = glCreateShader(type);
				glShaderSource(shader, 1, &text, nullptr);
				glCompileShader(shader);
				glAttachShader(m_program, shader);
				// A shader deleted after attaching lives on until the program is deleted.
				glDeleteShader(shader);
			}
			// The locations are bound before linking so they match the attribute indices 0 to 2
			// used below.
			glBindAttribLocation(m_program, 0, "pos");
			glBindAttribLocation(m_program, 1, "uv");
			glBindAttribLocation(m_program, 2, "colour");
			glLinkProgram(m_program);
			glUseProgram(m_program);
			// The scale maps pixels to clip space with y flipped. For width 800, x 0 maps to -1
			// and x 800 to 1. For height 600, y 0 maps to +1 and y 600 to -1.
			glUniform2f(glGetUniformLocation(m_program, "scale"), 2.0f / static_cast<float>(width),
			            -2.0f / static_cast<float>(height));
			// The sampler t0 reads texture unit 0.
			glUniform1i(glGetUniformLocation(m_program, "t0"), 0);

			glGenTextures(1, &m_texture);
			glBindTexture(GL_TEXTURE_2D, m_texture);
			glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texWidth, texHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
			// Without mip levels the minification filter must not use mipmaps, or the texture is
			// incomplete.
			glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
			glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
			glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
			glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

			glGenVertexArrays(1, &m_vao);
			glBindVertexArray(m_vao);
			glGenBuffers(1, &m_vbo);
			glGenBuffers(1, &m_ibo);
			glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
			// The VAO records this element buffer binding. glVertexAttribPointer records the array
			// buffer for each attribute.
			glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_ibo);
			// The byte offsets 0, 8 and 16 in the 32-byte Vertex are x,y, then u,v, then r,g,b,a.
			glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
			glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(8));
			glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(16));
			for (GLuint i = 0; i < 3; ++i)
			{
				glEnableVertexAttribArray(i);
			}
			glEnable(GL_BLEND);
			// Colour uses the usual alpha blend, while destination alpha becomes srcA + dstA * (1
			// - srcA).
			glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
		}
		// The same context must be current here as in the constructor.
		~BareSprites()
		{
			glDeleteBuffers(1, &m_vbo);
			glDeleteBuffers(1, &m_ibo);
			glDeleteVertexArrays(1, &m_vao);
			glDeleteTextures(1, &m_texture);
			glDeleteProgram(m_program);
		}
		BareSprites(const BareSprites&) = delete;
		BareSprites& operator=(const BareSprites&) = delete;

		// Quads of size x size at the given top-left corners, each with its colour; the vertices are rebuilt
		// and uploaded every frame, as a program moving its sprites would.
		template <class Items> void draw(const Items& items, const float size)
		{
			// The vector is cleared but its capacity is kept, so steady frames do not reallocate.
			m_vertices.clear();
			for (const auto& m : items)
			{
				// Each item needs x, y and a color with x, y, z and w.
				const float x0 = m.x, y0 = m.y, x1 = m.x + size, y1 = m.y + size;
				const float r = m.color.x, g = m.color.y, b = m.color.z, a = m.color.w;
				m_vertices.push_back({x0, y0, 0, 0, r, g, b, a});
				m_vertices.push_back({x1, y0, 1, 0, r, g, b, a});
				m_vertices.push_back({x0, y1, 0, 1, r, g, b, a});
				m_vertices.push_back({x1, y1, 1, 1, r, g, b, a});
			}
			const std::size_t quads = items.size();
			// The index pattern is the same for every quad, so a larger buffer serves smaller
			// counts, and indices are rebuilt only when growing. Three quads give 0,1,2,2,1,3,
			// 4,5,6,6,5,7, 8,9,10,10,9,11.
			if (m_indices.size() < quads * 6)
			{
				m_indices.clear();
				for (std::uint32_t q = 0; q < quads; ++q)
				{
					for (const std::uint32_t i : {0u, 1u, 2u, 2u, 1u, 3u})
					{
						m_indices.push_back(q * 4 + i);
					}
				}
				// This uploads into the element buffer of whichever VAO is bound, so this object's
				// VAO must still be bound.
				glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_indices.size() * 4),
				             m_indices.data(), GL_STATIC_DRAW);
			}
			glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_vertices.size() * sizeof(Vertex)),
			             m_vertices.data(), GL_STREAM_DRAW);
			// All quads go in one call; with no items the count is 0 and nothing is drawn.
			glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
		}

	private:
		GLuint m_program = 0, m_texture = 0, m_vao = 0, m_vbo = 0, m_ibo = 0;
		std::vector<Vertex> m_vertices;
		std::vector<std::uint32_t> m_indices;
	};

	// Console output as usual, then each engine case's fps over its floor's: the median over repetitions
	// (run with --benchmark_repetitions=N --benchmark_enable_random_interleaving=true to interleave them).
	class FloorRatioReporter : public benchmark::ConsoleReporter
	{
	public:
		// engine case name (function/args) -> floor case name
		explicit FloorRatioReporter(std::vector<std::pair<std::string, std::string>> pairs) : m_pairs{std::move(pairs)}
		{
		}

		void ReportRuns(const std::vector<Run>& runs) override
		{
			ConsoleReporter::ReportRuns(runs);
			for (const Run& run : runs)
			{
				const auto fps = run.counters.find("fps");
				// Aggregate rows (mean, median), errored runs and runs without an fps counter are
				// skipped.
				if (run.run_type != Run::RT_Iteration || run.error_occurred || fps == run.counters.end())
				{
					continue;
				}
				// The key is "function/args", the same form as the names in m_pairs.
				std::string name = run.run_name.function_name;
				if (!run.run_name.args.empty())
				{
					name += "/" + run.run_name.args;
				}
				m_fps[name].push_back(fps->second.value);
				// A run that also reports floor_fps timed engine and floor frames in turn, so its
				// pairs are kept together.
				if (const auto floor = run.counters.find("floor_fps"); floor != run.counters.end())
				{
					m_interleaved[name].push_back({fps->second.value, floor->second.value});
				}
			}
		}

		void Finalize() override
		{
			ConsoleReporter::Finalize();
			bool header = false;
			// The header is printed once, and only if at least one row follows.
			const auto printHeader = [&header]
			{
				if (!header)
				{
					std::printf("\n%-28s %-28s %10s %10s %8s  (medians, runs)\n", "engine", "floor", "fps", "floor fps",
					            "ratio");
					header = true;
				}
			};
			for (const auto& [engine, floor] : m_pairs)
			{
				const auto e = m_fps.find(engine), f = m_fps.find(floor);
				// A pair is skipped when either case did not run, for example when it was filtered
				// out.
				if (e == m_fps.end() || f == m_fps.end())
				{
					continue;
				}
				printHeader();
				// The ratio here is a ratio of medians; the interleaved rows below take the median
				// of per-run ratios.
				const double ef = Median(e->second), ff = Median(f->second);
				std::printf("%-28s %-28s %10.2f %10.2f %8.3f  (%zu, %zu)\n", engine.c_str(), floor.c_str(), ef, ff,
				            ef / ff, e->second.size(), f->second.size());
			}
			for (const auto& [name, runs] : m_interleaved)
			{
				std::vector<double> engine, floor, ratio;
				for (const auto& [e, f] : runs)
				{
					engine.push_back(e);
					floor.push_back(f);
					ratio.push_back(e / f);
				}
				printHeader();
				std::printf("%-28s %-28s %10.2f %10.2f %8.3f  (frames in turn; medians of %zu runs)\n", name.c_str(),
				            "(its floor)", Median(engine), Median(floor), Median(ratio), runs.size());
			}
			std::fflush(stdout);
		}

	private:
		// The vector is taken by value and sorted. For example, {3,1,2} gives 2 and {4,1,3,2}
		// gives 2.5.
		static double Median(std::vector<double> v)
		{
			std::sort(v.begin(), v.end());
			const std::size_t n = v.size();
			return (n % 2) ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
		}

		std::vector<std::pair<std::string, std::string>> m_pairs;
		// Each case name maps to one fps value per repetition.
		std::map<std::string, std::vector<double>> m_fps;
		std::map<std::string, std::vector<std::pair<double, double>>> m_interleaved;
	};

	// Parses the command line, runs the selected benchmarks and prints the ratios.
	inline int RunWithFloorRatios(int argc, char** argv, std::vector<std::pair<std::string, std::string>> pairs)
	{
		benchmark::Initialize(&argc, argv);
		// Initialize removes the flags it knows, so anything left is an unknown argument and gives
		// exit code 1.
		if (benchmark::ReportUnrecognizedArguments(argc, argv))
		{
			return 1;
		}
		FloorRatioReporter reporter{std::move(pairs)};
		// The reporter replaces the default console display but still prints it through
		// ConsoleReporter.
		benchmark::RunSpecifiedBenchmarks(&reporter);
		benchmark::Shutdown();
		return 0;
	}
} // namespace orb::bench
