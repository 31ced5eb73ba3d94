#pragma once
// Multi-channel signed distance fields of glyph outlines: a shape of linear and cubic edges (quadratics are
// raised to cubics), its edge colouring, and a three-channel float field in which every channel is the signed
// pseudo-distance to the nearest edge of that channel. Inside is decided by the outline's fill rule, never by
// which way its contours run, so outlines of either winding give the same field.
#include <algorithm>
#include <vector>
#include "foundation/PointVector.hpp"

struct FT_Outline_;

namespace orb::detail
{
	// Bit set of the channels an edge belongs to: 1 red, 2 green, 4 blue.
	enum class EdgeColor : uint8
	{
		Black = 0,
		Red = 1,
		Green = 2,
		Yellow = 3,
		Blue = 4,
		Magenta = 5,
		Cyan = 6,
		White = 7,
	};

	struct ShapeEdge
	{
		// A linear edge uses p[0] and p[3]; a cubic all four points.
		Vec2 p[4];
		bool cubic = false;
		EdgeColor color = EdgeColor::White;

		[[nodiscard]] static ShapeEdge Line(Vec2 a, Vec2 b);
		[[nodiscard]] static ShapeEdge Quadratic(Vec2 a, Vec2 control, Vec2 b);
		[[nodiscard]] static ShapeEdge Cubic(Vec2 a, Vec2 c1, Vec2 c2, Vec2 b);

		[[nodiscard]] Vec2 point(double t) const;
		// The tangent at t (not normalised); where a cubic's derivative vanishes, the direction it leaves in.
		[[nodiscard]] Vec2 direction(double t) const;
		// The edge cut at t into two edges of the same colour.
		void split(double t, ShapeEdge& first, ShapeEdge& second) const;
	};

	struct ShapeContour
	{
		std::vector<ShapeEdge> edges;
	};

	struct ShapeBounds
	{
		double left = 0, bottom = 0, right = 0, top = 0;
	};

	struct DistanceShape
	{
		std::vector<ShapeContour> contours;
		// The outline's fill rule: even-odd, or else non-zero winding.
		bool evenOdd = false;

		// Drops empty contours and gives every contour at least three edges, so that any contour can carry
		// three colours.
		void normalize();
		// Grows the box to hold every edge (exactly, not by the control points).
		void bounds(ShapeBounds& box) const;
		[[nodiscard]] size_t edgeCount() const;
	};

	// Three float channels per texel; row 0 is the bottom (shape y grows upward).
	struct DistanceBitmap
	{
		int32 width = 0;
		int32 height = 0;
		std::vector<float> texels;

		DistanceBitmap() = default;
		DistanceBitmap(int32 w, int32 h) : width{w}, height{h}, texels(size_t(w) * size_t(h) * 3, 0.0f) {}

		[[nodiscard]] float* operator()(const int32 x, const int32 y) { return &texels[(size_t(y) * size_t(width) + size_t(x)) * 3]; }
		[[nodiscard]] const float* operator()(const int32 x, const int32 y) const
		{
			return &texels[(size_t(y) * size_t(width) + size_t(x)) * 3];
		}
	};

	// The outline's contours with every coordinate divided by 64; false when it cannot be decomposed.
	[[nodiscard]] bool ShapeFromOutline(const FT_Outline_& outline, DistanceShape& shape);

	// Colours edges so that the two edges at every corner (a turn sharper than pi - angleThreshold) share
	// exactly one channel; a contour without corners is white. The seed picks among equal choices; the result
	// depends only on the shape and the seed.
	void ColorEdgesSimple(DistanceShape& shape, double angleThreshold, uint64 seed);

	// Fills the bitmap: texel (x, y) samples the shape at ((x + 0.5) / scale.x - translate.x,
	// (y + 0.5) / scale.y - translate.y); each channel is pseudo-distance / range + 0.5, above 0.5 inside.
	// Texels whose channels disagree with their neighbours by more than edgeThreshold texels of distance
	// (the clashes where two edges meet) are set to their median.
	void GenerateMultiDistanceField(DistanceBitmap& output, const DistanceShape& shape, double range, Vec2 scale,
	                                Vec2 translate, double edgeThreshold);

	// Whether a point of the shape is inside by its fill rule.
	[[nodiscard]] bool IsInsideShape(const DistanceShape& shape, Vec2 point);

	[[nodiscard]] inline float Median(const float a, const float b, const float c)
	{
		return std::max(std::min(a, b), std::min(std::max(a, b), c));
	}
} // namespace orb::detail
