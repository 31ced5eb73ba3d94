// PELMORA! played on the X display as a person would: the title and its button's hover, a corner click that does
// nothing and a click that fades through white into the dark, the cat found by sweeping the pointer and hit,
// a click in the dark, the score compared with a reference drawing of its text, back to the title, and Escape.
// What the game shows is checked on its own PrintScreen captures; the sweep reads the window from the X server.
#include <gtest/gtest.h>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <unistd.h>
#include "foundation/Unicode.hpp"
#include "image/IOrbakImageFormat.hpp"
#include "image/Image.hpp"
#include "runtime/EngineContext.hpp"
#include "support/RunningProgram.hpp"
#include "support/Subprocess.hpp"
#include "support/WindowPixels.hpp"

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using orb::Color;
using orb::Image;
using orb::Point;
using orb::Rect;

namespace
{
	const std::string ScoreTextProgram = std::string{ORB_PROGRAM_DIR} + "/prog_score_text";
	const std::string CaptureLine = "\xF0\x9F\x93\xB7 ";

	// The game's layout in its 800 x 600 scene.
	constexpr Point Button{600, 470};
	constexpr Point ButtonCorner{502, 442};
	const Rect Headline{380, 388, 420, 46};
	const Rect Label{540, 452, 120, 38};
	// The rounded button, the headline and their frame and shadow.
	const Rect Menu{470, 380, 330, 130};
	// The time pie and "TIME LIMIT".
	const Rect Gauge{0, 0, 110, 95};
	constexpr int HoleHalf = 50;

	int MinChannel(const Color& c)
	{
		return std::min({c.r, c.g, c.b});
	}
	int MaxChannel(const Color& c)
	{
		return std::max({c.r, c.g, c.b});
	}
	bool Near(const Color& c, const Color& expected, const int tolerance)
	{
		return std::abs(c.r - expected.r) <= tolerance && std::abs(c.g - expected.g) <= tolerance &&
		       std::abs(c.b - expected.b) <= tolerance;
	}
	bool SolidWhite(const Color& c)
	{
		return MinChannel(c) >= 250;
	}
	bool SolidBlack(const Color& c)
	{
		return MaxChannel(c) <= 5;
	}

	const Color Grey{77, 77, 77};
	const Color ButtonRed{255, 77, 77};

	bool Inside(const Image& image, const Point p)
	{
		return p.x >= 0 && p.y >= 0 && p.x < int(image.width()) && p.y < int(image.height());
	}

	int Count(const Image& image, const Rect& r, const std::function<bool(const Color&)>& pred)
	{
		int n = 0;
		for (int y = std::max(r.y, 0); y < std::min<int>(r.y + r.h, image.height()); ++y)
		{
			for (int x = std::max(r.x, 0); x < std::min<int>(r.x + r.w, image.width()); ++x)
			{
				n += pred(image(x, y));
			}
		}
		return n;
	}

	// The smallest rectangle around the pixels that pass, or nothing.
	std::optional<Rect> Bounds(const Image& image, const Rect& r, const std::function<bool(Point)>& pred)
	{
		int left = INT32_MAX, top = INT32_MAX, right = -1, bottom = -1;
		for (int y = std::max(r.y, 0); y < std::min<int>(r.y + r.h, image.height()); ++y)
		{
			for (int x = std::max(r.x, 0); x < std::min<int>(r.x + r.w, image.width()); ++x)
			{
				if (pred({x, y}))
				{
					left = std::min(left, x), right = std::max(right, x);
					top = std::min(top, y), bottom = std::max(bottom, y);
				}
			}
		}
		if (right < 0)
		{
			return std::nullopt;
		}
		return Rect{left, top, right - left + 1, bottom - top + 1};
	}

	// A menu scene (title or result) once its fade is over: the button in its red at points clear of its label.
	bool MenuSettled(const Image& image)
	{
		const Point points[] = {{515, 470}, {685, 470}, {600, 446}, {600, 494}};
		return std::all_of(std::begin(points), std::end(points),
		                   [&](Point p) { return Near(image(p.x, p.y), ButtonRed, 3); });
	}

