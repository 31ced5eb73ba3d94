// Outlines of an image's opaque or bright pixels as polygons, traced by OpenCV on a mask of twice the size:
// the doubling keeps one-pixel features and corner contacts from collapsing into degenerate contours.
#include <cmath>
#include <opencv2/imgproc.hpp>
#include "image/Image.hpp"
#include "shapes/Polygon.hpp"

namespace orb
{
	namespace
	{
		// Chooses which channel is compared with the threshold. The grayscale entry points use
		// Red, so only red is read.
		enum class Channel
		{
			Alpha,
			Red,
		};

		// Each pixel becomes a 2×2 block: 255 when its channel value is strictly above threshold,
		// 0 otherwise. With threshold 0, alpha 1 already counts, and a 3×2 image yields a 6×4
		// mask.
		cv::Mat MakeMask(const Image& image, const Channel channel, const uint32 threshold)
		{
			const int w = int(image.width()), h = int(image.height());
			cv::Mat mask(h * 2, w * 2, CV_8UC1);
			for (int y = 0; y < h; ++y)
			{
				const Color* src = image.data() + size_t(y) * image.width();
				uint8* row0 = mask.ptr<uint8>(y * 2);
				uint8* row1 = mask.ptr<uint8>(y * 2 + 1);
				for (int x = 0; x < w; ++x)
				{
					const uint32 v = (channel == Channel::Alpha) ? src[x].a : src[x].r;
					const uint8 m = (v > threshold) ? 255 : 0;
					row0[x * 2] = row0[x * 2 + 1] = row1[x * 2] = row1[x * 2 + 1] = m;
				}
			}
			return mask;
		}

		// Copies a contour to Vec2 in reverse order, flipping the winding direction in which
		// OpenCV traced it.
		Array<Vec2> Reversed(const std::vector<cv::Point>& contour)
		{
			Array<Vec2> ring;
			ring.reserve(contour.size());
			for (auto it = contour.rbegin(); it != contour.rend(); ++it)
			{
				ring.push_back(Vec2{double(it->x), double(it->y)});
			}
			return ring;
		}

		void AppendValid(Array<Polygon>& out, const Array<Vec2>& outer, const Array<Array<Vec2>>& holes)
		{
			// MakeValid may return several polygons from one ring; empty ones are dropped.
			for (Polygon& p : Polygon::MakeValid(outer, holes))
			{
				if (!p.isEmpty())
				{
					out.push_back(std::move(p));
				}
			}
		}

		Array<Polygon> ToPolygons(const Image& image, const Channel channel, const uint32 threshold,
		                          const bool allowHoles)
		{
			Array<Polygon> out;
			if (image.isEmpty())
			{
				return out;
			}
			try
			{
				const cv::Mat mask = MakeMask(image, channel, threshold);
				std::vector<std::vector<cv::Point>> contours;
				if (allowHoles)
				{
					std::vector<cv::Vec4i> hierarchy;
					cv::findContours(mask, contours, hierarchy, cv::RETR_CCOMP, cv::CHAIN_APPROX_SIMPLE,
					                 cv::Point{0, 0});
					const int count = int(contours.size());
					// Outer borders are siblings from index 0; their children are their holes.
					for (int i = 0; (i >= 0) && (i < count); i = hierarchy[size_t(i)][0])
					{
						// An outer ring of fewer than three points is skipped together with its
						// holes.
						if (contours[size_t(i)].size() < 3)
						{
							continue;
						}
						Array<Vec2> outer = Reversed(contours[size_t(i)]);
						detail::SeparateRepeatedPoints(outer);
						Array<Array<Vec2>> holes;
						// Children are walked through their next-sibling links, hierarchy[c][0],
						// until -1.
						for (int c = hierarchy[size_t(i)][2]; (c >= 0) && (c < count); c = hierarchy[size_t(c)][0])
						{
							holes.push_back(Reversed(contours[size_t(c)]));
						}
						AppendValid(out, outer, holes);
					}
				}
				else
				{
					// Without holes, only the outermost borders are retrieved, so islands lying
					// inside a hole are not returned.
					cv::findContours(mask, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_SIMPLE, cv::Point{0, 0});
					for (const auto& contour : contours)
					{
						if (contour.size() >= 3)
						{
							AppendValid(out, Reversed(contour), {});
						}
					}
				}
			}
			catch (const cv::Exception&)
			{
				// Any OpenCV failure yields no polygons at all, not a partial list.
				return {};
			}
			for (Polygon& p : out)
			{
				// Halving turns mask coordinates back into image pixels, so a mask point (6, 4)
				// becomes (3, 2).
				p.scale(0.5);
			}
			return out;
		}

