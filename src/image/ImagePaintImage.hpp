#pragma once
// The loops behind Image::paint and Image::overwrite, exposed so that tests can hold the vector loops
// against the scalar one.
#include "image/Image.hpp"

namespace orb::detail
{
	enum class ImageBlendLoop : uint8
	{
		Scalar,
		SSE2,
		SSE41,
	};

	// The loop the processor record of the running engine selects (SSE2 without an engine on x86-64).
	[[nodiscard]] ImageBlendLoop ChooseImageBlendLoop();

	void PaintImage(const Image& source, Image& destination, Point position, Color tint, ImageBlendLoop loop);
	void OverwriteImage(const Image& source, Image& destination, Point position, Color tint, ImageBlendLoop loop);
} // namespace orb::detail
