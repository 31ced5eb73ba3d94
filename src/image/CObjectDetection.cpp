/*
 * Finds objects in images with OpenCV Haar cascades. init unpacks each bundled cascade resource
 * into the engine cache. prepare runs init if it has not run, loads the requested classifier from
 * the cache on first use and remembers a failed load per cascade. It then converts the image into
 * one grey matrix that is reused between calls and reallocated only when the size changes. Both
 * detectObjects forms search that matrix, either whole or through clipped region views, and return
 * hits in image coordinates; OpenCV exceptions become empty results.
 */
#include "CObjectDetection.hpp"
#include <opencv2/objdetect.hpp>
#include "foundation/FileSystem.hpp"
#include "foundation/Resource.hpp"
#include "foundation/Unicode.hpp"
#include "image/Image.hpp"
#include "runtime/Logger.hpp"

namespace orb
{
	namespace
	{
		// Indexed by size_t(cascade), so the order must follow the HaarCascade values 0 to 4.
		constexpr const char32* CascadeFiles[CObjectDetection::CascadeCount] = {
		    U"frontal_face_alt2.xml", U"eye.xml", U"eye_eyeglasses.xml", U"face_anime.xml", U"frontal_catface.xml"};

		// Passed to detectMultiScale as the ratio between successive search scales.
		constexpr double ScaleFactor = 1.1;

		Array<Rect> Detect(cv::CascadeClassifier& classifier, const cv::Mat& gray, const int32 minNeighbors,
		                   const Point& minSize, const Point& maxSize, const Point offset)
		{
			std::vector<cv::Rect> found;
			classifier.detectMultiScale(gray, found, ScaleFactor, minNeighbors, 0, cv::Size{minSize.x, minSize.y},
			                            cv::Size{maxSize.x, maxSize.y});
			Array<Rect> out;
			out.reserve(found.size());
			for (const cv::Rect& r : found)
			{
				out.push_back(Rect{r.x + offset.x, r.y + offset.y, r.width, r.height});
			}
			return out;
		}
	} // namespace

	struct CObjectDetection::OpenCVState
	{
		std::array<cv::CascadeClassifier, CascadeCount> classifiers;
		cv::Mat grayImage;
	};

	IOrbakObjectDetection* IOrbakObjectDetection::Create()
	{
		return new CObjectDetection();
	}

	CObjectDetection::CObjectDetection() : m_cv{std::make_unique<OpenCVState>()} {}

	CObjectDetection::~CObjectDetection()
	{
		LOG_TRACE(U"CObjectDetection::~CObjectDetection()");
	}

	String CObjectDetection::CachedCascadePath(const HaarCascade cascade)
	{
		return EngineCacheDirectory() + U"objdetect/haarcascade/" + CascadeFiles[size_t(cascade)];
	}

	void CObjectDetection::init()
	{
		LOG_TRACE(U"CObjectDetection::init()");
		for (size_t i = 0; i < CascadeCount; ++i)
		{
			// An existing copy is never replaced; a missing resource leaves the cascade to fail on first use.
			const String resource = Resource(U"engine/objdetect/haarcascade/" + String{CascadeFiles[i]} + U".zstdcmp");
			(void)detail::PrepareCachedCopy(resource, CachedCascadePath(HaarCascade(i)));
		}
		// This is set even when some copies failed, so prepare never reruns init; a missing
		// cascade then surfaces as a load failure.
		m_initialized = true;
		LOG_INFO(U"ℹ️ CObjectDetection initialized");
	}

	bool CObjectDetection::prepare(const Image& image, const HaarCascade cascade)
	{
		if (!m_initialized)
		{
			init();
		}
		const size_t index = size_t(cascade);
		// A failed load is remembered for the life of this object, so later calls return false at
		// once without retrying.
		if ((index >= CascadeCount) || image.isEmpty() || m_loadFailed[index])
		{
			return false;
		}
		cv::Mat& gray = m_cv->grayImage;
		// The grey matrix is shared across calls and cascades, and grayMatrixCreations counts each
		// reallocation.
		if ((gray.rows != int(image.height())) || (gray.cols != int(image.width())))
		{
			gray.create(int(image.height()), int(image.width()), CV_8UC1);
			++m_grayMatrixCreations;
		}
		cv::CascadeClassifier& classifier = m_cv->classifiers[index];
		if (classifier.empty())
		{
			bool loaded = false;
			try
			{
				loaded = classifier.load(Unicode::Narrow(CachedCascadePath(cascade)));
			}
			catch (const cv::Exception&)
			{
				// A damaged cached file: the cascade fails like a missing one.
				loaded = false;
			}
			if (!loaded || classifier.empty())
			{
				m_loadFailed[index] = true;
				return false;
			}
		}
		ConvertToGrayMat(image, gray);
		return true;
	}

	Array<Rect> CObjectDetection::detectObjects(const Image& image, const HaarCascade cascade,
	                                            const Array<Rect>& regions, const int32 minNeighbors,
	                                            const Point& minSize, const Point& maxSize)
	{
		if (!prepare(image, cascade))
		{
			return {};
		}
		Array<Rect> out;
		const cv::Mat& gray = m_cv->grayImage;
		for (const Rect& region : regions)
		{
			// A region reaching outside the image is searched where it overlaps it; an empty rest is skipped.
			const int64 x0 = std::max<int64>(region.x, 0), y0 = std::max<int64>(region.y, 0);
			// The sums are formed in int64 so x + w cannot overflow int32. Example: region x =
			// −10, w = 50 on a 30-wide image clips to x0 = 0, x1 = 30.
			const int64 x1 = std::min<int64>(int64{region.x} + region.w, gray.cols);
			const int64 y1 = std::min<int64>(int64{region.y} + region.h, gray.rows);
			if ((x1 <= x0) || (y1 <= y0))
			{
				continue;
			}
			// The ROI view shares the grey matrix's data rather than copying it.
			const cv::Mat view = gray(cv::Rect{int(x0), int(y0), int(x1 - x0), int(y1 - y0)});
			try
			{
				const Array<Rect> found = Detect(m_cv->classifiers[size_t(cascade)], view, minNeighbors, minSize,
				                                 maxSize, Point{int32(x0), int32(y0)});
				// Hits are appended region by region, so overlapping regions can report the same
				// object twice.
				out.insert(out.end(), found.begin(), found.end());
			}
			catch (const cv::Exception&)
			{
				// Sizes the classifier refuses find nothing in this region.
			}
		}
		return out;
	}

	Array<Rect> CObjectDetection::detectObjects(const Image& image, const HaarCascade cascade, const int32 minNeighbors,
	                                            const Point& minSize, const Point& maxSize)
	{
		if (!prepare(image, cascade))
		{
			return {};
		}
		try
		{
			return Detect(m_cv->classifiers[size_t(cascade)], m_cv->grayImage, minNeighbors, minSize, maxSize,
			              Point{0, 0});
		}
		catch (const cv::Exception&)
		{
			return {};
		}
	}
} // namespace orb
