// Circle, Ellipse, Triangle, Quad and RoundRect for scripts. The adapters keep the arithmetic in the order
// scripts rely on for the last bits of their results.
#include <cstddef>
#include "ScriptShapes.hpp"
#include "graphics/Texture.hpp"
#include "graphics/TextureRegion.hpp"
#include "graphics/TexturedCircle.hpp"
#include "graphics/TexturedQuad.hpp"
#include "graphics/TexturedRoundRect.hpp"

using namespace AngelScript;

namespace orb::script
{
	namespace
	{
		// Pi as a literal. Area and perimeter below multiply by it last: a circle of r = 2 gives
		// (2 * 2) * Pi ≈ 12.566 for area and (2 + 2) * Pi ≈ 12.566 for perimeter.
		constexpr double Pi = 3.141592653589793;

		// `left` of a circle or an ellipse: both begin with x, y and the first half-axis.
		template <class T> Vec2 LeftPoint(const T& self) { return {self.x - *(&self.y + 1), self.y}; }

		// Corner i of a run of N corners; past the run a script exception, and without a script a harmless
		// dummy that nothing else shares.
		template <class T, std::size_t N> Vec2& Corner(T& self, const uint32 index)
		{
			// index is unsigned, so one upper bound check covers the whole range. N is 3 for
			// Triangle and 4 for Quad.
			if (index < N)
			{
				// Treats p0 as the first of N consecutive Vec2 members, so index 2 reaches p2 on a
				// Triangle and index 3 reaches p3 on a Quad.
				return (&self.p0)[index];
			}
			// The message is picked from N alone: 3 names Triangle, and any other N names Quad.
			RaiseScriptException(N == 3 ? "Triangle::p(): index out of range" : "Quad::p(): index out of range");
			// thread_local gives each thread its own fallback, so threads running scripts at the
			// same time do not write to one shared Vec2.
			static thread_local Vec2 dummy;
			// Reset on every out-of-range call, so whatever an earlier caller wrote through the
			// returned reference does not reach the next one.
			dummy = Vec2{};
			// Returned so that the out-of-range path still has a Vec2& to hand back to the script
			// binding.
			return dummy;
		}

		// Registers the mutable and const p(uint32) overloads on T. Both go through Corner<T, N>,
		// so they share one range check and one fallback.
		template <class T, std::size_t N> void RegisterCorners(asIScriptEngine* engine)
		{
			RegisterMethods(engine, ScriptName<T>,
			                {
			                    {"Vec2& p(uint32)", GenericMethod<[](T& s, uint32 i) -> Vec2& { return Corner<T, N>(s, i); }>()},
			                    {"const Vec2& p(uint32) const", GenericMethod<[](T& s, uint32 i) -> Vec2& {
				                     // Same lookup as the mutable overload; only the script
				                     // declaration marks the result as const.
				                     return Corner<T, N>(s, i);
			                     }>()},
			                });
		}

		// Binds movedBy and moveBy for the corner-list shapes by forwarding to T's own members.
		// Circle, Ellipse and RoundRect below build their moved copies inline instead.
		template <class T> void RegisterCornerMoves(asIScriptEngine* engine)
		{
			using M = T&;
			using C = const T&;
			// Declarations are built from the script name so one template serves both Triangle and
			// Quad. d stays alive through the RegisterMethods call that uses its c_str pointers.
			const std::string t = ScriptName<T>;
			const std::string d[] = {t + " movedBy(double, double) const", t + " movedBy(const Vec2 &in) const",
			                         t + "& moveBy(double, double)", t + "& moveBy(const Vec2 &in)"};
			// Rows keep the order of d: the two const movedBy forms return a copy, and the two
			// moveBy forms return the same object for chaining.
			RegisterMethods(engine, ScriptName<T>,
			                {
			                    {d[0].c_str(), GenericMethod<[](C s, double x, double y) { return s.movedBy(x, y); }>()},
			                    {d[1].c_str(), GenericMethod<[](C s, const Vec2& v) { return s.movedBy(v); }>()},
			                    {d[2].c_str(), GenericMethod<[](M s, double x, double y) -> M { return s.moveBy(x, y); }>()},
			                    {d[3].c_str(), GenericMethod<[](M s, const Vec2& v) -> M { return s.moveBy(v); }>()},
			                });
		}

		// The equilateral triangle of side `sides` around the origin, apex up.
		Triangle Equilateral(const double x, const double y, const double sides)
		{
			// Fixed factors for the apex height and the base offset. With sides = 6, the apex
			// lands at y - 6 * K ≈ y - 3.464 and the base at y + 6 / M ≈ y + 1.732.
			constexpr double K = 0.5773502691896257;
			constexpr double M = 3.4641016151377544;
			// Corners in order apex, right base, left base. With sides = 6 at (0, 0) they are
			// about (0, -3.464), (3, 1.732) and (-3, 1.732), so the base is horizontal and the
			// apex points toward smaller y.
			return {x + 0.0, y - sides * K, sides * 0.5 + x, sides / M + y, -(sides * 0.5) + x, sides / M + y};
		}

		// Average of the three corners. The x values and the y values are each summed in the fixed
		// order p0, p1, p2 before dividing, so (0, 0), (3, 0), (0, 3) gives (1, 1).
		Vec2 Centroid(const Triangle& t) { return {((t.p0.x + t.p1.x) + t.p2.x) / 3.0, ((t.p0.y + t.p1.y) + t.p2.y) / 3.0}; }