	// The headline's width tells the title ("PELMORA!") from the result ("YOUR SCORE: k").
	int HeadlineWidth(const Image& image)
	{
		const auto white = Bounds(image, Headline, [&](Point p) { return SolidWhite(image(p.x, p.y)); });
		return white ? white->w : 0;
	}
	bool TitleSettled(const Image& image)
	{
		return MenuSettled(image) && HeadlineWidth(image) > 80 && HeadlineWidth(image) < 190;
	}
	bool ResultSettled(const Image& image)
	{
		return MenuSettled(image) && HeadlineWidth(image) >= 190;
	}

	// The backdrop cat, however faint: what is neither the grey background nor the menu.
	std::optional<Rect> BackdropCat(const Image& image)
	{
		return Bounds(image, Rect{0, 0, 800, 600},
		              [&](Point p) { return !Menu.contains(p) && !Near(image(p.x, p.y), Grey, 2); });
	}

	bool LabelWhite(const Image& image)
	{
		return Count(image, Label, SolidWhite) > 80 && Count(image, Label, SolidBlack) == 0;
	}
	bool LabelBlack(const Image& image)
	{
		return Count(image, Label, SolidBlack) > 80 && Count(image, Label, SolidWhite) == 0;
	}

	// The white peak of a fade: nearly every pixel light.
	bool NearWhite(const Image& image)
	{
		return Count(image, Rect{0, 0, 800, 600}, [](const Color& c) { return MinChannel(c) >= 200; }) >=
		       800 * 600 * 9 / 10;
	}

	// The playing scene after its fade-in with the pointer at p: black but for the square at p and the gauge, whose
	// pie is still whole in its lower left and whose text is there.
	bool DarkRound(const Image& image, const Point p)
	{
		const Rect hole{p.x - HoleHalf - 3, p.y - HoleHalf - 3, 2 * HoleHalf + 6, 2 * HoleHalf + 6};
		for (int y = 5; y < 600; y += 25)
		{
			for (int x = 5; x < 800; x += 25)
			{
				if (!hole.contains(Point{x, y}) && !Gauge.contains(Point{x, y}) && !SolidBlack(image(x, y)))
				{
					return false;
				}
			}
		}
		const int open = Count(image, Rect{p.x - 45, p.y - 45, 90, 90}, [](const Color& c) { return MaxChannel(c) > 30; });
		return open > 90 * 90 * 8 / 10 && SolidWhite(image(45, 70)) &&
		       Count(image, Rect{5, 5, 101, 25}, [](const Color& c) { return MinChannel(c) > 200; }) > 100;
	}

	// The square's four edges lie where a square centred on p puts them: black just outside, mostly open just
	// inside (the cat may be dark in places). Edges outside the window or on the gauge are not looked at.
	bool HoleAt(const Image& image, const Point p)
	{
		int open = 0, looked = 0;
		for (int along = -40; along <= 40; along += 10)
		{
			const struct
			{
				Point in, out;
			} edges[] = {
			    {{p.x - HoleHalf, p.y + along}, {p.x - HoleHalf - 1, p.y + along}},
			    {{p.x + HoleHalf - 1, p.y + along}, {p.x + HoleHalf, p.y + along}},
			    {{p.x + along, p.y - HoleHalf}, {p.x + along, p.y - HoleHalf - 1}},
			    {{p.x + along, p.y + HoleHalf - 1}, {p.x + along, p.y + HoleHalf}},
			};
			for (const auto& e : edges)
			{
				if (!Inside(image, e.in) || !Inside(image, e.out) || Gauge.contains(e.in) || Gauge.contains(e.out))
				{
					continue;
				}
				if (!SolidBlack(image(e.out.x, e.out.y)))
				{
					return false;
				}
				++looked;
				open += MaxChannel(image(e.in.x, e.in.y)) > 30;
			}
		}
		return looked > 0 && open * 10 >= looked * 8;
	}

