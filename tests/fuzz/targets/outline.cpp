// Outlines of images: a picture (PNG, BMP, GIF, ... by its header; anything else read as Netpbm, whose grey maps
// are levels behind a short text header) traced into polygons by alpha and by brightness (red), with and without
// holes.
#include "FuzzSupport.hpp"
#include "PolygonChecks.hpp"
#include "foundation/ReaderView.hpp"
#include "image/CImageFormat.hpp"

namespace
{
	constexpr size_t MaxInput = size_t{1} << 18;
	// Tracing and repair grow faster than the pixel count; larger pictures tell nothing new.
	constexpr size_t MaxPixels = 256 * 256;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	using namespace orb;
	if (size > MaxInput)
	{
		return 0;
	}
	static const CImageFormat* const formats = fuzz::SetUp(
	    []
	    {
		    auto* made = new CImageFormat();
		    made->init();
		    return made;
	    });
	ReaderView reader{data, int64(size)};
	const ImageFormat format = formats->getFormat(reader, U"outline.pgm");
	const Image image = formats->decode(reader, format);
	if (image.isEmpty() || (image.num_pixels() > MaxPixels))
	{
		return 0;
	}
	for (const Polygon& polygon : image.alphaToPolygons(160, true))
	{
		fuzz::CheckValid(polygon);
	}
	for (const bool holes : {true, false})
	{
		for (const Polygon& polygon : image.grayscaleToPolygons(100, holes))
		{
			fuzz::CheckValid(polygon);
		}
	}
	return 0;
}
