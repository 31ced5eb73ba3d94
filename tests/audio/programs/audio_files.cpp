// A whole-engine program that plays, one after another with silence between them, the files "tone.wav",
// "tone.ogg", "tone.mp3" and "tone.m4a" of the folder ORB_TEST_DIR through Audio(path), saying for each whether it
// loaded. With ORB_TEST_NO_FFMPEG=1 the FFmpeg libraries are made absent first.
#include <Orbak.hpp>
#include <chrono>
#include "platform/mediafoundation/MediaFoundation.hpp"
#include "platform/sharedlib/SharedLibrary.hpp"
#include "support/ProgramIO.hpp"

using namespace orb;
using orbtest::Env;
using orbtest::Say;

namespace
{
	const bool g_noFFmpeg = [] {
		if (Env("ORB_TEST_NO_FFMPEG") == "1")
		{
			for (const char* soname : platform::FFmpegLibraries)
			{
				platform::SetSharedLibraryAbsent(soname, true);
			}
		}
		return true;
	}();

	// Runs frames until the condition holds; false when the loop ends or after a minute.
	template <class Condition> bool UpdateUntil(Condition condition)
	{
		const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes{1};
		while (std::chrono::steady_clock::now() < deadline)
		{
			if (!System::Update())
			{
				return false;
			}
			if (condition())
			{
				return true;
			}
		}
		return false;
	}

	bool Hold(const double seconds)
	{
		const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>{seconds};
		return UpdateUntil([&] { return std::chrono::steady_clock::now() >= end; });
	}
} // namespace

void Main()
{
	const std::string dir = Env("ORB_TEST_DIR");
	bool ok = Hold(0.3);
	for (const char* name : {"tone.wav", "tone.ogg", "tone.mp3", "tone.m4a"})
	{
		const Audio audio{Unicode::FromUTF8(dir + "/" + name)};
		Say(std::string{name} + (audio.isEmpty() ? " empty" : " loaded"));
		if (!audio.isEmpty())
		{
			audio.play();
			ok = ok && UpdateUntil([&] { return !audio.isPlaying(); }) && Hold(0.3);
		}
	}
	Say(ok ? "played" : "cut short");
}
