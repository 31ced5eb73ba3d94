/*
 * Describes the expected frame of prog_every_shape as plain data. The Cell enumerators number the
 * cells, and each enumerator's value also picks the cell's palette colours through Primary and
 * Secondary. Probes lists single pixels, each with an Expect verdict. ShadowProbes lists pixel
 * rows to sample to the right of the three shadowed shapes. Nothing here draws or reads pixels.
 */
#pragma once
// The frame of prog_every_shape: one 100 x 100 cell per shape draw form, each in a colour of its own, and the
// points the test reads back with what it expects there.
#include <vector>
#include "graphics/CellFrame.hpp"

namespace orbtest::every_shape
{
	// Unscoped with an int underlying type, so a Cell converts straight to the int that Primary
	// and Secondary take. Each value is the cell's index, from 0 (RectFFill) to 44 (BigPolygon).
	// Inserting or reordering an enumerator therefore shifts the index, and with it the colours,
	// of every later cell.
	enum Cell : int
	{
		RectFFill,
		RectFill,
		RectFFrame,
		RectFrameTwoColors,
		RectShadow,
		RectRotated,
		CircleTwoColors,
		CircleFrame,
		CirclePie,
		CircleArc,
		CircleShadow,
		EllipseFill,
		EllipseFrame,
		TriangleColors,
		TriangleFrameInnerOuter,
		QuadColors,
		QuadFrame,
		RoundRectFill,
		RoundRectFrame,
		RoundRectShadow,
		LineStyles,
		LineTwoColors,
		LineArrow,
		PolygonFill,
		PolygonFrame,
		PolygonWireframe,
		PolygonTransformed,
		CircleAsPolygon,
		RoundedFourRadii,
		LineStringOpen,
		LineStringClosed,
		CatmullRomOpen,
		CatmullRomClosed,
		ShapeArrow,
		ShapePlus,
		ShapeCross,
		ShapePentagon,
		ShapeHexagon,
		ShapeStar,
		ShapeNStar,
		ShapeRhombus,
		ShapeRectBalloon,
		ShapeStairs,
		ShapeFrame,
		BigPolygon,
		// Must stay last: its value, 45, is the number of cells declared before it.
		CellCount
	};

	using namespace cell_frame;
	constexpr const char* CaptureFile = "every_shape.png";

	// The cell index is used directly as the palette index, so cells 0 to 44 take palette entries
	// 0 to 44.
	constexpr RGB Primary(int cell)
	{
		return PaletteColor(cell);
	}
	// The second colour of the two-colour draws: the far end of the palette, distinct from every primary.
	constexpr RGB Secondary(int cell)
	{
		// Cell 0 gives entry 62, cell 15 gives 47, and cell 16 wraps back to 62. Secondaries
		// therefore cycle through entries 47 to 62 every 16 cells, always above the 0 to 44 range
		// the primaries use.
		return PaletteColor(62 - cell % 16);
	}

	// In Probes, Between is used only in the two-colour cells: RectFrameTwoColors,
	// CircleTwoColors, TriangleColors, QuadColors and LineTwoColors.
	enum class Expect
	{
		Primary,
		Secondary,
		Background,
		Between, // each channel between the primary's and the secondary's
	};

	// A pixel of a cell (x, y from the cell's top-left corner) and what is expected there.
	struct Probe
	{
		Cell cell;
		// Offsets within the 100 x 100 cell, so each lies in 0 to 99, and (50, 50) is the cell's
		// centre.
		int x, y;
		Expect expect;
		// The spot described in words, e.g. "first hole" for PolygonFill at (35, 35).
		const char* what;
	};

