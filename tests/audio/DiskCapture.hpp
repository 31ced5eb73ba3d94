#pragma once
// A whole-engine program run with SDL's disk audio driver: what it printed and every frame the device played
// (48000 Hz float stereo), split into runs of sound.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>
#include "support/Subprocess.hpp"

namespace orbtest
{
	struct Frame
	{
		float left, right;

		[[nodiscard]] bool silent() const { return left == 0.0f && right == 0.0f; }
	};

	// A run of output that is not silence: [begin, end) in frames.
	struct Group
	{
		size_t begin, end;

		[[nodiscard]] size_t length() const { return end - begin; }
	};

	inline std::vector<std::string> ProgramEnv(const std::string& audio)
	{
		return {"SDL_VIDEODRIVER=offscreen", "MESA_GL_VERSION_OVERRIDE=3.3", "MESA_GLSL_VERSION_OVERRIDE=330",
		        "LIBGL_ALWAYS_SOFTWARE=1", audio};
	}

	struct DiskCapture
	{
		ProcessResult result;
		std::vector<Frame> frames;
	};

	inline DiskCapture RunCapturingAudio(const std::string& program, std::vector<std::string> extraEnv = {})
	{
		const auto path = std::filesystem::temp_directory_path() /
		                  ("orbak_audio_" + std::to_string(::getpid()) + ".raw");
		auto env = ProgramEnv("SDL_AUDIODRIVER=disk");
		env.push_back("SDL_DISKAUDIOFILE=" + path.string());
		env.insert(env.end(), extraEnv.begin(), extraEnv.end());
		DiskCapture capture;
		capture.result = RunProgram(program, env, 300);
		std::ifstream in{path, std::ios::binary};
		const std::string bytes{std::istreambuf_iterator<char>{in}, {}};
		std::filesystem::remove(path);
		capture.frames.resize(bytes.size() / sizeof(Frame));
		std::copy_n(bytes.data(), capture.frames.size() * sizeof(Frame), reinterpret_cast<char*>(capture.frames.data()));
		return capture;
	}

	// Runs of sound apart by at least `quiet` silent frames.
	inline std::vector<Group> SoundingGroups(const std::vector<Frame>& frames, const size_t quiet)
	{
		std::vector<Group> groups;
		for (size_t i = 0; i < frames.size();)
		{
			if (frames[i].silent())
			{
				++i;
				continue;
			}
			size_t end = i + 1, run = 0;
			for (size_t j = i + 1; j < frames.size() && run < quiet; ++j)
			{
				run = frames[j].silent() ? run + 1 : 0;
				if (!frames[j].silent())
				{
					end = j + 1;
				}
			}
			groups.push_back({i, end});
			i = end;
		}
		return groups;
	}
} // namespace orbtest
