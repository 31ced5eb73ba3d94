// Shapes painted into images on the processor: circles, ellipses and points by the engine's own loops, the
// other overwrites by OpenCV's drawing over a view of the pixels, the other paints by the span rasteriser.
#include <algorithm>
#include <cmath>
#include <span>
#include <opencv2/imgproc.hpp>
#include "image/Image.hpp"
#include "image/ImagePainting.hpp"
#include "image/RasterClip.hpp"
#include "image/SpanRasteriser.hpp"
#include "shapes/Circle.hpp"
#include "shapes/Ellipse.hpp"
#include "shapes/Line.hpp"
#include "shapes/LineString.hpp"
#include "shapes/Polygon.hpp"
#include "shapes/Quad.hpp"
#include "shapes/RoundRect.hpp"
#include "shapes/Shape2D.hpp"
#include "shapes/Triangle.hpp"

namespace orb
{
	namespace
	{
		// Overwrite lines are clamped to this thickness, and OverwritePolyline hands anything
		// beyond it to OpenCV to be refused.
		constexpr int32 MaxThickness = detail::RasterMaxThickness;

		// A header over the image's own pixels; the colour passes as (r, g, b, a), so channels keep their meaning.
		cv::Mat MatrixView(Image& image)
		{
			// No pixels are copied: OpenCV writes straight into the image. Each row is width · 4
			// bytes, which matches the image's own row-major layout.
			return cv::Mat{int(image.height()), int(image.width()), CV_8UC4, image.data(), size_t{image.width()} * 4};
		}

		cv::Scalar ScalarOf(const Color& c)
		{
			return cv::Scalar{double(c.r), double(c.g), double(c.b), double(c.a)};
		}

		int LineType(const bool antialiased)
		{
			// Without anti-aliasing OpenCV draws 8-connected lines.
			return antialiased ? cv::LINE_AA : cv::LINE_8;
		}

		std::vector<cv::Point> ToCv(const std::span<const Point> points)
		{
			std::vector<cv::Point> out;
			out.reserve(points.size());
			for (const Point p : points)
			{
				out.emplace_back(p.x, p.y);
			}
			return out;
		}

		std::vector<std::vector<cv::Point>> ToCv(const Array<Array<Point>>& parts)
		{
			std::vector<std::vector<cv::Point>> out;
			out.reserve(parts.size());
			for (const Array<Point>& part : parts)
			{
				out.push_back(ToCv(part));
			}
			return out;
		}

		// OpenCV draws fills and thick lines from 16.16 points (shift 16) exactly as from whole pixels, and a cut end
		// keeps its fraction there; thin lines go as whole pixels, which it walks only inside the image. Its filler
		// of convex shapes alone traces a different outline from 16.16 points without anti-aliasing.
		constexpr int CvShift = detail::SixteenBits;

		// The polygon's rings moved by the offset and cut to the coordinate range, rings left empty dropped;
		// false for a NaN coordinate (the polygon then draws nothing).
		bool ToRings(const Polygon& polygon, const Vec2 offset, const int32 fraction, Array<Array<Point>>& rings)
		{
			// Starts from nothing, so when a NaN is found in a hole, the rings already pushed are
			// simply never drawn, because the caller stops on false.
			rings.clear();
			Array<Point> ring;
			if (!detail::ToRasterRing(polygon.outer(), offset, fraction, ring))
			{
				return false;
			}
			if (!ring.isEmpty())
			{
				// Pushed by copy, because `ring` is reused for every hole and ToRasterRing clears
				// it first.
				rings.push_back(ring);
			}
			for (const auto& hole : polygon.holes())
			{
				if (!detail::ToRasterRing(hole, offset, fraction, ring))
				{
					return false;
				}
				if (!ring.isEmpty())
				{
					rings.push_back(ring);
				}
			}
			return true;
		}

		uint8 Mix(const uint32 c, const uint32 d, const uint32 k)
		{
			// Weight k runs from 0 (keep d) to 255 (take c); callers keep k within that range.
			// Example: c = 200, d = 0, k = 128 gives 25600 / 255 = 100.
			return uint8((c * k + d * (255 - k)) / 255);
		}

		// The single-colour blend of red, green and blue with weight k; alpha stays.
		void Blend(Color& p, const Color& c, const uint32 k)
		{
			p.r = Mix(c.r, p.r, k);
			p.g = Mix(c.g, p.g, k);
			p.b = Mix(c.b, p.b, k);
		}

