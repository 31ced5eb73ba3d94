#pragma once
#include "foundation/Color.hpp"

namespace orb
{
	class Image;
	class LineString;
} // namespace orb

namespace orb::ImagePainting
{
	// A thickness below 0 draws the one-pixel line (as 0 does), above 32767 is taken as 32767.
	void OverwritePolyline(const LineString& lines, Image& dst, int32 thickness, const Color& color, bool antialiased,
	                       bool closed);
	// A thickness of 1 or less paints the one-pixel line; every covered pixel is blended once.
	void PaintPolyline(const LineString& lines, Image& dst, int32 thickness, const Color& color, bool closed);
} // namespace orb::ImagePainting
