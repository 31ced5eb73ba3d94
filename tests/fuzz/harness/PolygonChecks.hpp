#pragma once
// What every polygon the geometry code hands out promises: rings that IsValid accepts, when it promises validity,
// and a triangulation whose indices name its own vertices.
#include "FuzzSupport.hpp"
#include "shapes/Polygon.hpp"

namespace orb::fuzz
{
	inline void CheckTriangulation(const Polygon& polygon)
	{
		if (polygon.indices().size() % 3 != 0)
		{
			Violated("a triangulation's index count is not a multiple of 3");
		}
		for (const uint16 index : polygon.indices())
		{
			if (index >= polygon.vertices().size())
			{
				Violated("a triangle names a vertex the polygon does not have");
			}
		}
	}

	inline void CheckValid(const Polygon& polygon)
	{
		if (!polygon.isEmpty() && !Polygon::IsValid(polygon.outer(), polygon.inners()))
		{
			Violated("a polygon promised valid fails IsValid");
		}
		CheckTriangulation(polygon);
	}
} // namespace orb::fuzz