		// A fully covered pixel of a paint: an opaque colour is stored, any other blended by its alpha.
		void PaintCovered(Color& p, const Color& c)
		{
			// Copies red, green and blue only, so the destination's alpha stays as it was.
			if (c.a == 255)
			{
				p.r = c.r;
				p.g = c.g;
				p.b = c.b;
			}
			else
			{
				Blend(p, c, c.a);
			}
		}

		// All four channels mixed with weight k (anti-aliased edges of an overwrite).
		void MixAll(Color& p, const Color& c, const uint32 k)
		{
			// Used only by overwrites, where alpha fades toward the colour's alpha like the other
			// channels.
			Blend(p, c, k);
			p.a = Mix(c.a, p.a, k);
		}

		// Columns or rows trunc(lo) .. trunc(hi) - 1 clipped to 0 .. size - 1; false when empty or NaN.
		bool PixelRange(const double lo, const double hi, const uint32 size, int32& first, int32& last)
		{
			if (std::isnan(lo) || std::isnan(hi))
			{
				return false;
			}
			// Clamped before the cast: values beyond the image cannot change the clipped range.
			const double limit = double(size) + 1.0;
			const int64 a = int64(std::clamp(std::trunc(lo), -1.0, limit));
			const int64 b = int64(std::clamp(std::trunc(hi), -1.0, limit)) - 1;
			first = int32(std::max<int64>(a, 0));
			last = int32(std::min<int64>(b, int64{size} - 1));
			// False also when lo ≥ hi after truncation.
			return first <= last;
		}

		// The pixels of a bounding box, visited with their offsets from a centre.
		template <class F>
		void ForBox(Image& image, const double x0, const double x1, const double y0, const double y1, F&& f)
		{
			// The callback receives the pixel and its absolute column and row. Callers work out
			// their own offsets from the centre.
			int32 cx0, cx1, cy0, cy1;
			if (image.isEmpty() || !PixelRange(x0, x1, image.width(), cx0, cx1) ||
			    !PixelRange(y0, y1, image.height(), cy0, cy1))
			{
				return;
			}
			for (int32 py = cy0; py <= cy1; ++py)
			{
				Color* row = image.data() + size_t(py) * image.width();
				for (int32 px = cx0; px <= cx1; ++px)
				{
					f(row[px], px, py);
				}
			}
		}

		// Paint keeps the destination alpha and blends by the colour's alpha; Overwrite stores the
		// colour, alpha included.
		enum class Manner
		{
			Paint,
			Overwrite,
		};

		// Columns of row dy (from the centre) that lie well inside radius `inner`: [first, last], empty when
		// first > last. One column of slack on each side keeps rounding out of the decision; the pixels left
		// out are measured exactly.
		void InnerColumns(const double cx, const double dy, const double inner, int64& first, int64& last)
		{
			// Squared half-width of the chord of the inner circle on this row.
			const double h2 = inner * inner - dy * dy;
			first = 1;
			last = 0;
			// Returns the empty run (first 1, last 0) when the row misses the inner circle or the
			// inner radius is not positive.
			if ((inner > 0) && (h2 > 0))
			{
				const double h = std::sqrt(h2);
				// Example: cx = 10, h = 3.2 gives floor(6.8) + 2 = 8 and ceil(13.2) - 2 = 12, so
				// columns 8 to 12 are filled without measuring.
				first = int64(std::floor(cx - h)) + 2;
				last = int64(std::ceil(cx + h)) - 2;
			}
		}