		// Moves the whole triangle by the offset from its current centroid to target. The shape
		// and orientation are kept and only the position changes.
		Triangle& SetCentroid(Triangle& t, const Vec2 target)
		{
			const Vec2 c = Centroid(t);
			// For centroid (1, 1) and target (4, 5), d = (3, 4), and moveBy shifts every corner by
			// that amount.
			const Vec2 d{target.x - c.x, target.y - c.y};
			return t.moveBy(d);
		}

		// The ellipse inscribed in r: center at the middle of the rectangle, with half-axes of
		// half its width and half its height. RectF{10, 20, 6, 4} gives center (13, 22), a = 3 and
		// b = 2.
		Ellipse EllipseOf(const RectF& r) { return {r.w * 0.5 + r.x, r.h * 0.5 + r.y, r.w * 0.5, r.h * 0.5}; }
	} // namespace

	// Registers in batches: properties, constructors, value methods, intersection tests, mouse
	// tests, then drawing. Each batch is a separate call on the same "Circle" type.
	void RegisterCircle(asIScriptEngine* engine)
	{
		using M = Circle&;
		using C = const Circle&;
		using CF = const ColorF&;
		// center is declared at the offset of x, so it reads and writes x and y together as one
		// Vec2.
		RegisterProperties(engine, "Circle",
		                   {{"double x", offsetof(Circle, x)},
		                    {"double y", offsetof(Circle, y)},
		                    {"double r", offsetof(Circle, r)},
		                    {"Vec2 center", offsetof(Circle, x)}});
		// The form with one radius puts the center at the origin; the Vec2 form copies its x and y
		// into the center.
		RegisterConstructors(engine, "Circle",
		                     {
		                         {"void f(const Circle& in)", GenericConstruct<[](C c) { return c; }>()},
		                         {"void f(double)", GenericConstruct<[](double r) { return Circle{0.0, 0.0, r}; }>()},
		                         {"void f(double, double, double)",
		                          GenericConstruct<[](double x, double y, double r) { return Circle{x, y, r}; }>()},
		                         {"void f(const Vec2& in, double)",
		                          GenericConstruct<[](const Vec2& c, double r) { return Circle{c.x, c.y, r}; }>()},
		                     });
		// opEquals compares every member exactly. set, setCenter, setPos and moveBy forward to
		// Circle's members, while movedBy, stretched(double) and scaled(double) build the new
		// circle inline. lineDiameter is the horizontal diameter from (x - r, y) to (x + r, y),
		// and top is (x, y - r).
		RegisterMethods(
		    engine, "Circle",
		    {
		        {"bool opEquals(const Circle& in) const", GenericMethod<[](C s, C o) { return ExactlyEqual(s, o); }>()},
		        {"Circle& set(double, double, double)", GenericMethod<[](M s, double x, double y, double r) -> M { return s.set(x, y, r); }>()},
		        {"Circle& set(const Vec2& in, double)", GenericMethod<[](M s, const Vec2& c, double r) -> M { return s.set(c, r); }>()},
		        {"Circle& set(const Circle& in)", GenericMethod<[](M s, C o) -> M { return s.set(o); }>()},
		        {"Circle& setCenter(double, double)", GenericMethod<[](M s, double x, double y) -> M { return s.setCenter(x, y); }>()},
		        {"Circle& setCenter(const Vec2& in)", GenericMethod<[](M s, const Vec2& c) -> M { return s.setCenter(c); }>()},
		        {"Circle& setPos(double, double)", GenericMethod<[](M s, double x, double y) -> M { return s.setPos(x, y); }>()},
		        {"Circle& setPos(const Vec2& in)", GenericMethod<[](M s, const Vec2& c) -> M { return s.setPos(c); }>()},
		        {"Circle& setR(double r)", GenericMethod<[](M s, double r) -> M {
			         // Changes only r and returns the same object so calls can chain.
			         s.r = r;
			         return s;
		         }>()},
		        {"Circle movedBy(double, double) const", GenericMethod<[](C s, double x, double y) { return Circle{s.x + x, s.y + y, s.r}; }>()},
		        {"Circle movedBy(const Vec2& in) const", GenericMethod<[](C s, const Vec2& v) { return Circle{s.x + v.x, s.y + v.y, s.r}; }>()},
		        {"Circle& moveBy(double, double)", GenericMethod<[](M s, double x, double y) -> M { return s.moveBy(x, y); }>()},
		        {"Circle& moveBy(const Vec2 &in)", GenericMethod<[](M s, const Vec2& v) -> M { return s.moveBy(v); }>()},
		        {"Circle stretched(double) const", GenericMethod<[](C s, double d) { return Circle{s.x, s.y, s.r + d}; }>()},
		        {"Ellipse stretched(double, double) const", GenericMethod<[](C s, double x, double y) { return s.stretched(x, y); }>()},
		        {"Circle scaled(double) const", GenericMethod<[](C s, double f) { return Circle{s.x, s.y, f * s.r}; }>()},
		        {"Ellipse scaled(double, double) const", GenericMethod<[](C s, double x, double y) { return s.scaled(x, y); }>()},
		        {"Vec2 top() const", GenericMethod<[](C s) { return Vec2{s.x, s.y - s.r}; }>()},
		        {"Vec2 right() const", Generic<&Circle::right>()},
		        {"Vec2 bbottoml() const", GenericMethod<[](C s) { return Vec2{s.x, s.r + s.y}; }>()},
		        {"Vec2 left() const", GenericMethod<&LeftPoint<Circle>>()},
		        {"Line lineDiameter() const", GenericMethod<[](C s) { return Line{s.x - s.r, s.y, s.r + s.x, s.y}; }>()},
		        {"double area() const", GenericMethod<[](C s) { return (s.r * s.r) * Pi; }>()},
		        {"double perimeter() const", GenericMethod<[](C s) { return (s.r + s.r) * Pi; }>()},
		    });
		// One intersects overload for each listed type, thirteen in all, registered in the listed
		// order. No contains tests are registered for any shape in this file.
		RegisterIntersects<Circle, Point, Vec2, Line, Bezier2, Bezier3, Rect, RectF, Circle, Triangle, Quad, RoundRect, Polygon,
		                   LineString>(engine);
		// Each of the seven rows needs the matching Circle member.
		RegisterMouseTests<Circle>(engine);
		// Drawing calls return the same const Circle so a script can chain them. Defaults written
		// in the declarations fill any omitted color or thickness before the adapter runs.
		RegisterMethods(
		    engine, "Circle",
		    {
		        {"const Circle& draw(const ColorF&in color = Palette::White) const", GenericMethod<[](C s, CF c) -> C { return s.draw(c); }>()},
		        {"const Circle& draw(const ColorF&in innerColor, const ColorF&in outerColor) const",
		         GenericMethod<[](C s, CF a, CF b) -> C { return s.draw(a, b); }>()},
		        {"const Circle& drawFrame(double thickness = 1.0, const ColorF& in color = Palette::White) const",
		         GenericMethod<[](C s, double t, CF c) -> C { return s.drawFrame(t, c); }>()},
		        {"const Circle& drawFrame(double thickness, const ColorF& in innerColor, const ColorF& in outerColor) const",
		         GenericMethod<[](C s, double t, CF a, CF b) -> C { return s.drawFrame(t, a, b); }>()},
		        {"const Circle& drawFrame(double inner, double outer, const ColorF& in color = Palette::White) const",
		         GenericMethod<[](C s, double i, double o, CF c) -> C { return s.drawFrame(i, o, c); }>()},
		        {"const Circle& drawFrame(double inner, double outer, const ColorF& in innerColor, const ColorF& in outerColor) const",
		         GenericMethod<[](C s, double i, double o, CF a, CF b) -> C { return s.drawFrame(i, o, a, b); }>()},
		        {"const Circle& drawPie(double startAngle, double angle, const ColorF& in color = Palette::White) const",
		         GenericMethod<[](C s, double st, double a, CF c) -> C { return s.drawPie(st, a, c); }>()},
		        {"const Circle& drawPie(double startAngle, double angle, const ColorF& in innerColor, const ColorF& in outerColor) const",
		         GenericMethod<[](C s, double st, double a, CF i, CF o) -> C { return s.drawPie(st, a, i, o); }>()},
		        {"const Circle& drawArc(double startAngle, double angle, double innerThickness = 1.0, double outerThickness = 0.0, "
		         "const ColorF& in color = Palette::White) const",
		         GenericMethod<[](C s, double st, double a, double i, double o, CF c) -> C { return s.drawArc(st, a, i, o, c); }>()},
		        {"const Circle& drawArc(double startAngle, double angle, double innerThickness, double outerThickness, const ColorF& "
		         "in innerColor, const ColorF& in outerColor) const",
		         GenericMethod<[](C s, double st, double a, double i, double o, CF ic, CF oc) -> C {
			         // Arc form with separate inner and outer colors; all six arguments are
			         // forwarded in order.
			         return s.drawArc(st, a, i, o, ic, oc);
		         }>()},
		        {"const Circle& drawShadow(const Vec2& in offset, double blurRadius, double spread = 0.0, const ColorF& in color = "
		         "ColorF(0.0, 0.5)) const",
		         GenericMethod<[](C s, const Vec2& o, double b, double sp, CF c) -> C { return s.drawShadow(o, b, sp, c); }>()},
		        {"TexturedCircle opCall(const Texture& in) const", GenericMethod<[](C s, const Texture& t) { return s(t); }>()},
		        {"TexturedCircle opCall(const TextureRegion& in) const", GenericMethod<[](C s, const TextureRegion& t) { return s(t); }>()},
		        {"Polygon asPolygon(uint32 quality = 24) const", GenericMethod<[](C s, uint32 q) { return s.asPolygon(q); }>()},
		    });
	}