		Polygon Largest(Array<Polygon> polygons)
		{
			if (polygons.isEmpty())
			{
				return Polygon{};
			}
			size_t best = 0;
			double bestArea = 0.0;
			// With a single polygon, no area is computed. If every area is 0, index 0 is returned.
			if (polygons.size() > 1)
			{
				for (size_t i = 0; i < polygons.size(); ++i)
				{
					// Strictly larger only: the first of equal polygons wins.
					if (const double area = polygons[i].area(); area > bestArea)
					{
						bestArea = area;
						best = i;
					}
				}
			}
			return std::move(polygons[best]);
		}
	} // namespace

	namespace detail
	{
		void SeparateRepeatedPoints(Array<Vec2>& ring)
		{
			const size_t n = ring.size();
			const double angle = 1.5707963267948966;
			const double s = std::sin(angle), c = std::cos(angle);
			// Each later point equal to ring[i] is pushed 0.5 mask units (0.25 pixel after
			// halving) at a right angle to the edge from its predecessor. For example, predecessor
			// (4, 0) and point (2, 0) give d = (2, 0) and u = (0.5, 0), and the point moves to
			// about (2, 0.5).
			for (size_t i = 0; i + 1 < n; ++i)
			{
				for (size_t j = i + 1; j < n; ++j)
				{
					if ((ring[j].x != ring[i].x) || (ring[j].y != ring[i].y))
					{
						continue;
					}
					const Vec2 d = ring[j - 1] - ring[j];
					const double length = std::sqrt(d.x * d.x + d.y * d.y);
					if (length == 0.0)
					{
						continue; // no direction to move along
					}
					const Vec2 u{0.5 * d.x / length, 0.5 * d.y / length};
					ring[j] = ring[j] + Vec2{u.x * c - u.y * s, u.x * s + u.y * c};
				}
			}
		}
	} // namespace detail

	Polygon Image::alphaToPolygon(const uint32 threshold, const bool allowHoles) const
	{
		return Largest(alphaToPolygons(threshold, allowHoles));
	}

	Polygon Image::alphaToPolygonCentered(const uint32 threshold, const bool allowHoles) const
	{
		// Shifts by half the image size so its centre sits at the origin: a 64×32 image moves by
		// (-32, -16).
		return alphaToPolygon(threshold, allowHoles).movedBy(m_width * -0.5, m_height * -0.5);
	}

	Polygon Image::grayscaleToPolygon(const uint32 threshold, const bool allowHoles) const
	{
		return Largest(grayscaleToPolygons(threshold, allowHoles));
	}

	Polygon Image::grayscaleToPolygonCentered(const uint32 threshold, const bool allowHoles) const
	{
		return grayscaleToPolygon(threshold, allowHoles).movedBy(m_width * -0.5, m_height * -0.5);
	}

	Array<Polygon> Image::alphaToPolygons(const uint32 threshold, const bool allowHoles) const
	{
		return ToPolygons(*this, Channel::Alpha, threshold, allowHoles);
	}

	Array<Polygon> Image::grayscaleToPolygons(const uint32 threshold, const bool allowHoles) const
	{
		return ToPolygons(*this, Channel::Red, threshold, allowHoles);
	}
} // namespace orb
