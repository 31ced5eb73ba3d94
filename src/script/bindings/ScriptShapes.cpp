// Bezier curves, Line, Rect and RectF for scripts, and the table helpers every shape registration uses.
#include "ScriptShapes.hpp"
#include <cmath>
#include <deque>
#include <limits>
#include <string>
#include "script/ScriptOptional.hpp"
#include "graphics/Texture.hpp"
#include "graphics/TextureRegion.hpp"
#include "graphics/TexturedQuad.hpp"

using namespace AngelScript;

namespace orb::script
{
	// Registers every row as a method of type using the generic calling convention, then passes
	// the registration result and the row's direct entry to KeepDirectCall. The other shape
	// registrations in this file go through this helper.
	void RegisterMethods(asIScriptEngine* engine, const char* type, const std::initializer_list<Binding> rows)
	{
		for (const Binding& row : rows)
		{
			KeepDirectCall(engine, engine->RegisterObjectMethod(type, row.declaration, row.function, asCALL_GENERIC),
			               row.function.direct);
		}
	}

	// Offsets come from offsetof on the C++ type, so each script field is the C++ member itself.
	// The cast narrows size_t to the int that the engine API takes.
	void RegisterProperties(asIScriptEngine* engine, const char* type, const std::initializer_list<Property> rows)
	{
		for (const Property& row : rows)
		{
			engine->RegisterObjectProperty(type, row.declaration, static_cast<int>(row.offset));
		}
	}

	// Each row becomes a construct behaviour called through the generic convention, followed by
	// the same KeepDirectCall step that methods get.
	void RegisterConstructors(asIScriptEngine* engine, const char* type, const std::initializer_list<Binding> rows)
	{
		for (const Binding& row : rows)
		{
			KeepDirectCall(engine,
			               engine->RegisterObjectBehaviour(type, asBEHAVE_CONSTRUCT, row.declaration, row.function, asCALL_GENERIC),
			               row.function.direct);
		}
	}

	namespace
	{
		// Shared by Bezier2 and Bezier3, which expose the same methods. The type's script name
		// comes from ScriptName<B>, so one template serves both types.
		template <class B> void RegisterBezier(asIScriptEngine* engine)
		{
			const char* type = ScriptName<B>;
			// The lambdas call getLineString and intersects with explicit arguments, which chooses
			// one overload each. The quality default of 24 lives only in the script declarations.
			RegisterMethods(engine, type,
			                {
			                    {"Vec2 getPos(double) const", Generic<&B::getPos>()},
			                    {"Vec2 getTangent(double) const", Generic<&B::getTangent>()},
			                    {"LineString getLineString(uint32 quality = 24) const",
			                     GenericMethod<[](const B& b, uint32 q) { return b.getLineString(q); }>()},
			                    {"LineString getLineString(double start, double end, uint32 quality = 24) const",
			                     GenericMethod<[](const B& b, double s, double e, uint32 q) { return b.getLineString(s, e, q); }>()},
			                    {"bool intersects(const Circle& in) const",
			                     GenericMethod<[](const B& b, const Circle& c) { return b.intersects(c); }>()},
			                    {"bool intersects(const Ellipse& in) const",
			                     GenericMethod<[](const B& b, const Ellipse& e) { return b.intersects(e); }>()},
			                });
			// The draw declarations embed the type name, so they are built as strings. draw1 and
			// draw2 must stay alive until RegisterMethods returns, because the rows hold their
			// c_str pointers.
			const std::string self{type};
			const std::string draw1 = "const " + self + "& draw(const ColorF& in = Palette::White, uint32 quality = 24) const";
			const std::string draw2 =
			    "const " + self + "& draw(double, const ColorF& in = Palette::White, uint32 quality = 24) const";
			// Each draw returns the same curve by const reference, so script calls can chain.
			RegisterMethods(engine, type,
			                {
			                    {draw1.c_str(),
			                     GenericMethod<[](const B& b, const ColorF& c, uint32 q) -> const B& { return b.draw(c, q); }>()},
			                    {draw2.c_str(), GenericMethod<[](const B& b, double t, const ColorF& c, uint32 q) -> const B& {
				                     return b.draw(t, c, q);
			                     }>()},
			                });
		}