	// Same layout as Circle, with half-axes a (horizontal) and b (vertical) in place of r.
	void RegisterEllipse(asIScriptEngine* engine)
	{
		using M = Ellipse&;
		using C = const Ellipse&;
		using V = const Vec2&;
		using CF = const ColorF&;
		// As with Circle, center shares the offset of x and covers x and y.
		RegisterProperties(engine, "Ellipse",
		                   {{"double x", offsetof(Ellipse, x)},
		                    {"double y", offsetof(Ellipse, y)},
		                    {"double a", offsetof(Ellipse, a)},
		                    {"double b", offsetof(Ellipse, b)},
		                    {"Vec2 center", offsetof(Ellipse, x)}});
		// Single-radius forms set a = b = r. The form taking only a center leaves both half-axes
		// at 0, and the RectF form goes through EllipseOf.
		RegisterConstructors(
		    engine, "Ellipse",
		    {
		        {"void f(const Ellipse& in)", GenericConstruct<[](C e) { return e; }>()},
		        {"void f(double r)", GenericConstruct<[](double r) { return Ellipse{0.0, 0.0, r, r}; }>()},
		        {"void f(double a, double b)", GenericConstruct<[](double a, double b) { return Ellipse{0.0, 0.0, a, b}; }>()},
		        {"void f(double x, double y, double r)", GenericConstruct<[](double x, double y, double r) { return Ellipse{x, y, r, r}; }>()},
		        {"void f(double x, double y, double a, double b)",
		         GenericConstruct<[](double x, double y, double a, double b) { return Ellipse{x, y, a, b}; }>()},
		        {"void f(const Vec2& in center)", GenericConstruct<[](V c) { return Ellipse{c.x, c.y, 0.0, 0.0}; }>()},
		        {"void f(const Vec2& in center, double r)", GenericConstruct<[](V c, double r) { return Ellipse{c.x, c.y, r, r}; }>()},
		        {"void f(const Vec2& in center, double a, double b)",
		         GenericConstruct<[](V c, double a, double b) { return Ellipse{c.x, c.y, a, b}; }>()},
		        {"void f(double x, double y, const Vec2&in axis)",
		         GenericConstruct<[](double x, double y, V a) { return Ellipse{x, y, a.x, a.y}; }>()},
		        {"void f(const Vec2& in center, const Vec2&in axis)", GenericConstruct<[](V c, V a) { return Ellipse{c.x, c.y, a.x, a.y}; }>()},
		        {"void f(const Circle& in)", GenericConstruct<[](const Circle& c) { return Ellipse{c.x, c.y, c.r, c.r}; }>()},
		        {"void f(const RectF& in)", GenericConstruct<&EllipseOf>()},
		    });
		// set from a Circle or a RectF assigns a newly built Ellipse, while the other set
		// overloads forward to Ellipse::set. boundingRect is {x - a, y - b, 2a, 2b}, so center (5,
		// 5) with a = 2 and b = 1 gives {3, 4, 4, 2}.
		RegisterMethods(
		    engine, "Ellipse",
		    {
		        {"bool opEquals(const Ellipse& in) const", GenericMethod<[](C s, C o) { return ExactlyEqual(s, o); }>()},
		        {"Vec2 top() const", GenericMethod<[](C s) { return Vec2{s.x, s.y - s.b}; }>()},
		        {"Vec2 bottom() const", Generic<&Ellipse::bottom>()},
		        {"Vec2 left() const", GenericMethod<&LeftPoint<Ellipse>>()},
		        {"Vec2 right() const", Generic<&Ellipse::right>()},
		        {"Ellipse& set(double x, double y, double a, double b)",
		         GenericMethod<[](M s, double x, double y, double a, double b) -> M { return s.set(x, y, a, b); }>()},
		        {"Ellipse& set(const Vec2& in center, double r)", GenericMethod<[](M s, V c, double r) -> M { return s.set(c, r); }>()},
		        {"Ellipse& set(const Vec2& in center, double a, double b)",
		         GenericMethod<[](M s, V c, double a, double b) -> M { return s.set(c, a, b); }>()},
		        {"Ellipse& set(double x, double y, const Vec2&in axis)",
		         GenericMethod<[](M s, double x, double y, V a) -> M { return s.set(x, y, a); }>()},
		        {"Ellipse& set(const Vec2& in center, const Vec2& in axis)", GenericMethod<[](M s, V c, V a) -> M { return s.set(c, a); }>()},
		        {"Ellipse& set(const Circle& in)", GenericMethod<[](M s, const Circle& c) -> M { return s = Ellipse{c.x, c.y, c.r, c.r}; }>()},
		        {"Ellipse& set(const RectF& in)", GenericMethod<[](M s, const RectF& r) -> M { return s = EllipseOf(r); }>()},
		        {"Ellipse& set(const Ellipse& in)", GenericMethod<[](M s, C o) -> M { return s.set(o); }>()},
		        {"Ellipse& setCenter(double x, double y)", GenericMethod<[](M s, double x, double y) -> M { return s.setCenter(x, y); }>()},
		        {"Ellipse& setCenter(const Vec2& in)", GenericMethod<[](M s, V c) -> M { return s.setCenter(c); }>()},
		        {"Ellipse& setPos(double x, double y)", GenericMethod<[](M s, double x, double y) -> M { return s.setPos(x, y); }>()},
		        {"Ellipse& setPos(const Vec2&in center)", GenericMethod<[](M s, V c) -> M { return s.setPos(c); }>()},
		        {"Ellipse movedBy(double x, double y) const",
		         GenericMethod<[](C s, double x, double y) { return Ellipse{s.x + x, s.y + y, s.a, s.b}; }>()},
		        {"Ellipse movedBy(const Vec2&in xy) const", GenericMethod<[](C s, V v) { return Ellipse{s.x + v.x, s.y + v.y, s.a, s.b}; }>()},
		        {"Ellipse& moveBy(double x, double y)", GenericMethod<[](M s, double x, double y) -> M { return s.moveBy(x, y); }>()},
		        {"Ellipse& moveBy(const Vec2&in xy)", GenericMethod<[](M s, V v) -> M { return s.moveBy(v); }>()},
		        {"Ellipse stretched(double size) const", GenericMethod<[](C s, double d) { return Ellipse{s.x, s.y, s.a + d, s.b + d}; }>()},
		        {"Ellipse stretched(double x, double y) const",
		         GenericMethod<[](C s, double x, double y) { return Ellipse{s.x, s.y, s.a + x, s.b + y}; }>()},
		        {"Ellipse scaled(double s) const", GenericMethod<[](C s, double f) { return Ellipse{s.x, s.y, f * s.a, f * s.b}; }>()},
		        {"Ellipse scaled(double sx, double sy) const",
		         GenericMethod<[](C s, double x, double y) { return Ellipse{s.x, s.y, x * s.a, y * s.b}; }>()},
		        {"double area() const", GenericMethod<[](C s) { return (s.b * s.a) * Pi; }>()},
		        {"RectF boundingRect() const", GenericMethod<[](C s) { return RectF{-s.a + s.x, -s.b + s.y, s.a + s.a, s.b + s.b}; }>()},
		    });
		// Only five intersects overloads, against points, lines and curves.
		RegisterIntersects<Ellipse, Point, Vec2, Line, Bezier2, Bezier3>(engine);
		// Each of the seven rows needs the matching Ellipse member.
		RegisterMouseTests<Ellipse>(engine);
		// The thickness-only drawFrame is adapted here rather than forwarded; the two-thickness
		// form passes straight through.
		RegisterMethods(
		    engine, "Ellipse",
		    {
		        {"const Ellipse& draw(const ColorF& in color = Palette::White) const", GenericMethod<[](C s, CF c) -> C { return s.draw(c); }>()},
		        {"const Ellipse& draw(const ColorF& in innerColor, const ColorF& in outerColor) const",
		         GenericMethod<[](C s, CF a, CF b) -> C { return s.draw(a, b); }>()},
		        {"const Ellipse& drawFrame(double thickness = 1.0, const ColorF& in color = Palette::White) const",
		         GenericMethod<[](C s, double t, CF c) -> C {
			         // Splits one thickness evenly into inner and outer parts, so thickness 4
			         // becomes inner 2 and outer 2.
			         const double half = t * 0.5;
			         return s.drawFrame(half, half, c);
		         }>()},
		        {"const Ellipse& drawFrame(double inner, double outer, const ColorF& in color = Palette::White) const",
		         GenericMethod<[](C s, double i, double o, CF c) -> C { return s.drawFrame(i, o, c); }>()},
		        {"Polygon asPolygon(uint32 quality = 24) const", GenericMethod<[](C s, uint32 q) { return s.asPolygon(q); }>()},
		    });
	}