		void FilledCircle(const Circle& c, Image& image, const Color& color, const bool antialiased, const Manner m)
		{
			// The half pixel is added to the radius, so the edge falls at the border of the
			// outermost pixel rather than at its centre.
			const double R2 = (c.r + 0.5) * (c.r + 0.5);
			const double R = std::sqrt(R2);
			const auto full = [&](Color& p) { (m == Manner::Paint) ? PaintCovered(p, color) : void(p = color); };
			// The paint starts one column and row lower than the overwrite.
			const double low = (m == Manner::Paint) ? 1.0 : 0.0;
			if (!antialiased)
			{
				// The plain path measures from pixel indices with no half-pixel shift. The bounds
				// are one wider on the upper side, so the last covered column is inside the box.
				ForBox(image, c.x - c.r - low, c.x + c.r + 1, c.y - c.r - low, c.y + c.r + 1,
				       [&](Color& p, const int32 px, const int32 py)
				       {
					       const double dx = c.x - px, dy = c.y - py;
					       if (dx * dx + dy * dy <= R2)
					       {
						       full(p);
					       }
				       });
				return;
			}
			// The anti-aliased path recomputes the clipped bounds itself, because it writes whole
			// runs into rows instead of going pixel by pixel through ForBox.
			int32 cx0, cx1, cy0, cy1;
			if (image.isEmpty() || !PixelRange(c.x - c.r - low, c.x + c.r + 1, image.width(), cx0, cx1) ||
			    !PixelRange(c.y - c.r - low, c.y + c.r + 1, image.height(), cy0, cy1))
			{
				return;
			}
			const detail::SingleColourBlend paintRun{color};
			// Distances between pixel centres: the centre's pixel is (x - 0.5, y - 0.5) away.
			const double ox = c.x - 0.5, oy = c.y - 0.5;
			for (int32 py = cy0; py <= cy1; ++py)
			{
				Color* row = image.data() + size_t(py) * image.width();
				const double dy = oy - py;
				int64 innerFirst, innerLast;
				// R - 1 is used because a pixel nearer than R - 1 has cover above 1, which is
				// exactly the "fully covered" case measured below.
				InnerColumns(ox, dy, R - 1.0, innerFirst, innerLast);
				// The run is clipped to the visible columns; if it lies wholly outside, innerFirst
				// > innerLast and every pixel is measured.
				innerFirst = std::max<int64>(innerFirst, cx0);
				innerLast = std::min<int64>(innerLast, cx1);
				for (int32 px = cx0; px <= cx1; ++px)
				{
					if ((px == innerFirst) && (innerFirst <= innerLast))
					{
						// Well inside: covered without measuring.
						const size_t n = size_t(innerLast - innerFirst) + 1;
						if (m == Manner::Paint)
						{
							paintRun(row + px, n);
						}
						else
						{
							std::fill_n(row + px, n, color);
						}
						// The loop's ++px then resumes at the first column after the run.
						px = int32(innerLast);
						continue;
					}
					const double dx = ox - px;
					// Distance from the pixel centre to the edge. Example: R = 5.5 and distance
					// 5.0 give cover 0.5, which is written as weight 127.
					const double cover = R - std::sqrt(dx * dx + dy * dy);
					if (cover > 1.0)
					{
						full(row[px]);
					}
					else if (cover > 0.0)
					{
						if (m == Manner::Overwrite)
						{
							MixAll(row[px], color, uint32(cover * 255));
						}
						else
						{
							// A translucent paint scales its own alpha by the cover. Example:
							// alpha 128 at cover 0.5 gives weight 64.
							Blend(row[px], color, uint32((color.a == 255) ? cover * 255 : color.a * cover));
						}
					}
				}
			}
		}

		void CircleFrame(const Circle& c, Image& image, const double inner, const double outer, const Color& color,
		                 const bool antialiased, const Manner m)
		{
			// Example: r = 10, inner 2, outer 3 give Ro = 13.5 and Ri = 8.5. A negative r - inner
			// + 0.5 still squares to a positive Ri.
			const double Ro2 = (c.r + outer + 0.5) * (c.r + outer + 0.5);
			const double Ri2 = (c.r - inner + 0.5) * (c.r - inner + 0.5);
			const double Ro = std::sqrt(Ro2), Ri = std::sqrt(Ri2);
			const auto full = [&](Color& p) { (m == Manner::Paint) ? PaintCovered(p, color) : void(p = color); };
			ForBox(image, c.x - c.r - outer, c.x + c.r + 1 + outer, c.y - c.r - outer, c.y + c.r + 1 + outer,
			       [&](Color& p, const int32 px, const int32 py)
			       {
				       const double dx = c.x - px, dy = c.y - py;
				       const double d2 = dx * dx + dy * dy;
				       if (!antialiased)
				       {
					       // Without anti-aliasing, the band between the two squared radii, both
					       // ends included, is covered fully.
					       if ((Ri2 <= d2) && (d2 <= Ro2))
					       {
						       full(p);
					       }
					       return;
				       }
				       // Frames measure from the centre itself, not from the centre's pixel.
				       const double dist = std::sqrt(d2);
				       // Each edge fades across one pixel, centred on Ri and on Ro.
				       if ((dist <= Ri - 0.5) || (dist >= Ro + 0.5))
				       {
					       return;
				       }
				       double cover = 1.0;
				       if (dist < Ri + 0.5)
				       {
					       // Example: Ri = 8.5 at distance 8.3 gives cover 8.3 - 8.0 = 0.3.
					       cover = dist - (Ri - 0.5);
				       }
				       else if (dist > Ro - 0.5)
				       {
					       cover = (Ro + 0.5) - dist;
				       }
				       if (cover >= 1.0)
				       {
					       full(p);
				       }
				       else if (m == Manner::Overwrite)
				       {
					       MixAll(p, color, uint32(cover * 255));
				       }
				       else
				       {
					       Blend(p, color, uint32((color.a == 255) ? cover * 255 : cover * color.a));
				       }
			       });
		}