		// The script Optional<Vec2> of the running script, holding the point or empty.
		ScriptOptional LineIntersectsAt(const Line& self, const Line& other)
		{
			// With no running script engine the type stays null, and the ScriptOptional is then
			// built with a null type.
			asIScriptEngine* engine = CurrentScriptEngine();
			asITypeInfo* type = engine ? engine->GetTypeInfoByDecl("Optional<Vec2>") : nullptr;
			// The address of the point is taken only inside this function, while at is still
			// alive.
			const Optional<Vec2> at = self.intersectsAt(other);
			return at ? ScriptOptional{type, &*at} : ScriptOptional{type};
		}

		// NaN or a value outside int32 has no integer form; the bare cast would be undefined.
		int32 ToInt32(const double value)
		{
			// The accepted range is [-2^31, 2^31), where truncation toward zero always fits int32.
			// For example, 3.7 gives 3, -3.7 gives -3 and 2147483647.9 gives 2147483647.
			constexpr double Low = -2147483648.0;
			constexpr double High = 2147483648.0;
			// NaN fails both comparisons, so NaN and out-of-range values such as 1e10 all map to
			// the int32 minimum.
			return ((value >= Low) && (value < High)) ? static_cast<int32>(value) : std::numeric_limits<int32>::min();
		}

