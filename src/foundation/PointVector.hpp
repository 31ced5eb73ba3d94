/*
 * Declares the value types for positions and directions: Point, an int32 pair whose arithmetic
 * wraps round in two's complement, and the Vector2D, Vector3D and Vector4D templates, whose
 * arithmetic is plain component-wise T arithmetic. Point's mixed operators convert it into Float2
 * or Vec2 and are defined after Vector2D, since that template is only forward-declared while Point
 * is written. Vector2D's hit tests widen both sides to Vec2 and hand off to detail::PointMeets or
 * detail::PointIn. The five instantiations named at the end are compiled in PointVector.cpp, and
 * their extern declarations keep each including file from instantiating them again.
 */
#pragma once
#include <cmath>
#include <functional>
#include <limits>
#include "Types.hpp"

namespace orb
{
	// Forward declarations only: the members that take these types by reference are declared here
	// and need the full types wherever they are defined.
	class Image;
	struct Color;
	struct Rect;
	struct RectF;
	struct FormatBuffer;
	struct Line;
	struct Circle;
	struct Ellipse;
	struct Triangle;
	struct Quad;
	struct RoundRect;
	class Polygon;
	// Point's mixed operators name Float2 and Vec2 before the template is defined, so their bodies
	// come after it.
	template <class T> struct Vector2D;

	namespace detail
	{
		// The point tests every point type forwards to (in double; a Point converts exactly).
		[[nodiscard]] bool PointMeets(const Vector2D<double>& p, const Vector2D<double>& q) noexcept;
		// The constrained Vector2D::intersects template accepts exactly the shape types that have
		// an overload here; a shape with no PointIn overload does not match that template.
		[[nodiscard]] bool PointIn(const Line& shape, const Vector2D<double>& p) noexcept;
		[[nodiscard]] bool PointIn(const Rect& shape, const Vector2D<double>& p) noexcept;
		[[nodiscard]] bool PointIn(const RectF& shape, const Vector2D<double>& p) noexcept;
		[[nodiscard]] bool PointIn(const Circle& shape, const Vector2D<double>& p) noexcept;
		[[nodiscard]] bool PointIn(const Ellipse& shape, const Vector2D<double>& p) noexcept;
		[[nodiscard]] bool PointIn(const Triangle& shape, const Vector2D<double>& p) noexcept;
		[[nodiscard]] bool PointIn(const Quad& shape, const Vector2D<double>& p) noexcept;
		[[nodiscard]] bool PointIn(const RoundRect& shape, const Vector2D<double>& p) noexcept;
		[[nodiscard]] bool PointIn(const Polygon& shape, const Vector2D<double>& p) noexcept;
	} // namespace detail

	namespace detail
	{
		// int32 arithmetic that wraps round in two's complement, as script integers do, instead of overflowing:
		// done in uint32, whose conversion back to int32 is defined.
		template <class Op> [[nodiscard]] constexpr int32 Wrapped(const int32 a, const int32 b, const Op op) noexcept
		{
			// Both operands go through uint32, where overflow is modular, and the result comes
			// back by a conversion that is defined since C++20; e.g. WrapAdd(2147483647, 1) is
			// 2147483648 in uint32, which converts to -2147483648.
			return static_cast<int32>(static_cast<uint32>(op(static_cast<uint32>(a), static_cast<uint32>(b))));
		}
		// Addition and subtraction share the one wrapping path, differing only in the function
		// object passed.
		[[nodiscard]] constexpr int32 WrapAdd(const int32 a, const int32 b) noexcept { return Wrapped(a, b, std::plus<>{}); }
		[[nodiscard]] constexpr int32 WrapSub(const int32 a, const int32 b) noexcept { return Wrapped(a, b, std::minus<>{}); }
		// Keeps only the low 32 bits of the product; e.g. 65536 * 65536 gives 0.
		[[nodiscard]] constexpr int32 WrapMul(const int32 a, const int32 b) noexcept
		{
			return Wrapped(a, b, std::multiplies<>{});
		}
		// Written as 0 - a so that negating -2147483648 wraps back to -2147483648 instead of
		// overflowing.
		[[nodiscard]] constexpr int32 WrapNeg(const int32 a) noexcept { return WrapSub(0, a); }
	} // namespace detail

	using Float2 = Vector2D<float>;
	using Vec2 = Vector2D<double>;

	// Integer position or size (x = width, y = height when used as a size). Sums, differences, products and
	// negation wrap round in 32 bits; a division by 0, or of the most negative value by -1, is the caller's to
	// refuse.
	struct Point
	{
		// x and y are the only members, so a Point is just two int32 values.
		int32 x, y;

		// Defaulted, so a Point declared without an initialiser has indeterminate components;
		// Point{} or Zero() gives (0, 0).
		Point() = default;
		constexpr Point(int32 _x, int32 _y) noexcept : x{_x}, y{_y} {}

		// Each component through WrapNeg, so a component of -2147483648 stays -2147483648.
		[[nodiscard]] constexpr Point operator-() const noexcept { return {detail::WrapNeg(x), detail::WrapNeg(y)}; }
		// Component-wise wrapping sum; e.g. (2147483647, 0) + (1, 0) gives (-2147483648, 0).
		[[nodiscard]] constexpr Point operator+(Point p) const noexcept
		{
			return {detail::WrapAdd(x, p.x), detail::WrapAdd(y, p.y)};
		}
		[[nodiscard]] constexpr Point operator-(Point p) const noexcept
		{
			return {detail::WrapSub(x, p.x), detail::WrapSub(y, p.y)};
		}
		// Both components scaled by s with wrapping, as WrapMul does.
		[[nodiscard]] constexpr Point operator*(int32 s) const noexcept
		{
			return {detail::WrapMul(x, s), detail::WrapMul(y, s)};
		}
		[[nodiscard]] constexpr Point operator*(Point p) const noexcept
		{
			return {detail::WrapMul(x, p.x), detail::WrapMul(y, p.y)};
		}
		// Plain int32 division, which truncates toward zero; e.g. (-7, 7) / 2 gives (-3, 3).
		[[nodiscard]] constexpr Point operator/(int32 s) const noexcept { return {x / s, y / s}; }
		// Component-wise quotient: x by p.x and y by p.y, each truncating toward zero.
		[[nodiscard]] constexpr Point operator/(Point p) const noexcept { return {x / p.x, y / p.y}; }
		// The compound forms assign the wrapping binary results, so they wrap the same way.
		constexpr Point& operator+=(Point p) noexcept { return *this = *this + p; }
		constexpr Point& operator-=(Point p) noexcept { return *this = *this - p; }
		constexpr Point& operator*=(int32 s) noexcept { return *this = *this * s; }
		constexpr Point& operator/=(int32 s) noexcept { return *this = *this / s; }
		// With C++20 this also gives a != b, rewritten from this operator.
		[[nodiscard]] friend constexpr bool operator==(Point a, Point b) noexcept { return a.x == b.x && a.y == b.y; }