		void FilledEllipse(const Ellipse& e, Image& image, const Color& color, const Manner m)
		{
			// Each semi-axis gains half a pixel, as the circle's radius does.
			const double A2 = (e.a + 0.5) * (e.a + 0.5), B2 = (e.b + 0.5) * (e.b + 0.5);
			ForBox(image, e.x - e.a, e.x + e.a + 1, e.y - e.b, e.y + e.b + 1,
			       [&](Color& p, const int32 px, const int32 py)
			       {
				       const double dx = e.x - px, dy = e.y - py;
				       // dx²/A2 + dy²/B2 ≤ 1, multiplied through by A2·B2 so that no division is
				       // needed. Ellipses have no anti-aliasing.
				       if (dy * dy * A2 + dx * dx * B2 <= A2 * B2)
				       {
					       (m == Manner::Paint) ? PaintCovered(p, color) : void(p = color);
				       }
			       });
		}

		int32 ImageSide(const uint32 side)
		{
			return int32(side);
		}

		void PaintRuns(Image& image, const Array<detail::PixelRun>& runs, const Color& color)
		{
			detail::BlendRuns(image, runs, color);
		}

		// The corners are cut to the filled range as a ring in whole pixels. A NaN corner, or a
		// ring cut away entirely, paints nothing.
		template <size_t N> void PaintConvex(const Vec2 (&corners)[N], Image& image, const Color& color)
		{
			Array<Point> pts;
			if (image.isEmpty() || !detail::ToRasterRing(corners, Vec2{0, 0}, detail::WholePixels, pts) ||
			    pts.isEmpty())
			{
				return;
			}
			// The convex runs are computed for the image's size and then blended with the colour.
			PaintRuns(image, detail::ConvexRuns(pts, ImageSide(image.width()), ImageSide(image.height())), color);
		}

		template <size_t N>
		void OverwriteConvex(const Vec2 (&corners)[N], Image& image, const Color& color, const bool antialiased)
		{
			// 16.16 fixed point with anti-aliasing, whole pixels without it, for the reason given
			// at CvShift.
			const int shift = antialiased ? CvShift : 0;
			Array<Point> pts;
			if (image.isEmpty() || !detail::ToRasterRing(corners, Vec2{0, 0}, shift, pts) || pts.isEmpty())
			{
				return;
			}
			cv::Mat view = MatrixView(image);
			// Writes through the view into the image; the colour's alpha is stored, not blended.
			cv::fillConvexPoly(view, ToCv(pts), ScalarOf(color), LineType(antialiased), shift);
		}

		void PaintPolygon(const Polygon& polygon, Image& image, const Vec2 offset, const Color& color)
		{
			Array<Array<Point>> rings;
			// Whole pixels. Holes are passed as further rings in the same list as the outer ring.
			if (polygon.isEmpty() || image.isEmpty() || !ToRings(polygon, offset, detail::WholePixels, rings))
			{
				return;
			}
			PaintRuns(image, detail::PolygonRuns(rings, ImageSide(image.width()), ImageSide(image.height())), color);
		}

		void OverwritePolygon(const Polygon& polygon, Image& image, const Vec2 offset, const Color& color,
		                      const bool antialiased)
		{
			Array<Array<Point>> rings;
			// Unlike the paint, this returns early when every ring was cut away, so fillPoly is
			// never given an empty list.
			if (polygon.isEmpty() || image.isEmpty() || !ToRings(polygon, offset, CvShift, rings) || rings.isEmpty())
			{
				return;
			}
			cv::Mat view = MatrixView(image);
			// The offset is already applied in ToRings, so OpenCV's own offset stays zero.
			cv::fillPoly(view, ToCv(rings), ScalarOf(color), LineType(antialiased), CvShift, cv::Point{0, 0});
		}
	} // namespace

