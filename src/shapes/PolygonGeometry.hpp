#pragma once
// Polygons as Boost.Geometry polygons, for the operations that hand them over. Include from .cpp files only,
// after defining BOOST_ALLOW_DEPRECATED_HEADERS.
#include "BoostGeometryModel.hpp"

namespace orb
{
	class Polygon;

	namespace detail
	{
		[[nodiscard]] GeometryPolygon ToGeometry(const Array<Vec2>& outer, const Array<Array<Vec2>>& holes);
		// The outer ring and the inner rings.
		[[nodiscard]] GeometryPolygon ToGeometry(const Polygon& polygon);
		// Boost writes open rings for this model, but a ring that comes back closed loses its repeated point.
		[[nodiscard]] Array<Vec2> OpenRing(const Array<Vec2>& ring);

		// What Boost.Geometry may be given. Its overlays, validity test and buffers turn coordinates into 64-bit
		// integers over the extent of their input: a NaN or infinite coordinate has no such value (undefined
		// behaviour). An extent above 10^7 is taken as whole numbers unscaled, and segment intersections multiply
		// two differences of them (2 x 2 determinants): past 2^31 those products overflow 64 bits (undefined
		// behaviour again). Half that range is allowed, which leaves room for what an operation adds around its
		// input. A smaller extent Boost scales up to 10^7, and a scale past 2^63 (a side under about 10^-12) throws
		// from its numeric casts: sides under 10^-11 are refused too (but not a single point, left unscaled).
		class GeometryExtent
		{
		public:
			static constexpr double Range = 1073741824.0; // 2^30
			static constexpr double MinSide = 1e-11;

			void add(const Array<Vec2>& ring) noexcept;
			// A polygon as Boost takes it, holes as its inner rings. Boost scales a polygon by its outer ring's
			// extent alone, so a hole reaching outside that extent could be scaled past what its integers hold:
			// such a polygon does not fit (it is invalid in any case).
			void add(const Array<Vec2>& outer, const Array<Array<Vec2>>& holes) noexcept;
			// The outer ring and the inner rings.
			void add(const Polygon& polygon) noexcept;

			[[nodiscard]] bool finite() const noexcept { return m_finite; }
			// Every coordinate finite, no hole outside its outer ring's extent, and the extent grown by `margin` on
			// every side within Range.
			[[nodiscard]] bool fits(double margin = 0) const noexcept;

		private:
			[[nodiscard]] bool covers(const Array<Vec2>& ring) const noexcept;

			double m_minX = 0, m_minY = 0, m_maxX = 0, m_maxY = 0;
			bool m_empty = true, m_finite = true, m_holeOutside = false;
		};
	} // namespace detail
} // namespace orb
