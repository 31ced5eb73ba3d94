// Point, Float2, Vec2, Vec3 and Vec4 for scripts. The blocks the vector types share are one template each,
// written with placeholders: $ the type, # its scalar, % the other 2D type (Float2 for Vec2 and back).
#include <angelscript.h>
#include <cstddef>
#include <limits>
#include "foundation/PointVector.hpp"
#include "script/ScriptBinding.hpp"
#include "script/ScriptRegistration.hpp"
#include "shapes/Circle.hpp"
#include "shapes/Ellipse.hpp"
#include "shapes/Line.hpp"
#include "shapes/Polygon.hpp"
#include "shapes/Quad.hpp"
#include "shapes/Rect.hpp"
#include "shapes/RectF.hpp"
#include "shapes/RoundRect.hpp"
#include "shapes/Triangle.hpp"
#include "ValueAdapters.hpp"

using namespace AngelScript;

namespace orb
{
	namespace
	{
		using script::Generic;
		using script::GenericMethod;
		using script::Pick;
		using script::Substitution;
		using script::TypeRegistration;

		// Point division refuses what the script's own int32 division refuses, with the same texts; the point
		// stays unchanged.
		[[nodiscard]] bool DivisionRefused(const int32 n, const int32 d)
		{
			// Zero is tested before the overflow case, so a zero divisor always reports divide by
			// zero, even when n is the int32 minimum.
			if (d == 0)
			{
				// The script exception is only set here; returning true tells the caller to skip
				// the C++ division entirely.
				script::RaiseScriptException("Divide by zero");
				return true;
			}
			// The one int32 quotient that can't be stored: -2147483648 / -1 would be 2147483648,
			// one past the int32 maximum.
			if ((d == -1) && (n == std::numeric_limits<int32>::min()))
			{
				script::RaiseScriptException("Overflow in integer division");
				return true;
			}
			return false;
		}
		Point DividePoint(const Point& p, const int32 s)
		{
			// The || stops at the first refusal, so at most one exception is raised; (5, 7) / 0 is
			// refused on x and returns (5, 7) unchanged.
			return (DivisionRefused(p.x, s) || DivisionRefused(p.y, s)) ? p : p / s;
		}
		Point DividePointBy(const Point& p, const Point& d)
		{
			// Each component is checked against its own divisor: (6, 8) / (2, 0) passes on x, is
			// refused on y, and returns (6, 8).
			return (DivisionRefused(p.x, d.x) || DivisionRefused(p.y, d.y)) ? p : p / d;
		}
		Point& DivideAssignPoint(Point& p, const int32 s)
		{
			// Both components are checked before p changes, so a refusal leaves p whole rather
			// than half divided, and the same reference is returned for chaining.
			if (!DivisionRefused(p.x, s) && !DivisionRefused(p.y, s))
			{
				p /= s;
			}
			return p;
		}

		// Two vectors of one type meet closer than 1, tested in double.
		template <class V> bool MeetsVector(const V& v, const V& other) { return v.intersects(Vec2{other}); }
		// A Point argument goes straight to the vector type's own intersects for Point.
		template <class V> bool MeetsPoint(const V& v, const Point& p) { return v.intersects(p); }
		// x and y come from the first vector, z and w from the second: (1, 2) and (3, 4) give (1,
		// 2, 3, 4).
		Vec4 Vec4OfVec2s(const Vec2& xy, const Vec2& zw) { return {xy, zw.x, zw.y}; }

		// The arithmetic block every vector type has, in registration order.
		template <class V> void RegisterArithmetic(const TypeRegistration& t, std::initializer_list<Substitution> s)
		{
			using T = typename V::value_type;
			// With s = {$: Vec3, #: double}, "$ opMul(#) const" registers as "Vec3 opMul(double)
			// const", and elem takes a uint64 index. Pick picks one overload by signature where an
			// operator has several: V() const is negation and V(V) const subtraction for
			// operator-, V(T) const scales by the scalar and V(V) const works component by
			// component.
			t.methods({
			              {"# elem(uint64) const", Generic<&V::elem>()},
			              {"$ opNeg() const", Generic<Pick<V() const>(&V::operator-)>()},
			              {"$ opAdd(const $& in) const", Generic<&V::operator+>()},
			              {"$ opSub(const $& in) const", Generic<Pick<V(V) const>(&V::operator-)>()},
			              {"$ opMul(#) const", Generic<Pick<V(T) const>(&V::operator*)>()},
			              {"$ opMul(const $& in) const", Generic<Pick<V(V) const>(&V::operator*)>()},
			              {"$ opDiv(#) const", Generic<Pick<V(T) const>(&V::operator/)>()},
			              {"$ opDiv(const $& in) const", Generic<Pick<V(V) const>(&V::operator/)>()},
			              {"$& opAddAssign(const $& in)", Generic<&V::operator+=>()},
			              {"$& opSubAssign(const $& in)", Generic<&V::operator-=>()},
			              {"$& opMulAssign(#)", Generic<Pick<V&(T)>(&V::operator*=)>()},
			              {"$& opMulAssign(const $& in)", Generic<Pick<V&(V)>(&V::operator*=)>()},
			              {"$& opDivAssign(#)", Generic<Pick<V&(T)>(&V::operator/=)>()},
			              {"$& opDivAssign(const $& in)", Generic<Pick<V&(V)>(&V::operator/=)>()},
			              {"bool opEquals(const $& in) const", GenericMethod<&script::Equals<V>>()},
			          },
			          s);
		}

