/*
 * Tests object detection with Haar cascades kept as files under a per-test data folder. A rendered
 * face is found once and centred, while a cat picture yields nothing. Searching in regions must
 * equal searching the clipped image and shifting the hits. The grey matrix is recreated only when
 * the image size changes, and missing, damaged or absent cascades give empty results without
 * throwing. Other tests check that init never rewrites an existing cached file and that detecting
 * before init initialises first.
 */
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include "EmojiFixture.hpp"
#include "foundation/FilesTestSupport.hpp"
#include "image/CObjectDetection.hpp"
#include "runtime/EngineContext.hpp"
#include "runtime/RuntimeTestSupport.hpp"

using namespace orb;
namespace fs = std::filesystem;

namespace
{
	// Passed as both the minimum and the maximum size in every call here.
	constexpr Point NoLimit{0, 0};

	std::string CachePath(const HaarCascade cascade)
	{
		return Unicode::ToUTF8(CObjectDetection::CachedCascadePath(cascade));
	}

	// Reads the whole file as bytes; a file that cannot be opened gives an empty string.
	std::string ReadAll(const std::string& path)
	{
		std::ifstream in{path, std::ios::binary};
		return {std::istreambuf_iterator<char>{in}, {}};
	}

	void WriteAll(const std::string& path, const std::string& bytes)
	{
		std::ofstream{path, std::ios::binary} << bytes;
	}

	// Each test gets its own, empty engine cache.
	class ObjectDetection : public ::testing::Test
	{
	protected:
		// Declared before m_home because members are built in declaration order, and m_home points
		// the data home into this folder.
		TempFolder m_folder;
		ScopedDataHome m_home{m_folder.native("data")};

		// Rendered once and shared by all tests, since the picture does not depend on the per-test
		// cache.
		static const Image& Face()
		{
			static const Image face = test::EmojiOnWhite(U'\U0001F642');
			return face;
		}
	};
} // namespace

TEST_F(ObjectDetection, FindsTheFaceInTheWholeImageAndNoFaceInTheCat)
{
	ASSERT_FALSE(Face().isEmpty()) << "the colour emoji face renders";
	CObjectDetection detection;
	detection.init();
	// The third argument is the neighbour count; a later test uses 0 so that every candidate
	// window counts.
	const Array<Rect> faces = detection.detectObjects(Face(), HaarCascade::FrontalFaceAlt2, 3, NoLimit, NoLimit);
	ASSERT_EQ(faces.size(), 1u);
	EXPECT_NEAR(faces[0].w, 100, 30);
	EXPECT_NEAR(faces[0].h, 100, 30);
	// Centred on the emoji.
	EXPECT_NEAR(faces[0].x + faces[0].w / 2, int32(Face().width()) / 2, 15);
	EXPECT_NEAR(faces[0].y + faces[0].h / 2, int32(Face().height()) / 2, 15);

	const Image cat = test::EmojiOnWhite(U'\U0001F408');
	ASSERT_FALSE(cat.isEmpty());
	EXPECT_TRUE(detection.detectObjects(cat, HaarCascade::FrontalFaceAlt2, 3, NoLimit, NoLimit).isEmpty());
}

