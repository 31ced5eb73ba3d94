#include "Mat3x2.hpp"
#include <cmath>

namespace orb
{
	Mat3x2 Mat3x2::Rotate(const double angle, const Float2 center) noexcept
	{
		const float a = static_cast<float>(angle);
		const float s = std::sin(a), c = std::cos(a);
		return {c, s, -s, c, center.x - center.x * c + center.y * s, center.y - center.x * s - center.y * c};
	}
} // namespace orb
