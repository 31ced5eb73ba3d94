/*
 * Builds rotations about a centre and formats a matrix as its three rows.
 */
#include "Mat3x2.hpp"
#include <cmath>
#include "FormatTuple.hpp"

namespace orb
{
	Mat3x2 Mat3x2::Rotate(const double angle, const Float2 center) noexcept
	{
		const float a = static_cast<float>(angle);
		const float s = std::sin(a), c = std::cos(a);
		// The last row keeps center fixed: for an angle of π/2 about (1, 0), c is about 0 and s
		// about 1, giving _31 = 1 and _32 = -1, so (1, 0) maps to itself.
		return {c, s, -s, c, center.x - center.x * c + center.y * s, center.y - center.x * s - center.y * c};
	}

	void AppendFormatted(FormatBuffer& buffer, const Mat3x2& value)
	{
		buffer.string.push_back(U'(');
		AppendFormatted(buffer, Float2{value._11, value._12});
		buffer.string.push_back(U',');
		AppendFormatted(buffer, Float2{value._21, value._22});
		buffer.string.push_back(U',');
		AppendFormatted(buffer, Float2{value._31, value._32});
		buffer.string.push_back(U')');
	}
} // namespace orb
