#pragma once
// The frame of prog_every_primitive: one 100 x 100 cell per primitive kind of the 2D renderer, each in colours of
// its own, and the points the test reads back in every cell with the colour it expects there.
#include <cmath>
#include <vector>
#include "CellFrame.hpp"

namespace orbtest::every_primitive
{
	enum Cell : int
	{
		RectOneColor,
		RectFourColors,
		RectFrame,
		LineSquareCap,
		LineRoundCap,
		LineNoCap,
		LineSquareDot,
		LineRoundDot,
		Triangle,
		Quad,
		Circle,
		CircleFrame,
		Pie,
		Arc,
		Ellipse,
		EllipseFrame,
		RoundRect,
		LineStringOpen,
		LineStringClosed,
		LineStringRoundCap,
		LineStringDotted,
		Polygon,
		PolygonTransformed,
		PolygonFrame,
		MeshBuffer,
		MeshBufferTextured,
		IndexedVertices,
		TextureRegion,
		TexturedQuad,
		TexturedCircle,
		TexturedParticles,
		CellCount
	};

	using namespace cell_frame;
	constexpr const char* CaptureFile = "every_primitive.png";

	// 2 palette colours per cell.
	// The colour of a cell's shape (or the left texel of its texture).
	constexpr RGB Primary(int cell)
	{
		return PaletteColor(2 * cell);
	}
	// The right texel of a cell's texture, and the second colour of the four-colour rectangle.
	constexpr RGB Secondary(int cell)
	{
		return PaletteColor(2 * cell + 1);
	}


	// a + (b - a) t, per channel.
	inline RGB Mix(const RGB& a, const RGB& b, double t)
	{
		const auto m = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
		return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
	}

	// A pixel of a cell (x, y from the cell's top-left corner) and the colour expected there.
	struct Probe
	{
		Cell cell;
		int x, y;
		RGB expected;
		int tolerance;
		const char* what;
	};