		// Mixed arithmetic takes the other operand's type; scalar division divides, it does not multiply by the
		// reciprocal.
		[[nodiscard]] constexpr Float2 operator+(Float2 v) const noexcept;
		// Declared here and defined after Vector2D, as Float2 and Vec2 are incomplete at this
		// point.
		[[nodiscard]] constexpr Float2 operator-(Float2 v) const noexcept;
		[[nodiscard]] constexpr Float2 operator*(float s) const noexcept;
		[[nodiscard]] constexpr Float2 operator*(Float2 v) const noexcept;
		[[nodiscard]] constexpr Float2 operator/(float s) const noexcept;
		[[nodiscard]] constexpr Float2 operator/(Float2 v) const noexcept;
		[[nodiscard]] constexpr Vec2 operator+(Vec2 v) const noexcept;
		[[nodiscard]] constexpr Vec2 operator-(Vec2 v) const noexcept;
		[[nodiscard]] constexpr Vec2 operator*(double s) const noexcept;
		[[nodiscard]] constexpr Vec2 operator*(Vec2 v) const noexcept;
		[[nodiscard]] constexpr Vec2 operator/(double s) const noexcept;
		[[nodiscard]] constexpr Vec2 operator/(Vec2 v) const noexcept;

		// Both components are assigned and *this is returned so calls can be chained.
		constexpr Point& set(int32 _x, int32 _y) noexcept
		{
			x = _x, y = _y;
			return *this;
		}
		constexpr Point& set(Point p) noexcept { return *this = p; }
		// Goes through +=, so moving wraps like addition.
		constexpr Point& moveBy(int32 dx, int32 dy) noexcept { return *this += Point{dx, dy}; }
		constexpr Point& moveBy(Point p) noexcept { return *this += p; }
		// Returns a moved copy and leaves this Point unchanged.
		[[nodiscard]] constexpr Point movedBy(int32 dx, int32 dy) const noexcept { return *this + Point{dx, dy}; }
		[[nodiscard]] constexpr Point movedBy(Point p) const noexcept { return *this + p; }
		[[nodiscard]] constexpr Float2 movedBy(Float2 v) const noexcept;
		[[nodiscard]] constexpr Vec2 movedBy(Vec2 v) const noexcept;

		// True only for (0, 0).
		[[nodiscard]] constexpr bool isZero() const noexcept { return x == 0 && y == 0; }

		// x x + y y summed in (wrapping) int32, then widened.
		[[nodiscard]] constexpr double lengthSq() const noexcept
		{
			// Exact while both |x| and |y| are at most 32767, since 2 * 32767 * 32767 still fits
			// in int32; e.g. (3, 4) gives 25.
			return detail::WrapAdd(detail::WrapMul(x, x), detail::WrapMul(y, y));
		}
		// Square root of the int32 sum above, taken in double.
		[[nodiscard]] double length() const noexcept { return std::sqrt(lengthSq()); }
		// Distances in double, except from a Float2: in single precision, widened.
		[[nodiscard]] constexpr double distanceFromSq(double _x, double _y) const noexcept
		{
			// The Point's components are converted to double before subtracting, so even INT32_MIN
			// against INT32_MAX gives an exact difference.
			const double dx = _x - x, dy = _y - y;
			return dx * dx + dy * dy;
		}
		// Converts p's components to double through the (double, double) overload.
		[[nodiscard]] constexpr double distanceFromSq(Point p) const noexcept { return distanceFromSq(p.x, p.y); }
		[[nodiscard]] constexpr double distanceFromSq(Float2 v) const noexcept;
		[[nodiscard]] constexpr double distanceFromSq(const Vec2& v) const noexcept;
		// Square root of distanceFromSq; e.g. from (0, 0) to (3, 4) is 5.
		[[nodiscard]] double distanceFrom(double _x, double _y) const noexcept { return std::sqrt(distanceFromSq(_x, _y)); }
		[[nodiscard]] double distanceFrom(Point p) const noexcept { return std::sqrt(distanceFromSq(p)); }
		[[nodiscard]] double distanceFrom(Float2 v) const noexcept;
		[[nodiscard]] double distanceFrom(const Vec2& v) const noexcept;

		// Not clamped: t outside [0, 1] extrapolates.
		[[nodiscard]] constexpr Float2 lerp(Float2 v, double t) const noexcept;
		// Computed in double from the Point's int32 components; defined after Vector2D.
		[[nodiscard]] constexpr Vec2 lerp(Vec2 v, double t) const noexcept;

		// Hit tests. Rectangles are half-open, [x, x + w) x [y, y + h); circles and ellipses closed; another Point
		// meets only when equal, a Vec2 when closer than 1.
		[[nodiscard]] constexpr bool intersects(Point p) const noexcept { return *this == p; }
		// The Vec2 overload is declared without a body here.
		[[nodiscard]] bool intersects(const Vector2D<double>& p) const noexcept;
		[[nodiscard]] bool intersects(const Line& shape) const noexcept;
		[[nodiscard]] bool intersects(const Rect& shape) const noexcept;
		[[nodiscard]] bool intersects(const RectF& shape) const noexcept;
		[[nodiscard]] bool intersects(const Circle& shape) const noexcept;
		[[nodiscard]] bool intersects(const Ellipse& shape) const noexcept;
		[[nodiscard]] bool intersects(const Triangle& shape) const noexcept;
		[[nodiscard]] bool intersects(const Quad& shape) const noexcept;
		[[nodiscard]] bool intersects(const RoundRect& shape) const noexcept;
		[[nodiscard]] bool intersects(const Polygon& shape) const noexcept;

		// Mouse tests: the button's state this frame, and the cursor within 1 of the point.
		[[nodiscard]] bool leftClicked() const;
		// Declared without bodies here; the comment above gives their meaning.
		[[nodiscard]] bool leftPressed() const;
		[[nodiscard]] bool leftReleased() const;
		[[nodiscard]] bool rightClicked() const;
		[[nodiscard]] bool rightPressed() const;
		[[nodiscard]] bool rightReleased() const;
		[[nodiscard]] bool mouseOver() const;

		// Swizzles build a new Point from the named components in order; e.g. (1, 2).yx() gives
		// (2, 1).
		[[nodiscard]] constexpr Point xx() const noexcept { return {x, x}; }
		[[nodiscard]] constexpr Point xy() const noexcept { return {x, y}; }
		[[nodiscard]] constexpr Point yx() const noexcept { return {y, x}; }
		[[nodiscard]] constexpr Point yy() const noexcept { return {y, y}; }

