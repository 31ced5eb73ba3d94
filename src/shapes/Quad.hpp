#pragma once
#include "foundation/Color.hpp"
#include "foundation/Palette.hpp"
#include "foundation/PointVector.hpp"

namespace orb
{
	class Image;
	struct Color;
	class Polygon;
	struct Rect;
	struct RectF;
	struct Circle;
	struct Line;
	struct Triangle;
	struct RoundRect;
	class Texture;
	struct TextureRegion;
	struct TexturedQuad;

	struct Quad
	{
		Vec2 p0, p1, p2, p3;

		Quad() = default;
		constexpr Quad(double x0, double y0, double x1, double y1, double x2, double y2, double x3, double y3) noexcept
		    : p0{x0, y0}, p1{x1, y1}, p2{x2, y2}, p3{x3, y3}
		{
		}
		constexpr Quad(Vec2 _p0, Vec2 _p1, Vec2 _p2, Vec2 _p3) noexcept : p0{_p0}, p1{_p1}, p2{_p2}, p3{_p3} {}

		constexpr Quad& set(double x0, double y0, double x1, double y1, double x2, double y2, double x3,
		                    double y3) noexcept
		{
			return *this = {x0, y0, x1, y1, x2, y2, x3, y3};
		}
		constexpr Quad& set(Vec2 _p0, Vec2 _p1, Vec2 _p2, Vec2 _p3) noexcept { return *this = {_p0, _p1, _p2, _p3}; }
		constexpr Quad& set(const Quad& q) noexcept { return *this = q; }

		// Throws std::out_of_range for an index above 3.
		[[nodiscard]] Vec2& p(uint64 index);
		[[nodiscard]] const Vec2& p(uint64 index) const;

		constexpr Quad& moveBy(double dx, double dy) noexcept { return moveBy(Vec2{dx, dy}); }
		constexpr Quad& moveBy(Vec2 v) noexcept
		{
			p0 += v, p1 += v, p2 += v, p3 += v;
			return *this;
		}
		[[nodiscard]] constexpr Quad movedBy(double dx, double dy) const noexcept { return movedBy(Vec2{dx, dy}); }
		[[nodiscard]] constexpr Quad movedBy(Vec2 v) const noexcept { return {p0 + v, p1 + v, p2 + v, p3 + v}; }

		// Rotations, outward offsets and measures; positive angles turn clockwise on the screen.
		[[nodiscard]] Quad rotatedAt(double px, double py, double angle) const noexcept;
		[[nodiscard]] Quad rotatedAt(Vec2 pos, double angle) const noexcept;
		// Every edge moved outward by d (inward for counter-clockwise points); parallel neighbours give non-finite
		// points.
		[[nodiscard]] Quad stretched(double d) const noexcept;
		[[nodiscard]] double area() const noexcept;
		[[nodiscard]] double perimeter() const noexcept;
		[[nodiscard]] Polygon asPolygon() const;

		// Drawing; a frame of one thickness is centred on the outline.
		const Quad& draw(const ColorF& color = Palette::White) const;
		const Quad& draw(const ColorF& c0, const ColorF& c1, const ColorF& c2, const ColorF& c3) const;
		const Quad& drawFrame(double thickness = 1.0, const ColorF& color = Palette::White) const;
		const Quad& drawFrame(double innerThickness, double outerThickness,
		                    const ColorF& color = Palette::White) const;

		// The shape painted with the whole texture, or with the region's uv rectangle.
		[[nodiscard]] TexturedQuad operator()(const Texture& texture) const;
		[[nodiscard]] TexturedQuad operator()(const TextureRegion& region) const;

		// Painting into an image: paint blends by the colour's alpha and keeps the image's alpha, overwrite
		// replaces all four channels.
		const Quad& paint(Image& dst, const Color& color) const;
		const Quad& overwrite(Image& dst, const Color& color, bool antialiased = true) const;
		const Quad& paintFrame(Image& dst, int32 thickness, const Color& color) const;
		const Quad& overwriteFrame(Image& dst, int32 thickness, const Color& color, bool antialiased = true) const;

		// Hit tests; points by the triangles (p0, p1, p3), (p1, p2, p3), areas by (p0, p1, p2), (p0, p2, p3).
		[[nodiscard]] bool intersects(const Vec2& p) const noexcept;
		[[nodiscard]] bool intersects(const Point& p) const noexcept;
		[[nodiscard]] bool intersects(const Rect& other) const noexcept;
		[[nodiscard]] bool intersects(const RectF& other) const noexcept;
		[[nodiscard]] bool intersects(const Circle& other) const noexcept;
		[[nodiscard]] bool intersects(const Line& other) const noexcept;
		[[nodiscard]] bool intersects(const Triangle& other) const noexcept;
		[[nodiscard]] bool intersects(const Quad& other) const noexcept;
		[[nodiscard]] bool intersects(const RoundRect& other) const noexcept;
		[[nodiscard]] bool intersects(const Polygon& other) const noexcept;

		// Mouse tests: the button's state this frame, then the cursor's scene position in the shape.
		[[nodiscard]] bool leftClicked() const;
		[[nodiscard]] bool leftPressed() const;
		[[nodiscard]] bool leftReleased() const;
		[[nodiscard]] bool rightClicked() const;
		[[nodiscard]] bool rightPressed() const;
		[[nodiscard]] bool rightReleased() const;
		[[nodiscard]] bool mouseOver() const;
	};

	// (p0, p1, p2, p3), each point written as a Vec2
	void AppendFormatted(FormatBuffer& buffer, const Quad& value);
} // namespace orb