	// Triangle exposes its three corners both as properties and through p(uint32). Its rotated
	// method turns the shape about its centroid.
	void RegisterTriangle(asIScriptEngine* engine)
	{
		using M = Triangle&;
		using C = const Triangle&;
		using V = const Vec2&;
		using CF = const ColorF&;
		// The three corner properties map onto the same members that p(uint32) reaches by index.
		RegisterProperties(engine, "Triangle",
		                   {{"Vec2 p0", offsetof(Triangle, p0)}, {"Vec2 p1", offsetof(Triangle, p1)}, {"Vec2 p2", offsetof(Triangle, p2)}});
		// Forms taking sides alone build the triangle with Equilateral. Forms that also take an
		// angle build Triangle{sides, angle} at its own position and then move it by the given x,
		// y or Vec2.
		RegisterConstructors(
		    engine, "Triangle",
		    {
		        {"void f(const Triangle& in)", GenericConstruct<[](C t) { return t; }>()},
		        {"void f(double sides)", GenericConstruct<[](double s) { return Equilateral(0.0, 0.0, s); }>()},
		        {"void f(double sides, double angle)", GenericConstruct<[](double s, double a) { return Triangle{s, a}; }>()},
		        {"void f(double x, double y, double sides)", GenericConstruct<[](double x, double y, double s) { return Equilateral(x, y, s); }>()},
		        {"void f(const Vec2& in, double sides)", GenericConstruct<[](V c, double s) { return Equilateral(c.x, c.y, s); }>()},
		        {"void f(double x, double y, double sides, double angle)",
		         GenericConstruct<[](double x, double y, double s, double a) { return Triangle{s, a}.movedBy(x, y); }>()},
		        {"void f(const Vec2& in, double sides, double angle)",
		         GenericConstruct<[](V c, double s, double a) { return Triangle{s, a}.movedBy(c); }>()},
		        {"void f(double x0, double y0, double x1, double y1, double x2, double y2)",
		         GenericConstruct<[](double a, double b, double c, double d, double e, double f) { return Triangle{a, b, c, d, e, f}; }>()},
		        {"void f(const Vec2& in, const Vec2& in, const Vec2& in)", GenericConstruct<[](V a, V b, V c) { return Triangle{a, b, c}; }>()},
		    });
		// p(0) to p(2) reach p0 to p2; p(3) and above raise a script exception.
		RegisterCorners<Triangle, 3>(engine);
		// The set overloads forward to Triangle::set and return the same object.
		RegisterMethods(
		    engine, "Triangle",
		    {
		        {"Line side(uint32) const", GenericMethod<[](C s, uint32 i) { return s.side(i); }>()},
		        {"Triangle& set(double, double, double, double, double, double)",
		         GenericMethod<[](M s, double a, double b, double c, double d, double e, double f) -> M { return s.set(a, b, c, d, e, f); }>()},
		        {"Triangle& set(const Vec2& in, const Vec2& in, const Vec2& in)",
		         GenericMethod<[](M s, V a, V b, V c) -> M { return s.set(a, b, c); }>()},
		        {"Triangle& set(const Triangle& in)", GenericMethod<[](M s, C o) -> M { return s.set(o); }>()},
		    });
		// movedBy and moveBy come from the shared template and forward to Triangle's members.
		RegisterCornerMoves<Triangle>(engine);
		// setCentroid moves the triangle so its centroid lands on the given point. rotated(angle)
		// uses the same centroid as the pivot for rotatedAt.
		RegisterMethods(
		    engine, "Triangle",
		    {
		        {"Triangle& setCentroid(double, double)", GenericMethod<[](M s, double x, double y) -> M { return SetCentroid(s, Vec2{x, y}); }>()},
		        {"Triangle& setCentroid(const Vec2 &in)", GenericMethod<[](M s, V c) -> M { return SetCentroid(s, c); }>()},
		        {"Vec2 centroid() const", GenericMethod<&Centroid>()},
		        {"Triangle stretched(double) const", Generic<&Triangle::stretched>()},
		        {"Triangle rotated(double) const", GenericMethod<[](C s, double a) { return s.rotatedAt(Centroid(s), a); }>()},
		        {"Triangle rotatedAt(double, double, double) const",
		         GenericMethod<[](C s, double x, double y, double a) { return s.rotatedAt(Vec2{x, y}, a); }>()},
		        {"Triangle rotatedAt(const Vec2& in, double) const", GenericMethod<[](C s, V c, double a) { return s.rotatedAt(c, a); }>()},
		        {"double area() const", Generic<&Triangle::area>()},
		        {"double perimeter() const", Generic<&Triangle::perimeter>()},
		    });
		// Ten intersects overloads; Bezier2, Bezier3 and LineString are not among them.
		RegisterIntersects<Triangle, Point, Vec2, Line, Rect, RectF, Circle, Triangle, Quad, RoundRect, Polygon>(engine);
		// Each of the seven rows needs the matching Triangle member.
		RegisterMouseTests<Triangle>(engine);
		// The three-color draw passes its colors to Triangle::draw in order; the drawFrame forms
		// forward their thicknesses unchanged.
		RegisterMethods(
		    engine, "Triangle",
		    {
		        {"const Triangle& draw(const ColorF& in = Palette::White) const", GenericMethod<[](C s, CF c) -> C { return s.draw(c); }>()},
		        {"const Triangle& draw(const ColorF& in, const ColorF& in, const ColorF& in) const",
		         GenericMethod<[](C s, CF a, CF b, CF c) -> C { return s.draw(a, b, c); }>()},
		        {"const Triangle& drawFrame(double thickness = 1.0, const ColorF& in = Palette::White) const",
		         GenericMethod<[](C s, double t, CF c) -> C { return s.drawFrame(t, c); }>()},
		        {"const Triangle& drawFrame(double innerThickness, double outerThickness, const ColorF& in = Palette::White) const",
		         GenericMethod<[](C s, double i, double o, CF c) -> C { return s.drawFrame(i, o, c); }>()},
		        {"Polygon asPolygon() const", Generic<&Triangle::asPolygon>()},
		    });
	}