	inline std::vector<Probe> Probes()
	{
		using E = Expect;
		// Most cells get one probe that must land on the shape and one that must miss it, so a
		// draw that paints nothing, or paints the whole cell, fails. A cell may have more than two
		// probes: PolygonFill has four, two on the filled area and one in each hole.
		return {
		    {RectFFill, 50, 50, E::Primary, "inside"},
		    {RectFFill, 17, 50, E::Background, "left of it"},
		    {RectFill, 50, 50, E::Primary, "inside"},
		    {RectFill, 50, 83, E::Background, "below it"},
		    {RectFFrame, 25, 50, E::Primary, "left side"},
		    {RectFFrame, 50, 50, E::Background, "inside the frame"},
		    {RectFrameTwoColors, 25, 50, E::Between, "left side"},
		    {RectFrameTwoColors, 50, 50, E::Background, "inside the frame"},
		    {RectShadow, 50, 50, E::Primary, "the rectangle"},
		    {RectRotated, 50, 50, E::Primary, "centre"},
		    {RectRotated, 50, 22, E::Background, "above the turned edge"},
		    {CircleTwoColors, 50, 50, E::Between, "centre"},
		    {CircleTwoColors, 50, 30, E::Between, "half way out"},
		    {CircleFrame, 75, 50, E::Primary, "ring"},
		    {CircleFrame, 50, 50, E::Background, "inside the ring"},
		    {CirclePie, 62, 38, E::Primary, "upper right quarter"},
		    {CirclePie, 38, 62, E::Background, "lower left quarter"},
		    {CircleArc, 77, 50, E::Primary, "band on the right"},
		    {CircleArc, 23, 50, E::Background, "left side, outside the sweep"},
		    {CircleArc, 50, 50, E::Background, "centre"},
		    {CircleShadow, 50, 50, E::Primary, "the circle"},
		    {EllipseFill, 50, 50, E::Primary, "centre"},
		    {EllipseFill, 80, 50, E::Primary, "near the right end"},
		    {EllipseFill, 50, 26, E::Background, "above it"},
		    {EllipseFrame, 80, 50, E::Primary, "right end of the ring"},
		    {EllipseFrame, 50, 50, E::Background, "inside the ring"},
		    {TriangleColors, 50, 60, E::Between, "centre"},
		    {TriangleColors, 20, 25, E::Background, "beside it"},
		    {TriangleFrameInnerOuter, 50, 74, E::Primary, "below the base: the outer part"},
		    {TriangleFrameInnerOuter, 50, 55, E::Background, "inside the frame"},
		    {QuadColors, 50, 50, E::Between, "centre"},
		    {QuadFrame, 50, 25, E::Primary, "top side"},
		    {QuadFrame, 50, 50, E::Background, "inside the frame"},
		    {RoundRectFill, 50, 50, E::Primary, "centre"},
		    {RoundRectFill, 22, 22, E::Background, "the cut corner"},
		    {RoundRectFrame, 50, 25, E::Primary, "top side"},
		    {RoundRectFrame, 50, 50, E::Background, "inside the frame"},
		    {RoundRectShadow, 50, 50, E::Primary, "the rounded rectangle"},
		    {LineStyles, 50, 30, E::Primary, "round-capped line"},
		    {LineStyles, 20, 70, E::Primary, "first square dot"},
		    {LineStyles, 50, 50, E::Background, "between the lines"},
		    {LineTwoColors, 50, 50, E::Between, "middle"},
		    {LineTwoColors, 50, 60, E::Background, "below"},
		    {LineArrow, 40, 50, E::Primary, "shaft"},
		    {LineArrow, 74, 50, E::Primary, "head"},
		    {LineArrow, 40, 60, E::Background, "beside the shaft"},
		    {PolygonFill, 50, 20, E::Primary, "outer band"},
		    {PolygonFill, 65, 35, E::Primary, "between the holes"},
		    {PolygonFill, 35, 35, E::Background, "first hole"},
		    {PolygonFill, 65, 65, E::Background, "second hole"},
		    {PolygonFrame, 50, 15, E::Primary, "outer ring"},
		    {PolygonFrame, 35, 25, E::Primary, "first hole's ring"},
		    {PolygonFrame, 50, 50, E::Background, "inside, away from the rings"},
		    {PolygonWireframe, 50, 15, E::Primary, "outer edge"},
		    {PolygonWireframe, 35, 35, E::Background, "first hole"},
		    {PolygonTransformed, 50, 30, E::Primary, "turned bar, upper part"},
		    {PolygonTransformed, 30, 50, E::Background, "where the bar lay before the turn"},
		    {CircleAsPolygon, 50, 50, E::Primary, "centre"},
		    {CircleAsPolygon, 50, 23, E::Primary, "below the top corner"},
		    {CircleAsPolygon, 23, 50, E::Background, "left of the left edge"},
		    {RoundedFourRadii, 50, 50, E::Primary, "centre"},
		    {RoundedFourRadii, 22, 22, E::Background, "rounded top-left corner"},
		    {RoundedFourRadii, 78, 22, E::Primary, "sharp top-right corner"},
		    {LineStringOpen, 35, 50, E::Primary, "first segment"},
		    {LineStringOpen, 50, 30, E::Background, "the open side"},
		    {LineStringClosed, 50, 80, E::Primary, "closing edge"},
		    {LineStringClosed, 50, 60, E::Background, "inside"},
		    {CatmullRomOpen, 35, 25, E::Primary, "second control point"},
		    {CatmullRomOpen, 80, 20, E::Background, "away from the curve"},
		    {CatmullRomClosed, 80, 50, E::Primary, "right control point"},
		    {CatmullRomClosed, 50, 50, E::Background, "inside"},
		    {ShapeArrow, 40, 50, E::Primary, "shaft"},
		    {ShapeArrow, 40, 62, E::Background, "beside the shaft"},
		    {ShapePlus, 50, 50, E::Primary, "centre"},
		    {ShapePlus, 25, 50, E::Primary, "left arm"},
		    {ShapePlus, 28, 28, E::Background, "between the arms"},
		    {ShapeCross, 50, 50, E::Primary, "centre"},
		    {ShapeCross, 33, 33, E::Primary, "upper left arm"},
		    {ShapeCross, 50, 25, E::Background, "between the arms"},
		    {ShapePentagon, 50, 50, E::Primary, "centre"},
		    {ShapePentagon, 22, 22, E::Background, "outside"},
		    {ShapeHexagon, 50, 50, E::Primary, "centre"},
		    {ShapeHexagon, 50, 17, E::Background, "above the top corner"},
		    {ShapeStar, 50, 50, E::Primary, "centre"},
		    {ShapeStar, 50, 22, E::Primary, "top tip"},
		    {ShapeStar, 27, 27, E::Background, "between the tips"},
		    {ShapeNStar, 50, 50, E::Primary, "centre"},
		    {ShapeRhombus, 50, 50, E::Primary, "centre"},
		    {ShapeRhombus, 25, 30, E::Background, "outside a side"},
		    {ShapeRectBalloon, 45, 35, E::Primary, "the rectangle"},
		    {ShapeRectBalloon, 75, 75, E::Primary, "the pointer near its tip"},
		    {ShapeRectBalloon, 20, 80, E::Background, "beside the pointer"},
		    {ShapeStairs, 70, 50, E::Primary, "the top step"},
		    {ShapeStairs, 30, 30, E::Background, "above the first step"},
		    {ShapeFrame, 50, 21, E::Primary, "top corner"},
		    {ShapeFrame, 50, 50, E::Background, "inside the outline"},
		    {BigPolygon, 50, 50, E::Primary, "centre"},
		    {BigPolygon, 50, 12, E::Primary, "near the top of the disc"},
		    {BigPolygon, 68, 68, E::Background, "a hole"},
		    {BigPolygon, 32, 32, E::Background, "another hole"},
		};
	}

	// The cells with a drop shadow: offset right and down, so the shadow shows right of the shape.
	struct ShadowProbe
	{
		Cell cell;
		// Three x positions with nearX < midX < farX, all on row y and all right of the cell's
		// centre column 50, sampling the shadow from close to the shape out toward the cell's
		// right edge.
		int nearX, midX, farX, y;
	};

	inline std::vector<ShadowProbe> ShadowProbes()
	{
		// Only the three shadowed cells appear. Each y lies just below the centre row of 50, in
		// line with the shadow's downward offset.
		return {{RectShadow, 72, 77, 92, 52}, {CircleShadow, 74, 78, 92, 53}, {RoundRectShadow, 74, 78, 92, 52}};
	}
} // namespace orbtest::every_shape