		// Rect and RectF share one list; "$R" is the type, "$N" its number and "$P" its point type.
		template <class R, class N, class P> void RegisterRectangle(asIScriptEngine* engine)
		{
			// N decides every difference between the two types: int32 selects Rect's wording and
			// its extra overloads, and any other type selects RectF's.
			constexpr bool Integer = std::is_same_v<N, int32>;
			const char* type = ScriptName<R>;
			// A deque keeps each string at a fixed address as more are appended, so the c_str
			// pointer that d returns stays valid until the registrations below finish. A vector
			// could move its strings when it grows.
			std::deque<std::string> texts;
			// Replaces each placeholder in turn. For Rect, "$R& setPos($N, $N)" becomes "Rect&
			// setPos(int32, int32)"; for RectF, "$P tl() const" becomes "Vec2 tl() const".
			auto d = [&](std::string text) {
				for (const auto& [from, to] : {std::pair<std::string, std::string>{"$R", type},
				                               {"$N", Integer ? "int32" : "double"},
				                               {"$P", Integer ? "Point" : "Vec2"}})
				{
					// The next search starts just past the inserted text, so text that was just
					// inserted is never scanned again.
					for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
					{
						text.replace(at, from.size(), to);
					}
				}
				return texts.emplace_back(std::move(text)).c_str();
			};
			using M = R&;
			using C = const R&;
			// Methods that change the rectangle return it by reference so calls chain; const
			// methods return new values. scaled and scaledAt return RectF for both types, while
			// rotated, rotatedAt and the shears return Quad.
			RegisterMethods(
			    engine, type,
			    {
			        {d("bool opEquals(const $R& in) const"), GenericMethod<[](C s, C o) { return ExactlyEqual(s, o); }>()},
			        {d("$R& setPos($N, $N)"), GenericMethod<[](M s, N x, N y) -> M { return s.setPos(x, y); }>()},
			        {d("$R& setPos(const $P& in)"), GenericMethod<[](M s, const P& p) -> M { return s.setPos(p); }>()},
			        {d("$R& setCenter($N, $N)"), GenericMethod<[](M s, N x, N y) -> M { return s.setCenter(x, y); }>()},
			        {d("$R& setCenter(const $P& in)"), GenericMethod<[](M s, const P& p) -> M { return s.setCenter(p); }>()},
			        {d("$R& setSize($N, $N)"), GenericMethod<[](M s, N x, N y) -> M { return s.setSize(x, y); }>()},
			        {d("$R& setSize(const $P& in)"), GenericMethod<[](M s, const P& p) -> M { return s.setSize(p); }>()},
			        {d("$R& set($N, $N, $N, $N)"),
			         GenericMethod<[](M s, N x, N y, N w, N h) -> M { return s.set(x, y, w, h); }>()},
			        {d("$R& set($N, $N, $N)"), GenericMethod<[](M s, N x, N y, N z) -> M { return s.set(x, y, z); }>()},
			        {d("$R& set(const $P& in, $N)"), GenericMethod<[](M s, const P& p, N z) -> M { return s.set(p, z); }>()},
			        {d("$R& set(const $P& in, $N, $N)"),
			         GenericMethod<[](M s, const P& p, N w, N h) -> M { return s.set(p, w, h); }>()},
			        {d("$R& set(const $P& in, const $P& in)"),
			         GenericMethod<[](M s, const P& p, const P& z) -> M { return s.set(p, z); }>()},
			        {d("$R& set(const $R& in)"), GenericMethod<[](M s, C o) -> M { return s = o; }>()},
			        {d("$R movedBy($N, $N) const"), GenericMethod<[](C s, N x, N y) { return s.movedBy(x, y); }>()},
			        {d("$R movedBy(const $P& in) const"), GenericMethod<[](C s, const P& p) { return s.movedBy(p); }>()},
			        {d("$R& moveBy($N, $N)"), GenericMethod<[](M s, N x, N y) -> M { return s.moveBy(x, y); }>()},
			        {d("$R& moveBy(const $P& in)"), GenericMethod<[](M s, const P& p) -> M { return s.moveBy(p); }>()},
			        {d("$R stretched($N) const"), GenericMethod<[](C s, N v) { return s.stretched(v); }>()},
			        {d("$R stretched($N, $N) const"), GenericMethod<[](C s, N x, N y) { return s.stretched(x, y); }>()},
			        {d("$R stretched(const $P& in) const"), GenericMethod<[](C s, const P& p) { return s.stretched(p); }>()},
			        {d("$R stretched($N, $N, $N, $N) const"),
			         GenericMethod<[](C s, N t, N r, N b, N l) { return s.stretched(t, r, b, l); }>()},
			        {d("RectF scaled(double) const"), GenericMethod<[](C s, double v) { return s.scaled(v); }>()},
			        {d("RectF scaled(double, double) const"), GenericMethod<[](C s, double x, double y) { return s.scaled(x, y); }>()},
			        {d("RectF scaled(const Vec2& in) const"), GenericMethod<[](C s, const Vec2& v) { return s.scaled(v); }>()},
			        {d("RectF scaledAt(double, double, double) const"),
			         GenericMethod<[](C s, double x, double y, double v) { return s.scaledAt(x, y, v); }>()},
			        {d("RectF scaledAt(double, double, double, double) const"),
			         GenericMethod<[](C s, double x, double y, double sx, double sy) { return s.scaledAt(x, y, sx, sy); }>()},
			        {d("RectF scaledAt(double, double, const Vec2& in) const"),
			         GenericMethod<[](C s, double x, double y, const Vec2& v) { return s.scaledAt(x, y, v); }>()},
			        {d("RectF scaledAt(const Vec2& in, double) const"),
			         GenericMethod<[](C s, const Vec2& p, double v) { return s.scaledAt(p, v); }>()},
			        {d("RectF scaledAt(const Vec2& in, double, double) const"),
			         GenericMethod<[](C s, const Vec2& p, double x, double y) { return s.scaledAt(p, x, y); }>()},
			        {d("RectF scaledAt(const Vec2& in, const Vec2& in) const"),
			         GenericMethod<[](C s, const Vec2& p, const Vec2& v) { return s.scaledAt(p, v); }>()},
			        {d("$P tl() const"), Generic<&R::tl>()},
			        {d("$P tr() const"), Generic<&R::tr>()},
			        {d("$P bl() const"), Generic<&R::bl>()},
			        {d("$P br() const"), Generic<&R::br>()},
			        {d("Vec2 topCenter() const"), Generic<&R::topCenter>()},
			        {d("Vec2 bottomCenter() const"), Generic<&R::bottomCenter>()},
			        {d("Vec2 leftCenter() const"), Generic<&R::leftCenter>()},
			        {d("Vec2 rightCenter() const"), Generic<&R::rightCenter>()},
			        {d("Vec2 center() const"), Generic<&R::center>()},
			        {d("Line top() const"), Generic<&R::top>()},
			        {d("Line right() const"), Generic<&R::right>()},
			        {d("Line bottom() const"), Generic<&R::bottom>()},
			        {d("Line left() const"), Generic<&R::left>()},
			        {d("$N area() const"), Generic<&R::area>()},
			        {d("$N perimeter() const"), Generic<&R::perimeter>()},
			        {d("Quad rotated(double angle) const"), Generic<&R::rotated>()},
			        {d("Quad rotatedAt(double, double, double) const"),
			         GenericMethod<[](C s, double x, double y, double a) { return s.rotatedAt(x, y, a); }>()},
			        {d("Quad rotatedAt(const Vec2& in, double) const"),
			         GenericMethod<[](C s, const Vec2& p, double a) { return s.rotatedAt(p, a); }>()},
			        {d("Quad shearedX(double) const"), Generic<&R::shearedX>()},
			        {d("Quad shearedY(double) const"), Generic<&R::shearedY>()},
			        {d("RoundRect rounded(double) const"), GenericMethod<[](C s, double r) { return s.rounded(r); }>()},
			        {d("Polygon rounded(double, double, double, double) const"),
			         GenericMethod<[](C s, double a, double b, double c, double e) { return s.rounded(a, b, c, e); }>()},
			    });
			// Adds one intersects overload for each listed shape. The list for rectangles has no
			// Ellipse, while Line's list below has one.
			RegisterIntersects<R, Point, Vec2, Line, Rect, RectF, Circle, Triangle, Quad, RoundRect, Polygon>(engine);
			// The contains overloads cover every shape in the intersects list plus Ellipse and
			// LineString.
			RegisterContains<R, Point, Vec2, Line, Rect, RectF, Circle, Ellipse, Triangle, Quad, RoundRect, Polygon, LineString>(
			    engine);
			RegisterMouseTests<R>(engine);
			// The thickness and colour defaults for draw and drawFrame exist only in these
			// declarations.
			RegisterMethods(
			    engine, type,
			    {
			        {d("const $R& draw(const ColorF& in = Palette::White) const"),
			         GenericMethod<[](C s, const ColorF& c) -> C { return s.draw(c); }>()},
			        {d("const $R& drawFrame(double thickness = 1.0, const ColorF& in = Palette::White) const"),
			         GenericMethod<[](C s, double t, const ColorF& c) -> C { return s.drawFrame(t, c); }>()},
			    });
			// The forms of drawFrame with separate inner and outer colours are registered only for
			// Rect, so RectF gets the single-colour forms alone.
			if constexpr (Integer)
			{
				RegisterMethods(engine, type,
				                {
				                    {d("const $R& drawFrame(double thickness, const ColorF& in innerColor, const ColorF& in "
				                       "outerColor) const"),
				                     GenericMethod<[](C s, double t, const ColorF& a, const ColorF& b) -> C {
					                     return s.drawFrame(t, a, b);
				                     }>()},
				                });
			}
			RegisterMethods(engine, type,
			                {
			                    {d("const $R& drawFrame(double inner, double outer, const ColorF& in = Palette::White) const"),
			                     GenericMethod<[](C s, double i, double o, const ColorF& c) -> C { return s.drawFrame(i, o, c); }>()},
			                });
			if constexpr (Integer)
			{
				RegisterMethods(engine, type,
				                {
				                    {d("const $R& drawFrame(double inner, double outer, const ColorF& in innerColor, const "
				                       "ColorF& in outerColor) const"),
				                     GenericMethod<[](C s, double i, double o, const ColorF& a, const ColorF& b) -> C {
					                     return s.drawFrame(i, o, a, b);
				                     }>()},
				                });
			}
			// The default shadow colour ColorF(0.0, 0.5) is written in the declaration. opCall
			// lets a script write r(texture) or r(region) to get a TexturedQuad.
			RegisterMethods(
			    engine, type,
			    {
			        {d("const $R& drawShadow(const Vec2&in offset, double blurRadius, double spread = 0.0, const ColorF&in "
			           "color = ColorF(0.0, 0.5)) const"),
			         GenericMethod<[](C s, const Vec2& o, double b, double sp, const ColorF& c) -> C {
				         return s.drawShadow(o, b, sp, c);
			         }>()},
			        {d("TexturedQuad opCall(const Texture& in) const"), GenericMethod<[](C s, const Texture& t) { return s(t); }>()},
			        {d("TexturedQuad opCall(const TextureRegion& in) const"),
			         GenericMethod<[](C s, const TextureRegion& t) { return s(t); }>()},
			        {d("Polygon asPolygon() const"), Generic<&R::asPolygon>()},
			    });
			// Rect converts implicitly to RectF by value. RectF converts to Rect through ToInt32
			// on each field, so fractions are truncated toward zero and out-of-range fields become
			// the int32 minimum.
			if constexpr (Integer)
			{
				RegisterMethods(engine, type,
				                {{"RectF opImplConv() const", GenericMethod<[](const Rect& s) { return RectF{s}; }>()}});
			}
			else
			{
				RegisterMethods(engine, type,
				                {{"Rect opImplConv() const", GenericMethod<[](const RectF& s) {
					                  // For example, RectF(1.9, -2.5, 10.2, 4.0) becomes Rect(1,
					                  // -2, 10, 4).
					                  return Rect{ToInt32(s.x), ToInt32(s.y), ToInt32(s.w), ToInt32(s.h)};
				                  }>()}});
			}
		}
	} // namespace