		[[nodiscard]] static constexpr Point Zero() noexcept { return {0, 0}; }
		[[nodiscard]] static constexpr Point One() noexcept { return {1, 1}; }
		// Both components take v, which has no default here, unlike the vector templates' All.
		[[nodiscard]] static constexpr Point All(int32 v) noexcept { return {v, v}; }
		[[nodiscard]] static constexpr Point UnitX() noexcept { return {1, 0}; }
		[[nodiscard]] static constexpr Point UnitY() noexcept { return {0, 1}; }
		// Screen directions: y grows downwards, so Up is negative y.
		[[nodiscard]] static constexpr Point Left(int32 len = 1) noexcept { return {detail::WrapNeg(len), 0}; }
		// Right and Down use len as given, so a negative len points the other way.
		[[nodiscard]] static constexpr Point Right(int32 len = 1) noexcept { return {len, 0}; }
		[[nodiscard]] static constexpr Point Up(int32 len = 1) noexcept { return {0, detail::WrapNeg(len)}; }
		[[nodiscard]] static constexpr Point Down(int32 len = 1) noexcept { return {0, len}; }

		// Painting into an image: paint blends by the colour's alpha and keeps the image's alpha, overwrite
		// replaces all four channels.
		const Point& paint(Image& dst, const Color& color) const;
		// Declared here; both return a const Point reference.
		const Point& overwrite(Image& dst, const Color& color) const;
	};

	// Truncation toward zero; out of range and NaN give INT32_MIN, what the processor's conversion gives, without the
	// undefined behaviour of converting such a value (script coordinates can be anything).
	template <class T> [[nodiscard]] constexpr int32 TruncatedInt32(const T v) noexcept
	{
		// The open bounds pass every value that truncates into int32: 2147483647.9 gives
		// 2147483647, -2147483648.9 gives -2147483648, and 2147483648.0 fails the test and gives
		// INT32_MIN. NaN fails both comparisons and also gives INT32_MIN.
		return ((v > -2147483649.0) && (v < 2147483648.0)) ? static_cast<int32>(v)
		                                                   : std::numeric_limits<int32>::min();
	}