	namespace ImagePainting
	{
		void OverwritePolyline(const LineString& lines, Image& dst, const int32 thickness, const Color& color,
		                       const bool antialiased, const bool closed)
		{
			if (dst.isEmpty() || lines.isEmpty())
			{
				return;
			}
			cv::Mat view = MatrixView(dst);
			// Negative thicknesses and thicknesses above the maximum are sent on with a single
			// dummy point, so OpenCV raises its error and the cut is never computed.
			if (thickness < 0 || thickness > MaxThickness)
			{
				// The thickness goes to OpenCV unchecked: it refuses this one with its own error, before drawing
				// anything and wherever the points lie, and the caller gets that error.
				cv::polylines(view, std::vector<cv::Point>{cv::Point{0, 0}}, closed, ScalarOf(color), thickness,
				              LineType(antialiased), 0);
				return;
			}
			// Thicknesses 0 and 1 take thin reach and whole pixels; thicker lines take the filled
			// range in 16.16.
			const bool thin = thickness <= 1;
			const int shift = thin ? 0 : CvShift;
			detail::RasterPolyline cut;
			if (!detail::ToRasterPolyline(lines, Vec2{0, 0}, closed, thin ? detail::Reach::Thin : detail::Reach::Filled,
			                              shift, cut) ||
			    cut.parts.isEmpty())
			{
				return;
			}
			// cut.closed is true only when nothing was cut; a cut closed polyline is drawn as open
			// parts that already include the closing segment.
			cv::polylines(view, ToCv(cut.parts), cut.closed, ScalarOf(color), thickness, LineType(antialiased), shift);
		}

		void PaintPolyline(const LineString& lines, Image& dst, const int32 thickness, const Color& color,
		                   const bool closed)
		{
			// One-pixel lines are clipped to the image by the rasteriser itself, from any 32-bit end points.
			const detail::Reach reach = (thickness <= 1) ? detail::Reach::Thin : detail::Reach::Filled;
			detail::RasterPolyline cut;
			// A NaN point paints nothing; an empty polyline gives no parts.
			if (dst.isEmpty() || !detail::ToRasterPolyline(lines, Vec2{0, 0}, closed, reach, detail::WholePixels, cut))
			{
				return;
			}
			PaintRuns(
			    dst,
			    detail::PolylineRuns(cut.parts, cut.closed, thickness, ImageSide(dst.width()), ImageSide(dst.height())),
			    color);
		}
	} // namespace ImagePainting

	const Point& Point::paint(Image& dst, const Color& color) const
	{
		// Negative coordinates are rejected before the unsigned comparisons, which would otherwise
		// let them through.
		if ((x >= 0) && (y >= 0) && (uint32(x) < dst.width()) && (uint32(y) < dst.height()))
		{
			// Blended by the colour's alpha; the pixel's alpha is kept.
			Blend(dst(size_t(x), size_t(y)), color, color.a);
		}
		return *this;
	}

	const Point& Point::overwrite(Image& dst, const Color& color) const
	{
		if ((x >= 0) && (y >= 0) && (uint32(x) < dst.width()) && (uint32(y) < dst.height()))
		{
			dst(size_t(x), size_t(y)) = color;
		}
		return *this;
	}

	const Line& Line::paint(Image& dst, const Color& color) const
	{
		return paint(dst, 1, color);
	}

	const Line& Line::paint(Image& dst, const int32 thickness, const Color& color) const
	{
		// Zero or negative thickness draws nothing.
		if (thickness > 0)
		{
			// The segment goes through the same path as any other polyline.
			ImagePainting::PaintPolyline(LineString{begin, end}, dst, thickness, color, false);
		}
		return *this;
	}

	const Line& Line::overwrite(Image& dst, const Color& color, const bool antialiased) const
	{
		return overwrite(dst, 1, color, antialiased);
	}

	const Line& Line::overwrite(Image& dst, const int32 thickness, const Color& color, const bool antialiased) const
	{
		// Only thickness exactly 1 is thin; the check below has already excluded 0 and negative
		// values.
		const bool thin = thickness == 1;
		const int shift = thin ? 0 : CvShift;
		Point p0, p1;
		if ((thickness > 0) && !dst.isEmpty() &&
		    detail::ClipToRaster(begin, end, thin ? detail::Reach::Thin : detail::Reach::Filled, shift, p0, p1))
		{
			cv::Mat view = MatrixView(dst);
			cv::line(view, cv::Point{p0.x, p0.y}, cv::Point{p1.x, p1.y}, ScalarOf(color),
			         std::min(thickness, MaxThickness), LineType(antialiased), shift);
		}
		return *this;
	}

