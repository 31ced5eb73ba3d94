// A whole-engine program that plays, one after another with silence between them, the files "tone.wav",
// "tone.ogg", "tone.mp3" and "tone.m4a" of the folder ORB_TEST_DIR through Audio(path), saying for each whether it
// loaded. With ORB_TEST_NO_FFMPEG=1 the FFmpeg libraries are made absent first.
#include <Orbak.hpp>
#include <chrono>
#include "platform/mediafoundation/MediaFoundation.hpp"
#include "platform/sharedlib/SharedLibrary.hpp"
#include "support/ProgramIO.hpp"
#include "support/ProgramLoop.hpp"

using namespace orb;
using orbtest::Env;
using orbtest::Say;
using orbtest::Hold;
using orbtest::UpdateUntil;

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