	void RegisterBezier2(asIScriptEngine* engine)
	{
		// Fields are registered first, then constructors, then the Bezier methods shared with
		// Bezier3.
		RegisterProperties(engine, "Bezier2",
		                   {{"Vec2 p0", offsetof(Bezier2, p0)}, {"Vec2 p1", offsetof(Bezier2, p1)}, {"Vec2 p2", offsetof(Bezier2, p2)}});
		// The copy constructor returns its argument, and the second form builds the curve from
		// three points.
		RegisterConstructors(engine, "Bezier2",
		                     {
		                         {"void f(const Bezier2 &in)", GenericConstruct<[](const Bezier2& b) { return b; }>()},
		                         {"void f(const Vec2& in, const Vec2& in, const Vec2& in)",
		                          GenericConstruct<[](const Vec2& a, const Vec2& b, const Vec2& c) { return Bezier2{a, b, c}; }>()},
		                     });
		RegisterBezier<Bezier2>(engine);
	}

	// The same steps as Bezier2, with a fourth point p3 and a four-point constructor.
	void RegisterBezier3(asIScriptEngine* engine)
	{
		RegisterProperties(engine, "Bezier3",
		                   {{"Vec2 p0", offsetof(Bezier3, p0)},
		                    {"Vec2 p1", offsetof(Bezier3, p1)},
		                    {"Vec2 p2", offsetof(Bezier3, p2)},
		                    {"Vec2 p3", offsetof(Bezier3, p3)}});
		RegisterConstructors(engine, "Bezier3",
		                     {
		                         {"void f(const Bezier3 &in)", GenericConstruct<[](const Bezier3& b) { return b; }>()},
		                         {"void f(const Vec2& in, const Vec2& in, const Vec2& in, const Vec2& in)",
		                          GenericConstruct<[](const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& e) {
			                          return Bezier3{a, b, c, e};
		                          }>()},
		                     });
		RegisterBezier<Bezier3>(engine);
	}

