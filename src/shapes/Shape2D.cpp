/*
 * Builds filled shapes as float vertex lists in outline order plus uint16 triangle lists, and
 * hands them to the engine's 2D renderer. Generators work positions out in double and float from
 * their arguments, and return an empty shape when a guard rejects the input, so callers can draw
 * the result without checking. Evenly spaced shapes place their points with OnCircle, and shapes
 * given as fixed offsets go through Turned. draw and drawFrame look up the renderer on each call
 * and do nothing when none is there.
 */
#include "Shape2D.hpp"
#include <cmath>
#include "Polygon.hpp"
#include "ShapeDrawing.hpp"
#include "graphics/IOrbakRenderer2D.hpp"
#include "runtime/EngineContext.hpp"

namespace orb
{
	namespace
	{
		constexpr double TwoPi = 6.283185307179586;
		// 16-bit indices reach this many vertices.
		constexpr uint32 MaxVertices = 65536;

		// Points on a circle about the centre: the centre converted to float, each offset added in float.
		[[nodiscard]] Float2 OnCircle(const Float2 center, const double rho, const double theta) noexcept
		{
			// θ = 0 gives (0, −ρ), straight above the centre with y pointing down, and θ = π/2
			// gives (ρ, 0), so growing angles turn clockwise on the screen.
			return center + Float2{static_cast<float>(rho * std::sin(theta)), static_cast<float>(-rho * std::cos(theta))};
		}

		// Offsets turned in single precision and added to the centre.
		template <size_t N>
		[[nodiscard]] Array<Float2> Turned(const Vec2& center, const double angle, const Float2 (&offsets)[N])
		{
			const float a = static_cast<float>(angle);
			// The sine and cosine are taken once, so every offset gets the same rotation. An
			// offset (x, y) becomes (x·c − y·s, x·s + y·c), which with y pointing down turns
			// clockwise for positive angles.
			const float s = std::sin(a), c = std::cos(a);
			const Float2 fc{center};
			Array<Float2> out;
			out.reserve(N);
			for (const Float2& o : offsets)
			{
				out.push_back(fc + Float2{o.x * c - o.y * s, o.x * s + o.y * c});
			}
			return out;
		}
	} // namespace

	Shape2D Shape2D::Arrow(const Vec2& from, const Vec2& to, const double width, const Vec2& headSize)
	{
		const double len = (to - from).length();
		// The tests are negated comparisons, so a NaN width or head size also gives the empty
		// shape.
		if (len == 0 || !(width > 0) || !(headSize.x > 0) || !(headSize.y > 0))
		{
			return {};
		}
		// u is the unit direction and p its perpendicular (u.y, −u.x). For a rightward arrow, u =
		// (1, 0) and p = (0, −1), pointing up on the screen.
		const Float2 u{(to - from) / len};
		const Float2 p{u.y, -u.x};
		// A shaft shorter than the head scales the head down. Length 10 with headSize.y 20 gives s
		// = 0.5, so both the head length and the extra width HW halve.
		const double s = std::min(len, headSize.y) / headSize.y;
		const float HL = static_cast<float>(headSize.y * s), HW = static_cast<float>(headSize.x * s);
		const float hw = static_cast<float>(width) / 2;
		// headSize.x is added to the shaft width, so the head spans width + HW in total.
		const float headHalf = (static_cast<float>(width) + HW) / 2;
		const Float2 f{from}, t{to};
		const Float2 base = t - u * HL;
		// From (0, 0) to (100, 0) with width 10 and head (20, 30), base is (70, 0). The vertices
		// are (0, −5), (70, −5), (70, −15), (100, 0), (70, 15), (70, 5), (0, 5). Triangles 1-5-0
		// and 0-5-6 fill the shaft, and 3-4-2 fills the head.
		return {Array<Float2>{f + p * hw, base + p * hw, base + p * headHalf, t, base - p * headHalf, base - p * hw,
		                      f - p * hw},
		        Array<uint16>{1, 5, 0, 0, 5, 6, 3, 4, 2}};
	}

	Shape2D Shape2D::Arrow(const Line& line, const double width, const Vec2& headSize)
	{
		return Arrow(line.begin, line.end, width, headSize);
	}