	// Component-wise vector in T with no wrapping; Float2 and Vec2 name its float and double
	// forms.
	template <class T> struct Vector2D
	{
		using value_type = T;
		T x, y;

		// Defaulted like Point, so components are indeterminate unless value-initialised with {}.
		Vector2D() = default;
		constexpr Vector2D(T _x, T _y) noexcept : x{_x}, y{_y} {}
		// Each int32 is converted to T; for float, integers above 2^24 in magnitude round to the
		// nearest float.
		constexpr Vector2D(Point p) noexcept : x{static_cast<T>(p.x)}, y{static_cast<T>(p.y)} {}
		// Not explicit, so Float2 and Vec2 convert into each other without a cast; double to float
		// rounds.
		template <class U>
		constexpr Vector2D(const Vector2D<U>& v) noexcept : x{static_cast<T>(v.x)}, y{static_cast<T>(v.y)}
		{
		}

		// Index 0 gives x, 1 gives y, and any larger index gives 0 rather than failing.
		[[nodiscard]] constexpr T elem(uint64 i) const noexcept { return i == 0 ? x : i == 1 ? y : T{0}; }

		// Plain negation; for floating T, negating 0 gives -0, which compares equal to 0.
		[[nodiscard]] constexpr Vector2D operator-() const noexcept { return {-x, -y}; }
		[[nodiscard]] constexpr Vector2D operator+(Vector2D v) const noexcept { return {x + v.x, y + v.y}; }
		[[nodiscard]] constexpr Vector2D operator-(Vector2D v) const noexcept { return {x - v.x, y - v.y}; }
		[[nodiscard]] constexpr Vector2D operator*(Vector2D v) const noexcept { return {x * v.x, y * v.y}; }
		[[nodiscard]] constexpr Vector2D operator/(Vector2D v) const noexcept { return {x / v.x, y / v.y}; }
		[[nodiscard]] constexpr Vector2D operator*(T s) const noexcept { return {x * s, y * s}; }
		// Multiplies by the reciprocal, so a quotient can differ in the last bit from x / s; with
		// IEEE floats and s of 0 the reciprocal is infinity and a zero component becomes NaN.
		[[nodiscard]] constexpr Vector2D operator/(T s) const noexcept { return *this * (T{1} / s); }
		// Lets the scalar stand on the left, with the same result as v * s.
		[[nodiscard]] friend constexpr Vector2D operator*(T s, Vector2D v) noexcept { return {s * v.x, s * v.y}; }
		constexpr Vector2D& operator+=(Vector2D v) noexcept { return *this = *this + v; }
		constexpr Vector2D& operator-=(Vector2D v) noexcept { return *this = *this - v; }
		constexpr Vector2D& operator*=(Vector2D v) noexcept { return *this = *this * v; }
		constexpr Vector2D& operator/=(Vector2D v) noexcept { return *this = *this / v; }
		constexpr Vector2D& operator*=(T s) noexcept { return *this = *this * s; }
		constexpr Vector2D& operator/=(T s) noexcept { return *this = *this / s; }
		// Exact comparison of both components; a NaN component is never equal, even to itself.
		[[nodiscard]] friend constexpr bool operator==(Vector2D a, Vector2D b) noexcept
		{
			return a.x == b.x && a.y == b.y;
		}

		constexpr Vector2D& set(T _x, T _y) noexcept
		{
			x = _x, y = _y;
			return *this;
		}
		constexpr Vector2D& set(Vector2D v) noexcept { return *this = v; }
		// Adds dx and dy in place and returns *this.
		constexpr Vector2D& moveBy(T dx, T dy) noexcept
		{
			x += dx, y += dy;
			return *this;
		}
		constexpr Vector2D& moveBy(Vector2D v) noexcept { return *this += v; }
		// Returns the moved copy; this vector is unchanged.
		[[nodiscard]] constexpr Vector2D movedBy(T dx, T dy) const noexcept { return {x + dx, y + dy}; }
		[[nodiscard]] constexpr Vector2D movedBy(Vector2D v) const noexcept { return *this + v; }

		// Exact test; -0 counts as zero.
		[[nodiscard]] constexpr bool isZero() const noexcept { return x == 0 && y == 0; }
		// std::isnan applies to floating T.
		[[nodiscard]] bool hasNaN() const noexcept { return std::isnan(x) || std::isnan(y); }

		// Sum of component products; e.g. (1, 2) dot (3, 4) is 11.
		[[nodiscard]] constexpr T dot(Vector2D v) const noexcept { return x * v.x + y * v.y; }
		// The z of the 3D cross product; e.g. (1, 0) cross (0, 1) is 1, and swapping the operands
		// flips the sign.
		[[nodiscard]] constexpr T cross(Vector2D v) const noexcept { return x * v.y - y * v.x; }
		// Euclidean length, the square root of dot(*this).
		[[nodiscard]] T length() const noexcept { return std::sqrt(lengthSq()); }
		[[nodiscard]] constexpr T lengthSq() const noexcept { return dot(*this); }
		// A zero vector gives 1 / 0, which for IEEE floats is infinity; normalize and normalized
		// both multiply by this.
		[[nodiscard]] T lengthInv() const noexcept { return T{1} / length(); }
		[[nodiscard]] T distanceFrom(T _x, T _y) const noexcept { return distanceFrom({_x, _y}); }
		// Length of the difference, so it is symmetric in the two points.
		[[nodiscard]] T distanceFrom(Vector2D v) const noexcept { return (v - *this).length(); }
		[[nodiscard]] constexpr T distanceFromSq(T _x, T _y) const noexcept { return distanceFromSq({_x, _y}); }
		[[nodiscard]] constexpr T distanceFromSq(Vector2D v) const noexcept { return (v - *this).lengthSq(); }

		// No guard: a zero vector becomes NaN.
		Vector2D& normalize() noexcept { return *this *= lengthInv(); }
		// Returns a scaled copy; as with normalize, a zero vector gives NaN.
		[[nodiscard]] Vector2D normalized() const noexcept { return *this * lengthInv(); }

		// Scales by len over the current length; e.g. (3, 4) with len 10 gives (6, 8). A zero
		// vector is left unchanged, unlike normalize, and a negative len reverses the direction.
		Vector2D& setLength(T len) noexcept
		{
			const T current = length();
			if (current != 0) *this *= (len / current);
			return *this;
		}
		// Only shortens: a vector no longer than maxLength comes back as is; e.g. (6, 8) with
		// maxLength 5 gives (3, 4).
		[[nodiscard]] Vector2D clampLength(T maxLength) const noexcept
		{
			const T current = length();
			return current <= maxLength ? *this : *this * (maxLength / current);
		}

		// Signed angle from this vector to v; NaN when either is the zero vector.
		[[nodiscard]] T getAngle(Vector2D v) const noexcept
		{
			// Both zero tests run before atan2, so a zero vector gives NaN and not the 0 that
			// atan2(0, 0) would give.
			if (isZero() || v.isZero()) return std::numeric_limits<T>::quiet_NaN();
			// atan2 of cross and dot gives a result in [-pi, pi]; e.g. from (1, 0) to (0, 1),
			// cross is 1 and dot is 0, giving pi / 2.
			return std::atan2(cross(v), dot(v));
		}
		[[nodiscard]] constexpr Vector2D projection(Vector2D onto) const noexcept
		{
			// Squared length of the target, so no square root is needed.
			const T q = onto.lengthSq();
			// A zero onto gives the zero vector instead of dividing by 0; e.g. (2, 3) onto (5, 0)
			// gives (5, 0) * (10 / 25) = (2, 0).
			return q == 0 ? Vector2D{0, 0} : onto * (dot(onto) / q);
		}

		// Builds the rotated copy and assigns it, so x and y are both computed from the old
		// values.
		Vector2D& rotate(T angle) noexcept { return *this = rotated(angle); }
		[[nodiscard]] Vector2D rotated(T angle) const noexcept
		{
			// Angle in radians, as std::sin and std::cos take; e.g. (1, 0) rotated by pi / 2 gives
			// about (0, 1), which points down on a screen whose y grows downwards.
			const T s = std::sin(angle), c = std::cos(angle);
			return {x * c - y * s, y * c + x * s};
		}

		// Declared here and defined in PointVector.cpp, where RectF is complete; the bounds are
		// closed, unlike the half-open rectangle hit test.
		Vector2D& clamp(const RectF& rect) noexcept;
		[[nodiscard]] Vector2D clamped(const RectF& rect) const noexcept;

		// Truncates toward zero per axis; e.g. (-1.7, 2.9) gives (-1, 2).
		[[nodiscard]] constexpr Point asPoint() const noexcept { return {TruncatedInt32(x), TruncatedInt32(y)}; }

		// Hit tests, made in double. Another point meets this one closer than 1; rectangles are half-open,
		// circles and ellipses closed.
		[[nodiscard]] bool intersects(const Vector2D<double>& p) const noexcept
		{
			// This vector is widened to double before the test, so a Float2 and a Vec2 are tested
			// the same way.
			return detail::PointMeets(Vector2D<double>{*this}, p);
		}
		// Both points are widened to double; the int32 components convert exactly.
		[[nodiscard]] bool intersects(Point p) const noexcept
		{
			return detail::PointMeets(Vector2D<double>{*this}, Vector2D<double>{p});
		}
		// Constrained to the shapes with a detail::PointIn overload; the non-template Vec2 and
		// Point overloads are chosen over this one for those arguments.
		template <class Shape>
		requires requires(const Shape& s, const Vector2D<double>& p) { detail::PointIn(s, p); }
		[[nodiscard]] bool intersects(const Shape& shape) const noexcept
		{
			return detail::PointIn(shape, Vector2D<double>{*this});
		}

		// With t a double, the arithmetic is done in double and narrowed to T once; e.g. from (0,
		// 0) to (10, 4) at t 0.5 gives (5, 2), and t is not clamped.
		[[nodiscard]] constexpr Vector2D lerp(Vector2D v, double t) const noexcept
		{
			return {static_cast<T>(x + (v.x - x) * t), static_cast<T>(y + (v.y - y) * t)};
		}

		// Swizzles copy the named components into a new vector in order.
		[[nodiscard]] constexpr Vector2D xx() const noexcept { return {x, x}; }
		[[nodiscard]] constexpr Vector2D xy() const noexcept { return {x, y}; }
		[[nodiscard]] constexpr Vector2D yx() const noexcept { return {y, x}; }
		[[nodiscard]] constexpr Vector2D yy() const noexcept { return {y, y}; }

		[[nodiscard]] static constexpr Vector2D Zero() noexcept { return {0, 0}; }
		[[nodiscard]] static constexpr Vector2D One() noexcept { return {1, 1}; }
		// v defaults to 1, so All() equals One().
		[[nodiscard]] static constexpr Vector2D All(T v = 1) noexcept { return {v, v}; }
		[[nodiscard]] static constexpr Vector2D UnitX() noexcept { return {1, 0}; }
		[[nodiscard]] static constexpr Vector2D UnitY() noexcept { return {0, 1}; }
		// Screen directions: y grows downwards, so Up is negative y.
		[[nodiscard]] static constexpr Vector2D Left(T len = 1) noexcept { return {-len, 0}; }
		[[nodiscard]] static constexpr Vector2D Right(T len = 1) noexcept { return {len, 0}; }
		[[nodiscard]] static constexpr Vector2D Up(T len = 1) noexcept { return {0, -len}; }
		[[nodiscard]] static constexpr Vector2D Down(T len = 1) noexcept { return {0, len}; }
	};