	// Quad mirrors Triangle with four corners, but it registers only rotatedAt, so every rotation
	// needs an explicit pivot.
	void RegisterQuad(asIScriptEngine* engine)
	{
		using M = Quad&;
		using C = const Quad&;
		using V = const Vec2&;
		using CF = const ColorF&;
		// Each corner is its own Vec2 property; p(uint32) below reaches the same members by index.
		RegisterProperties(engine, "Quad",
		                   {{"Vec2 p0", offsetof(Quad, p0)},
		                    {"Vec2 p1", offsetof(Quad, p1)},
		                    {"Vec2 p2", offsetof(Quad, p2)},
		                    {"Vec2 p3", offsetof(Quad, p3)}});
		// Corners are taken in argument order as p0 to p3, either as eight coordinates or as four
		// Vec2 values.
		RegisterConstructors(
		    engine, "Quad",
		    {
		        {"void f(const Quad& in)", GenericConstruct<[](C q) { return q; }>()},
		        {"void f(double x0, double y0, double x1, double y1, double x2, double y2, double x3, double y3)",
		         GenericConstruct<[](double a, double b, double c, double d, double e, double f, double g, double h) {
			         return Quad{a, b, c, d, e, f, g, h};
		         }>()},
		        {"void f(const Vec2 &in, const Vec2 &in, const Vec2 &in, const Vec2 &in)",
		         GenericConstruct<[](V a, V b, V c, V d) { return Quad{a, b, c, d}; }>()},
		    });
		// Index 3 is the last valid corner; p(4) and above raise a script exception.
		RegisterCorners<Quad, 4>(engine);
		// The set overloads forward to Quad::set and return the same object for chaining.
		RegisterMethods(
		    engine, "Quad",
		    {
		        {"Quad& set(double, double, double, double, double, double, double, double)",
		         GenericMethod<[](M s, double a, double b, double c, double d, double e, double f, double g, double h) -> M {
			         return s.set(a, b, c, d, e, f, g, h);
		         }>()},
		        {"Quad& set(const Vec2& in, const Vec2& in, const Vec2& in, const Vec2& in)",
		         GenericMethod<[](M s, V a, V b, V c, V d) -> M { return s.set(a, b, c, d); }>()},
		        {"Quad& set(const Quad& in)", GenericMethod<[](M s, C o) -> M { return s.set(o); }>()},
		    });
		// Same movedBy and moveBy rows as Triangle, with Quad in the declarations.
		RegisterCornerMoves<Quad>(engine);
		// stretched, rotatedAt, area and perimeter all forward to Quad's members.
		RegisterMethods(
		    engine, "Quad",
		    {
		        {"Quad stretched(double) const", Generic<&Quad::stretched>()},
		        {"Quad rotatedAt(double, double, double) const",
		         GenericMethod<[](C s, double x, double y, double a) { return s.rotatedAt(x, y, a); }>()},
		        {"Quad rotatedAt(const Vec2& in, double) const", GenericMethod<[](C s, V c, double a) { return s.rotatedAt(c, a); }>()},
		        {"double area() const", Generic<&Quad::area>()},
		        {"double perimeter() const", Generic<&Quad::perimeter>()},
		    });
		// The same ten types as the Triangle tests.
		RegisterIntersects<Quad, Point, Vec2, Line, Rect, RectF, Circle, Triangle, Quad, RoundRect, Polygon>(engine);
		// Each of the seven rows needs the matching Quad member.
		RegisterMouseTests<Quad>(engine);
		// opCall pairs the quad with a Texture or a TextureRegion and returns a TexturedQuad.
		RegisterMethods(
		    engine, "Quad",
		    {
		        {"const Quad& draw(const ColorF& in = Palette::White) const", GenericMethod<[](C s, CF c) -> C { return s.draw(c); }>()},
		        {"const Quad& draw(const ColorF& in, const ColorF& in, const ColorF& in, const ColorF& in) const",
		         GenericMethod<[](C s, CF a, CF b, CF c, CF d) -> C { return s.draw(a, b, c, d); }>()},
		        {"const Quad& drawFrame(double thickness = 1.0, const ColorF& in = Palette::White) const",
		         GenericMethod<[](C s, double t, CF c) -> C { return s.drawFrame(t, c); }>()},
		        {"const Quad& drawFrame(double innerThickness, double outerThickness, const ColorF& in = Palette::White) const",
		         GenericMethod<[](C s, double i, double o, CF c) -> C { return s.drawFrame(i, o, c); }>()},
		        {"TexturedQuad opCall(const Texture& in) const", GenericMethod<[](C s, const Texture& t) { return s(t); }>()},
		        {"TexturedQuad opCall(const TextureRegion& in) const", GenericMethod<[](C s, const TextureRegion& t) { return s(t); }>()},
		        {"Polygon asPolygon() const", Generic<&Quad::asPolygon>()},
		    });
	}