	Shape2D Shape2D::Plus(const double r, const double width, const Vec2& center, const double angle)
	{
		const float fr = static_cast<float>(r), hw = static_cast<float>(width * 0.5);
		// Twelve offsets trace the outline of an unrotated plus. The indices give one bar across
		// from −r to r (6-11-5 and 5-11-0), then the top arm over vertices 7 to 10 and the bottom
		// arm over 1 to 4, so the centre square is covered once.
		return {Turned(center, angle,
		               {{fr, hw},
		                {hw, hw},
		                {hw, fr},
		                {-hw, fr},
		                {-hw, hw},
		                {-fr, hw},
		                {-fr, -hw},
		                {-hw, -hw},
		                {-hw, -fr},
		                {hw, -fr},
		                {hw, -hw},
		                {fr, -hw}}),
		        Array<uint16>{6, 11, 5, 5, 11, 0, 8, 9, 7, 7, 9, 10, 4, 1, 3, 3, 1, 2}};
	}

	Shape2D Shape2D::Cross(const double r, const double width, const Vec2& center, const double angle)
	{
		// The plus turned a further π/4, that is 45 degrees.
		return Plus(r, width, center, angle + 0.7853981633974483);
	}

	Shape2D Shape2D::Ngon(const uint32 n, const double r, const Vec2& center, const double angle)
	{
		// n runs from 3 up to 65536. The top index is n − 1, at most 65535, which still fits
		// uint16.
		if (n <= 2 || n > MaxVertices)
		{
			return {};
		}
		const Float2 fc{center};
		Array<Float2> vertices;
		vertices.reserve(n);
		for (uint32 i = 0; i < n; ++i)
		{
			// Vertex i sits at angle i·2π/n plus the turn, so with angle 0 vertex 0 is straight
			// above the centre.
			vertices.push_back(OnCircle(fc, r, i * (TwoPi / n) + angle));
		}
		Array<uint16> indices;
		indices.reserve(3 * static_cast<size_t>(n - 2));
		// A fan from vertex 0 gives n − 2 triangles. For n = 5 these are 0-1-2, 0-2-3 and 0-3-4;
		// equal spacing on a circle keeps the outline convex, so the fan covers it.
		for (uint32 j = 1; j + 1 < n; ++j)
		{
			indices.push_back(0), indices.push_back(static_cast<uint16>(j)), indices.push_back(static_cast<uint16>(j + 1));
		}
		return {std::move(vertices), std::move(indices)};
	}

	Shape2D Shape2D::Pentagon(const double r, const Vec2& center, const double angle)
	{
		return Ngon(5, r, center, angle);
	}

	Shape2D Shape2D::Hexagon(const double r, const Vec2& center, const double angle)
	{
		return Ngon(6, r, center, angle);
	}

	Shape2D Shape2D::NStar(const uint32 n, const double rOuter, const double rInner, const Vec2& center,
	                       const double angle)
	{
		// n runs from 2 up to 32768, because the star uses 2n vertices.
		if (n <= 1 || n > MaxVertices / 2)
		{
			return {};
		}
		const uint32 count = 2 * n;
		const Float2 fc{center};
		Array<Float2> vertices;
		vertices.reserve(count);
		for (uint32 i = 0; i < count; ++i)
		{
			// Even vertices lie on the outer radius and odd ones on the inner, π/n apart, so tips
			// and notches alternate, starting with a tip.
			vertices.push_back(OnCircle(fc, i % 2 ? rInner : rOuter, i * (3.141592653589793 / n) + angle));
		}
		Array<uint16> indices;
		indices.reserve(6 * static_cast<size_t>(n) - 6);
		// Each spike is a notch, a tip and the next notch. The modulo wraps the last spike back to
		// vertices 0 and 1; for n = 5 it is 9-0-1.
		for (uint32 i = 0; i < n; ++i)
		{
			indices.push_back(static_cast<uint16>(2 * i + 1));
			indices.push_back(static_cast<uint16>((2 * i + 2) % count));
			indices.push_back(static_cast<uint16>((2 * i + 3) % count));
		}
		// The inner polygon of notches is fanned from vertex 1 in n − 2 triangles: for n = 5,
		// 1-3-5, 1-5-7 and 1-7-9. With the spikes that makes 6n − 6 indices, the reserved count.
		for (uint32 j = 0; j + 2 < n; ++j)
		{
			indices.push_back(1), indices.push_back(static_cast<uint16>(2 * j + 3)),
			    indices.push_back(static_cast<uint16>(2 * j + 5));
		}
		return {std::move(vertices), std::move(indices)};
	}

	Shape2D Shape2D::Star(const double r, const Vec2& center, const double angle)
	{
		// The inner radius is about 0.382 of the outer; r = 100 puts the notches at about 38.2.
		return NStar(5, r, r * 0.38196601125010515, center, angle);
	}

