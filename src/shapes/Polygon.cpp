/*
 * Implements the polygon as a heap-held PolygonDetail that keeps the double outer ring, the holes
 * twice (as inners and as holes), a float copy of every vertex, 16-bit triangle indices and cached
 * bounds. Constructors fill all of these at once: rings are flattened, converted to Float2 and
 * triangulated, or caller indices are taken as given. Any rejected input leaves the default empty
 * detail. Transforms change both the double rings and the float vertices through ForEachPoint,
 * then refresh the bounds. area and triangle read only the float vertices and indices.
 */
#include "Polygon.hpp"
#include <algorithm>
#include <cmath>
#include <sstream>
#include "Shape2D.hpp"
#include "Triangulator.hpp"
#include "foundation/Format.hpp"

namespace orb
{
	namespace
	{
		// Templated so it accepts Vec2 or Float2 and widens both to double; a count of zero gives
		// a zero rect.
		template <class Point> [[nodiscard]] RectF BoundsOf(const Point* points, const size_t count) noexcept
		{
			if (count == 0)
			{
				return {0, 0, 0, 0};
			}
			double minX = points[0].x, minY = points[0].y, maxX = minX, maxY = minY;
			for (size_t i = 1; i < count; ++i)
			{
				minX = std::min<double>(minX, points[i].x), maxX = std::max<double>(maxX, points[i].x);
				minY = std::min<double>(minY, points[i].y), maxY = std::max<double>(maxY, points[i].y);
			}
			return {minX, minY, maxX - minX, maxY - minY};
		}

		// Narrowing to float keeps only about seven significant digits, so these vertices can
		// differ slightly from the double rings.
		[[nodiscard]] Array<Float2> ToFloat2(const Array<Vec2>& points)
		{
			Array<Float2> out;
			out.reserve(points.size());
			for (const Vec2& p : points)
			{
				out.emplace_back(static_cast<float>(p.x), static_cast<float>(p.y));
			}
			return out;
		}

		// Every double-precision point of the rings, then every float vertex.
		template <class DoubleOp, class FloatOp>
		void ForEachPoint(PolygonDetail& d, const bool withHoles, DoubleOp&& onPoint, FloatOp&& onVertex) noexcept
		{
			for (Vec2& p : d.outer)
			{
				onPoint(p);
			}
			for (auto& ring : d.inners)
			{
				for (Vec2& p : ring)
				{
					onPoint(p);
				}
			}
			// With withHoles false the holes are left alone; those callers copy inners into holes
			// afterwards.
			if (withHoles)
			{
				for (auto& ring : d.holes)
				{
					for (Vec2& p : ring)
					{
						onPoint(p);
					}
				}
			}
			for (Float2& v : d.vertices)
			{
				onVertex(v);
			}
		}
	} // namespace

	// Every Polygon owns a non-null detail, moved-from ones included, so the accessors dereference
	// it without checks.
	Polygon::Polygon() : m_detail{std::make_unique<PolygonDetail>()} {}

	Polygon::Polygon(const Polygon& other) : m_detail{std::make_unique<PolygonDetail>(*other.m_detail)} {}

	// The source keeps its own allocation but is reset to an empty detail, so it then reads as
	// empty.
	Polygon::Polygon(Polygon&& other) noexcept : m_detail{std::make_unique<PolygonDetail>(std::move(*other.m_detail))}
	{
		*other.m_detail = PolygonDetail{};
	}

