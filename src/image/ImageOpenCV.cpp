/*
 * Runs OpenCV routines on Image data by copying pixels into a cv::Mat and back. floodFill converts
 * to BGR, fills, then copies only the colour channels back. ConvertToGrayMat writes luma bytes
 * into a matrix the caller provides.
 */
#include "image/Image.hpp"
#include <opencv2/imgproc.hpp>

namespace orb
{
	Image& Image::floodFill(Point seed, const Color& color, FloodFillConnectivity connectivity, int32 lowerDifference,
	                        int32 upperDifference)
	{
		if (isEmpty() || (seed.x < 0) || (seed.y < 0) || (static_cast<uint32>(seed.x) >= m_width) ||
		    (static_cast<uint32>(seed.y) >= m_height))
		{
			return *this;
		}

		cv::Mat_<cv::Vec3b> mat(static_cast<int>(m_height), static_cast<int>(m_width));
		const Color* src = data();
		for (int y = 0; y < mat.rows; ++y)
		{
			cv::Vec3b* row = mat[y];
			for (int x = 0; x < mat.cols; ++x, ++src)
			{
				row[x] = cv::Vec3b{src->b, src->g, src->r};
			}
		}

		const double lo = lowerDifference, up = upperDifference;
		// FLOODFILL_FIXED_RANGE compares each pixel with the seed's colour rather than with its
		// filled neighbour. The same lower and upper difference applies to all three channels.
		cv::floodFill(mat, cv::Point{seed.x, seed.y},
		              cv::Scalar{double(color.b), double(color.g), double(color.r), 0.0}, nullptr,
		              cv::Scalar{lo, lo, lo, lo}, cv::Scalar{up, up, up, up},
		              static_cast<int>(connectivity) | 0xFF00 | cv::FLOODFILL_FIXED_RANGE);

		// Alpha is left as it was: only the colour channels come back.
		Color* dst = data();
		for (int y = 0; y < mat.rows; ++y)
		{
			const cv::Vec3b* row = mat[y];
			for (int x = 0; x < mat.cols; ++x, ++dst)
			{
				dst->r = row[x][2];
				dst->g = row[x][1];
				dst->b = row[x][0];
			}
		}
		return *this;
	}

	void ConvertToGrayMat(const Image& image, cv::Mat& mat)
	{
		if (image.isEmpty())
		{
			return;
		}
		// These are BT.601 weights, truncated by the cast: pure red (255, 0, 0) gives 76.245,
		// stored as 76.
		const auto gray = [](const Color& c) { return static_cast<uint8>(0.299 * c.r + 0.587 * c.g + 0.114 * c.b); };
		const Color* src = image.data();
		// mat must already have the image's height and width with one byte per element, since
		// nothing here allocates it. A continuous matrix is filled in one pass, otherwise row by
		// row.
		if (mat.isContinuous())
		{
			std::transform(src, src + image.num_pixels(), mat.ptr<uint8>(), gray);
			return;
		}
		for (uint32 y = 0; y < image.height(); ++y, src += image.width())
		{
			std::transform(src, src + image.width(), mat.ptr<uint8>(static_cast<int>(y)), gray);
		}
	}
} // namespace orb