	Shape2D Shape2D::Rhombus(const double w, const double h, const Vec2& center, const double angle)
	{
		const float hw = static_cast<float>(w / 2), hh = static_cast<float>(h / 2);
		// The vertices run top, right, bottom, left, and the two triangles share the horizontal
		// diagonal 1-3.
		return {Turned(center, angle, {{0, -hh}, {hw, 0}, {0, hh}, {-hw, 0}}), Array<uint16>{0, 1, 3, 2, 3, 1}};
	}

	Shape2D Shape2D::RectBalloon(const RectF& rect, const Vec2& target, const double pointingRootRatio)
	{
		const Float2 c{static_cast<float>(rect.x + rect.w * 0.5), static_cast<float>(rect.y + rect.h * 0.5)};
		const float W = static_cast<float>(rect.w), H = static_cast<float>(rect.h);
		const float ratio = static_cast<float>(pointingRootRatio);
		const Float2 ft{target};
		constexpr float TwoPiF = 6.2831855f, HalfPiF = 1.5707964f;
		// phi is the direction from the centre to the target, folded into [0, 2π). Here 0 points
		// right and π/2 points down on the screen.
		const float phi = std::fmod(std::atan2(ft.y - c.y, ft.x - c.x) + TwoPiF, TwoPiF);
		// A non-finite target or size would reach the sector's float-to-int conversion (or place a vertex at
		// infinity).
		if (!std::isfinite(phi) || !std::isfinite(ft.x) || !std::isfinite(ft.y) || !std::isfinite(c.x) ||
		    !std::isfinite(c.y) || !std::isfinite(W) || !std::isfinite(H) || !std::isfinite(ratio))
		{
			return {};
		}
		// q is the quarter turn holding phi; the min keeps float rounding near 2π from giving 4.
		const int32 q = std::min(static_cast<int32>(phi / HalfPiF), 3);
		const float alpha = std::fmod(phi + HalfPiF, HalfPiF);
		const float thetaD = std::atan2(H, W);
		// Within each quarter, alpha is compared with the angle to the corner inside that quarter,
		// giving eight sectors. Sector 0 is the right side below the centre, 1 the right half of
		// the bottom, 2 its left half, 3 the lower left side, 4 the upper left side, 5 and 6 the
		// top, and 7 the upper right side.
		const int32 h = (q % 2 == 0 ? alpha > thetaD : alpha > HalfPiF - thetaD) ? 1 : 0;
		const int32 sector = 2 * q + h;
		// side numbers the edges right 0, bottom 1, left 2, top 3. Sectors 7 and 0 map to 0,
		// sectors 1 and 2 to 1, and so on.
		const int32 side = ((sector + 1) / 2) % 4;

		// The pointer root is ratio times half an edge wide, centred on the half of the edge
		// nearer the target. W = 200 with ratio 0.5 gives qw = 25 and a root 50 wide.
		const float qw = W * ratio / 4, qh = H * ratio / 4;
		Float2 g, r1, r2;
		switch (sector)
		{
		case 0:
		case 7:
			// r1 and r2 are ordered so the outline stays clockwise; on the right edge, r1 is the
			// upper point.
			g = {W / 2, sector == 0 ? H / 4 : -H / 4}, r1 = g - Float2{0, qh}, r2 = g + Float2{0, qh};
			break;
		case 1:
		case 2:
			g = {sector == 1 ? W / 4 : -W / 4, H / 2}, r1 = g + Float2{qw, 0}, r2 = g - Float2{qw, 0};
			break;
		case 3:
		case 4:
			g = {-W / 2, sector == 3 ? H / 4 : -H / 4}, r1 = g + Float2{0, qh}, r2 = g - Float2{0, qh};
			break;
		default: // 5, 6
			g = {sector == 5 ? -W / 4 : W / 4, -H / 2}, r1 = g - Float2{qw, 0}, r2 = g + Float2{qw, 0};
			break;
		}
		// There are seven slots. The root, target and other root take side, side + 1 and side + 2,
		// and the corners fill the rest in the order bottom-right, bottom-left, top-left,
		// top-right, which keeps the outline going round.
		Array<Float2> vertices(7);
		vertices[side] = c + r1;
		vertices[side + 1] = ft;
		vertices[side + 2] = c + r2;
		const Float2 corners[4] = {c + Float2{W / 2, H / 2}, c + Float2{-W / 2, H / 2}, c + Float2{-W / 2, -H / 2},
		                           c + Float2{W / 2, -H / 2}};
		uint16 k[4];
		// The loop jumps over the three pointer slots when it reaches side; for side 1 the corners
		// land in slots 0, 4, 5 and 6. k records where each corner went.
		for (int32 i = 0, slot = side == 0 ? 3 : 0; i < 4; ++i, ++slot)
		{
			if (slot == side)
			{
				slot += 3;
			}
			k[i] = static_cast<uint16>(slot);
			vertices[slot] = corners[i];
		}
		const uint16 x = static_cast<uint16>(side);
		// The pointer is its own triangle. The body is the four corners split along k[0] to k[2],
		// so the root points on the edge take no part in the body triangles.
		return {std::move(vertices),
		        Array<uint16>{x, uint16(x + 1), uint16(x + 2), k[0], k[1], k[2], k[0], k[2], k[3]}};
	}

