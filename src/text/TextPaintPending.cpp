// Painting text into images waits for Image::paint; until then it paints nothing.
#include "FontData.hpp"

namespace orb
{
	Rect FontData::paint(Image&, const StringView, const Point pos, const Color&, const double, const bool)
	{
		return Rect{pos.x, pos.y, 0, 0};
	}
} // namespace orb
