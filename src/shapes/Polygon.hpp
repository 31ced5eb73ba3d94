#pragma once
// A filled shape with one outer ring and any number of holes. The rings are kept in double for geometry, the
// triangulation in float for drawing and point tests; transforms update both in place, never re-triangulate.
#include <memory>
#include "RectF.hpp"
#include "Triangle.hpp"
#include "foundation/Array.hpp"
#include "foundation/Color.hpp"
#include "foundation/Palette.hpp"
#include "foundation/PointVector.hpp"

namespace orb
{
	class Image;
	class Shape2D;
	struct Rect;
	struct Circle;
	struct Line;
	struct Quad;
	struct RoundRect;

	// Three vertex indices of one triangle.
	struct TriangleIndex
	{
		uint16 i0, i1, i2;
	};

	// Rings are open; the outer ring runs clockwise on the screen, holes counter-clockwise.
	struct PolygonDetail
	{
		Array<Vec2> outer;
		Array<Array<Vec2>> inners;
		RectF boundingRect{0, 0, 0, 0};
		Array<Array<Vec2>> holes;
		Array<Float2> vertices;
		// Three per triangle, the form the renderer takes.
		Array<uint16> indices;
	};

	class Polygon
	{
	public:
		// The most vertices (outer ring and holes together) that 16-bit indices reach.
		static constexpr uint64 MaxVertices = 65536;

		Polygon();
		Polygon(const Polygon& other);
		Polygon(Polygon&& other) noexcept;
		// Triangulates the rings. Empty for fewer than 3 outer points, more than MaxVertices points, or, with
		// validate, rings that IsValid refuses. Holes of fewer than 3 points are dropped.
		Polygon(const Vec2* outer, size_t size, Array<Array<Vec2>> holes = {}, bool validate = false);
		explicit Polygon(const Array<Vec2>& outer, Array<Array<Vec2>> holes = {}, bool validate = false);
		// A ready triangulation; the rectangle is taken as the bounds unchanged.
		Polygon(const Array<Vec2>& outer, const Array<TriangleIndex>& indices, const RectF& boundingRect,
		        bool validate = false);
		Polygon(const Array<Vec2>& outer, Array<uint16> indices, const RectF& boundingRect, bool validate = false);
		Polygon(const Shape2D& shape);
		~Polygon();

		Polygon& operator=(const Polygon& other);
		Polygon& operator=(Polygon&& other) noexcept;

		[[nodiscard]] bool isEmpty() const noexcept;
		[[nodiscard]] explicit operator bool() const noexcept { return !isEmpty(); }
		[[nodiscard]] bool hasHoles() const noexcept;
		[[nodiscard]] uint32 num_holes() const noexcept;
		[[nodiscard]] const Array<Vec2>& outer() const noexcept;
		[[nodiscard]] const Array<Array<Vec2>>& inners() const noexcept;
		[[nodiscard]] const Array<Array<Vec2>>& holes() const noexcept;
		[[nodiscard]] const RectF& boundingRect() const noexcept;
		[[nodiscard]] const Array<Float2>& vertices() const noexcept;
		// Three per triangle.
		[[nodiscard]] const Array<uint16>& indices() const noexcept;
		[[nodiscard]] uint32 num_triangles() const noexcept;
		// Requires i < num_triangles().
		[[nodiscard]] Triangle triangle(uint32 i) const;

		// Sum of the triangles' areas (products in float, as the triangles are stored).
		[[nodiscard]] double area() const noexcept;
		// Every ring's edges, closing edges included.
		[[nodiscard]] double perimeter() const noexcept;

		Polygon& moveBy(double x, double y) noexcept;
		Polygon& moveBy(Vec2 v) noexcept;
		[[nodiscard]] Polygon movedBy(double x, double y) const;
		[[nodiscard]] Polygon movedBy(Vec2 v) const;
		// Positive angles turn clockwise on the screen.
		Polygon& rotate(double angle) noexcept;
		[[nodiscard]] Polygon rotated(double angle) const;
		Polygon& rotateAt(Vec2 center, double angle) noexcept;
		Polygon& rotateAt(double x, double y, double angle) noexcept;
		[[nodiscard]] Polygon rotatedAt(Vec2 center, double angle) const;
		[[nodiscard]] Polygon rotatedAt(double x, double y, double angle) const;
		// Each point p becomes (p.x c - p.y s, p.x s + p.y c) + pos; s and c are not normalised.
		Polygon& transform(double s, double c, Vec2 pos) noexcept;
		[[nodiscard]] Polygon transformed(double s, double c, Vec2 pos) const;
		Polygon& scale(double s) noexcept;
		Polygon& scale(Vec2 s) noexcept;
		[[nodiscard]] Polygon scaled(double s) const;
		[[nodiscard]] Polygon scaled(Vec2 s) const;

		// Boost.Geometry validity of the rings, and no ring repeating a point. False for what Boost cannot take: a
		// NaN or infinite coordinate, rings spread over more than 2^30 in x or y, or over less than 1e-11 in both
		// (unless all points coincide), or a hole reaching outside its outer ring's extent.
		[[nodiscard]] static bool IsValid(const Array<Float2>& outer);
		[[nodiscard]] static bool IsValid(const Array<Vec2>& outer, const Array<Array<Vec2>>& holes = {});