		// Points, 2D and 3D vectors share the lengths block; 4D too, with its own component list "(c)".
		template <class V> void RegisterLengths(const TypeRegistration& t, std::initializer_list<Substitution> s)
		{
			// All five use the type's own scalar through #, so for Vec3 and Vec4 setLength and
			// clampLength take a double and the lengths come back as double.
			t.methods({
			              {"# length() const", Generic<&V::length>()},
			              {"# lengthSq() const", Generic<&V::lengthSq>()},
			              {"# lengthInv() const", Generic<&V::lengthInv>()},
			              {"$& setLength(#)", Generic<&V::setLength>()},
			              {"$ clampLength(#)", Generic<&V::clampLength>()},
			          },
			          s);
		}

		// Float2 and Vec2: one block over the scalar.
		template <class V, class Other> void RegisterVector2D(asIScriptEngine* engine, const char* type, const char* scalar, const char* other)
		{
			using T = typename V::value_type;
			// One registration object per type; every later call below adds to the same script
			// type.
			const TypeRegistration t{engine, type};
			// For Float2 this maps $ to Float2, # to float and % to Vec2; Vec2 swaps the last two,
			// giving double and Float2.
			const std::initializer_list<Substitution> s = {{'$', type}, {'#', scalar}, {'%', other}};
			// Each property is bound to the C++ member at its byte offset, so script reads and
			// writes of x and y act on the struct fields directly; "# x" becomes "float x" for
			// Float2.
			t.properties({
			    {script::Substitute("# x", s), offsetof(V, x)},
			    {script::Substitute("# y", s), offsetof(V, y)},
			});
			// Copy constructor for the same type.
			t.constructor(script::Substitute("void f(const $& in)", s), script::GenericConstructor<V, const V&>());
			// Two scalars, named x and y in the script declaration.
			t.constructor(script::Substitute("void f(# x, # y)", s), script::GenericConstructor<V, T, T>());
			// No placeholder here: every 2D vector type can be built from an integer Point.
			t.constructor("void f(const Point& in)", script::GenericConstructor<V, Point>());
			// Builds from the other 2D type, so Vec2 and Float2 can each be constructed from the
			// other.
			t.constructor(script::Substitute("void f(const %& in)", s), script::GenericConstructor<V, const Other&>());
			// Lets scripts write Vec2 v = {1.5, 2.5}; the list takes exactly two values of the
			// scalar type.
			t.listConstructor(script::Substitute("void f(const #& in) {#, #}", s), script::GenericListConstructor<V, T, 2>());
			// Shares the substitution list, so the arithmetic block is declared in terms of this
			// type and its scalar.
			RegisterArithmetic<V>(t, s);
			// movedBy and moveBy with a vector argument reuse operator+ and operator+=, so they
			// behave exactly like v + d and v += d; cross returns the scalar here, where Vec3
			// returns a vector.
			t.methods({
			              {"$& set(#, #)", Generic<Pick<V&(T, T)>(&V::set)>()},
			              {"$& set(const $& in)", Generic<Pick<V&(V)>(&V::set)>()},
			              {"$ movedBy(#, #) const", Generic<Pick<V(T, T) const>(&V::movedBy)>()},
			              {"$ movedBy(const $& in) const", Generic<&V::operator+>()},
			              {"$& moveBy(#, #)", Generic<Pick<V&(T, T)>(&V::moveBy)>()},
			              {"$& moveBy(const $& in)", Generic<&V::operator+=>()},
			              {"$ clamped(const RectF& in) const", Generic<&V::clamped>()},
			              {"$& clamp(const RectF& in)", Generic<&V::clamp>()},
			              {"bool isZero() const", Generic<&V::isZero>()},
			              {"bool hasNaN() const", Generic<&V::hasNaN>()},
			              {"# dot(const $& in) const", Generic<&V::dot>()},
			              {"# cross(const $& in) const", Generic<&V::cross>()},
			          },
			          s);
			// Placed between the two 2D method blocks; lengths come back as float for Float2 and
			// double for Vec2.
			RegisterLengths<V>(t, s);
			// The Point and same-type intersects rows go through the free helpers above; the shape
			// rows bind the member template intersects instantiated for each shape, spelled
			// V::template because V is a dependent type. distanceFrom also accepts bare
			// coordinates, e.g. distanceFrom(3, 4).
			t.methods({
			              {"# distanceFrom(# x, # y) const", Generic<Pick<T(T, T) const>(&V::distanceFrom)>()},
			              {"# distanceFrom(const $& in) const", Generic<Pick<T(V) const>(&V::distanceFrom)>()},
			              {"# distanceFromSq(# x, # y) const", Generic<Pick<T(T, T) const>(&V::distanceFromSq)>()},
			              {"# distanceFromSq(const $& in) const", Generic<Pick<T(V) const>(&V::distanceFromSq)>()},
			              {"$ normalized() const", Generic<&V::normalized>()},
			              {"$& normalize()", Generic<&V::normalize>()},
			              {"$ rotated(#) const", Generic<&V::rotated>()},
			              {"$& rotate(#)", Generic<&V::rotate>()},
			              {"# getAngle(const $& in) const", Generic<&V::getAngle>()},
			              {"$ projection(const $& in) const", Generic<&V::projection>()},
			              {"$ lerp(const $& in, double) const", Generic<&V::lerp>()},
			              {"Point asPoint() const", Generic<&V::asPoint>()},
			              {"$ xx() const", Generic<&V::xx>()},
			              {"$ xy() const", Generic<&V::xy>()},
			              {"$ yx() const", Generic<&V::yx>()},
			              {"$ yy() const", Generic<&V::yy>()},
			              {"bool intersects(const Point& in) const", GenericMethod<&MeetsPoint<V>>()},
			              {"bool intersects(const $& in) const", GenericMethod<&MeetsVector<V>>()},
			              {"bool intersects(const Line& in) const", Generic<&V::template intersects<Line>>()},
			              {"bool intersects(const Rect& in) const", Generic<&V::template intersects<Rect>>()},
			              {"bool intersects(const RectF& in) const", Generic<&V::template intersects<RectF>>()},
			              {"bool intersects(const Circle& in) const", Generic<&V::template intersects<Circle>>()},
			              {"bool intersects(const Ellipse& in) const", Generic<&V::template intersects<Ellipse>>()},
			              {"bool intersects(const Triangle& in) const", Generic<&V::template intersects<Triangle>>()},
			              {"bool intersects(const Quad& in) const", Generic<&V::template intersects<Quad>>()},
			              {"bool intersects(const RoundRect& in) const", Generic<&V::template intersects<RoundRect>>()},
			              {"bool intersects(const Polygon& in) const", Generic<&V::template intersects<Polygon>>()},
			          },
			          s);
			// Factories take no object, so they are registered as functions rather than methods;
			// Left, Right, Up and Down default their length to 1 in script, so Left() and Left(3)
			// both compile.
			t.namespaceFunctions(
			    {
			        {"$ Zero()", Generic<&V::Zero>()},
			        {"$ One()", Generic<&V::One>()},
			        {"$ All(#)", Generic<&V::All>()},
			        {"$ UnitX()", Generic<&V::UnitX>()},
			        {"$ UnitY()", Generic<&V::UnitY>()},
			        {"$ Left(# length = 1)", Generic<&V::Left>()},
			        {"$ Right(# length = 1)", Generic<&V::Right>()},
			        {"$ Up(# length = 1)", Generic<&V::Up>()},
			        {"$ Down(# length = 1)", Generic<&V::Down>()},
			    },
			    s);
			// opMul_r lets the scalar stand on the left, so 2.0 * v compiles for Vec2, with
			// ScalarFirst taking the arguments in that order. opImplConv lets a Vec2 pass where a
			// Float2 is expected and the reverse, converting through Convert.
			t.methods({
			              {"$ opMul_r(#) const", GenericMethod<&script::ScalarFirst<V, T>>()},
			              {"% opImplConv() const", GenericMethod<&script::Convert<Other, V>>()},
			          },
			          s);
		}
	} // namespace