	Polygon::Polygon(const Vec2* outer, const size_t size, Array<Array<Vec2>> holes, const bool validate) : Polygon{}
	{
		// Two or fewer outer points give an empty polygon.
		if (size <= 2)
		{
			return;
		}
		Array<Vec2> ring(outer, outer + size);
		if (validate && !IsValid(ring, holes))
		{
			return;
		}
		// Holes under 3 points are dropped only after validation and before the vertex count.
		holes.erase(std::remove_if(holes.begin(), holes.end(), [](const Array<Vec2>& h) { return h.size() < 3; }),
		            holes.end());

		// Counted in uint64, so the sum cannot wrap before the MaxVertices check.
		uint64 total = size;
		for (const auto& h : holes)
		{
			total += h.size();
		}
		// 16-bit indices reach no further; a wrapped index would draw garbage.
		if (total > MaxVertices)
		{
			return;
		}

		PolygonDetail& d = *m_detail;
		// The bounds come from the outer ring alone.
		d.boundingRect = BoundsOf(outer, size);
		Array<Vec2> all;
		all.reserve(total);
		Array<uint64> ringSizes;
		ringSizes.reserve(holes.size() + 1);
		// all holds the outer ring and then each hole in order, and ringSizes lists their lengths
		// in that same order; an outer ring of 4 and one 3-point hole give 7 points and sizes {4,
		// 3}, which Triangulate uses to split the flat array.
		all.insert(all.end(), ring.begin(), ring.end());
		ringSizes.push_back(size);
		for (const auto& h : holes)
		{
			all.insert(all.end(), h.begin(), h.end());
			ringSizes.push_back(h.size());
		}
		d.vertices = ToFloat2(all);
		d.indices = detail::Triangulate(all.data(), ringSizes.data(), ringSizes.size());
		d.outer = std::move(ring);
		// inners is copied before holes is moved from, so both end up holding the same rings.
		d.inners = holes;
		d.holes = std::move(holes);
	}

	Polygon::Polygon(const Array<Vec2>& outer, Array<Array<Vec2>> holes, const bool validate)
	    : Polygon{outer.data(), outer.size(), std::move(holes), validate}
	{
	}

	Polygon::Polygon(const Array<Vec2>& outer, const Array<TriangleIndex>& indices, const RectF& boundingRect,
	                 const bool validate)
	    : Polygon{outer,
	              [&] {
		              // Each TriangleIndex becomes three consecutive uint16 values, the layout
		              // indices() returns.
		              Array<uint16> flat;
		              flat.reserve(indices.size() * 3);
		              for (const TriangleIndex& t : indices)
		              {
			              flat.push_back(t.i0), flat.push_back(t.i1), flat.push_back(t.i2);
		              }
		              return flat;
	              }(),
	              boundingRect, validate}
	{
	}

	Polygon::Polygon(const Array<Vec2>& outer, Array<uint16> indices, const RectF& boundingRect, const bool validate)
	    : Polygon{}
	{
		// Indices and bounds are used as given; only the outer ring's size and, optionally, its
		// validity are checked, and this form has no holes.
		if (outer.size() <= 2 || outer.size() > MaxVertices || (validate && !IsValid(outer)))
		{
			return;
		}
		PolygonDetail& d = *m_detail;
		d.outer = outer;
		d.boundingRect = boundingRect;
		d.vertices = ToFloat2(outer);
		d.indices = std::move(indices);
	}

	// The outer ring is the shape's float vertices widened to double, so outer and vertices hold
	// the same points.
	Polygon::Polygon(const Shape2D& shape) : Polygon{}
	{
		const Array<Float2>& vertices = shape.vertices();
		if (vertices.size() <= 2 || vertices.size() > MaxVertices)
		{
			return;
		}
		PolygonDetail& d = *m_detail;
		d.outer.reserve(vertices.size());
		for (const Float2& v : vertices)
		{
			d.outer.emplace_back(v);
		}
		d.boundingRect = BoundsOf(vertices.data(), vertices.size());
		d.vertices = vertices;
		d.indices = shape.indices();
	}

	Polygon::~Polygon() = default;

	Polygon& Polygon::operator=(const Polygon& other)
	{
		// Guards self-assignment.
		if (this != &other)
		{
			*m_detail = *other.m_detail;
		}
		return *this;
	}

	Polygon& Polygon::operator=(Polygon&& other) noexcept
	{
		// Without this check a self-move would finish by resetting the detail to empty.
		if (this != &other)
		{
			*m_detail = std::move(*other.m_detail);
			*other.m_detail = PolygonDetail{};
		}
		return *this;
	}

	bool Polygon::isEmpty() const noexcept
	{
		// Emptiness is judged on the outer ring, which failed constructors leave empty.
		return m_detail->outer.isEmpty();
	}

	bool Polygon::hasHoles() const noexcept
	{
		return !m_detail->holes.isEmpty();
	}