	// A pixel of the cat in the dark: far from both the grey background and black.
	bool CatColoured(const Color& c)
	{
		return !Near(c, Grey, 40) && MaxChannel(c) > 60;
	}

	// Headline pixels solid (white glyph or black shadow) in one picture and not in the other, both ways.
	int SolidMismatch(const Image& a, const Image& b)
	{
		const auto kind = [](const Color& c, const bool strict) {
			return (strict ? SolidWhite(c) : MinChannel(c) >= 240) ? 1 : (strict ? SolidBlack(c) : MaxChannel(c) <= 15) ? 2 : 0;
		};
		int solid = 0, mismatched = 0;
		for (int y = Headline.y; y < Headline.y + Headline.h; ++y)
		{
			for (int x = Headline.x; x < Headline.x + Headline.w; ++x)
			{
				for (const auto& [one, other] : {std::pair{&a, &b}, std::pair{&b, &a}})
				{
					if (const int k = kind((*one)(x, y), true))
					{
						++solid;
						mismatched += kind((*other)(x, y), false) != k;
					}
				}
			}
		}
		EXPECT_GT(solid, 400) << "too little solid text to compare";
		return mismatched;
	}

	Image Decode(const fs::path& path)
	{
		return Image{orb::Unicode::FromUTF8(path.string())};
	}