	inline std::vector<Probe> Probes()
	{
		const auto P = [](Cell c) { return Primary(c); };
		const auto S = [](Cell c) { return Secondary(c); };
		const RGB B = Background;
		return {
		    {RectOneColor, 50, 50, P(RectOneColor), 0, "centre"},
		    {RectOneColor, 21, 21, P(RectOneColor), 0, "near the top-left corner"},
		    {RectOneColor, 18, 50, B, 0, "left of it"},
		    // Corners: top-left primary, top-right secondary, the others primary. The diagonal runs from
		    // top-right to bottom-left, so the centre is half and half.
		    {RectFourColors, 50, 50, Mix(P(RectFourColors), S(RectFourColors), 0.49), 2, "centre"},
		    {RectFourColors, 21, 21, Mix(P(RectFourColors), S(RectFourColors), 0.025), 2, "near the top-left corner"},
		    {RectFourColors, 77, 21, Mix(P(RectFourColors), S(RectFourColors), 0.9583), 2, "near the top-right corner"},
		    {RectFourColors, 18, 50, B, 0, "left of it"},
		    {RectFrame, 26, 50, P(RectFrame), 0, "left side"},
		    {RectFrame, 74, 50, P(RectFrame), 0, "right side"},
		    {RectFrame, 50, 26, P(RectFrame), 0, "top side"},
		    {RectFrame, 50, 50, B, 0, "hole"},
		    {RectFrame, 19, 50, B, 0, "outside"},
		    {LineSquareCap, 50, 50, P(LineSquareCap), 0, "body"},
		    {LineSquareCap, 16, 50, P(LineSquareCap), 0, "cap"},
		    {LineSquareCap, 15, 45, P(LineSquareCap), 0, "corner of the square cap"},
		    {LineSquareCap, 11, 50, B, 0, "beyond the cap"},
		    {LineSquareCap, 50, 58, B, 0, "below"},
		    {LineRoundCap, 50, 50, P(LineRoundCap), 0, "body"},
		    {LineRoundCap, 16, 50, P(LineRoundCap), 0, "begin cap"},
		    {LineRoundCap, 84, 50, P(LineRoundCap), 0, "end cap"},
		    {LineRoundCap, 15, 45, B, 0, "outside the round cap's corner"},
		    {LineRoundCap, 11, 50, B, 0, "beyond the cap"},
		    {LineNoCap, 50, 50, P(LineNoCap), 0, "body"},
		    {LineNoCap, 21, 50, P(LineNoCap), 0, "body at its begin"},
		    {LineNoCap, 17, 50, B, 0, "no cap at the begin"},
		    {LineNoCap, 83, 50, B, 0, "no cap at the end"},
		    // Dots of thickness 12 from x 14 (cap) to 86; square dots 3 thicknesses apart.
		    {LineSquareDot, 28, 50, P(LineSquareDot), 0, "first dot"},
		    {LineSquareDot, 50, 50, B, 0, "gap"},
		    {LineSquareDot, 72, 50, P(LineSquareDot), 0, "second dot"},
		    // Aligned round dots: u runs 0.5 .. 7.5 over the quad, dot centres at u = 1, 3, 5, 7.
		    {LineRoundDot, 39, 50, P(LineRoundDot), 1, "dot"},
		    {LineRoundDot, 50, 50, B, 1, "gap"},
		    {LineRoundDot, 60, 50, P(LineRoundDot), 1, "next dot"},
		    {Triangle, 50, 60, P(Triangle), 0, "inside"},
		    {Triangle, 50, 20, P(Triangle), 0, "near the apex"},
		    {Triangle, 20, 20, B, 0, "beside the apex"},
		    {Triangle, 50, 85, B, 0, "below the base"},
		    {Quad, 50, 50, P(Quad), 0, "inside"},
		    {Quad, 27, 65, P(Quad), 0, "near the lower-left edge"},
		    {Quad, 25, 25, B, 0, "outside the slanted left edge"},
		    {Quad, 75, 75, B, 0, "outside the bottom-right corner"},
		    {Circle, 50, 50, P(Circle), 0, "centre"},
		    {Circle, 50, 23, P(Circle), 0, "near the top"},
		    {Circle, 24, 24, B, 0, "outside, diagonal"},
		    {CircleFrame, 50, 26, P(CircleFrame), 0, "ring, top"},
		    {CircleFrame, 74, 50, P(CircleFrame), 0, "ring, right"},
		    {CircleFrame, 50, 50, B, 0, "hole"},
		    {CircleFrame, 50, 18, B, 0, "outside"},
		    // Angles start upwards and grow clockwise: 0 .. pi/2 is the upper-right quarter.
		    {Pie, 62, 38, P(Pie), 0, "upper right"},
		    {Pie, 38, 38, B, 0, "upper left"},
		    {Pie, 62, 62, B, 0, "lower right"},
		    {Pie, 38, 62, B, 0, "lower left"},
		    {Arc, 74, 50, P(Arc), 0, "right"},
		    {Arc, 64, 35, P(Arc), 0, "upper right"},
		    {Arc, 26, 50, B, 0, "left half is not drawn"},
		    {Arc, 50, 50, B, 0, "centre"},
		    {Ellipse, 50, 50, P(Ellipse), 0, "centre"},
		    {Ellipse, 78, 50, P(Ellipse), 0, "wide"},
		    {Ellipse, 50, 66, P(Ellipse), 0, "low"},
		    {Ellipse, 50, 74, B, 0, "below the short axis"},
		    {EllipseFrame, 83, 50, P(EllipseFrame), 0, "right band"},
		    {EllipseFrame, 50, 32, P(EllipseFrame), 0, "top band"},
		    {EllipseFrame, 50, 50, B, 0, "hole"},
		    {EllipseFrame, 88, 50, B, 0, "outside"},
		    {RoundRect, 50, 50, P(RoundRect), 0, "centre"},
		    {RoundRect, 21, 50, P(RoundRect), 0, "left edge"},
		    {RoundRect, 50, 78, P(RoundRect), 0, "bottom edge"},
		    {RoundRect, 21, 21, B, 0, "cut corner"},
		    {LineStringOpen, 35, 50, P(LineStringOpen), 0, "first segment"},
		    {LineStringOpen, 50, 70, P(LineStringOpen), 0, "join"},
		    {LineStringOpen, 18, 27, P(LineStringOpen), 0, "square cap"},
		    {LineStringOpen, 50, 40, B, 0, "between the arms"},
		    {LineStringClosed, 50, 80, P(LineStringClosed), 0, "closing segment"},
		    {LineStringClosed, 35, 50, P(LineStringClosed), 0, "first segment"},
		    {LineStringClosed, 50, 60, B, 0, "inside the ring"},
		    {LineStringRoundCap, 50, 31, P(LineStringRoundCap), 0, "join"},
		    {LineStringRoundCap, 17, 51, P(LineStringRoundCap), 0, "round cap"},
		    {LineStringRoundCap, 18, 55, B, 0, "where a square cap would be"},
		    // Square dots of thickness 8 down x 20 from y 16, then along y 80 from x 16.
		    {LineStringDotted, 20, 24, P(LineStringDotted), 0, "dot on the first segment"},
		    {LineStringDotted, 20, 36, B, 0, "gap on the first segment"},
		    {LineStringDotted, 20, 48, P(LineStringDotted), 0, "next dot on the first segment"},
		    {LineStringDotted, 28, 80, P(LineStringDotted), 0, "dot on the second segment"},
		    {LineStringDotted, 40, 80, B, 0, "gap on the second segment"},
		    {LineStringDotted, 52, 80, P(LineStringDotted), 0, "next dot on the second segment"},
		    {LineStringDotted, 64, 80, B, 0, "next gap on the second segment"},
		    {Polygon, 50, 50, P(Polygon), 0, "inside"},
		    {Polygon, 21, 21, P(Polygon), 0, "near the first vertex"},
		    {Polygon, 18, 50, B, 0, "outside"},
		    // A 50 x 20 bar turned upright.
		    {PolygonTransformed, 50, 30, P(PolygonTransformed), 0, "upper end"},
		    {PolygonTransformed, 50, 70, P(PolygonTransformed), 0, "lower end"},
		    {PolygonTransformed, 30, 50, B, 0, "where the unturned bar would be"},
		    {PolygonFrame, 25, 50, P(PolygonFrame), 0, "left side"},
		    {PolygonFrame, 50, 74, P(PolygonFrame), 0, "bottom side"},
		    {PolygonFrame, 50, 50, B, 0, "inside"},
		    {PolygonFrame, 18, 50, B, 0, "outside"},
		    {MeshBuffer, 50, 50, P(MeshBuffer), 0, "inside"},
		    {MeshBuffer, 18, 50, B, 0, "outside"},
		    {MeshBufferTextured, 35, 50, P(MeshBufferTextured), 0, "left texel"},
		    {MeshBufferTextured, 65, 50, S(MeshBufferTextured), 0, "right texel"},
		    {MeshBufferTextured, 18, 50, B, 0, "outside"},
		    {IndexedVertices, 50, 50, P(IndexedVertices), 0, "inside"},
		    {IndexedVertices, 18, 50, B, 0, "outside"},
		    {TextureRegion, 35, 50, P(TextureRegion), 0, "left texel"},
		    {TextureRegion, 65, 50, S(TextureRegion), 0, "right texel"},
		    {TextureRegion, 18, 50, B, 0, "outside"},
		    // Mirrored by its texture coordinates.
		    {TexturedQuad, 35, 50, S(TexturedQuad), 0, "right texel on the left"},
		    {TexturedQuad, 65, 50, P(TexturedQuad), 0, "left texel on the right"},
		    {TexturedQuad, 18, 50, B, 0, "outside"},
		    {TexturedCircle, 38, 50, P(TexturedCircle), 0, "left texel"},
		    {TexturedCircle, 62, 50, S(TexturedCircle), 0, "right texel"},
		    {TexturedCircle, 24, 24, B, 0, "outside, diagonal"},
		    // Two particles grown from 12 to 24 by the size callback; the second turned half a turn.
		    {TexturedParticles, 20, 50, P(TexturedParticles), 0, "first particle, grown part"},
		    {TexturedParticles, 24, 50, P(TexturedParticles), 0, "first particle, left texel"},
		    {TexturedParticles, 36, 50, S(TexturedParticles), 0, "first particle, right texel"},
		    {TexturedParticles, 64, 50, S(TexturedParticles), 0, "turned particle, right texel on the left"},
		    {TexturedParticles, 76, 50, P(TexturedParticles), 0, "turned particle, left texel on the right"},
		    {TexturedParticles, 50, 50, B, 0, "between the particles"},
		};
	}
} // namespace orbtest::every_primitive