	// Registered by hand rather than through RegisterVector2D: the scalar is int32, integer
	// division is guarded, and many operators mix in Float2 or Vec2.
	void RegisterPoint(asIScriptEngine* engine)
	{
		const TypeRegistration t{engine, "Point"};
		t.properties({
		    {"int32 x", offsetof(Point, x)},
		    {"int32 y", offsetof(Point, y)},
		});
		t.constructor("void f(const Point& in)", script::GenericConstructor<Point, const Point&>());
		t.constructor("void f(int32 x, int32 y)", script::GenericConstructor<Point, int32, int32>());
		// Point p = {3, 4} takes exactly two int32 values.
		t.listConstructor("void f(const int32& in) {int32, int32}", script::GenericListConstructor<Point, int32, 2>());
		// The result type follows the other operand: int32 or Point keep a Point, float or Float2
		// give a Float2, double or Vec2 give a Vec2, so (3, 4) * 0.5 picks the double row and
		// yields a Vec2. Only int32 and Point divisors pass through the guarded helpers; float and
		// double division call the Point operators directly. intersects with another Point is
		// plain equality through Equals.
		t.methods({
		    {"Point opNeg() const", Generic<Pick<Point() const>(&Point::operator-)>()},
		    {"Point opAdd(const Point& in) const", Generic<Pick<Point(Point) const>(&Point::operator+)>()},
		    {"Point opSub(const Point& in) const", Generic<Pick<Point(Point) const>(&Point::operator-)>()},
		    {"Point opMul(int32) const", Generic<Pick<Point(int32) const>(&Point::operator*)>()},
		    {"Point opMul(const Point& in) const", Generic<Pick<Point(Point) const>(&Point::operator*)>()},
		    {"Point opDiv(int32) const", GenericMethod<&DividePoint>()},
		    {"Point opDiv(const Point& in) const", GenericMethod<&DividePointBy>()},
		    {"Point& opAddAssign(const Point& in)", Generic<&Point::operator+=>()},
		    {"Point& opSubAssign(const Point& in)", Generic<&Point::operator-=>()},
		    {"Point& opMulAssign(int32)", Generic<&Point::operator*=>()},
		    {"Point& opDivAssign(int32)", GenericMethod<&DivideAssignPoint>()},
		    {"Float2 opAdd(const Float2& in) const", Generic<Pick<Float2(Float2) const>(&Point::operator+)>()},
		    {"Float2 opSub(const Float2& in) const", Generic<Pick<Float2(Float2) const>(&Point::operator-)>()},
		    {"Float2 opMul(float) const", Generic<Pick<Float2(float) const>(&Point::operator*)>()},
		    {"Float2 opMul(const Float2& in) const", Generic<Pick<Float2(Float2) const>(&Point::operator*)>()},
		    {"Float2 opDiv(float) const", Generic<Pick<Float2(float) const>(&Point::operator/)>()},
		    {"Float2 opDiv(const Float2& in) const", Generic<Pick<Float2(Float2) const>(&Point::operator/)>()},
		    {"Vec2 opAdd(const Vec2& in) const", Generic<Pick<Vec2(Vec2) const>(&Point::operator+)>()},
		    {"Vec2 opSub(const Vec2& in) const", Generic<Pick<Vec2(Vec2) const>(&Point::operator-)>()},
		    {"Vec2 opMul(double) const", Generic<Pick<Vec2(double) const>(&Point::operator*)>()},
		    {"Vec2 opMul(const Vec2& in) const", Generic<Pick<Vec2(Vec2) const>(&Point::operator*)>()},
		    {"Vec2 opDiv(double) const", Generic<Pick<Vec2(double) const>(&Point::operator/)>()},
		    {"Vec2 opDiv(const Vec2& in) const", Generic<Pick<Vec2(Vec2) const>(&Point::operator/)>()},
		    {"bool opEquals(const Point& in) const", GenericMethod<&script::Equals<Point>>()},
		    {"Point& set(int32, int32)", Generic<Pick<Point&(int32, int32)>(&Point::set)>()},
		    {"Point& set(const Point& in)", Generic<Pick<Point&(Point)>(&Point::set)>()},
		    {"Point movedBy(int32, int32) const", Generic<Pick<Point(int32, int32) const>(&Point::movedBy)>()},
		    {"Point movedBy(const Point& in) const", Generic<Pick<Point(Point) const>(&Point::operator+)>()},
		    {"Float2 movedBy(const Float2& in) const", Generic<Pick<Float2(Float2) const>(&Point::operator+)>()},
		    {"Vec2 movedBy(const Vec2& in) const", Generic<Pick<Vec2(Vec2) const>(&Point::operator+)>()},
		    {"Point& moveBy(int32, int32)", Generic<Pick<Point&(int32, int32)>(&Point::moveBy)>()},
		    {"Point& moveBy(const Point& in)", Generic<&Point::operator+=>()},
		    {"bool isZero() const", Generic<&Point::isZero>()},
		    {"double distanceFrom(double, double) const", Generic<Pick<double(double, double) const>(&Point::distanceFrom)>()},
		    {"double distanceFrom(const Point& in) const", Generic<Pick<double(Point) const>(&Point::distanceFrom)>()},
		    {"double distanceFrom(const Float2 &in) const", Generic<Pick<double(Float2) const>(&Point::distanceFrom)>()},
		    {"double distanceFrom(const Vec2& in) const", Generic<Pick<double(const Vec2&) const>(&Point::distanceFrom)>()},
		    {"double distanceFromSq(double, double) const",
		     Generic<Pick<double(double, double) const>(&Point::distanceFromSq)>()},
		    {"double distanceFromSq(const Point& in) const", Generic<Pick<double(Point) const>(&Point::distanceFromSq)>()},
		    {"double distanceFromSq(const Float2 &in) const", Generic<Pick<double(Float2) const>(&Point::distanceFromSq)>()},
		    {"double distanceFromSq(const Vec2& in) const",
		     Generic<Pick<double(const Vec2&) const>(&Point::distanceFromSq)>()},
		    {"double length() const", Generic<&Point::length>()},
		    {"double lengthSq() const", Generic<&Point::lengthSq>()},
		    {"Float2 lerp(const Float2 &in, double) const", Generic<Pick<Float2(Float2, double) const>(&Point::lerp)>()},
		    {"Vec2 lerp(const Vec2& in, double) const", Generic<Pick<Vec2(Vec2, double) const>(&Point::lerp)>()},
		    {"bool intersects(const Point& in) const", GenericMethod<&script::Equals<Point>>()},
		    {"bool intersects(const Vec2& in) const", Generic<Pick<bool(const Vec2&) const>(&Point::intersects)>()},
		    {"bool intersects(const Line& in) const", Generic<Pick<bool(const Line&) const>(&Point::intersects)>()},
		    {"bool intersects(const Rect& in) const", Generic<Pick<bool(const Rect&) const>(&Point::intersects)>()},
		    {"bool intersects(const RectF& in) const", Generic<Pick<bool(const RectF&) const>(&Point::intersects)>()},
		    {"bool intersects(const Circle& in) const", Generic<Pick<bool(const Circle&) const>(&Point::intersects)>()},
		    {"bool intersects(const Ellipse& in) const", Generic<Pick<bool(const Ellipse&) const>(&Point::intersects)>()},
		    {"bool intersects(const Triangle& in) const", Generic<Pick<bool(const Triangle&) const>(&Point::intersects)>()},
		    {"bool intersects(const Quad& in) const", Generic<Pick<bool(const Quad&) const>(&Point::intersects)>()},
		    {"bool intersects(const RoundRect& in) const", Generic<Pick<bool(const RoundRect&) const>(&Point::intersects)>()},
		    {"bool intersects(const Polygon& in) const", Generic<Pick<bool(const Polygon&) const>(&Point::intersects)>()},
		    {"bool leftClicked() const", Generic<&Point::leftClicked>()},
		    {"bool leftPressed() const", Generic<&Point::leftPressed>()},
		    {"bool leftReleased() const", Generic<&Point::leftReleased>()},
		    {"bool rightClicked() const", Generic<&Point::rightClicked>()},
		    {"bool rightPressed() const", Generic<&Point::rightPressed>()},
		    {"bool rightReleased() const", Generic<&Point::rightReleased>()},
		    {"bool mouseOver() const", Generic<&Point::mouseOver>()},
		    {"Point xx() const", Generic<&Point::xx>()},
		    {"Point xy() const", Generic<&Point::xy>()},
		    {"Point yx() const", Generic<&Point::yx>()},
		    {"Point yy() const", Generic<&Point::yy>()},
		});
		// Integer factories; the direction ones take an int32 length that defaults to 1.
		t.namespaceFunctions({
		    {"Point Zero()", Generic<&Point::Zero>()},
		    {"Point One()", Generic<&Point::One>()},
		    {"Point All(int32)", Generic<&Point::All>()},
		    {"Point UnitX()", Generic<&Point::UnitX>()},
		    {"Point UnitY()", Generic<&Point::UnitY>()},
		    {"Point Left(int32 length = 1)", Generic<&Point::Left>()},
		    {"Point Right(int32 length = 1)", Generic<&Point::Right>()},
		    {"Point Up(int32 length = 1)", Generic<&Point::Up>()},
		    {"Point Down(int32 length = 1)", Generic<&Point::Down>()},
		});
		// One left-scalar product per scalar type: 3 * p stays a Point, 1.5f * p gives a Float2
		// and 1.5 * p gives a Vec2. The two implicit conversions let a Point pass wherever a
		// Float2 or Vec2 is expected.
		t.methods({
		    {"Point opMul_r(int32) const", GenericMethod<&script::ScalarFirst<Point, int32>>()},
		    {"Float2 opMul_r(float) const", GenericMethod<&script::ScalarFirst<Point, float>>()},
		    {"Vec2 opMul_r(double) const", GenericMethod<&script::ScalarFirst<Point, double>>()},
		    {"Float2 opImplConv() const", GenericMethod<&script::Convert<Float2, Point>>()},
		    {"Vec2 opImplConv() const", GenericMethod<&script::Convert<Vec2, Point>>()},
		});
	}