	class PelmoraPlay : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			if (!std::getenv("DISPLAY"))
			{
				GTEST_SKIP() << "no X display";
			}
			m_dir = fs::temp_directory_path() / ("orbak-pelmora-" + std::to_string(getpid()));
			fs::remove_all(m_dir);
			fs::create_directories(m_dir);
			// The image codecs of an engine context of our own decode the captures.
			m_engine = std::make_unique<orb::EngineContext>();
			orb::detail::Engine<orb::IOrbakImageFormat>()->init();
		}

		void TearDown() override
		{
			if (m_program)
			{
				for (const char* key : {"Print", "Escape"})
				{
					orbtest::Xdotool({"keyup", key});
				}
				orbtest::Xdotool({"mouseup", "1"});
			}
			m_program.reset();
			m_engine.reset();
			if (!HasFailure())
			{
				fs::remove_all(m_dir);
			}
		}

		void start()
		{
			m_program = std::make_unique<orbtest::RunningProgram>(ORB_PELMORA, std::vector<std::string>{},
			                                                      m_dir.string());
			m_window = m_program->findWindow("PELMORA!", true);
			if (m_window.empty())
			{
				const bool ended = m_program->hasEnded();
				m_program->readOutput(1s);
				FAIL() << "no visible window titled \"PELMORA!\"" << (ended ? " (the game ended)" : "") << "\n"
				       << m_program->err();
			}
		}

		[[nodiscard]] int captureLines()
		{
			m_program->readOutput(0ms);
			int n = 0;
			for (std::size_t at = 0; (at = m_program->err().find(CaptureLine, at)) != std::string::npos; ++at)
			{
				++n;
			}
			return n;
		}

		// Presses the key and holds it until the condition holds. A press is only seen by a frame that finds the key
		// up before it: while the condition does not come, the key is released and pressed again, each for half a
		// second (extra presses only add captures).
		bool holdKeyUntil(const std::string& key, const std::string& what, const std::function<bool()>& condition)
		{
			bool down = false;
			const bool held = orbtest::RepeatUntil(
			    what,
			    [&] {
				    orbtest::Xdotool({down ? "keyup" : "keydown", "--window", m_window, key});
				    down = !down;
			    },
			    condition, 500ms, orbtest::WaitDeadline, 10ms);
			orbtest::Xdotool({"keyup", "--window", m_window, key});
			return held;
		}

		// PrintScreen, held until the game says it saved a capture; the capture it names, decoded.
		Image capture()
		{
			const int before = captureLines();
			const bool taken = holdKeyUntil("Print", "a \"" + CaptureLine + "\" line", [&] { return captureLines() > before; });
			EXPECT_TRUE(taken) << m_program->err();
			return taken ? openCapture(before + 1) : Image{};
		}

		// The capture that the game's n-th (from 1) capture line names, decoded.
		Image openCapture(const int n)
		{
			const std::string& err = m_program->err();
			std::size_t line = std::string::npos;
			for (int i = 0; i < n; ++i)
			{
				line = err.find(CaptureLine, line == std::string::npos ? 0 : line + 1);
			}
			const std::size_t open = err.find("(path: \"", line);
			const std::size_t close = err.find("\")", open);
			EXPECT_NE(close, std::string::npos) << err.substr(line);
			const fs::path path = err.substr(open + 8, close - open - 8);
			EXPECT_EQ(path.parent_path(), m_dir / "Screenshot");
			const std::string name = path.filename().string();
			// yyyyMMdd-HHmmss-SSS.png
			EXPECT_EQ(name.size(), 23u) << name;
			EXPECT_TRUE(name[8] == '-' && name[15] == '-' && name.ends_with(".png")) << name;
			Image image;
			EXPECT_TRUE(orbtest::WaitUntil("the capture " + name + " to decode at 800 x 600", [&] {
				image = Decode(path);
				return image.width() == 800 && image.height() == 600;
			})) << m_program->err();
			return image;
		}

		// Captures in a burst, frames close together: PrintScreen goes down and up every few hundredths of a second
		// without waiting for each capture, so a press falls in most frames. Every new capture goes to `seen`, in
		// order, until it returns true.
		bool burstUntil(const std::string& what, const std::function<bool(const Image&)>& seen)
		{
			std::vector<std::string> presses;
			for (int i = 0; i < 10; ++i)
			{
				presses.insert(presses.end(), {"keydown", "--window", m_window, "Print", "sleep", "0.03", "keyup",
				                               "--window", m_window, "Print", "sleep", "0.03"});
			}
			int opened = captureLines();
			bool shown = false;
			EXPECT_TRUE(orbtest::WaitUntil(what, [&] {
				orbtest::Xdotool(presses);
				for (const int lines = captureLines(); opened < lines && !shown;)
				{
					shown = seen(openCapture(++opened));
				}
				return shown;
			})) << m_program->err();
			return shown;
		}

		// Captures until one shows what is awaited; the last capture.
		Image captureUntil(const std::string& what, const std::function<bool(const Image&)>& shows,
		                   const std::chrono::milliseconds timeout = orbtest::WaitDeadline)
		{
			Image image;
			EXPECT_TRUE(orbtest::WaitUntil(what, [&] { return shows(image = capture()); }, timeout))
			    << m_program->err();
			return image;
		}

		void moveTo(const Point p)
		{
			orbtest::MovePointer(m_window, p.x, p.y);
		}

		// Moves the pointer to p, again while the game does not show it there; the window's pixels once the square
		// in the dark is centred on p, empty when the round ends first.
		Image pointTo(const Point p)
		{
			Image image;
			EXPECT_TRUE(orbtest::RepeatUntil(
			    "the square around " + std::to_string(p.x) + ", " + std::to_string(p.y), [&] { moveTo(p); },
			    [&] {
				    image = orbtest::ReadWindowPixels(m_window);
				    return !image.isEmpty() && (HoleAt(image, p) || roundOver(image));
			    },
			    5s, orbtest::WaitDeadline, 5ms));
			return roundOver(image) ? Image{} : image;
		}

		// Outside the square the dark is gone: the round's fade to the result has begun.
		static bool roundOver(const Image& image)
		{
			return !image.isEmpty() && !SolidBlack(image(799, 599)) && !SolidBlack(image(400, 599));
		}

		// Presses the button at p and holds it until a frame has taken the press: the pointer then moves one pixel
		// right and the square follows. The window's pixels with the square at p + (1, 0), empty when the round
		// ended meanwhile.
		Image clickAt(const Point p)
		{
			orbtest::Xdotool({"mousedown", "--window", m_window, "1"});
			Image after = pointTo({p.x + 1, p.y});
			orbtest::Xdotool({"mouseup", "--window", m_window, "1"});
			return after;
		}

		struct Round
		{
			int hits = 0;
			bool darkClicked = false;
			// The round ended while a click was under way: whether it counted is unknown.
			bool clean = true;
		};

		// Sweeps the pointer over the scene in 100-pixel steps, clicks the cat wherever it shows until it has been
		// hit twice, then clicks once where no cat is.
		Round play()
		{
			Round round;
			const auto deadline = std::chrono::steady_clock::now() + 3min;
			while ((round.hits < 2 || !round.darkClicked) && std::chrono::steady_clock::now() < deadline)
			{
				for (int ty = 50; ty < 600 && (round.hits < 2 || !round.darkClicked); ty += 100)
				{
					for (int tx = 50; tx < 800 && (round.hits < 2 || !round.darkClicked); tx += 100)
					{
						const Image view = pointTo({tx, ty});
						if (view.isEmpty())
						{
							return round;
						}
						const auto target = findCat(view, {tx, ty});
						if (round.hits >= 2 && !target && !catNear(view, {tx, ty}))
						{
							if (clickAt({tx, ty}).isEmpty())
							{
								round.clean = false;
								return round;
							}
							round.darkClicked = true;
						}
						else if (round.hits < 2 && target)
						{
							const auto hit = hitCat(*target);
							if (!hit)
							{
								round.clean = false;
								return round;
							}
							round.hits += *hit;
						}
					}
				}
			}
			return round;
		}

		// A pixel deep inside the cat (its 5 x 5 neighbourhood all cat), inside the square around p.
		static std::optional<Point> findCat(const Image& view, const Point p)
		{
			for (int y = p.y - 45; y <= p.y + 45; ++y)
			{
				for (int x = p.x - 45; x <= p.x + 45; ++x)
				{
					if (!Inside(view, {x - 2, y - 2}) || !Inside(view, {x + 2, y + 2}) ||
					    Gauge.contains(Point{x, y}))
					{
						continue;
					}
					if (Count(view, Rect{x - 2, y - 2, 5, 5}, CatColoured) == 25)
					{
						return Point{x, y};
					}
				}
			}
			return std::nullopt;
		}

		// Any trace of the cat near p, where a click in the dark must not land.
		static bool catNear(const Image& view, const Point p)
		{
			return Count(view, Rect{p.x - 10, p.y - 10, 21, 21}, [](const Color& c) { return !Near(c, Grey, 3); }) > 0;
		}

		// Clicks the cat at p: 1 when it moved away, 0 when it stayed; nothing when the round ended meanwhile.
		std::optional<int> hitCat(const Point p)
		{
			const Image before = pointTo(p);
			if (before.isEmpty())
			{
				return std::nullopt;
			}
			const Image after = clickAt(p);
			if (after.isEmpty())
			{
				return std::nullopt;
			}
			// The scene under both squares, which only the cat's move changes.
			int changed = 0;
			for (int y = p.y - 30; y <= p.y + 30; ++y)
			{
				for (int x = p.x - 30; x <= p.x + 30; ++x)
				{
					if (Inside(before, {x, y}) && !Gauge.contains(Point{x, y}) && !Near(before(x, y), after(x, y), 30))
					{
						++changed;
					}
				}
			}
			return changed > 100 ? 1 : 0;
		}

		// The reference program's drawing of "YOUR SCORE: n" for each score.
		std::map<int, Image> referenceScores(const std::vector<int>& scores)
		{
			const fs::path dir = m_dir / "reference";
			fs::create_directories(dir);
			std::string list;
			for (const int s : scores)
			{
				list += std::to_string(s) + " ";
			}
			const auto result = orbtest::RunProgram(ScoreTextProgram,
			                                        {"ORB_TEST_SCORES=" + list, "SDL_VIDEODRIVER=offscreen"}, 300,
			                                        dir.string());
			EXPECT_EQ(result.exitCode, 0) << result.err;
			EXPECT_NE(result.out.find("DONE"), std::string::npos) << result.out << result.err;
			std::map<int, Image> images;
			for (const int s : scores)
			{
				images[s] = Decode(dir / ("score_" + std::to_string(s) + ".png"));
				EXPECT_EQ(images[s].size(), (Point{800, 600})) << "reference for " << s;
			}
			return images;
		}

		fs::path m_dir;
		std::unique_ptr<orb::EngineContext> m_engine;
		std::unique_ptr<orbtest::RunningProgram> m_program;
		std::string m_window;
	};
} // namespace