		// Drawing. Triangulations beyond one renderer call are drawn in several.
		const Polygon& draw(const ColorF& color = Palette::White) const;
		void draw(double x, double y, const ColorF& color = Palette::White) const;
		void draw(Vec2 pos, const ColorF& color = Palette::White) const;
		const Polygon& drawFrame(double thickness = 1.0, const ColorF& color = Palette::White) const;
		void drawFrame(double x, double y, double thickness = 1.0, const ColorF& color = Palette::White) const;
		void drawFrame(Vec2 pos, double thickness = 1.0, const ColorF& color = Palette::White) const;
		const Polygon& drawWireframe(double thickness = 1.0, const ColorF& color = Palette::White) const;
		void drawWireframe(double x, double y, double thickness = 1.0, const ColorF& color = Palette::White) const;
		void drawWireframe(Vec2 pos, double thickness = 1.0, const ColorF& color = Palette::White) const;
		void drawTransformed(double s, double c, Vec2 pos, const ColorF& color = Palette::White) const;

		// Painting into an image: paint blends by the colour's alpha and keeps the image's alpha, overwrite
		// replaces all four channels.
		const Polygon& paint(Image& dst, const Color& color) const;
		const Polygon& paint(Image& dst, double x, double y, const Color& color) const;
		const Polygon& paint(Image& dst, Vec2 offset, const Color& color) const;
		const Polygon& overwrite(Image& dst, const Color& color, bool antialiased = true) const;
		const Polygon& overwrite(Image& dst, double x, double y, const Color& color, bool antialiased = true) const;
		const Polygon& overwrite(Image& dst, Vec2 offset, const Color& color, bool antialiased = true) const;

		// Hit tests: the bounding rectangle first (half-open for points), then the triangles. Holes hold no
		// triangles, so a point in a hole is outside.
		[[nodiscard]] bool intersects(const Vec2& p) const noexcept;
		[[nodiscard]] bool intersects(const Point& p) const noexcept;
		[[nodiscard]] bool intersects(const Rect& other) const noexcept;
		[[nodiscard]] bool intersects(const RectF& other) const noexcept;
		[[nodiscard]] bool intersects(const Circle& other) const noexcept;
		[[nodiscard]] bool intersects(const Line& other) const noexcept;
		[[nodiscard]] bool intersects(const Triangle& other) const noexcept;
		[[nodiscard]] bool intersects(const Quad& other) const noexcept;
		[[nodiscard]] bool intersects(const RoundRect& other) const noexcept;
		// Touching boundaries count.
		[[nodiscard]] bool intersects(const Polygon& other) const;

		// Mouse tests: the button's state this frame, then the cursor's scene position in the polygon.
		[[nodiscard]] bool leftClicked() const;
		[[nodiscard]] bool leftPressed() const;
		[[nodiscard]] bool leftReleased() const;
		[[nodiscard]] bool rightClicked() const;
		[[nodiscard]] bool rightPressed() const;
		[[nodiscard]] bool rightReleased() const;
		[[nodiscard]] bool mouseOver() const;

		// Operations over Boost.Geometry. Where the result is not exactly one polygon: append keeps this polygon
		// and returns false, the others give the empty polygon. So do operands Boost cannot take: NaN or infinite
		// coordinates, operands spread over more than 2^30 in x or y (a buffer's reach included) or over less
		// than 1e-11 in both (unless all points coincide), and a polygon with a hole outside its outer ring's
		// extent. The hull, the centroid (then the first point), the overlap test (then false) and simplified
		// rescale nothing and refuse only the non-finite ones; simplified's validation refuses the rest.
		bool append(const Polygon& other);
		// Grown (or shrunk, for a negative distance) with mitred or round joins.
		[[nodiscard]] Polygon calculateBuffer(double distance) const;
		[[nodiscard]] Polygon calculateRoundBuffer(double distance) const;
		[[nodiscard]] Polygon calculateConvexHull() const;
		// Douglas-Peucker on every ring; empty when the result is not a valid polygon.
		[[nodiscard]] Polygon simplified(double maxDistance = 2.0) const;
		// Area-weighted; the first outer point where the area is zero, (0, 0) for the empty polygon.
		[[nodiscard]] Vec2 centroid() const;
		// The rings repaired into valid polygons: self-crossings cut into pieces, holes taken out (a hole outside
		// the outer ring is repaired too). Pieces that still fail IsValid are dropped, so the result may be empty;
		// it is empty for rings Boost cannot take (non-finite, or past 2^30 or under 1e-11 as above).
		[[nodiscard]] static Array<Polygon> MakeValid(const Array<Vec2>& outer, const Array<Array<Vec2>>& holes = {});

	private:
		std::unique_ptr<PolygonDetail> m_detail;

		void recomputeBoundsFromVertices() noexcept;
	};

	// "(" then "(" the outer points ")", then "," "(" the points ")" per hole, then ")"; each point "(x, y)",
	// points joined by ",", numbers in a double's default stream form (6 significant digits)
	void AppendFormatted(FormatBuffer& buffer, const Polygon& value);
} // namespace orb