	// RoundRect keeps x, y, w, h and the corner radius r. Moved and stretched copies are built
	// inline, and each of them keeps r unchanged.
	void RegisterRoundRect(asIScriptEngine* engine)
	{
		using M = RoundRect&;
		using C = const RoundRect&;
		using V = const Vec2&;
		using CF = const ColorF&;
		// rect is declared at the offset of x, so it views x, y, w and h as one RectF; r lies
		// outside it.
		RegisterProperties(engine, "RoundRect",
		                   {{"double x", offsetof(RoundRect, x)},
		                    {"double y", offsetof(RoundRect, y)},
		                    {"double w", offsetof(RoundRect, w)},
		                    {"double h", offsetof(RoundRect, h)},
		                    {"double r", offsetof(RoundRect, r)},
		                    {"RectF rect", offsetof(RoundRect, x)}});
		// Vec2 forms take the position from the first Vec2 and the size from the second. The form
		// with a single size makes a square of that side.
		RegisterConstructors(
		    engine, "RoundRect",
		    {
		        {"void f(const RoundRect& in)", GenericConstruct<[](C r) { return r; }>()},
		        {"void f(double _x, double _y, double _w, double _h, double _r)",
		         GenericConstruct<[](double x, double y, double w, double h, double r) { return RoundRect{x, y, w, h, r}; }>()},
		        {"void f(const Vec2 &in, double _w, double _h, double _r)",
		         GenericConstruct<[](V p, double w, double h, double r) { return RoundRect{p.x, p.y, w, h, r}; }>()},
		        {"void f(double _x, double _y, const Vec2 &in, double _r)",
		         GenericConstruct<[](double x, double y, V s, double r) { return RoundRect{x, y, s.x, s.y, r}; }>()},
		        {"void f(const Vec2 &in, double size, double r)",
		         GenericConstruct<[](V p, double s, double r) { return RoundRect{p.x, p.y, s, s, r}; }>()},
		        {"void f(const Vec2 &in, const Vec2 &in, double r)",
		         GenericConstruct<[](V p, V s, double r) { return RoundRect{p.x, p.y, s.x, s.y, r}; }>()},
		        {"void f(const RectF &in, double r)", GenericConstruct<[](const RectF& re, double r) { return RoundRect{re.x, re.y, re.w, re.h, r}; }>()},
		    });
		// set, setPos, setCenter, setSize and moveBy forward to RoundRect's members and return the
		// same object. area subtracts a fixed multiple of r * r from w * h, and perimeter
		// subtracts a fixed multiple of r from 2 * (w + h). With r = 0, both give the plain
		// rectangle values.
		RegisterMethods(
		    engine, "RoundRect",
		    {
		        {"RoundRect& set(double, double, double, double, double)",
		         GenericMethod<[](M s, double x, double y, double w, double h, double r) -> M { return s.set(x, y, w, h, r); }>()},
		        {"RoundRect& set(const Vec2& in, double, double, double)",
		         GenericMethod<[](M s, V p, double w, double h, double r) -> M { return s.set(p, w, h, r); }>()},
		        {"RoundRect& set(double, double, const Vec2& in, double)",
		         GenericMethod<[](M s, double x, double y, V z, double r) -> M { return s.set(x, y, z, r); }>()},
		        {"RoundRect& set(const Vec2& in, const Vec2& in, double)", GenericMethod<[](M s, V p, V z, double r) -> M { return s.set(p, z, r); }>()},
		        {"RoundRect& set(const RectF& in, double)", GenericMethod<[](M s, const RectF& re, double r) -> M { return s.set(re, r); }>()},
		        {"RoundRect& set(const RoundRect& in)", GenericMethod<[](M s, C o) -> M { return s.set(o); }>()},
		        {"RoundRect& setPos(double, double)", GenericMethod<[](M s, double x, double y) -> M { return s.setPos(x, y); }>()},
		        {"RoundRect& setPos(const Vec2 &in)", GenericMethod<[](M s, V p) -> M { return s.setPos(p); }>()},
		        {"RoundRect& setCenter(double, double)", GenericMethod<[](M s, double x, double y) -> M { return s.setCenter(x, y); }>()},
		        {"RoundRect& setCenter(const Vec2 &in)", GenericMethod<[](M s, V p) -> M { return s.setCenter(p); }>()},
		        {"RoundRect& setSize(double, double)", GenericMethod<[](M s, double x, double y) -> M { return s.setSize(x, y); }>()},
		        {"RoundRect& setSize(const Vec2 &in)", GenericMethod<[](M s, V p) -> M { return s.setSize(p); }>()},
		        {"RoundRect movedBy(double, double) const",
		         GenericMethod<[](C s, double x, double y) { return RoundRect{s.x + x, s.y + y, s.w, s.h, s.r}; }>()},
		        {"RoundRect movedBy(const Vec2 &in) const", GenericMethod<[](C s, V v) { return RoundRect{s.x + v.x, s.y + v.y, s.w, s.h, s.r}; }>()},
		        {"RoundRect& moveBy(double, double)", GenericMethod<[](M s, double x, double y) -> M { return s.moveBy(x, y); }>()},
		        {"RoundRect& moveBy(const Vec2 &in)", GenericMethod<[](M s, V v) -> M { return s.moveBy(v); }>()},
		        {"RoundRect stretched(double) const",
		         GenericMethod<[](C s, double d) { return RoundRect{s.x - d, s.y - d, (d + d) + s.w, (d + d) + s.h, s.r}; }>()},
		        {"RoundRect stretched(double, double) const", GenericMethod<[](C s, double x, double y) {
			         // Grows each axis by its own margin: x and y move out by the margin while w
			         // and h grow by twice it. stretched(1, 2) on {0, 0, 10, 10, r} gives {-1, -2,
			         // 12, 14, r}.
			         return RoundRect{s.x - x, s.y - y, (x + x) + s.w, (y + y) + s.h, s.r};
		         }>()},
		        {"RoundRect stretched(const Vec2& in) const",
		         GenericMethod<[](C s, V v) { return RoundRect{s.x - v.x, s.y - v.y, (v.x + v.x) + s.w, (v.y + v.y) + s.h, s.r}; }>()},
		        {"RoundRect stretched(double, double, double, double) const", GenericMethod<[](C s, double t, double r, double b, double l) {
			         // Arguments are top, right, bottom, left. stretched(1, 2, 3, 4) on {0, 0, 10,
			         // 10, r} gives {-4, -1, 16, 14, r}.
			         return RoundRect{s.x - l, s.y - t, (l + s.w) + r, (t + s.h) + b, s.r};
		         }>()},
		        {"Vec2 center() const", Generic<&RoundRect::center>()},
		        {"double area() const", GenericMethod<[](C s) { return (s.h * s.w) - ((s.r * 0.8584073464102069) * s.r); }>()},
		        {"double perimeter() const", GenericMethod<[](C s) { return ((s.h + s.w) + (s.h + s.w)) - s.r * 1.7168146928204138; }>()},
		    });
		// The same ten types as the Triangle and Quad tests.
		RegisterIntersects<RoundRect, Point, Vec2, Line, Rect, RectF, Circle, Triangle, Quad, RoundRect, Polygon>(engine);
		// Each of the seven rows needs the matching RoundRect member.
		RegisterMouseTests<RoundRect>(engine);
		// drawShadow's declaration supplies spread 0.0 and a default color when a script leaves
		// them out.
		RegisterMethods(
		    engine, "RoundRect",
		    {
		        {"const RoundRect& draw(const ColorF& in = Palette::White) const", GenericMethod<[](C s, CF c) -> C { return s.draw(c); }>()},
		        {"const RoundRect& drawFrame(double thickness = 1.0, const ColorF& in = Palette::White) const",
		         GenericMethod<[](C s, double t, CF c) -> C {
			         // As for Ellipse, one thickness is split into equal inner and outer parts, so
			         // thickness 3 becomes 1.5 and 1.5.
			         const double half = t * 0.5;
			         return s.drawFrame(half, half, c);
		         }>()},
		        {"const RoundRect& drawFrame(double innerThickness, double outerThickness, const ColorF& in = Palette::White) const",
		         GenericMethod<[](C s, double i, double o, CF c) -> C { return s.drawFrame(i, o, c); }>()},
		        {"const RoundRect& drawShadow(const Vec2& in offset, double blurRadius, double spread = 0.0, const ColorF& in color = "
		         "ColorF(0.0, 0.5)) const",
		         GenericMethod<[](C s, V o, double b, double sp, CF c) -> C { return s.drawShadow(o, b, sp, c); }>()},
		        {"TexturedRoundRect opCall(const Texture& in) const", GenericMethod<[](C s, const Texture& t) { return s(t); }>()},
		        {"TexturedRoundRect opCall(const TextureRegion& in) const", GenericMethod<[](C s, const TextureRegion& t) { return s(t); }>()},
		        {"Polygon asPolygon() const", Generic<&RoundRect::asPolygon>()},
		    });
	}
} // namespace orb::script