	uint32 Polygon::num_holes() const noexcept
	{
		return static_cast<uint32>(m_detail->holes.size());
	}

	const Array<Vec2>& Polygon::outer() const noexcept
	{
		return m_detail->outer;
	}

	const Array<Array<Vec2>>& Polygon::inners() const noexcept
	{
		return m_detail->inners;
	}

	const Array<Array<Vec2>>& Polygon::holes() const noexcept
	{
		return m_detail->holes;
	}

	const RectF& Polygon::boundingRect() const noexcept
	{
		return m_detail->boundingRect;
	}

	const Array<Float2>& Polygon::vertices() const noexcept
	{
		return m_detail->vertices;
	}

	const Array<uint16>& Polygon::indices() const noexcept
	{
		return m_detail->indices;
	}

	uint32 Polygon::num_triangles() const noexcept
	{
		return static_cast<uint32>(m_detail->indices.size() / 3);
	}

	Triangle Polygon::triangle(const uint32 i) const
	{
		const auto& v = m_detail->vertices;
		// No bounds check: i must be below num_triangles().
		const uint16* t = m_detail->indices.data() + static_cast<size_t>(i) * 3;
		return {Vec2{v[t[0]]}, Vec2{v[t[1]]}, Vec2{v[t[2]]}};
	}

	double Polygon::area() const noexcept
	{
		const auto& v = m_detail->vertices;
		const auto& idx = m_detail->indices;
		double sum = 0;
		for (size_t i = 0; i + 2 < idx.size(); i += 3)
		{
			const Float2 a = v[idx[i]], b = v[idx[i + 1]], c = v[idx[i + 2]];
			// Twice the triangle's signed area, computed in float; std::abs makes the winding
			// irrelevant.
			const float twice = (b.y - a.y) * (a.x - c.x) - (c.y - a.y) * (a.x - b.x);
			sum += std::abs(twice) * 0.5;
		}
		return sum;
	}

