// Draws "YOUR SCORE: n" as the result scene places it (a black shadow two pixels down and right, then white, on
// the game's grey) for each n of ORB_TEST_SCORES, and saves each frame as "score_<n>.png" in its working
// directory: the reference the play test compares the game's result with.
#include <Orbak.hpp>
#include <sstream>
#include "graphics/IOrbakScreenCapture.hpp"
#include "runtime/EngineContext.hpp"
#include "support/ProgramIO.hpp"

using namespace orb;
using orbtest::Say;

void Main()
{
	auto* capture = detail::Engine<IOrbakScreenCapture>();
	Scene::SetBackground(ColorF{0.3, 0.3, 0.3, 1.0});
	const Font font{30, Typeface::Regular, FontStyle::Default};

	std::istringstream scores{orbtest::Env("ORB_TEST_SCORES")};
	for (int score; scores >> score;)
	{
		const String path = FileSystem::InitialDirectory() + Fmt(U"score_{}.png", score);
		bool requested = false;
		for (;;)
		{
			const DrawableText text = font(Fmt(U"YOUR SCORE: {}", score));
			text.drawAt(Vec2{602, 412}, ColorF{0, 0, 0, 1});
			text.drawAt(Vec2{600, 410}, ColorF{1, 1, 1, 1});
			if (!requested)
			{
				capture->requestScreenCapture(path);
				requested = true;
			}
			if (!System::Update())
			{
				Say("UPDATE FAILED");
				return;
			}
			if (capture->hasNewFrame())
			{
				break;
			}
		}
		Say("SAVED " + std::to_string(score));
	}
	Say("DONE");
}