	// Three-component form of the same component-wise scheme; Vec3 names its double form.
	template <class T> struct Vector3D
	{
		using value_type = T;
		T x, y, z;

		Vector3D() = default;
		constexpr Vector3D(T _x, T _y, T _z) noexcept : x{_x}, y{_y}, z{_z} {}
		// Takes x and y from the 2D vector and z from _z; the next constructor puts the 2D vector
		// into y and z instead.
		constexpr Vector3D(Vector2D<T> xy, T _z) noexcept : x{xy.x}, y{xy.y}, z{_z} {}
		constexpr Vector3D(T _x, Vector2D<T> yz) noexcept : x{_x}, y{yz.x}, z{yz.y} {}
		// Not explicit, so conversions between element types happen without a cast.
		template <class U>
		constexpr Vector3D(const Vector3D<U>& v) noexcept
		    : x{static_cast<T>(v.x)}, y{static_cast<T>(v.y)}, z{static_cast<T>(v.z)}
		{
		}

		// Indices past 2 give 0, like Vector2D::elem past 1.
		[[nodiscard]] constexpr T elem(uint64 i) const noexcept { return i == 0 ? x : i == 1 ? y : i == 2 ? z : T{0}; }

		[[nodiscard]] constexpr Vector3D operator-() const noexcept { return {-x, -y, -z}; }
		[[nodiscard]] constexpr Vector3D operator+(Vector3D v) const noexcept { return {x + v.x, y + v.y, z + v.z}; }
		[[nodiscard]] constexpr Vector3D operator-(Vector3D v) const noexcept { return {x - v.x, y - v.y, z - v.z}; }
		[[nodiscard]] constexpr Vector3D operator*(Vector3D v) const noexcept { return {x * v.x, y * v.y, z * v.z}; }
		[[nodiscard]] constexpr Vector3D operator/(Vector3D v) const noexcept { return {x / v.x, y / v.y, z / v.z}; }
		[[nodiscard]] constexpr Vector3D operator*(T s) const noexcept { return {x * s, y * s, z * s}; }
		// Scalar division multiplies by 1 / s here too.
		[[nodiscard]] constexpr Vector3D operator/(T s) const noexcept { return *this * (T{1} / s); }
		[[nodiscard]] friend constexpr Vector3D operator*(T s, Vector3D v) noexcept { return {s * v.x, s * v.y, s * v.z}; }
		constexpr Vector3D& operator+=(Vector3D v) noexcept { return *this = *this + v; }
		constexpr Vector3D& operator-=(Vector3D v) noexcept { return *this = *this - v; }
		constexpr Vector3D& operator*=(Vector3D v) noexcept { return *this = *this * v; }
		constexpr Vector3D& operator/=(Vector3D v) noexcept { return *this = *this / v; }
		constexpr Vector3D& operator*=(T s) noexcept { return *this = *this * s; }
		constexpr Vector3D& operator/=(T s) noexcept { return *this = *this / s; }
		[[nodiscard]] friend constexpr bool operator==(Vector3D a, Vector3D b) noexcept
		{
			return a.x == b.x && a.y == b.y && a.z == b.z;
		}

		constexpr Vector3D& set(T _x, T _y, T _z) noexcept
		{
			x = _x, y = _y, z = _z;
			return *this;
		}
		constexpr Vector3D& set(Vector2D<T> xy, T _z) noexcept { return set(xy.x, xy.y, _z); }
		constexpr Vector3D& set(T _x, Vector2D<T> yz) noexcept { return set(_x, yz.x, yz.y); }
		constexpr Vector3D& set(Vector3D v) noexcept { return *this = v; }
		constexpr Vector3D& moveBy(T dx, T dy, T dz) noexcept { return *this += Vector3D{dx, dy, dz}; }
		constexpr Vector3D& moveBy(Vector3D v) noexcept { return *this += v; }
		[[nodiscard]] constexpr Vector3D movedBy(T dx, T dy, T dz) const noexcept
		{
			return *this + Vector3D{dx, dy, dz};
		}
		[[nodiscard]] constexpr Vector3D movedBy(Vector3D v) const noexcept { return *this + v; }

		[[nodiscard]] constexpr bool isZero() const noexcept { return x == 0 && y == 0 && z == 0; }
		[[nodiscard]] bool hasNaN() const noexcept { return std::isnan(x) || std::isnan(y) || std::isnan(z); }

		[[nodiscard]] constexpr T dot(Vector3D v) const noexcept { return x * v.x + y * v.y + z * v.z; }
		// Right-handed cross product: UnitX() cross UnitY() gives UnitZ(), and swapping the
		// operands negates the result.
		[[nodiscard]] constexpr Vector3D cross(Vector3D v) const noexcept
		{
			return {y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x};
		}
		[[nodiscard]] T length() const noexcept { return std::sqrt(lengthSq()); }
		[[nodiscard]] constexpr T lengthSq() const noexcept { return dot(*this); }
		// Zero length gives infinity, so normalize of a zero vector gives NaN components.
		[[nodiscard]] T lengthInv() const noexcept { return T{1} / length(); }
		[[nodiscard]] T distanceFrom(T _x, T _y, T _z) const noexcept { return distanceFrom({_x, _y, _z}); }
		[[nodiscard]] T distanceFrom(Vector3D v) const noexcept { return (v - *this).length(); }
		[[nodiscard]] constexpr T distanceFromSq(T _x, T _y, T _z) const noexcept
		{
			return distanceFromSq({_x, _y, _z});
		}
		[[nodiscard]] constexpr T distanceFromSq(Vector3D v) const noexcept { return (v - *this).lengthSq(); }

		Vector3D& normalize() noexcept { return *this *= lengthInv(); }
		[[nodiscard]] Vector3D normalized() const noexcept { return *this * lengthInv(); }
		// A zero vector is left unchanged; otherwise scaled by len over the current length.
		Vector3D& setLength(T len) noexcept
		{
			const T current = length();
			if (current != 0) *this *= (len / current);
			return *this;
		}
		// Returns the vector as is when already no longer than maxLength.
		[[nodiscard]] Vector3D clampLength(T maxLength) const noexcept
		{
			const T current = length();
			return current <= maxLength ? *this : *this * (maxLength / current);
		}
		// Interpolated in double and narrowed once per component; t is not clamped.
		[[nodiscard]] constexpr Vector3D lerp(Vector3D v, double t) const noexcept
		{
			return {static_cast<T>(x + (v.x - x) * t), static_cast<T>(y + (v.y - y) * t),
			        static_cast<T>(z + (v.z - z) * t)};
		}

		// Two-component swizzles return a Vector2D of the same element type.
		[[nodiscard]] constexpr Vector2D<T> xx() const noexcept { return {x, x}; }
		[[nodiscard]] constexpr Vector2D<T> xy() const noexcept { return {x, y}; }
		[[nodiscard]] constexpr Vector2D<T> xz() const noexcept { return {x, z}; }
		[[nodiscard]] constexpr Vector2D<T> yx() const noexcept { return {y, x}; }
		[[nodiscard]] constexpr Vector2D<T> yy() const noexcept { return {y, y}; }
		[[nodiscard]] constexpr Vector2D<T> yz() const noexcept { return {y, z}; }
		[[nodiscard]] constexpr Vector2D<T> zx() const noexcept { return {z, x}; }
		[[nodiscard]] constexpr Vector2D<T> zy() const noexcept { return {z, y}; }
		[[nodiscard]] constexpr Vector2D<T> zz() const noexcept { return {z, z}; }
		// Three-component swizzles reorder or repeat the components into a new Vector3D.
		[[nodiscard]] constexpr Vector3D xxx() const noexcept { return {x, x, x}; }
		[[nodiscard]] constexpr Vector3D yyy() const noexcept { return {y, y, y}; }
		[[nodiscard]] constexpr Vector3D zzz() const noexcept { return {z, z, z}; }
		[[nodiscard]] constexpr Vector3D xyz() const noexcept { return {x, y, z}; }
		[[nodiscard]] constexpr Vector3D xzy() const noexcept { return {x, z, y}; }
		[[nodiscard]] constexpr Vector3D yxz() const noexcept { return {y, x, z}; }
		[[nodiscard]] constexpr Vector3D yzx() const noexcept { return {y, z, x}; }
		[[nodiscard]] constexpr Vector3D zxy() const noexcept { return {z, x, y}; }
		[[nodiscard]] constexpr Vector3D zyx() const noexcept { return {z, y, x}; }

		[[nodiscard]] static constexpr Vector3D Zero() noexcept { return {0, 0, 0}; }
		[[nodiscard]] static constexpr Vector3D One() noexcept { return {1, 1, 1}; }
		[[nodiscard]] static constexpr Vector3D All(T v = 1) noexcept { return {v, v, v}; }
		[[nodiscard]] static constexpr Vector3D UnitX() noexcept { return {1, 0, 0}; }
		[[nodiscard]] static constexpr Vector3D UnitY() noexcept { return {0, 1, 0}; }
		[[nodiscard]] static constexpr Vector3D UnitZ() noexcept { return {0, 0, 1}; }
		// World directions: y grows upwards here, unlike the 2D screen directions.
		[[nodiscard]] static constexpr Vector3D Left(T len = 1) noexcept { return {-len, 0, 0}; }
		[[nodiscard]] static constexpr Vector3D Right(T len = 1) noexcept { return {len, 0, 0}; }
		[[nodiscard]] static constexpr Vector3D Up(T len = 1) noexcept { return {0, len, 0}; }
		[[nodiscard]] static constexpr Vector3D Down(T len = 1) noexcept { return {0, -len, 0}; }
		[[nodiscard]] static constexpr Vector3D Forward(T len = 1) noexcept { return {0, 0, len}; }
		[[nodiscard]] static constexpr Vector3D Backward(T len = 1) noexcept { return {0, 0, -len}; }
	};

