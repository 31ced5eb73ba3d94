// Cursor positions in the three spaces, deltas, history and styles, fed with made-up frames.
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <memory>
#include "foundation/Time.hpp"
#include "platform/user32/Cursor.hpp"
#include "runtime/EngineContext.hpp"
#include "window/CCursor.hpp"
#include "window/Cursor.hpp"

using namespace orb;

namespace
{
	// Client size every made-up frame reports; a point with x or y at or past it is off the client
	// area, as the style test shows with x == 800.
	constexpr Point Client{800, 600};

	// The screen point is the client point offset by (50, 70), so client (123, 45) gives screen
	// (173, 115); fields not set here keep CursorFrameInput's defaults.
	detail::CursorFrameInput Frame(const Point client, const uint64 now = 10'000)
	{
		detail::CursorFrameInput in;
		in.screen = client + Point{50, 70};
		in.client = client;
		in.clientSize = Client;
		in.nowMillisec = now;
		return in;
	}

	// The cursor the platform layer was last given.
	HCURSOR Shown()
	{
		// SetCursor returns the previous cursor, so swapping in null and putting the old one
		// straight back reads it without changing what is shown.
		const HCURSOR current = ::SetCursor(nullptr);
		::SetCursor(current);
		return current;
	}

	// Each axis is compared within a few units in the last place, so results that pass through a
	// matrix inverse still match exact expectations.
	void ExpectVec(const Vec2 actual, const double x, const double y)
	{
		EXPECT_DOUBLE_EQ(actual.x, x);
		EXPECT_DOUBLE_EQ(actual.y, y);
	}
} // namespace

// Truncation goes toward zero and rounding takes halves away from zero (-2.5 gives -3); NaN
// becomes 0, and anything beyond int32's range, infinities included, saturates to the nearest
// limit.
TEST(CursorConversion, NonFiniteAndOutOfRangeValuesAreGuarded)
{
	constexpr double inf = std::numeric_limits<double>::infinity();
	constexpr int32 maxI = std::numeric_limits<int32>::max(), minI = std::numeric_limits<int32>::min();
	const struct
	{
		double value;
		int32 truncated, rounded;
	} cases[] = {
	    {2.5, 2, 3},       {-2.5, -2, -3},     {-0.7, 0, -1},     {150.5, 150, 151},  {std::nan(""), 0, 0},
	    {inf, maxI, maxI}, {-inf, minI, minI}, {3e9, maxI, maxI}, {-3e9, minI, minI}, {2147483647.4, maxI, maxI},
	};
	for (const auto& c : cases)
	{
		EXPECT_EQ(detail::TruncateToInt32(c.value), c.truncated) << c.value;
		EXPECT_EQ(detail::RoundToInt32(c.value), c.rounded) << c.value;
	}
}

// With every transform left as it is by default, the three spaces differ only by Frame's screen
// offset.
TEST(CursorMaths, ResizeFillWithIdentityTransformsGivesTheClientPoint)
{
	CCursor cursor;
	cursor.updateFrom(Frame({123, 45}));
	EXPECT_EQ(cursor.getClientTransformedState().current, (Point{123, 45}));
	EXPECT_EQ(cursor.getClientRawState().current, (Point{123, 45}));
	EXPECT_EQ(cursor.getScreenState().current, (Point{173, 115}));
	ExpectVec(cursor.getClientTransformedStateF().current, 123, 45);
}

TEST(CursorMaths, LetterboxMapsClientIntoTheScene)
{
	// A 400 x 300 scene in a 1000 x 600 back buffer: scale 2, bars of 100 left and right.
	const Mat3x2 box = detail::LetterboxTransform({400, 300}, {1000, 600});
	// The matrix maps scene to back buffer: 400 * 2 = 800 leaves 200 spare pixels, split into an x
	// offset of 100.
	EXPECT_EQ(box, (Mat3x2{2, 0, 0, 2, 100, 0}));
	// Bars above and below.
	EXPECT_EQ(detail::LetterboxTransform({400, 300}, {800, 800}), (Mat3x2{2, 0, 0, 2, 0, 100}));

	CCursor cursor;
	auto in = Frame({500, 301});
	in.screenTransform = box;
	// Client (500, 301) goes back through the inverse: ((500 - 100) / 2, 301 / 2) = (200, 150.5),
	// and the integer position truncates it to (200, 150).
	cursor.updateFrom(in);
	ExpectVec(cursor.getClientTransformedStateF().current, 200, 150.5);
	EXPECT_EQ(cursor.getClientTransformedState().current, (Point{200, 150}));
	EXPECT_EQ(cursor.getScreenTransform(), box);
	// History stores the integer scene position, not the client point.
	EXPECT_EQ(cursor.getPositionBuffer().back().position, (Point{200, 150}));
}

TEST(CursorMaths, LocalCameraAndScreenTransformsApplyInThatOrder)
{
	CCursor cursor;
	cursor.setLocalTransform(Mat3x2::Translate(10, 0));
	cursor.setCameraTransform(Mat3x2::Scale(2));
	auto in = Frame({100, 40});
	in.screenTransform = Mat3x2::Translate(0, 20);
	cursor.updateFrom(in);
	// ((p + (10, 0)) * 2) + (0, 20) = (100, 40)  =>  p = (40, 10)
	ExpectVec(cursor.getClientTransformedStateF().current, 40, 10);
}

TEST(CursorMaths, DpiScalingRoundsHalvesAwayFromZero)
{
	CCursor cursor;
	auto in = Frame({101, -3});
	in.dpiScaling = 1.5;
	cursor.updateFrom(in);
	// 101 * 1.5 = 151.5 rounds to 152 and -3 * 1.5 = -4.5 rounds to -5.
	EXPECT_EQ(cursor.getClientRawState().current, (Point{152, -5}));
}

TEST(CursorMaths, DeltasAreKeptPerSpaceAndTheIntegerDeltaIsTruncatedSeparately)
{
	CCursor cursor;
	cursor.setLocalTransform(Mat3x2::Scale(2));
	cursor.updateFrom(Frame({3, 0}));
	cursor.updateFrom(Frame({6, 2}));
	const auto& f = cursor.getClientTransformedStateF();
	// Scale 2 halves client points: (3, 0) becomes (1.5, 0) and (6, 2) becomes (3, 1).
	ExpectVec(f.previous, 1.5, 0);
	ExpectVec(f.current, 3, 1);
	ExpectVec(f.delta, 1.5, 1);
	const auto& p = cursor.getClientTransformedState();
	// The integer previous position is 1.5 truncated to 1.
	EXPECT_EQ(p.previous, (Point{1, 0}));
	EXPECT_EQ(p.current, (Point{3, 1}));
	// Truncated 1.5, not 3 - 1.
	EXPECT_EQ(p.delta, (Point{1, 1}));
	// Raw and screen deltas ignore the local transform: (6, 2) - (3, 0).
	EXPECT_EQ(cursor.getClientRawState().delta, (Point{3, 2}));
	EXPECT_EQ(cursor.getScreenState().delta, (Point{3, 2}));
}

TEST(CursorMaths, TransformChangesMoveTheSceneStateAtOnce)
{
	CCursor cursor;
	cursor.updateFrom(Frame({10, 10}));
	cursor.updateFrom(Frame({20, 30}));
	cursor.setLocalTransform(Mat3x2::Identity());
	EXPECT_EQ(cursor.getClientTransformedState().delta, (Point{10, 20})) << "same matrix: nothing happens";

	// A new matrix remaps both stored client points at once, without a frame: (10, 10) and (20,
	// 30) less (5, 5) give (5, 5) and (15, 25), so the delta is unchanged.
	cursor.setLocalTransform(Mat3x2::Translate(5, 5));
	const auto& f = cursor.getClientTransformedStateF();
	ExpectVec(f.previous, 5, 5);
	ExpectVec(f.current, 15, 25);
	ExpectVec(f.delta, 10, 20);
	EXPECT_EQ(cursor.getClientTransformedState().current, (Point{15, 25}));
	EXPECT_EQ(cursor.getLocalTransform(), Mat3x2::Translate(5, 5));
}

TEST(CursorMaths, SingularTransformGivesGuardedIntegers)
{
	CCursor cursor;
	cursor.updateFrom(Frame({10, 10}));
	// A zero matrix has no inverse, so the float position becomes non-finite and the integer
	// states fall back on the guarded conversion: 0 or an int32 limit.
	cursor.setCameraTransform(Mat3x2{0, 0, 0, 0, 0, 0});
	const auto& f = cursor.getClientTransformedStateF();
	EXPECT_FALSE(std::isfinite(f.current.x));
	const auto& p = cursor.getClientTransformedState();
	for (const Point q : {p.previous, p.current, p.delta})
	{
		EXPECT_TRUE(q.x == 0 || q.x == std::numeric_limits<int32>::max() || q.x == std::numeric_limits<int32>::min());
	}
	cursor.updateFrom(Frame({20, 20}));
	// Frames still add history entries while the mapping is singular.
	EXPECT_EQ(cursor.getPositionBuffer().size(), 2u);
	// The screen transform from the frame keeps the product singular; back to identity restores the mapping.
	cursor.setCameraTransform(Mat3x2::Identity());
	// Setting the camera remaps the stored client point at once, with no new frame.
	EXPECT_EQ(cursor.getClientTransformedState().current, (Point{20, 20}));
}

TEST(CursorHistory, KeepsTheLastSecondWithPendingMovesOrOneEntryPerFrame)
{
	CCursor cursor;
	cursor.setLocalTransform(Mat3x2::Scale(2));
	// onMouseMove is given no time, so the frame times are counted from the real clock.
	const uint64 t0 = Time::GetMillisec();
	cursor.onMouseMove(10, 20);
	cursor.onMouseMove(30, 41);
	cursor.updateFrom(Frame({30, 41}, t0));
	const auto& buffer = cursor.getPositionBuffer();
	// Two pending moves give two entries and the frame adds none of its own; scale 2 maps (10, 20)
	// to (5, 10) and (30, 41) to (15, 20.5), truncated to (15, 20).
	ASSERT_EQ(buffer.size(), 2u);
	EXPECT_EQ(buffer[0].position, (Point{5, 10}));
	EXPECT_EQ(buffer[1].position, (Point{15, 20}));

	// At rest: one entry per frame, the moves fall out once 1000 ms old.
	cursor.updateFrom(Frame({30, 41}, t0 + 500));
	EXPECT_EQ(buffer.size(), 3u);
	// By t0 + 1600 both moves and the t0 + 500 entry are over 1000 ms old, leaving only the new
	// entry.
	cursor.updateFrom(Frame({30, 41}, t0 + 1600));
	ASSERT_EQ(buffer.size(), 1u);
	EXPECT_EQ(buffer[0].time, t0 + 1600);
	cursor.updateFrom(Frame({30, 41}, t0 + 1700));
	cursor.updateFrom(Frame({30, 41}, t0 + 2599));
	// Entries at 1600, 1700 and 2599: the oldest is 999 ms old and stays.
	EXPECT_EQ(buffer.size(), 3u);
	cursor.updateFrom(Frame({30, 41}, t0 + 2600));
	EXPECT_EQ(buffer.size(), 3u) << "an entry exactly 1000 ms old is dropped";
	EXPECT_EQ(buffer[0].time, t0 + 1700);
}

TEST(CursorStyles, RequestLastsOneFrameAndOnlyOverTheClientArea)
{
	CCursor cursor;
	cursor.init();
	EXPECT_EQ(Shown(), ::LoadCursorW(nullptr, IDC_ARROW));
	cursor.requestStyle(CursorStyle::Hand);
	cursor.updateFrom(Frame({10, 10}));
	// A request is applied at the next frame, after which the request falls back to the default,
	// so the frame after that reverts to Arrow.
	EXPECT_EQ(cursor.getAppliedStyle(), CursorStyle::Hand);
	EXPECT_EQ(Shown(), ::LoadCursorW(nullptr, IDC_HAND));
	EXPECT_EQ(cursor.getRequestedStyle(), CursorStyle::Arrow);
	cursor.updateFrom(Frame({10, 10}));
	EXPECT_EQ(cursor.getAppliedStyle(), CursorStyle::Arrow);

	// Outside the client area the request waits.
	cursor.requestStyle(CursorStyle::IBeam);
	// x == 800 is the first column past the 800-wide client; the request is kept, not dropped.
	cursor.updateFrom(Frame({Client.x, 10}));
	EXPECT_EQ(cursor.getAppliedStyle(), CursorStyle::Arrow);
	EXPECT_EQ(cursor.getRequestedStyle(), CursorStyle::IBeam);
	cursor.updateFrom(Frame({Client.x - 1, 10}));
	EXPECT_EQ(cursor.getAppliedStyle(), CursorStyle::IBeam);

	cursor.setDefaultStyle(CursorStyle::Cross);
	cursor.updateFrom(Frame({1, 1}));
	// A frame resets the request to the new default, and the next frame applies it.
	EXPECT_EQ(cursor.getRequestedStyle(), CursorStyle::Cross);
	cursor.updateFrom(Frame({1, 1}));
	EXPECT_EQ(cursor.getAppliedStyle(), CursorStyle::Cross);

	// No frame is needed; Hidden shows a null cursor.
	cursor.applyStyleImmediately(CursorStyle::Hidden);
	EXPECT_EQ(cursor.getAppliedStyle(), CursorStyle::Hidden);
	EXPECT_EQ(Shown(), nullptr);
}

TEST(CursorStyles, SystemKeyReleaseMakesTheNextFrameSetTheStyleAgain)
{
	CCursor cursor;
	cursor.init();
	cursor.setDefaultStyle(CursorStyle::Hand);
	cursor.updateFrom(Frame({1, 1}));
	cursor.updateFrom(Frame({1, 1}));
	EXPECT_EQ(Shown(), ::LoadCursorW(nullptr, IDC_HAND));

	// The system put its own pointer up behind the component's back.
	::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
	// The component sets the cursor only when the style it applies changes, so the system's arrow
	// stays up.
	cursor.updateFrom(Frame({1, 1}));
	EXPECT_EQ(Shown(), ::LoadCursorW(nullptr, IDC_ARROW)) << "the component believes the hand is shown";
	// Makes the component forget what it applied, so the next frame sets the hand again.
	cursor.onSysKeyUp();
	cursor.updateFrom(Frame({1, 1}));
	EXPECT_EQ(Shown(), ::LoadCursorW(nullptr, IDC_HAND));
	EXPECT_EQ(cursor.getAppliedStyle(), CursorStyle::Hand);
}

TEST(CursorFacades, ReadTheEngineComponent)
{
	EngineContext context;
	// The context creates the engine components the facades reach; the cast confirms a CCursor so
	// frames can be fed to it directly.
	auto* cursor = dynamic_cast<CCursor*>(detail::Engine<IOrbakCursor>());
	ASSERT_NE(cursor, nullptr);
	Cursor::SetLocalTransform(Mat3x2::Scale(0.5));
	EXPECT_EQ(Cursor::GetLocalTransform(), Mat3x2::Scale(0.5));
	Cursor::SetCameraTransform(Mat3x2::Translate(1, 1));
	EXPECT_EQ(Cursor::GetCameraTransform(), Mat3x2::Translate(1, 1));
	auto in = Frame({10, 20});
	cursor->updateFrom(in);
	cursor->updateFrom(Frame({13, 20}));
	// p * 0.5 + 1 = client  =>  p = (client - 1) * 2
	ExpectVec(Cursor::PosF(), 24, 38);
	ExpectVec(Cursor::PreviousPosF(), 18, 38);
	ExpectVec(Cursor::DeltaF(), 6, 0);
	EXPECT_EQ(Cursor::Pos(), (Point{24, 38}));
	EXPECT_EQ(Cursor::PreviousPos(), (Point{18, 38}));
	EXPECT_EQ(Cursor::Delta(), (Point{6, 0}));
	EXPECT_EQ(Cursor::PosRaw(), (Point{13, 20}));
	EXPECT_EQ(Cursor::PreviousPosRaw(), (Point{10, 20}));
	EXPECT_EQ(Cursor::DeltaRaw(), (Point{3, 0}));
	// Screen is client + (50, 70): (13 + 50, 20 + 70).
	EXPECT_EQ(Cursor::ScreenPos(), (Point{63, 90}));
	EXPECT_EQ(Cursor::PreviousScreenPos(), (Point{60, 90}));
	EXPECT_EQ(Cursor::ScreenDelta(), (Point{3, 0}));
	EXPECT_TRUE(Cursor::OnClientRect());

	Cursor::RequestStyle(CursorStyle::NotAllowed);
	Cursor::SetDefaultStyle(CursorStyle::ResizeUpDown);
	EXPECT_EQ(Cursor::GetRequestedStyle(), CursorStyle::NotAllowed);
	EXPECT_EQ(Cursor::GetDefaultStyle(), CursorStyle::ResizeUpDown);

	// Without a window the client point moves but the system is not asked for anything it cannot do.
	Cursor::SetPos(40, 50);
	// Raw delta is (40 - 13, 50 - 20) = (27, 30), and the scene point is ((40 - 1) * 2, (50 - 1) *
	// 2) = (78, 98).
	EXPECT_EQ(Cursor::PosRaw(), (Point{40, 50}));
	EXPECT_EQ(Cursor::DeltaRaw(), (Point{27, 30}));
	ExpectVec(Cursor::PosF(), 78, 98);
}

TEST(CursorFacades, WithoutAnEngineEverythingIsTheOrigin)
{
	// With no EngineContext alive, the facades return the origin and default values.
	EXPECT_EQ(Cursor::Pos(), (Point{0, 0}));
	ExpectVec(Cursor::PosF(), 0, 0);
	EXPECT_EQ(Cursor::GetLocalTransform(), Mat3x2::Identity());
	EXPECT_EQ(Cursor::GetDefaultStyle(), CursorStyle::Arrow);
}