	double Polygon::perimeter() const noexcept
	{
		const auto ringLength = [](const Array<Vec2>& ring) {
			double sum = 0;
			// j starts at the last index, so the first step measures the closing edge; an empty
			// ring adds nothing because the body never runs. Holes are summed through inners.
			for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++)
			{
				sum += std::hypot(ring[i].x - ring[j].x, ring[i].y - ring[j].y);
			}
			return sum;
		};
		double sum = ringLength(m_detail->outer);
		for (const auto& ring : m_detail->inners)
		{
			sum += ringLength(ring);
		}
		return sum;
	}

	void Polygon::recomputeBoundsFromVertices() noexcept
	{
		// Bounds come from the float vertices, which include hole points, so they can differ in
		// precision from the double rings.
		m_detail->boundingRect = BoundsOf(m_detail->vertices.data(), m_detail->vertices.size());
	}

	Polygon& Polygon::moveBy(const double x, const double y) noexcept
	{
		if (isEmpty())
		{
			return *this;
		}
		const Vec2 d{x, y};
		const Float2 f{static_cast<float>(x), static_cast<float>(y)};
		ForEachPoint(
		    *m_detail, true, [&](Vec2& p) { p += d; }, [&](Float2& v) { v += f; });
		// A translation moves the bounds directly instead of rescanning.
		m_detail->boundingRect.x += x;
		m_detail->boundingRect.y += y;
		return *this;
	}

	Polygon& Polygon::moveBy(const Vec2 v) noexcept
	{
		return moveBy(v.x, v.y);
	}

	Polygon Polygon::movedBy(const double x, const double y) const
	{
		return Polygon{*this}.moveBy(x, y);
	}

	Polygon Polygon::movedBy(const Vec2 v) const
	{
		return movedBy(v.x, v.y);
	}

	Polygon& Polygon::rotate(const double angle) noexcept
	{
		return rotateAt(Vec2{0, 0}, angle);
	}

	Polygon Polygon::rotated(const double angle) const
	{
		return Polygon{*this}.rotate(angle);
	}

	Polygon& Polygon::rotateAt(const Vec2 center, const double angle) noexcept
	{
		if (isEmpty())
		{
			return *this;
		}
		const double s = std::sin(angle), c = std::cos(angle);
		const float fs = static_cast<float>(s), fc = static_cast<float>(c);
		// A centre at the origin skips the subtract and add steps.
		if (center.x == 0 && center.y == 0)
		{
			ForEachPoint(
			    *m_detail, false, [&](Vec2& p) { p = {p.x * c - p.y * s, p.x * s + p.y * c}; },
			    [&](Float2& v) { v = {v.x * fc - v.y * fs, v.x * fs + v.y * fc}; });
		}
		else
		{
			const Float2 fcenter{center};
			ForEachPoint(
			    *m_detail, false,
			    [&](Vec2& p) {
				    const Vec2 d = p - center;
				    p = center + Vec2{d.x * c - d.y * s, d.x * s + d.y * c};
			    },
			    [&](Float2& v) {
				    const Float2 d = v - fcenter;
				    v = fcenter + Float2{d.x * fc - d.y * fs, d.x * fs + d.y * fc};
			    });
		}
		// Rotation changed inners but skipped holes, so holes is overwritten to keep both equal.
		m_detail->holes = m_detail->inners;
		recomputeBoundsFromVertices();
		return *this;
	}

	Polygon& Polygon::rotateAt(const double x, const double y, const double angle) noexcept
	{
		return rotateAt(Vec2{x, y}, angle);
	}

	Polygon Polygon::rotatedAt(const Vec2 center, const double angle) const
	{
		return Polygon{*this}.rotateAt(center, angle);
	}

	Polygon Polygon::rotatedAt(const double x, const double y, const double angle) const
	{
		return rotatedAt(Vec2{x, y}, angle);
	}

	Polygon& Polygon::transform(const double s, const double c, const Vec2 pos) noexcept
	{
		if (isEmpty())
		{
			return *this;
		}
		const float fs = static_cast<float>(s), fc = static_cast<float>(c);
		const Float2 fpos{pos};
		ForEachPoint(
		    *m_detail, false, [&](Vec2& p) { p = {p.x * c - p.y * s + pos.x, p.x * s + p.y * c + pos.y}; },
		    [&](Float2& v) { v = {v.x * fc - v.y * fs + fpos.x, v.x * fs + v.y * fc + fpos.y}; });
		m_detail->holes = m_detail->inners;
		recomputeBoundsFromVertices();
		return *this;
	}

	Polygon Polygon::transformed(const double s, const double c, const Vec2 pos) const
	{
		return Polygon{*this}.transform(s, c, pos);
	}

	Polygon& Polygon::scale(const double s) noexcept
	{
		return scale(Vec2{s, s});
	}

	Polygon& Polygon::scale(const Vec2 s) noexcept
	{
		if (isEmpty())
		{
			return *this;
		}
		const Float2 fs{s};
		// Holes are included here, so no re-copy is needed; the bounds are rescanned because
		// negative or unequal factors change them.
		ForEachPoint(
		    *m_detail, true, [&](Vec2& p) { p *= s; }, [&](Float2& v) { v *= fs; });
		recomputeBoundsFromVertices();
		return *this;
	}

	Polygon Polygon::scaled(const double s) const
	{
		return Polygon{*this}.scale(s);
	}

	Polygon Polygon::scaled(const Vec2 s) const
	{
		return Polygon{*this}.scale(s);
	}

	void AppendFormatted(FormatBuffer& buffer, const Polygon& value)
	{
		std::wostringstream out;
		const auto ring = [&](const Array<Vec2>& points) {
			out << L'(';
			for (size_t i = 0; i < points.size(); ++i)
			{
				// The ring (0,0),(1,0) is written as "((0, 0),(1, 0))"; the whole output is "(",
				// the outer ring, a comma and ring for each hole, then ")", with each wchar_t
				// widened to char32.
				out << (i ? L",(" : L"(") << points[i].x << L", " << points[i].y << L')';
			}
			out << L')';
		};
		out << L'(';
		ring(value.outer());
		for (const auto& hole : value.holes())
		{
			out << L',';
			ring(hole);
		}
		out << L')';
		for (const wchar_t ch : out.str())
		{
			buffer.string.push_back(static_cast<char32>(ch));
		}
	}
} // namespace orb