	const Line& Line::paintArrow(Image& dst, const double width, const Vec2& headSize, const Color& color) const
	{
		Polygon{Shape2D::Arrow(begin, end, width, headSize)}.paint(dst, color);
		return *this;
	}

	const Line& Line::overwriteArrow(Image& dst, const double width, const Vec2& headSize, const Color& color) const
	{
		// The arrow overwrite is always anti-aliased.
		Polygon{Shape2D::Arrow(begin, end, width, headSize)}.overwrite(dst, color, true);
		return *this;
	}

	const RoundRect& RoundRect::paint(Image& dst, const Color& color) const
	{
		asPolygon().paint(dst, color);
		return *this;
	}

	const RoundRect& RoundRect::overwrite(Image& dst, const Color& color, const bool antialiased) const
	{
		asPolygon().overwrite(dst, color, antialiased);
		return *this;
	}

	namespace
	{
		// The frame's outline and its thickness; the sum in 64 bits, as the two may be near the int32 limits.
		std::pair<LineString, int32> RoundRectFrame(const RoundRect& rect, const int32 inner, const int32 outer)
		{
			// The sum is widened and clamped to int32. Example: inner 2, outer 4 give thickness 6
			// and a shift of (4 - 2) / 2 = 1 passed to RoundRectOutline.
			const int64 thickness = std::clamp<int64>(int64{inner} + outer, INT32_MIN, INT32_MAX);
			return {LineString{RoundRectOutline(rect, (double(outer) - double(inner)) * 0.5)}, int32(thickness)};
		}
	} // namespace

	const RoundRect& RoundRect::paintFrame(Image& dst, const int32 innerThickness, const int32 outerThickness,
	                                       const Color& color) const
	{
		const auto [outline, thickness] = RoundRectFrame(*this, innerThickness, outerThickness);
		// Drawn as a closed polyline of the combined thickness.
		outline.paintClosed(dst, thickness, color);
		return *this;
	}

	const RoundRect& RoundRect::overwriteFrame(Image& dst, const int32 innerThickness, const int32 outerThickness,
	                                           const Color& color, const bool antialiased) const
	{
		const auto [outline, thickness] = RoundRectFrame(*this, innerThickness, outerThickness);
		outline.overwriteClosed(dst, thickness, color, antialiased);
		return *this;
	}

	const Circle& Circle::paint(Image& dst, const Color& color, const bool antialiased) const
	{
		// The paint and overwrite differ only in their Manner and share FilledCircle.
		FilledCircle(*this, dst, color, antialiased, Manner::Paint);
		return *this;
	}

	const Circle& Circle::overwrite(Image& dst, const Color& color, const bool antialiased) const
	{
		FilledCircle(*this, dst, color, antialiased, Manner::Overwrite);
		return *this;
	}

	const Circle& Circle::paintFrame(Image& dst, const double innerThickness, const double outerThickness,
	                                 const Color& color, const bool antialiased) const
	{
		CircleFrame(*this, dst, innerThickness, outerThickness, color, antialiased, Manner::Paint);
		return *this;
	}

	const Circle& Circle::overwriteFrame(Image& dst, const double innerThickness, const double outerThickness,
	                                     const Color& color, const bool antialiased) const
	{
		CircleFrame(*this, dst, innerThickness, outerThickness, color, antialiased, Manner::Overwrite);
		return *this;
	}

	const Ellipse& Ellipse::paint(Image& dst, const Color& color) const
	{
		FilledEllipse(*this, dst, color, Manner::Paint);
		return *this;
	}

	const Ellipse& Ellipse::overwrite(Image& dst, const Color& color) const
	{
		FilledEllipse(*this, dst, color, Manner::Overwrite);
		return *this;
	}

	const Triangle& Triangle::paint(Image& dst, const Color& color) const
	{
		// Filled through the convex path: clipped as a ring, then given to the span rasteriser.
		PaintConvex({p0, p1, p2}, dst, color);
		return *this;
	}

	const Triangle& Triangle::overwrite(Image& dst, const Color& color, const bool antialiased) const
	{
		OverwriteConvex({p0, p1, p2}, dst, color, antialiased);
		return *this;
	}