	// Float2 uses float as its scalar and Vec2 as its partner type.
	void RegisterFloat2(asIScriptEngine* engine) { RegisterVector2D<Float2, Vec2>(engine, "Float2", "float", "Vec2"); }

	// Mirrors Float2 with double; together the two calls give each 2D type a constructor from the
	// other and an implicit conversion to it.
	void RegisterVec2(asIScriptEngine* engine) { RegisterVector2D<Vec2, Float2>(engine, "Vec2", "double", "Float2"); }

	// Registered by hand as well; its s has no % entry, so the shared blocks used here must not
	// contain %.
	void RegisterVec3(asIScriptEngine* engine)
	{
		using V = Vec3;
		const TypeRegistration t{engine, "Vec3"};
		const std::initializer_list<Substitution> s = {{'$', "Vec3"}, {'#', "double"}};
		t.properties({
		    {"double x", offsetof(Vec3, x)},
		    {"double y", offsetof(Vec3, y)},
		    {"double z", offsetof(Vec3, z)},
		});
		t.constructor("void f(const Vec3& in)", script::GenericConstructor<Vec3, const Vec3&>());
		t.constructor("void f(double x, double y, double z)", script::GenericConstructor<Vec3, double, double, double>());
		// A Vec2 and a double fill the three components, with the double given either after or
		// before the Vec2.
		t.constructor("void f(const Vec2& in, double)", script::GenericConstructor<Vec3, Vec2, double>());
		t.constructor("void f(double, const Vec2& in)", script::GenericConstructor<Vec3, double, Vec2>());
		// Vec3 v = {1, 2, 3} takes exactly three doubles.
		t.listConstructor("void f(const double& in) {double, double, double}", script::GenericListConstructor<Vec3, double, 3>());
		RegisterArithmetic<Vec3>(t, s);
		// set mirrors the constructors; cross returns a Vec3 here, unlike the scalar cross of the
		// 2D types.
		t.methods({
		    {"Vec3& set(double, double, double)", Generic<Pick<V&(double, double, double)>(&V::set)>()},
		    {"Vec3& set(const Vec2& in, double)", Generic<Pick<V&(Vec2, double)>(&V::set)>()},
		    {"Vec3& set(double, const Vec2& in)", Generic<Pick<V&(double, Vec2)>(&V::set)>()},
		    {"Vec3& set(const Vec3& in)", Generic<Pick<V&(V)>(&V::set)>()},
		    {"Vec3 movedBy(double, double, double) const", Generic<Pick<V(double, double, double) const>(&V::movedBy)>()},
		    {"Vec3 movedBy(const Vec3& in) const", Generic<&V::operator+>()},
		    {"Vec3& moveBy(double, double, double)", Generic<Pick<V&(double, double, double)>(&V::moveBy)>()},
		    {"Vec3& moveBy(const Vec3& in)", Generic<&V::operator+=>()},
		    {"bool isZero() const", Generic<&V::isZero>()},
		    {"bool hasNaN() const", Generic<&V::hasNaN>()},
		    {"double dot(const Vec3& in) const", Generic<&V::dot>()},
		    {"Vec3 cross(const Vec3& in) const", Generic<&V::cross>()},
		});
		// Same lengths block as the 2D types, with # mapped to double.
		RegisterLengths<Vec3>(t, s);
		// Swizzles return a Vec2 for two letters and a Vec3 for three, as declared; all nine
		// two-letter forms are offered, and nine three-letter ones.
		t.methods({
		    {"double distanceFrom(double x, double y, double z) const",
		     Generic<Pick<double(double, double, double) const>(&V::distanceFrom)>()},
		    {"double distanceFrom(const Vec3& in) const", Generic<Pick<double(V) const>(&V::distanceFrom)>()},
		    {"double distanceFromSq(double x, double y, double z) const",
		     Generic<Pick<double(double, double, double) const>(&V::distanceFromSq)>()},
		    {"double distanceFromSq(const Vec3& in) const", Generic<Pick<double(V) const>(&V::distanceFromSq)>()},
		    {"Vec3 normalized() const", Generic<&V::normalized>()},
		    {"Vec3& normalize()", Generic<&V::normalize>()},
		    {"Vec3 lerp(const Vec3& in, double) const", Generic<&V::lerp>()},
		    {"Vec2 xx() const", Generic<&V::xx>()},
		    {"Vec2 xy() const", Generic<&V::xy>()},
		    {"Vec2 xz() const", Generic<&V::xz>()},
		    {"Vec2 yx() const", Generic<&V::yx>()},
		    {"Vec2 yy() const", Generic<&V::yy>()},
		    {"Vec2 yz() const", Generic<&V::yz>()},
		    {"Vec2 zx() const", Generic<&V::zx>()},
		    {"Vec2 zy() const", Generic<&V::zy>()},
		    {"Vec2 zz() const", Generic<&V::zz>()},
		    {"Vec3 xxx() const", Generic<&V::xxx>()},
		    {"Vec3 yyy() const", Generic<&V::yyy>()},
		    {"Vec3 zzz() const", Generic<&V::zzz>()},
		    {"Vec3 xyz() const", Generic<&V::xyz>()},
		    {"Vec3 xzy() const", Generic<&V::xzy>()},
		    {"Vec3 yxz() const", Generic<&V::yxz>()},
		    {"Vec3 yzx() const", Generic<&V::yzx>()},
		    {"Vec3 zxy() const", Generic<&V::zxy>()},
		    {"Vec3 zyx() const", Generic<&V::zyx>()},
		});
		// Beyond the 2D set of factories, Vec3 adds UnitZ, Forward and Backward.
		t.namespaceFunctions({
		    {"Vec3 Zero()", Generic<&V::Zero>()},
		    {"Vec3 One()", Generic<&V::One>()},
		    {"Vec3 All(double)", Generic<&V::All>()},
		    {"Vec3 UnitX()", Generic<&V::UnitX>()},
		    {"Vec3 UnitY()", Generic<&V::UnitY>()},
		    {"Vec3 UnitZ()", Generic<&V::UnitZ>()},
		    {"Vec3 Left(double length = 1)", Generic<&V::Left>()},
		    {"Vec3 Right(double length = 1)", Generic<&V::Right>()},
		    {"Vec3 Up(double length = 1)", Generic<&V::Up>()},
		    {"Vec3 Down(double length = 1)", Generic<&V::Down>()},
		    {"Vec3 Forward(double length = 1)", Generic<&V::Forward>()},
		    {"Vec3 Backward(double length = 1)", Generic<&V::Backward>()},
		});
		// Only double gets a left-scalar product here, and this registration adds no implicit
		// conversion for Vec3.
		t.method("Vec3 opMul_r(double) const", GenericMethod<&script::ScalarFirst<Vec3, double>>());
	}