	// Four-component form of the same scheme; Vec4 and Float4 name its double and float forms.
	template <class T> struct Vector4D
	{
		using value_type = T;
		T x, y, z, w;

		Vector4D() = default;
		constexpr Vector4D(T _x, T _y, T _z, T _w) noexcept : x{_x}, y{_y}, z{_z}, w{_w} {}
		// Each combining constructor delegates to the four-value one, placing the parts in the
		// order its parameters are written.
		constexpr Vector4D(Vector2D<T> xy, T _z, T _w) noexcept : Vector4D{xy.x, xy.y, _z, _w} {}
		constexpr Vector4D(Vector3D<T> xyz, T _w) noexcept : Vector4D{xyz.x, xyz.y, xyz.z, _w} {}
		constexpr Vector4D(T _x, Vector2D<T> yz, T _w) noexcept : Vector4D{_x, yz.x, yz.y, _w} {}
		constexpr Vector4D(T _x, Vector3D<T> yzw) noexcept : Vector4D{_x, yzw.x, yzw.y, yzw.z} {}
		constexpr Vector4D(T _x, T _y, Vector2D<T> zw) noexcept : Vector4D{_x, _y, zw.x, zw.y} {}
		// Not explicit, so Vec4 and Float4 convert into each other silently, rounding on the way
		// to float.
		template <class U>
		constexpr Vector4D(const Vector4D<U>& v) noexcept
		    : x{static_cast<T>(v.x)}, y{static_cast<T>(v.y)}, z{static_cast<T>(v.z)}, w{static_cast<T>(v.w)}
		{
		}

		[[nodiscard]] constexpr T elem(uint64 i) const noexcept
		{
			// Indices 0 to 3 give x, y, z and w; any other index gives 0.
			return i == 0 ? x : i == 1 ? y : i == 2 ? z : i == 3 ? w : T{0};
		}

		[[nodiscard]] constexpr Vector4D operator-() const noexcept { return {-x, -y, -z, -w}; }
		[[nodiscard]] constexpr Vector4D operator+(Vector4D v) const noexcept
		{
			return {x + v.x, y + v.y, z + v.z, w + v.w};
		}
		[[nodiscard]] constexpr Vector4D operator-(Vector4D v) const noexcept
		{
			return {x - v.x, y - v.y, z - v.z, w - v.w};
		}
		[[nodiscard]] constexpr Vector4D operator*(Vector4D v) const noexcept
		{
			return {x * v.x, y * v.y, z * v.z, w * v.w};
		}
		[[nodiscard]] constexpr Vector4D operator/(Vector4D v) const noexcept
		{
			return {x / v.x, y / v.y, z / v.z, w / v.w};
		}
		[[nodiscard]] constexpr Vector4D operator*(T s) const noexcept { return {x * s, y * s, z * s, w * s}; }
		// Multiplies by 1 / s, like the 2D and 3D forms.
		[[nodiscard]] constexpr Vector4D operator/(T s) const noexcept { return *this * (T{1} / s); }
		[[nodiscard]] friend constexpr Vector4D operator*(T s, Vector4D v) noexcept
		{
			return {s * v.x, s * v.y, s * v.z, s * v.w};
		}
		constexpr Vector4D& operator+=(Vector4D v) noexcept { return *this = *this + v; }
		constexpr Vector4D& operator-=(Vector4D v) noexcept { return *this = *this - v; }
		constexpr Vector4D& operator*=(Vector4D v) noexcept { return *this = *this * v; }
		constexpr Vector4D& operator/=(Vector4D v) noexcept { return *this = *this / v; }
		constexpr Vector4D& operator*=(T s) noexcept { return *this = *this * s; }
		constexpr Vector4D& operator/=(T s) noexcept { return *this = *this / s; }
		[[nodiscard]] friend constexpr bool operator==(Vector4D a, Vector4D b) noexcept
		{
			return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
		}

		constexpr Vector4D& set(T _x, T _y, T _z, T _w) noexcept
		{
			x = _x, y = _y, z = _z, w = _w;
			return *this;
		}
		// Each set builds a temporary through the matching combining constructor and assigns it
		// whole.
		constexpr Vector4D& set(Vector2D<T> xy, T _z, T _w) noexcept { return *this = {xy, _z, _w}; }
		constexpr Vector4D& set(Vector3D<T> xyz, T _w) noexcept { return *this = {xyz, _w}; }
		constexpr Vector4D& set(T _x, Vector2D<T> yz, T _w) noexcept { return *this = {_x, yz, _w}; }
		constexpr Vector4D& set(T _x, Vector3D<T> yzw) noexcept { return *this = {_x, yzw}; }
		constexpr Vector4D& set(T _x, T _y, Vector2D<T> zw) noexcept { return *this = {_x, _y, zw}; }
		constexpr Vector4D& set(Vector4D v) noexcept { return *this = v; }
		// Builds the offset as a Vector4D and adds it through +=.
		constexpr Vector4D& moveBy(T dx, T dy, T dz, T dw) noexcept { return *this += Vector4D{dx, dy, dz, dw}; }
		constexpr Vector4D& moveBy(Vector4D v) noexcept { return *this += v; }
		[[nodiscard]] constexpr Vector4D movedBy(T dx, T dy, T dz, T dw) const noexcept
		{
			return *this + Vector4D{dx, dy, dz, dw};
		}
		[[nodiscard]] constexpr Vector4D movedBy(Vector4D v) const noexcept { return *this + v; }

		// Exact test on all four components.
		[[nodiscard]] constexpr bool isZero() const noexcept { return x == 0 && y == 0 && z == 0 && w == 0; }
		[[nodiscard]] bool hasNaN() const noexcept
		{
			return std::isnan(x) || std::isnan(y) || std::isnan(z) || std::isnan(w);
		}

		[[nodiscard]] constexpr T dot(Vector4D v) const noexcept { return x * v.x + y * v.y + z * v.z + w * v.w; }
		[[nodiscard]] T length() const noexcept { return std::sqrt(lengthSq()); }
		[[nodiscard]] constexpr T lengthSq() const noexcept { return dot(*this); }
		// Zero length gives infinity, which normalize then spreads as NaN.
		[[nodiscard]] T lengthInv() const noexcept { return T{1} / length(); }
		[[nodiscard]] T distanceFrom(T _x, T _y, T _z, T _w) const noexcept { return distanceFrom({_x, _y, _z, _w}); }
		[[nodiscard]] T distanceFrom(Vector4D v) const noexcept { return (v - *this).length(); }
		[[nodiscard]] constexpr T distanceFromSq(T _x, T _y, T _z, T _w) const noexcept
		{
			return distanceFromSq({_x, _y, _z, _w});
		}
		[[nodiscard]] constexpr T distanceFromSq(Vector4D v) const noexcept { return (v - *this).lengthSq(); }

		Vector4D& normalize() noexcept { return *this *= lengthInv(); }
		[[nodiscard]] Vector4D normalized() const noexcept { return *this * lengthInv(); }
		// A zero vector is left unchanged, as in the 2D and 3D forms.
		Vector4D& setLength(T len) noexcept
		{
			const T current = length();
			if (current != 0) *this *= (len / current);
			return *this;
		}
		[[nodiscard]] Vector4D clampLength(T maxLength) const noexcept
		{
			const T current = length();
			return current <= maxLength ? *this : *this * (maxLength / current);
		}
		// Interpolated in double, one narrowing per component; t outside [0, 1] extrapolates.
		[[nodiscard]] constexpr Vector4D lerp(Vector4D v, double t) const noexcept
		{
			return {static_cast<T>(x + (v.x - x) * t), static_cast<T>(y + (v.y - y) * t),
			        static_cast<T>(z + (v.z - z) * t), static_cast<T>(w + (v.w - w) * t)};
		}

		// Swizzles copy components by name, so a Vector4D can be cut down to two or three of them
		// in any listed order.
		[[nodiscard]] constexpr Vector2D<T> xx() const noexcept { return {x, x}; }
		[[nodiscard]] constexpr Vector2D<T> xy() const noexcept { return {x, y}; }
		[[nodiscard]] constexpr Vector2D<T> xz() const noexcept { return {x, z}; }
		[[nodiscard]] constexpr Vector2D<T> xw() const noexcept { return {x, w}; }
		[[nodiscard]] constexpr Vector2D<T> yx() const noexcept { return {y, x}; }
		[[nodiscard]] constexpr Vector2D<T> yy() const noexcept { return {y, y}; }
		[[nodiscard]] constexpr Vector2D<T> yz() const noexcept { return {y, z}; }
		[[nodiscard]] constexpr Vector2D<T> yw() const noexcept { return {y, w}; }
		[[nodiscard]] constexpr Vector2D<T> zx() const noexcept { return {z, x}; }
		[[nodiscard]] constexpr Vector2D<T> zy() const noexcept { return {z, y}; }
		[[nodiscard]] constexpr Vector2D<T> zz() const noexcept { return {z, z}; }
		[[nodiscard]] constexpr Vector2D<T> wx() const noexcept { return {w, x}; }
		[[nodiscard]] constexpr Vector2D<T> wy() const noexcept { return {w, y}; }
		[[nodiscard]] constexpr Vector2D<T> wz() const noexcept { return {w, z}; }
		[[nodiscard]] constexpr Vector2D<T> zw() const noexcept { return {z, w}; }
		[[nodiscard]] constexpr Vector2D<T> ww() const noexcept { return {w, w}; }
		[[nodiscard]] constexpr Vector3D<T> xxx() const noexcept { return {x, x, x}; }
		[[nodiscard]] constexpr Vector3D<T> yyy() const noexcept { return {y, y, y}; }
		[[nodiscard]] constexpr Vector3D<T> zzz() const noexcept { return {z, z, z}; }
		[[nodiscard]] constexpr Vector3D<T> www() const noexcept { return {w, w, w}; }
		[[nodiscard]] constexpr Vector3D<T> xyz() const noexcept { return {x, y, z}; }
		[[nodiscard]] constexpr Vector3D<T> zyx() const noexcept { return {z, y, x}; }
		[[nodiscard]] constexpr Vector3D<T> yzw() const noexcept { return {y, z, w}; }
		[[nodiscard]] constexpr Vector3D<T> wzy() const noexcept { return {w, z, y}; }
		// Four-component swizzles give a new Vector4D with the components repeated or rotated as
		// named.
		[[nodiscard]] constexpr Vector4D xxxx() const noexcept { return {x, x, x, x}; }
		[[nodiscard]] constexpr Vector4D yyyy() const noexcept { return {y, y, y, y}; }
		[[nodiscard]] constexpr Vector4D zzzz() const noexcept { return {z, z, z, z}; }
		[[nodiscard]] constexpr Vector4D wwww() const noexcept { return {w, w, w, w}; }
		[[nodiscard]] constexpr Vector4D xyzw() const noexcept { return {x, y, z, w}; }
		[[nodiscard]] constexpr Vector4D yzwx() const noexcept { return {y, z, w, x}; }
		[[nodiscard]] constexpr Vector4D zwxy() const noexcept { return {z, w, x, y}; }
		[[nodiscard]] constexpr Vector4D wxyz() const noexcept { return {w, x, y, z}; }
		[[nodiscard]] constexpr Vector4D wzyx() const noexcept { return {w, z, y, x}; }

		[[nodiscard]] static constexpr Vector4D Zero() noexcept { return {0, 0, 0, 0}; }
		[[nodiscard]] static constexpr Vector4D One() noexcept { return {1, 1, 1, 1}; }
		[[nodiscard]] static constexpr Vector4D All(T v = 1) noexcept { return {v, v, v, v}; }
		[[nodiscard]] static constexpr Vector4D UnitX() noexcept { return {1, 0, 0, 0}; }
		[[nodiscard]] static constexpr Vector4D UnitY() noexcept { return {0, 1, 0, 0}; }
		[[nodiscard]] static constexpr Vector4D UnitZ() noexcept { return {0, 0, 1, 0}; }
		[[nodiscard]] static constexpr Vector4D UnitW() noexcept { return {0, 0, 0, 1}; }
	};