	const Triangle& Triangle::paintFrame(Image& dst, const int32 thickness, const Color& color) const
	{
		// The frame is the closed polyline through the corners, so thickness follows the
		// polyline's rules.
		LineString{p0, p1, p2}.paintClosed(dst, thickness, color);
		return *this;
	}

	const Triangle& Triangle::overwriteFrame(Image& dst, const int32 thickness, const Color& color,
	                                         const bool antialiased) const
	{
		LineString{p0, p1, p2}.overwriteClosed(dst, thickness, color, antialiased);
		return *this;
	}

	const Quad& Quad::paint(Image& dst, const Color& color) const
	{
		PaintConvex({p0, p1, p2, p3}, dst, color);
		return *this;
	}

	const Quad& Quad::overwrite(Image& dst, const Color& color, const bool antialiased) const
	{
		OverwriteConvex({p0, p1, p2, p3}, dst, color, antialiased);
		return *this;
	}

	const Quad& Quad::paintFrame(Image& dst, const int32 thickness, const Color& color) const
	{
		LineString{p0, p1, p2, p3}.paintClosed(dst, thickness, color);
		return *this;
	}

	const Quad& Quad::overwriteFrame(Image& dst, const int32 thickness, const Color& color,
	                                 const bool antialiased) const
	{
		LineString{p0, p1, p2, p3}.overwriteClosed(dst, thickness, color, antialiased);
		return *this;
	}

	const Polygon& Polygon::paint(Image& dst, const Color& color) const
	{
		// Every overload ends in the Vec2 offset form.
		return paint(dst, Vec2{0, 0}, color);
	}

	const Polygon& Polygon::paint(Image& dst, const double x, const double y, const Color& color) const
	{
		return paint(dst, Vec2{x, y}, color);
	}

	const Polygon& Polygon::paint(Image& dst, const Vec2 offset, const Color& color) const
	{
		PaintPolygon(*this, dst, offset, color);
		return *this;
	}

	const Polygon& Polygon::overwrite(Image& dst, const Color& color, const bool antialiased) const
	{
		return overwrite(dst, Vec2{0, 0}, color, antialiased);
	}

	const Polygon& Polygon::overwrite(Image& dst, const double x, const double y, const Color& color,
	                                  const bool antialiased) const
	{
		return overwrite(dst, Vec2{x, y}, color, antialiased);
	}

	const Polygon& Polygon::overwrite(Image& dst, const Vec2 offset, const Color& color, const bool antialiased) const
	{
		OverwritePolygon(*this, dst, offset, color, antialiased);
		return *this;
	}

	const LineString& LineString::paint(Image& dst, const Color& color) const
	{
		// Defaults to a one-pixel line, which takes thin reach.
		return paint(dst, 1, color);
	}

	const LineString& LineString::paint(Image& dst, const int32 thickness, const Color& color) const
	{
		ImagePainting::PaintPolyline(*this, dst, thickness, color, false);
		return *this;
	}

	const LineString& LineString::paintClosed(Image& dst, const Color& color) const
	{
		return paintClosed(dst, 1, color);
	}

	const LineString& LineString::paintClosed(Image& dst, const int32 thickness, const Color& color) const
	{
		// Closed, so the segment from the last point back to the first is drawn too.
		ImagePainting::PaintPolyline(*this, dst, thickness, color, true);
		return *this;
	}

	const LineString& LineString::overwrite(Image& dst, const Color& color, const bool antialiased) const
	{
		return overwrite(dst, 1, color, antialiased);
	}

	const LineString& LineString::overwrite(Image& dst, const int32 thickness, const Color& color,
	                                        const bool antialiased) const
	{
		// Open. A thickness outside the allowed range reaches OpenCV's own error through
		// OverwritePolyline.
		ImagePainting::OverwritePolyline(*this, dst, thickness, color, antialiased, false);
		return *this;
	}

	const LineString& LineString::overwriteClosed(Image& dst, const Color& color, const bool antialiased) const
	{
		return overwriteClosed(dst, 1, color, antialiased);
	}

	const LineString& LineString::overwriteClosed(Image& dst, const int32 thickness, const Color& color,
	                                              const bool antialiased) const
	{
		ImagePainting::OverwritePolyline(*this, dst, thickness, color, antialiased, true);
		return *this;
	}
} // namespace orb
