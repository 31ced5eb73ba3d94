#pragma once
// A polygon's stored triangles walked as Triangle values, the same as Polygon::triangle gives, without a call per
// triangle: the point and pairing tests stop at the first triangle that decides.
#include "Polygon.hpp"
#include "Triangle.hpp"

namespace orb::detail
{
	template <class Test> [[nodiscard]] bool AnyTriangle(const Polygon& polygon, Test&& test)
	{
		const Float2* v = polygon.vertices().data();
		const Array<uint16>& indices = polygon.indices();
		for (uint64 i = 0; i + 2 < indices.size(); i += 3)
		{
			if (test(Triangle{Vec2{v[indices[i]]}, Vec2{v[indices[i + 1]]}, Vec2{v[indices[i + 2]]}})) return true;
		}
		return false;
	}
} // namespace orb::detail