	void RegisterVec4(asIScriptEngine* engine)
	{
		using V = Vec4;
		const TypeRegistration t{engine, "Vec4"};
		// Like Vec3, no % entry, so only $ and # are substituted in the shared blocks.
		const std::initializer_list<Substitution> s = {{'$', "Vec4"}, {'#', "double"}};
		t.properties({
		    {"double x", offsetof(Vec4, x)},
		    {"double y", offsetof(Vec4, y)},
		    {"double z", offsetof(Vec4, z)},
		    {"double w", offsetof(Vec4, w)},
		});
		// The constructors cover every placement of a Vec2 or Vec3 among doubles that fills
		// exactly four components.
		t.constructor("void f(const Vec4& in)", script::GenericConstructor<V, const V&>());
		t.constructor("void f(double x, double y, double z, double w)", script::GenericConstructor<V, double, double, double, double>());
		t.constructor("void f(double, double, const Vec2& in)", script::GenericConstructor<V, double, double, Vec2>());
		t.constructor("void f(double, const Vec2& in, double)", script::GenericConstructor<V, double, Vec2, double>());
		t.constructor("void f(const Vec2& in, double, double)", script::GenericConstructor<V, Vec2, double, double>());
		// Two Vec2 halves go through Vec4OfVec2s via GenericConstruct, which builds the object
		// from the helper's returned value.
		t.constructor("void f(const Vec2& in, const Vec2& in)", script::GenericConstruct<&Vec4OfVec2s>());
		t.constructor("void f(const Vec3& in, double)", script::GenericConstructor<V, Vec3, double>());
		t.constructor("void f(double, const Vec3& in)", script::GenericConstructor<V, double, Vec3>());
		// Vec4 v = {1, 2, 3, 4} takes exactly four doubles.
		t.listConstructor("void f(const double& in) {double, double, double, double}", script::GenericListConstructor<V, double, 4>());
		RegisterArithmetic<Vec4>(t, s);
		// set offers the same component splits as the constructors except the two-Vec2 form; Vec4
		// registers dot but no cross.
		t.methods({
		    {"Vec4& set(double, double, double, double)", Generic<Pick<V&(double, double, double, double)>(&V::set)>()},
		    {"Vec4& set(const Vec2& in, double, double)", Generic<Pick<V&(Vec2, double, double)>(&V::set)>()},
		    {"Vec4& set(double, const Vec2& in, double)", Generic<Pick<V&(double, Vec2, double)>(&V::set)>()},
		    {"Vec4& set(double, double, const Vec2& in)", Generic<Pick<V&(double, double, Vec2)>(&V::set)>()},
		    {"Vec4& set(const Vec3& in, double)", Generic<Pick<V&(Vec3, double)>(&V::set)>()},
		    {"Vec4& set(double, const Vec3& in)", Generic<Pick<V&(double, Vec3)>(&V::set)>()},
		    {"Vec4& set(const Vec4& in)", Generic<Pick<V&(V)>(&V::set)>()},
		    {"Vec4 movedBy(double, double, double, double) const",
		     Generic<Pick<V(double, double, double, double) const>(&V::movedBy)>()},
		    {"Vec4 movedBy(const Vec4& in) const", Generic<&V::operator+>()},
		    {"Vec4& moveBy(double, double, double, double)", Generic<Pick<V&(double, double, double, double)>(&V::moveBy)>()},
		    {"Vec4& moveBy(const Vec4& in)", Generic<&V::operator+=>()},
		    {"bool isZero() const", Generic<&V::isZero>()},
		    {"bool hasNaN() const", Generic<&V::hasNaN>()},
		    {"double dot(const Vec4& in) const", Generic<&V::dot>()},
		});
		// Same lengths block again, with # mapped to double.
		RegisterLengths<Vec4>(t, s);
		// All sixteen two-letter swizzles are offered, but only eight three-letter and nine
		// four-letter ones, each returning the type its letter count implies.
		t.methods({
		    {"double distanceFrom(double, double, double, double) const",
		     Generic<Pick<double(double, double, double, double) const>(&V::distanceFrom)>()},
		    {"double distanceFrom(const Vec4& in) const", Generic<Pick<double(V) const>(&V::distanceFrom)>()},
		    {"double distanceFromSq(double, double, double, double) const",
		     Generic<Pick<double(double, double, double, double) const>(&V::distanceFromSq)>()},
		    {"double distanceFromSq(const Vec4& in) const", Generic<Pick<double(V) const>(&V::distanceFromSq)>()},
		    {"Vec4 normalized() const", Generic<&V::normalized>()},
		    {"Vec4& normalize()", Generic<&V::normalize>()},
		    {"Vec4 lerp(const Vec4& in, double) const", Generic<&V::lerp>()},
		    {"Vec2 xx() const", Generic<&V::xx>()},
		    {"Vec2 xy() const", Generic<&V::xy>()},
		    {"Vec2 xz() const", Generic<&V::xz>()},
		    {"Vec2 xw() const", Generic<&V::xw>()},
		    {"Vec2 yx() const", Generic<&V::yx>()},
		    {"Vec2 yy() const", Generic<&V::yy>()},
		    {"Vec2 yz() const", Generic<&V::yz>()},
		    {"Vec2 yw() const", Generic<&V::yw>()},
		    {"Vec2 zx() const", Generic<&V::zx>()},
		    {"Vec2 zy() const", Generic<&V::zy>()},
		    {"Vec2 zz() const", Generic<&V::zz>()},
		    {"Vec2 zw() const", Generic<&V::zw>()},
		    {"Vec2 wx() const", Generic<&V::wx>()},
		    {"Vec2 wy() const", Generic<&V::wy>()},
		    {"Vec2 wz() const", Generic<&V::wz>()},
		    {"Vec2 ww() const", Generic<&V::ww>()},
		    {"Vec3 xxx() const", Generic<&V::xxx>()},
		    {"Vec3 yyy() const", Generic<&V::yyy>()},
		    {"Vec3 zzz() const", Generic<&V::zzz>()},
		    {"Vec3 www() const", Generic<&V::www>()},
		    {"Vec3 xyz() const", Generic<&V::xyz>()},
		    {"Vec3 zyx() const", Generic<&V::zyx>()},
		    {"Vec3 yzw() const", Generic<&V::yzw>()},
		    {"Vec3 wzy() const", Generic<&V::wzy>()},
		    {"Vec4 xxxx() const", Generic<&V::xxxx>()},
		    {"Vec4 yyyy() const", Generic<&V::yyyy>()},
		    {"Vec4 zzzz() const", Generic<&V::zzzz>()},
		    {"Vec4 wwww() const", Generic<&V::wwww>()},
		    {"Vec4 xyzw() const", Generic<&V::xyzw>()},
		    {"Vec4 wxyz() const", Generic<&V::wxyz>()},
		    {"Vec4 zwxy() const", Generic<&V::zwxy>()},
		    {"Vec4 yzwx() const", Generic<&V::yzwx>()},
		    {"Vec4 wzyx() const", Generic<&V::wzyx>()},
		});
		// Unit factories cover all four axes; no direction factories such as Left or Forward are
		// registered for Vec4.
		t.namespaceFunctions({
		    {"Vec4 Zero()", Generic<&V::Zero>()},
		    {"Vec4 One()", Generic<&V::One>()},
		    {"Vec4 All(double)", Generic<&V::All>()},
		    {"Vec4 UnitX()", Generic<&V::UnitX>()},
		    {"Vec4 UnitY()", Generic<&V::UnitY>()},
		    {"Vec4 UnitZ()", Generic<&V::UnitZ>()},
		    {"Vec4 UnitW()", Generic<&V::UnitW>()},
		});
		// As with Vec3, only a double may stand on the left of a product.
		t.method("Vec4 opMul_r(double) const", GenericMethod<&script::ScalarFirst<Vec4, double>>());
	}
} // namespace orb