	Shape2D Shape2D::Stairs(const Vec2& base, const double w, const double h, const int32 steps, const bool upStairs)
	{
		// Negative counts mean nothing, and 2 steps + 2 vertices must fit 16-bit indices.
		if (steps <= 0 || steps > 32767)
		{
			return {};
		}
		const Float2 v0{base};
		// v1 is the other bottom corner, w to the left of base when climbing up and to the right
		// otherwise; sigma then steps back toward base.
		const Float2 v1{static_cast<float>(upStairs ? base.x - w : base.x + w), static_cast<float>(base.y)};
		const float dw = static_cast<float>(w / steps), dh = static_cast<float>(h / steps);
		const float sigma = upStairs ? 1.0f : -1.0f;
		Array<Float2> vertices;
		vertices.reserve(2 * static_cast<size_t>(steps) + 2);
		vertices.push_back(v0);
		vertices.push_back(v1);
		Array<uint16> indices;
		indices.reserve(6 * static_cast<size_t>(steps));
		for (int32 i = 0; i < steps; ++i)
		{
			const float fi = static_cast<float>(i);
			// Step i adds the left and right ends of its top, at height (i + 1)·dh above the
			// floor.
			vertices.emplace_back(v1.x + sigma * fi * dw, v1.y - (fi + 1) * dh);
			vertices.emplace_back(v1.x + sigma * (fi + 1) * dw, v1.y - (fi + 1) * dh);
			const uint16 a = static_cast<uint16>(2 * i + 1);
			// Every triangle fans from base (vertex 0): the riser, then the tread. Take base (100,
			// 100), w 20, h 10 and two steps up: v1 is (80, 100), the step points are (80, 95),
			// (90, 95), (90, 90), (100, 90), and the triangles are 0-1-2, 0-2-3, 0-3-4, 0-4-5.
			indices.push_back(0), indices.push_back(a), indices.push_back(uint16(a + 1));
			indices.push_back(0), indices.push_back(uint16(a + 1)), indices.push_back(uint16(a + 2));
		}
		return {std::move(vertices), std::move(indices)};
	}

	const Shape2D& Shape2D::draw(const ColorF& color) const
	{
		// Without a renderer nothing is drawn, and the shape is still returned for chaining. The
		// colour goes to float once, and each vertex and index array pair the triangulation helper
		// hands to the callback becomes one addPolygon call.
		if (auto* renderer = detail::Engine<IOrbakRenderer2D>())
		{
			const Float4 c = color.toFloat4();
			detail::DrawTriangulation(m_vertices, m_indices, [&](const Array<Float2>& v, const Array<uint16>& i) {
				renderer->addPolygon(v, i, none, c);
			});
		}
		return *this;
	}

	const Shape2D& Shape2D::drawFrame(const double thickness, const ColorF& color) const
	{
		if (auto* renderer = detail::Engine<IOrbakRenderer2D>())
		{
			// Only the vertices are used, read in outline order; the indices play no part in the
			// frame.
			renderer->addPolygonFrame(m_vertices.data(), m_vertices.size(), static_cast<float>(thickness),
			                          color.toFloat4());
		}
		return *this;
	}

	Polygon Shape2D::asPolygon() const
	{
		return Polygon{*this};
	}

	const Line& Line::drawArrow(const double width, const Vec2& headSize, const ColorF& color) const
	{
		// A zero-length line or a size that is not positive gives the empty shape, so nothing with
		// vertices reaches draw.
		Shape2D::Arrow(begin, end, width, headSize).draw(color);
		return *this;
	}
} // namespace orb
