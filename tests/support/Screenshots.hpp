#pragma once
// Screenshots a program saves on PrintScreen: the first PNG of a folder that decodes to the expected size (a file
// still being written does not). Decoding needs the image codecs of an engine context.
#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>
#include "RunningProgram.hpp"
#include "foundation/Unicode.hpp"
#include "image/Image.hpp"

namespace orbtest
{
	inline orb::Image FindScreenshot(const std::filesystem::path& dir, const orb::uint32 width = 800,
	                                 const orb::uint32 height = 600)
	{
		std::error_code ec;
		for (const auto& entry : std::filesystem::directory_iterator{dir, ec})
		{
			if (entry.path().extension() == ".png")
			{
				orb::Image image{orb::Unicode::FromUTF8(entry.path().string())};
				if (image.width() == width && image.height() == height)
				{
					return image;
				}
			}
		}
		return {};
	}

	// Holds PrintScreen on the window until a screenshot of the scene's size is under dir/Screenshot (a press and
	// release between two frames goes unseen); empty when none comes.
	inline orb::Image TakeScreenshot(const std::string& window, const std::filesystem::path& dir)
	{
		orb::Image shot;
		const bool taken = RepeatUntil(
		    "a screenshot of the scene's size under Screenshot/",
		    [&] { Xdotool({"keyup", "--window", window, "Print", "keydown", "--window", window, "Print"}); },
		    [&] { return !(shot = FindScreenshot(dir / "Screenshot")).isEmpty(); }, std::chrono::seconds{5});
		Xdotool({"keyup", "--window", window, "Print"});
		return taken ? shot : orb::Image{};
	}
} // namespace orbtest