TEST_F(ObjectDetection, RegionHitsAreTheCutOutHitsMovedByTheRegion)
{
	CObjectDetection detection;
	detection.init();
	const int32 w = int32(Face().width()), h = int32(Face().height());
	struct Case
	{
		const char* what;
		Rect region;
		Rect searched; // the part of the image the region covers
	};
	// Each searched rectangle is the region cut to the image. For example, {-50, -40, w - 10, h}
	// ends at x = w - 60 and y = h - 40, so the part searched is {0, 0, w - 60, h - 40}.
	const Case cases[] = {
	    {"inside", {20, 30, w - 40, h - 50}, {20, 30, w - 40, h - 50}},
	    {"whole image", {0, 0, w, h}, {0, 0, w, h}},
	    {"reaching past the top left", {-50, -40, w - 10, h}, {0, 0, w - 60, h - 40}},
	    {"reaching past the bottom right", {10, 5, w + 100, h + 100}, {10, 5, w - 10, h - 5}},
	};
	Array<Rect> all;
	Array<Rect> expectedAll;
	for (const auto& c : cases)
	{
		const Array<Rect> inRegion =
		    detection.detectObjects(Face(), HaarCascade::FrontalFaceAlt2, Array<Rect>{c.region}, 3, NoLimit, NoLimit);
		const Image cutOut = Face().clipped(c.searched);
		// Hits on the cut-out are in its own coordinates, so they are moved by the cut-out's
		// origin before comparing with the region search.
		Array<Rect> expected = detection.detectObjects(cutOut, HaarCascade::FrontalFaceAlt2, 3, NoLimit, NoLimit);
		for (Rect& r : expected)
		{
			r.x += c.searched.x;
			r.y += c.searched.y;
		}
		EXPECT_EQ(inRegion, expected) << c.what;
		EXPECT_EQ(inRegion.size(), 1u) << c.what;
		all.push_back(c.region);
		expectedAll.insert(expectedAll.end(), expected.begin(), expected.end());
	}
	// Outside the image, or empty: skipped. Results keep region order.
	all.push_back(Rect{w + 5, 0, 50, 50});
	all.push_back(Rect{0, 0, 0, 0});
	all.push_back(Rect{-100, -100, 50, 50});
	EXPECT_EQ(detection.detectObjects(Face(), HaarCascade::FrontalFaceAlt2, all, 3, NoLimit, NoLimit), expectedAll);
}

TEST_F(ObjectDetection, GrayMatrixIsReusedUntilTheSizeChanges)
{
	CObjectDetection detection;
	detection.init();
	const Image small(40, 30, Color{200, 200, 200, 255});
	(void)detection.detectObjects(small, HaarCascade::FrontalFaceAlt2, 3, NoLimit, NoLimit);
	(void)detection.detectObjects(Image(40, 30, Color{10, 10, 10, 255}), HaarCascade::FrontalCatFace, 3, NoLimit,
	                              NoLimit);
	// Two calls at 40 x 30 with different pixels and different cascades create the grey matrix
	// once; only the width change to 41 makes a second.
	EXPECT_EQ(detection.grayMatrixCreations(), 1u);
	(void)detection.detectObjects(Image(41, 30), HaarCascade::FrontalFaceAlt2, 3, NoLimit, NoLimit);
	EXPECT_EQ(detection.grayMatrixCreations(), 2u);
}

TEST_F(ObjectDetection, EmptyImageTouchesNothingAndADeletedCascadeStaysFailed)
{
	CObjectDetection detection;
	detection.init();
	const std::string eye = CachePath(HaarCascade::Eye);
	const std::string bytes = ReadAll(eye);
	ASSERT_FALSE(bytes.empty());
	ASSERT_TRUE(fs::remove(eye));

	// An empty image loads nothing, so the missing file is not noticed yet.
	EXPECT_TRUE(detection.detectObjects(Image{}, HaarCascade::Eye, 0, NoLimit, NoLimit).isEmpty());
	EXPECT_EQ(detection.grayMatrixCreations(), 0u);
	WriteAll(eye, bytes);
	// With no neighbour required every candidate window counts: a face has some.
	ASSERT_FALSE(detection.detectObjects(Face(), HaarCascade::Eye, 0, NoLimit, NoLimit).isEmpty())
	    << "the eye cascade works once its file is back";

	// A fresh instance meets the missing file on its first use. Restoring the file afterwards does
	// not bring the cascade back for that instance, while the first instance had loaded it
	// earlier.
	CObjectDetection other;
	other.init();
	ASSERT_TRUE(fs::remove(eye));
	EXPECT_TRUE(other.detectObjects(Face(), HaarCascade::Eye, 0, NoLimit, NoLimit).isEmpty());
	WriteAll(eye, bytes);
	EXPECT_TRUE(other.detectObjects(Face(), HaarCascade::Eye, 0, NoLimit, NoLimit).isEmpty())
	    << "a failed cascade stays failed for the run";
}