	void RegisterLine(asIScriptEngine* engine)
	{
		using M = Line&;
		using C = const Line&;
		// begin and end map to the C++ members at their offsets, so scripts edit the line's ends
		// in place.
		RegisterProperties(engine, "Line", {{"Vec2 begin", offsetof(Line, begin)}, {"Vec2 end", offsetof(Line, end)}});
		// Both ends can be given as four numbers, a point plus two numbers, two numbers plus a
		// point, or two points.
		RegisterConstructors(
		    engine, "Line",
		    {
		        {"void f(const Line& in)", GenericConstruct<[](C l) { return l; }>()},
		        {"void f(double x0, double y0, double x1, double y1)",
		         GenericConstruct<[](double a, double b, double c, double e) { return Line{a, b, c, e}; }>()},
		        {"void f(const Vec2& in, double x1, double y1)",
		         GenericConstruct<[](const Vec2& a, double c, double e) { return Line{a, c, e}; }>()},
		        {"void f(double x0, double y0, const Vec2& in)",
		         GenericConstruct<[](double a, double b, const Vec2& e) { return Line{a, b, e}; }>()},
		        {"void f(const Vec2& in, const Vec2& in)", GenericConstruct<[](const Vec2& a, const Vec2& e) { return Line{a, e}; }>()},
		    });
		// The set, moveBy and reverse methods change the line and return it for chaining. movedBy,
		// stretched and reversed return new lines.
		RegisterMethods(
		    engine, "Line",
		    {
		        {"bool opEquals(const Line& in) const", GenericMethod<[](C s, C o) { return ExactlyEqual(s, o); }>()},
		        {"Line& set(double, double, double, double)",
		         GenericMethod<[](M s, double a, double b, double c, double e) -> M { return s.set(a, b, c, e); }>()},
		        {"Line& set(const Vec2& in, double, double)",
		         GenericMethod<[](M s, const Vec2& a, double c, double e) -> M { return s.set(a, c, e); }>()},
		        {"Line& set(double, double, const Vec2& in)",
		         GenericMethod<[](M s, double a, double b, const Vec2& e) -> M { return s.set(a, b, e); }>()},
		        {"Line& set(const Vec2& in, const Vec2& in)",
		         GenericMethod<[](M s, const Vec2& a, const Vec2& e) -> M { return s.set(a, e); }>()},
		        {"Line& set(const Line& in)", GenericMethod<[](M s, C o) -> M { return s.set(o); }>()},
		        {"Line movedBy(double, double) const", GenericMethod<[](C s, double x, double y) { return s.movedBy(x, y); }>()},
		        {"Line movedBy(const Vec2& in) const", GenericMethod<[](C s, const Vec2& v) { return s.movedBy(v); }>()},
		        {"Line& moveBy(double, double)", GenericMethod<[](M s, double x, double y) -> M { return s.moveBy(x, y); }>()},
		        {"Line& moveBy(const Vec2& in)", GenericMethod<[](M s, const Vec2& v) -> M { return s.moveBy(v); }>()},
		        {"Line stretched(double) const", GenericMethod<[](C s, double v) { return s.stretched(v); }>()},
		        {"Line stretched(double, double) const", GenericMethod<[](C s, double a, double b) { return s.stretched(a, b); }>()},
		        {"Vec2 vector() const", Generic<&Line::vector>()},
		        {"Line reversed() const", Generic<&Line::reversed>()},
		        {"Line& reverse()", Generic<&Line::reverse>()},
		        {"double length() const", Generic<&Line::length>()},
		        {"double lengthSq() const", Generic<&Line::lengthSq>()},
		        {"Vec2 center() const", Generic<&Line::center>()},
		        {"Vec2 closest(const Vec2& in) const", Generic<&Line::closest>()},
		        {"RectF boundingRect() const", Generic<&Line::boundingRect>()},
		    });
		// Unlike the rectangle list, Line's intersects overloads include Ellipse.
		RegisterIntersects<Line, Point, Vec2, Line, Rect, RectF, Circle, Ellipse, Triangle, Quad, RoundRect, Polygon>(engine);
		// intersectsAt goes through LineIntersectsAt, which wraps the point in the script's
		// Optional<Vec2>. Each draw and drawArrow returns the line for chaining.
		RegisterMethods(
		    engine, "Line",
		    {
		        {"Optional<Vec2> intersectsAt(const Line& in) const", GenericMethod<&LineIntersectsAt>()},
		        {"const Line& draw(const ColorF& in = Palette::White) const",
		         GenericMethod<[](C s, const ColorF& c) -> C { return s.draw(c); }>()},
		        {"const Line& draw(const ColorF& in, const ColorF& in) const",
		         GenericMethod<[](C s, const ColorF& a, const ColorF& b) -> C { return s.draw(a, b); }>()},
		        {"const Line& draw(double, const ColorF& in = Palette::White) const",
		         GenericMethod<[](C s, double t, const ColorF& c) -> C { return s.draw(t, c); }>()},
		        {"const Line& draw(double, const ColorF& in, const ColorF& in) const",
		         GenericMethod<[](C s, double t, const ColorF& a, const ColorF& b) -> C { return s.draw(t, a, b); }>()},
		        {"const Line& draw(const LineStyle& in, double, const ColorF& in = Palette::White) const",
		         GenericMethod<[](C s, const LineStyle& st, double t, const ColorF& c) -> C { return s.draw(st, t, c); }>()},
		        {"const Line& draw(const LineStyle& in, double, const ColorF& in, const ColorF& in) const",
		         GenericMethod<[](C s, const LineStyle& st, double t, const ColorF& a, const ColorF& b) -> C {
			         return s.draw(st, t, a, b);
		         }>()},
		        {"const Line& drawArrow(double width = 1.0, const Vec2& in headSize = Vec2(5.0, 5.0), const ColorF& in = "
		         "Palette::White) const",
		         GenericMethod<[](C s, double w, const Vec2& h, const ColorF& c) -> C { return s.drawArrow(w, h, c); }>()},
		    });
	}