TEST_F(PelmoraPlay, ARoundFromTheTitleToTheScoreAndBack)
{
	start();
	ASSERT_FALSE(HasFatalFailure());
	EXPECT_EQ(orbtest::Xdotool({"getwindowname", m_window}), "PELMORA!\n");

	// 1. The title after its fade-in, with the backdrop cat away from the button and the headline.
	const Image title = captureUntil("the title, its backdrop cat clear of the menu", [](const Image& image) {
		const auto cat = BackdropCat(image);
		return TitleSettled(image) && (!cat || !cat->intersects(Menu));
	});
	ASSERT_FALSE(HasFailure());
	{
		// Outside the menu, everything but one cat's box is the (77, 77, 77) background.
		if (const auto cat = BackdropCat(title))
		{
			EXPECT_LE(cat->w, 138) << "more than the cat differs from the background";
			EXPECT_LE(cat->h, 130) << "more than the cat differs from the background";
		}
		EXPECT_GT(Count(title, Rect{0, 0, 800, 600}, [](const Color& c) { return Near(c, Grey, 2); }), 800 * 600 * 8 / 10);
		// White glyphs over a black shadow two pixels down and right.
		const auto white = Bounds(title, Headline, [&](Point p) { return SolidWhite(title(p.x, p.y)); });
		const auto black = Bounds(title, Headline, [&](Point p) { return SolidBlack(title(p.x, p.y)); });
		ASSERT_TRUE(white && black);
		EXPECT_NEAR(white->x + white->w / 2, 600, 3) << "\"PELMORA!\" centred on the button";
		EXPECT_NEAR(black->x + black->w - (white->x + white->w), 2, 1) << "the shadow's right edge";
		EXPECT_NEAR(black->y + black->h - (white->y + white->h), 2, 1) << "the shadow's bottom edge";
		EXPECT_GT(Count(title, Headline, SolidWhite), 150);
		EXPECT_TRUE(LabelBlack(title)) << "\"START\" black at rest";
	}

	// 2. The label turns white under the pointer and black again away from it.
	moveTo(Button);
	captureUntil("\"START\" white under the pointer", LabelWhite);
	moveTo({100, 100});
	captureUntil("\"START\" black once the pointer left", LabelBlack);

	bool peakSeen = false;
	bool scoreChecked = false;
	int rounds = 0;
	// A busy machine may let a round end before two hits, or a burst miss the peak: then another round is played,
	// while the rounds so far have taken less than ten minutes.
	const auto playing = std::chrono::steady_clock::now();
	for (int roundNumber = 1; !(peakSeen && scoreChecked) && !HasFatalFailure() &&
	                          (roundNumber == 1 || std::chrono::steady_clock::now() - playing < 10min);
	     ++roundNumber)
	{
		SCOPED_TRACE(testing::Message() << "round " << roundNumber);
		rounds = roundNumber;
		// 3. A press in a square corner of START's rectangle, outside its rounding, does nothing: the pointer is
		// seen there (the label went black), the press is held through captures for a second, the title stays.
		if (roundNumber == 1)
		{
			moveTo(Button);
			captureUntil("\"START\" white under the pointer", LabelWhite);
			moveTo(ButtonCorner);
			captureUntil("\"START\" black with the pointer in the corner", LabelBlack);
			orbtest::Xdotool({"mousedown", "--window", m_window, "1"});
			const auto pressed = std::chrono::steady_clock::now();
			int captures = 0;
			captureUntil("a second of the title with the button held in its corner", [&](const Image& image) {
				EXPECT_TRUE(TitleSettled(image)) << "the corner press started something";
				return ++captures >= 2 && std::chrono::steady_clock::now() - pressed >= 1s;
			});
			orbtest::Xdotool({"mouseup", "--window", m_window, "1"});
			EXPECT_TRUE(TitleSettled(capture()));
		}

		// A press inside starts the round: captures in a burst show the fade's white peak, then the dark.
		moveTo(Button);
		captureUntil("\"START\" white under the pointer", LabelWhite);
		orbtest::Xdotool({"mousedown", "--window", m_window, "1"});
		bool peak = false;
		burstUntil("the dark round with the square at START", [&](const Image& image) {
			peak |= NearWhite(image);
			return DarkRound(image, Button);
		});
		orbtest::Xdotool({"mouseup", "--window", m_window, "1"});
		peakSeen |= peak;

		// 4. The cat found and hit, and a click in the dark.
		const Round round = play();
		ASSERT_FALSE(HasFatalFailure());
		RecordProperty("round" + std::to_string(roundNumber),
		               "peak " + std::to_string(peak) + ", hits " + std::to_string(round.hits) + ", dark click " +
		                   std::to_string(round.darkClicked) + ", clean " + std::to_string(round.clean));

		// 5. The score, once the round's time is up.
		const Image result = captureUntil("the result", ResultSettled, 3min);
		ASSERT_FALSE(HasFailure());
		if (round.clean && round.hits >= 2 && round.darkClicked)
		{
			const int k = round.hits;
			const auto references = referenceScores({k - 1, k, k + 1});
			EXPECT_LE(SolidMismatch(result, references.at(k)), 10) << "\"YOUR SCORE: " << k << "\"";
			for (const int other : {k - 1, k + 1})
			{
				EXPECT_GE(SolidMismatch(result, references.at(other)), 40) << "\"YOUR SCORE: " << other << "\"";
			}
			scoreChecked = true;
		}

		// 6. TITLE answers a press in its rectangle's square corner: the title again.
		moveTo(ButtonCorner);
		orbtest::Xdotool({"mousedown", "--window", m_window, "1"});
		const Image again = captureUntil("the title after TITLE", TitleSettled, 3min);
		orbtest::Xdotool({"mouseup", "--window", m_window, "1"});
		EXPECT_LE(SolidMismatch(again, title), 10) << "\"PELMORA!\" as at the start";
	}
	RecordProperty("rounds", rounds);
	EXPECT_TRUE(peakSeen) << "no capture of a START fade showed its white peak";
	EXPECT_TRUE(scoreChecked) << "no round ended with two hits and a click in the dark";

	// Escape ends the game cleanly.
	EXPECT_TRUE(holdKeyUntil("Escape", "the game to end on Escape", [&] { return m_program->hasEnded(); }));
	EXPECT_EQ(m_program->wait(), 0) << m_program->err();
	const std::string& err = m_program->err();
	const std::size_t door = err.find("\xF0\x9F\x9A\xAA ");
	ASSERT_NE(door, std::string::npos) << err;
	EXPECT_NE(err.substr(door, err.find('\n', door) - door).find("EscapeKeyDown"), std::string::npos);
	EXPECT_NE(err.find("\xE2\x9C\x85 Orbak engine has terminated"), std::string::npos) << err;
	EXPECT_EQ(err.find("\xE2\x9D\x8C"), std::string::npos) << err;
	int files = 0;
	for (const auto& entry : fs::directory_iterator{m_dir / "Screenshot"})
	{
		files += entry.path().extension() == ".png";
	}
	EXPECT_EQ(captureLines(), files) << "one capture line per capture";
}