	using Vec3 = Vector3D<double>;
	using Vec4 = Vector4D<double>;
	using Float4 = Vector4D<float>;

	// The Point is converted to Float2 first, so the sum is taken in float and int32 values above
	// 2^24 in magnitude round before adding.
	constexpr Float2 Point::operator+(Float2 v) const noexcept { return Float2{*this} + v; }
	constexpr Float2 Point::operator-(Float2 v) const noexcept { return Float2{*this} - v; }
	constexpr Float2 Point::operator*(float s) const noexcept { return Float2{*this} * s; }
	constexpr Float2 Point::operator*(Float2 v) const noexcept { return Float2{*this} * v; }
	// Each component is divided by s directly rather than through Float2's operator/, which would
	// multiply by 1 / s.
	constexpr Float2 Point::operator/(float s) const noexcept { return {static_cast<float>(x) / s, static_cast<float>(y) / s}; }
	constexpr Float2 Point::operator/(Float2 v) const noexcept { return Float2{*this} / v; }
	// The Vec2 forms convert the Point exactly and work in double.
	constexpr Vec2 Point::operator+(Vec2 v) const noexcept { return Vec2{*this} + v; }
	constexpr Vec2 Point::operator-(Vec2 v) const noexcept { return Vec2{*this} - v; }
	constexpr Vec2 Point::operator*(double s) const noexcept { return Vec2{*this} * s; }
	constexpr Vec2 Point::operator*(Vec2 v) const noexcept { return Vec2{*this} * v; }
	// Divides each widened component by s, as the float form does.
	constexpr Vec2 Point::operator/(double s) const noexcept { return {static_cast<double>(x) / s, static_cast<double>(y) / s}; }
	constexpr Vec2 Point::operator/(Vec2 v) const noexcept { return Vec2{*this} / v; }
	// The scalar on the left: the result takes the scalar's type.
	[[nodiscard]] constexpr Point operator*(int32 s, Point p) noexcept { return p * s; }
	// A float scalar makes a Float2, a double scalar a Vec2.
	[[nodiscard]] constexpr Float2 operator*(float s, Point p) noexcept { return s * Float2{p}; }
	[[nodiscard]] constexpr Vec2 operator*(double s, Point p) noexcept { return s * Vec2{p}; }
	// Mixed moves go through the mixed operator+, giving a Float2 or Vec2 rather than a Point.
	constexpr Float2 Point::movedBy(Float2 v) const noexcept { return *this + v; }
	constexpr Vec2 Point::movedBy(Vec2 v) const noexcept { return *this + v; }
	constexpr double Point::distanceFromSq(Float2 v) const noexcept
	{
		// Both differences and their squares are taken in float; only the sum is widened on
		// return.
		const float dx = v.x - static_cast<float>(x), dy = v.y - static_cast<float>(y);
		return dx * dx + dy * dy;
	}
	// Forwards to the (double, double) overload, so the Point is widened exactly.
	constexpr double Point::distanceFromSq(const Vec2& v) const noexcept { return distanceFromSq(v.x, v.y); }
	inline double Point::distanceFrom(Float2 v) const noexcept
	{
		// Same float arithmetic as distanceFromSq, with the square root taken after widening.
		const float dx = v.x - static_cast<float>(x), dy = v.y - static_cast<float>(y);
		return std::sqrt(dx * dx + dy * dy);
	}
	inline double Point::distanceFrom(const Vec2& v) const noexcept { return std::sqrt(distanceFromSq(v)); }
	constexpr Float2 Point::lerp(Float2 v, double t) const noexcept
	{
		// The difference is taken in float, then scaled by t and added back in double, with one
		// narrowing to float; e.g. from 0 to 8 at t 0.25 gives 2.
		const auto one = [t](const int32 p, const float other)
		{ return static_cast<float>(static_cast<double>(other - static_cast<float>(p)) * t + static_cast<double>(p)); };
		return {one(x, v.x), one(y, v.y)};
	}
	constexpr Vec2 Point::lerp(Vec2 v, double t) const noexcept
	{
		// The int32 components are widened by the arithmetic with the double operands; t is not
		// clamped.
		return {x + (v.x - x) * t, y + (v.y - y) * t};
	}

	// These stop each including file from instantiating these types; PointVector.cpp holds the
	// matching explicit instantiations, which is also where clamp is defined.
	extern template struct Vector2D<float>;
	extern template struct Vector2D<double>;
	extern template struct Vector3D<double>;
	extern template struct Vector4D<double>;
	extern template struct Vector4D<float>;

	// "(" the components joined by ", " ")", numbers by the buffer's rules.
	void AppendFormatted(FormatBuffer& buffer, const Point& value);
	void AppendFormatted(FormatBuffer& buffer, const Float2& value);
	void AppendFormatted(FormatBuffer& buffer, const Vec2& value);
	void AppendFormatted(FormatBuffer& buffer, const Vec3& value);
	void AppendFormatted(FormatBuffer& buffer, const Vec4& value);
	void AppendFormatted(FormatBuffer& buffer, const Float4& value);

	// Exchanges two doubles (bound for scripts).
	inline void swap(double& a, double& b) noexcept
	{
		// A three-step exchange through a copy; when a and b are the same double it is left
		// unchanged.
		const double t = a;
		a = b;
		b = t;
	}
} // namespace orb