	// Rect uses int32 and Point throughout, and RectF below uses double and Vec2. Both then share
	// RegisterRectangle.
	void RegisterRect(asIScriptEngine* engine)
	{
		using P = const Point&;
		// pos shares the offset of x and size shares the offset of w, so the Point fields alias x
		// and y, and w and h; writing r.pos.x changes r.x. This requires each pair of members to
		// be laid out like a Point.
		RegisterProperties(engine, "Rect",
		                   {{"int32 x", offsetof(Rect, x)},
		                    {"int32 y", offsetof(Rect, y)},
		                    {"int32 w", offsetof(Rect, w)},
		                    {"int32 h", offsetof(Rect, h)},
		                    {"Point pos", offsetof(Rect, x)},
		                    {"Point size", offsetof(Rect, w)}});
		// Ten constructors, matching RectF's list with int32 in place of double and Point in place
		// of Vec2.
		RegisterConstructors(
		    engine, "Rect",
		    {
		        {"void f(const Rect& in)", GenericConstruct<[](const Rect& r) { return r; }>()},
		        {"void f(int32 size)", GenericConstruct<[](int32 s) { return Rect{s}; }>()},
		        {"void f(int32 w, int32 h)", GenericConstruct<[](int32 w, int32 h) { return Rect{w, h}; }>()},
		        {"void f(const Point& in)", GenericConstruct<[](P p) { return Rect{p}; }>()},
		        {"void f(int32 x, int32 y, int32 size)", GenericConstruct<[](int32 x, int32 y, int32 s) { return Rect{x, y, s}; }>()},
		        {"void f(int32 x, int32 y, int32 w, int32 h)",
		         GenericConstruct<[](int32 x, int32 y, int32 w, int32 h) { return Rect{x, y, w, h}; }>()},
		        {"void f(int32 x, int32 y, const Point& in)", GenericConstruct<[](int32 x, int32 y, P s) { return Rect{x, y, s}; }>()},
		        {"void f(const Point& in, int32 size)", GenericConstruct<[](P p, int32 s) { return Rect{p, s}; }>()},
		        {"void f(const Point& in, int32 w, int32 h)", GenericConstruct<[](P p, int32 w, int32 h) { return Rect{p, w, h}; }>()},
		        {"void f(const Point& in, const Point& in)", GenericConstruct<[](P p, P s) { return Rect{p, s}; }>()},
		    });
		// Fields and constructors come first, then the method list shared with RectF.
		RegisterRectangle<Rect, int32, Point>(engine);
	}