TEST_F(ObjectDetection, DamagedCachedCascadesFailWithoutThrowing)
{
	// The third entry is built with an explicit length of 16 because it holds NUL bytes that would
	// otherwise end the string early.
	const std::pair<HaarCascade, std::string> damaged[] = {
	    {HaarCascade::FrontalCatFace, "<?xml version=\"1.0\"?>\n<opencv_storage><cascade><stageType>BOOST"},
	    {HaarCascade::EyeEyeglasses, ""},
	    {HaarCascade::FrontalFaceAlt2, std::string("\x28\xb5\x2f\xfd garbage \0\1\2", 16)},
	};
	for (const auto& [cascade, bytes] : damaged)
	{
		// Written before init, so init finds these files already present in the cache.
		fs::create_directories(fs::path(CachePath(cascade)).parent_path());
		WriteAll(CachePath(cascade), bytes);
	}
	CObjectDetection detection;
	detection.init();
	for (const auto& [cascade, bytes] : damaged)
	{
		EXPECT_EQ(ReadAll(CachePath(cascade)), bytes) << "an existing cached file is never replaced";
		Array<Rect> found;
		EXPECT_NO_THROW(found = detection.detectObjects(Face(), cascade, 3, NoLimit, NoLimit));
		EXPECT_TRUE(found.isEmpty());
	}
	EXPECT_TRUE(detection.detectObjects(Face(), HaarCascade::FaceAnime, 3, NoLimit, NoLimit).isEmpty())
	    << "no anime-face cascade is embedded";
	// With neighbour count 0, the undamaged eye cascade still finds windows in the face, so one
	// damaged file does not stop the others.
	EXPECT_FALSE(detection.detectObjects(Face(), HaarCascade::Eye, 0, NoLimit, NoLimit).isEmpty())
	    << "the intact cascades still work";
}

TEST_F(ObjectDetection, SecondStartDecompressesNothing)
{
	{
		test::DebugCapture capture;
		EngineContext engine;
		// The first init in a fresh data folder writes the cascades and logs that it initialised.
		detail::Engine<IOrbakObjectDetection>()->init();
		EXPECT_NE(capture.text.find("[info] ℹ️ CObjectDetection initialized\n"), std::string::npos) << capture.text;
	}
	const HaarCascade present[] = {HaarCascade::FrontalFaceAlt2, HaarCascade::Eye, HaarCascade::EyeEyeglasses,
	                               HaarCascade::FrontalCatFace};
	for (const HaarCascade c : present)
	{
		ASSERT_TRUE(fs::exists(CachePath(c))) << int(c);
		// Overwritten with a marker after the first init; the second init must leave every marker
		// in place.
		WriteAll(CachePath(c), "marker");
	}
	// No file is ever written for the anime-face cascade, since none is embedded.
	EXPECT_FALSE(fs::exists(CachePath(HaarCascade::FaceAnime)));
	CObjectDetection second;
	second.init();
	for (const HaarCascade c : present)
	{
		EXPECT_EQ(ReadAll(CachePath(c)), "marker") << int(c);
	}
}

TEST_F(ObjectDetection, DetectionBeforeInitInitialisesFirst)
{
	CObjectDetection detection;
	// Calling detectObjects on an instance that was never initialised still finds the face and
	// writes the cascade file.
	EXPECT_EQ(detection.detectObjects(Face(), HaarCascade::FrontalFaceAlt2, 3, NoLimit, NoLimit).size(), 1u);
	EXPECT_TRUE(fs::exists(CachePath(HaarCascade::FrontalFaceAlt2)));
}
