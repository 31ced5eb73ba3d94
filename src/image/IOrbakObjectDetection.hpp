#pragma once
#include "foundation/Array.hpp"
#include "foundation/PointVector.hpp"
#include "shapes/Rect.hpp"

namespace orb
{
	class Image;

	// The built-in Haar cascades.
	enum class HaarCascade : int32
	{
		FrontalFaceAlt2 = 0,
		Eye = 1,
		EyeEyeglasses = 2,
		FaceAnime = 3,
		FrontalCatFace = 4,
	};

	class IOrbakObjectDetection
	{
	public:
		static IOrbakObjectDetection* Create();

		virtual ~IOrbakObjectDetection() = default;
		virtual void init() = 0;
		// The objects found inside the regions, in image coordinates, region by region. A size of (0, 0) sets
		// no limit.
		[[nodiscard]] virtual Array<Rect> detectObjects(const Image& image, HaarCascade cascade,
		                                                const Array<Rect>& regions, int32 minNeighbors,
		                                                const Point& minSize, const Point& maxSize) = 0;
		[[nodiscard]] virtual Array<Rect> detectObjects(const Image& image, HaarCascade cascade, int32 minNeighbors,
		                                                const Point& minSize, const Point& maxSize) = 0;
	};
}