	void RegisterRectF(asIScriptEngine* engine)
	{
		using P = const Vec2&;
		// The same aliasing as Rect: pos covers x and y, and size covers w and h, here as Vec2
		// fields over doubles.
		RegisterProperties(engine, "RectF",
		                   {{"double x", offsetof(RectF, x)},
		                    {"double y", offsetof(RectF, y)},
		                    {"double w", offsetof(RectF, w)},
		                    {"double h", offsetof(RectF, h)},
		                    {"Vec2 pos", offsetof(RectF, x)},
		                    {"Vec2 size", offsetof(RectF, w)}});
		RegisterConstructors(
		    engine, "RectF",
		    {
		        {"void f(const RectF& in)", GenericConstruct<[](const RectF& r) { return r; }>()},
		        {"void f(double size)", GenericConstruct<[](double s) { return RectF{s}; }>()},
		        {"void f(double w, double h)", GenericConstruct<[](double w, double h) { return RectF{w, h}; }>()},
		        {"void f(const Vec2& in)", GenericConstruct<[](P p) { return RectF{p}; }>()},
		        {"void f(double x, double y, double size)",
		         GenericConstruct<[](double x, double y, double s) { return RectF{x, y, s}; }>()},
		        {"void f(double x, double y, double w, double h)",
		         GenericConstruct<[](double x, double y, double w, double h) { return RectF{x, y, w, h}; }>()},
		        {"void f(double x, double y, const Vec2& in)", GenericConstruct<[](double x, double y, P s) { return RectF{x, y, s}; }>()},
		        {"void f(const Vec2& in, double size)", GenericConstruct<[](P p, double s) { return RectF{p, s}; }>()},
		        {"void f(const Vec2& in, double w, double h)",
		         GenericConstruct<[](P p, double w, double h) { return RectF{p, w, h}; }>()},
		        {"void f(const Vec2& in, const Vec2& in)", GenericConstruct<[](P p, P s) { return RectF{p, s}; }>()},
		    });
		// Instantiated with double, so the RectF wording is used, without the two-colour drawFrame
		// forms, and with the conversion to Rect through ToInt32.
		RegisterRectangle<RectF, double, Vec2>(engine);
	}
} // namespace orb::script
