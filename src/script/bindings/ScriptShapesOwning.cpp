// Polygon, LineString, FloatRect, LineStyle and Shape2D for scripts: the shapes that own their points, and the
// values that describe how lines are drawn.
#include <algorithm>
#include <cstring>
#include <new>
#include "ScriptShapes.hpp"
#include "script/ScriptArray.hpp"
#include "shapes/FloatRect.hpp"
#include "shapes/LineStyle.hpp"
#include "shapes/Shape2D.hpp"

using namespace AngelScript;

namespace orb::script
{
	namespace
	{
		// A script initialisation list: a uint32 count, then the points from byte 4, so 4 bytes off the alignment
		// of a double.
		Array<Vec2> ListPoints(const void* list)
		{
			// The count is copied out byte by byte rather than read through a cast pointer, so the
			// buffer's alignment does not matter. A count of zero yields an empty array.
			uint32 count = 0;
			std::memcpy(&count, list, sizeof(count));
			// The array is sized first, and its default points are then overwritten by the raw
			// copy below.
			Array<Vec2> points(count);
			// The copy is skipped for an empty list, because data() of an empty array may be null,
			// and passing null to memcpy is undefined even with a size of zero.
			if (count != 0)
			{
				// The bytes are copied as they stand, so the list's element layout must match
				// Vec2. With a count of 3, for example, 3 * sizeof(Vec2) bytes are read starting
				// at byte 4 of the buffer.
				std::memcpy(static_cast<void*>(points.data()), static_cast<const unsigned char*>(list) + sizeof(count),
				            sizeof(Vec2) * count);
			}
			return points;
		}

		void ConstructPolygonFromList(asIScriptGeneric* generic)
		{
			// Argument 0 holds the address of the engine's list buffer, so it is dereferenced once
			// to reach the buffer itself. The local array only needs to live until the Polygon
			// constructor below has read it.
			const Array<Vec2> points = ListPoints(*static_cast<void**>(generic->GetAddressOfArg(0)));
			// The object is built in place, in memory the engine has already set aside. The points
			// go in as a pointer and a count, and the two trailing arguments are an empty braced
			// value and false.
			new (generic->GetObject()) Polygon{points.data(), points.size(), {}, false};
		}

		void ConstructLineStringFromList(asIScriptGeneric* generic)
		{
			// The points array produced by ListPoints is handed straight to LineString, without
			// the pointer-and-count step that Polygon uses.
			new (generic->GetObject()) LineString{ListPoints(*static_cast<void**>(generic->GetAddressOfArg(0)))};
		}

		// Only the destructor runs here; the object's memory itself is not released by this
		// function.
		template <class T> void Destroy(asIScriptGeneric* generic) { static_cast<T*>(generic->GetObject())->~T(); }

		// A copy of the outer ring as a new script array, each point copied once into its element; null when no
		// memory is left for it.
		CScriptArray* PolygonOuter(const Polygon& self)
		{
			// Either a missing engine or an unknown array type makes the result null, before any
			// memory is touched.
			asIScriptEngine* engine = CurrentScriptEngine();
			asITypeInfo* type = engine ? engine->GetTypeInfoByDecl("Array<Vec2>") : nullptr;
			if (!type)
			{
				return nullptr;
			}
			const Array<Vec2>& outer = self.outer();
			// The ring size is narrowed to uint32 for Create. The sizes are then compared, and an
			// array whose size differs from the ring is returned as created, without any copying.
			CScriptArray* array = CScriptArray::Create(type, static_cast<uint32>(outer.size()));
			if (array && array->size() == outer.size())
			{
				// The loop walks array->size(), which equals outer.size() on this path, so
				// outer[i] stays within the ring.
				for (uint32 i = 0; i < array->size(); ++i)
				{
					// An element whose creation failed is null.
					if (auto* point = static_cast<Vec2*>(array->at(i)))
					{
						*point = outer[i];
					}
				}
			}
			// The new array is handed to the caller through the Array<Vec2>@ return, and may be
			// null.
			return array;
		}

		Triangle PolygonTriangle(const Polygon& self, const uint32 index)
		{
			// Valid indices run from 0 to num_triangles() - 1. With 4 triangles, an index of 4
			// takes this branch.
			if (index >= self.num_triangles())
			{
				RaiseScriptException("Polygon::triangle(): index out of range");
				// Raising the exception does not leave this function, so a default Triangle is
				// still returned to satisfy the return type.
				return Triangle{};
			}
			return self.triangle(index);
		}

		// Every access past the points: a script exception, and a harmless dummy instead of memory outside.
		Vec2& OutOfBounds()
		{
			// Every caller reaches this point, so every out-of-range access is reported to the
			// script. Callers that need no value simply discard the reference.
			RaiseScriptException("LineString: Index out of bounds");
			// The dummy is thread_local, so each thread writes only to its own copy.
			static thread_local Vec2 dummy;
			// The dummy is reset on every call, so a value written through an earlier returned
			// reference never shows up in a later read.
			dummy = Vec2{};
			return dummy;
		}

		template <class Pop> void PopEnd(LineString& self, const Pop pop)
		{
			// On an empty string the pop member is never called; the access is reported as out of
			// bounds instead.
			if (self.empty())
			{
				OutOfBounds();
				return;
			}
			(self.*pop)();
		}

		// Indices are widened to uint64 before the comparison. back() on an empty string passes
		// size() - 1, which wraps to the largest value, fails index < size(), and goes to
		// OutOfBounds.
		Vec2& PointAt(LineString& self, const uint64 index) { return (index < self.size()) ? self[index] : OutOfBounds(); }
	} // namespace

	// Constructors, the list constructor and the destructor are registered before the methods.
	// Drawing methods are registered last, after the intersection and mouse tests.
	void RegisterPolygon(asIScriptEngine* engine)
	{
		using M = Polygon&;
		using C = const Polygon&;
		using V = const Vec2&;
		using CF = const ColorF&;
		// Each GenericConstruct wrapper takes a lambda that returns the new value, which is then
		// stored in the object's memory.
		engine->RegisterObjectBehaviour("Polygon", asBEHAVE_CONSTRUCT, "void f()", GenericConstruct<[] { return Polygon{}; }>(),
		                                asCALL_GENERIC);
		engine->RegisterObjectBehaviour("Polygon", asBEHAVE_CONSTRUCT, "void f(const Polygon& in)",
		                                GenericConstruct<[](C p) { return p; }>(), asCALL_GENERIC);
		engine->RegisterObjectBehaviour("Polygon", asBEHAVE_DESTRUCT, "void f()", asFUNCTION(Destroy<Polygon>), asCALL_GENERIC);
		engine->RegisterObjectBehaviour("Polygon", asBEHAVE_CONSTRUCT, "void f(const Shape2D& in)",
		                                GenericConstruct<[](const Shape2D& s) { return Polygon{s}; }>(), asCALL_GENERIC);
		// The {repeat Vec2} declaration makes the engine pass the count-then-points buffer that
		// ListPoints reads.
		engine->RegisterObjectBehaviour("Polygon", asBEHAVE_LIST_CONSTRUCT, "void f(const Vec2& in) {repeat Vec2}",
		                                asFUNCTION(ConstructPolygonFromList), asCALL_GENERIC);
		// opImplConv lets a Polygon stand in a condition, where it is true only when it is not
		// empty. Methods returning Polygon& return self, so calls can be chained.
		RegisterMethods(
		    engine, "Polygon",
		    {
		        {"Polygon& opAssign(const Polygon& in)", GenericMethod<[](M s, C o) -> M { return s = o; }>()},
		        {"bool opImplConv() const", GenericMethod<[](C s) { return !s.isEmpty(); }>()},
		        {"bool isEmpty() const", Generic<&Polygon::isEmpty>()},
		        {"bool hasHoles() const", Generic<&Polygon::hasHoles>()},
		        {"uint32 num_holes() const", Generic<&Polygon::num_holes>()},
		        {"Array<Vec2>@ outer() const", GenericMethod<&PolygonOuter>()},
		        {"const RectF& boundingRect() const", Generic<&Polygon::boundingRect>()},
		        {"uint32 num_triangles() const", Generic<&Polygon::num_triangles>()},
		        {"Triangle triangle(uint32) const", GenericMethod<&PolygonTriangle>()},
		        {"Polygon movedBy(double, double) const", GenericMethod<[](C s, double x, double y) { return s.movedBy(x, y); }>()},
		        {"Polygon movedBy(const Vec2& in) const", GenericMethod<[](C s, V v) { return s.movedBy(v); }>()},
		        {"Polygon& moveBy(double, double)", GenericMethod<[](M s, double x, double y) -> M { return s.moveBy(x, y); }>()},
		        {"Polygon& moveBy(const Vec2 &in)", GenericMethod<[](M s, V v) -> M { return s.moveBy(v); }>()},
		        {"Polygon rotated(double) const", Generic<&Polygon::rotated>()},
		        {"Polygon rotatedAt(double, double, double) const",
		         GenericMethod<[](C s, double x, double y, double a) { return s.rotatedAt(x, y, a); }>()},
		        {"Polygon rotatedAt(const Vec2& in, double) const", GenericMethod<[](C s, V c, double a) { return s.rotatedAt(c, a); }>()},
		        {"Polygon& rotate(double)", Generic<&Polygon::rotate>()},
		        {"Polygon& rotateAt(double, double, double)",
		         GenericMethod<[](M s, double x, double y, double a) -> M { return s.rotateAt(x, y, a); }>()},
		        {"Polygon& rotateAt(const Vec2& in, double)", GenericMethod<[](M s, V c, double a) -> M { return s.rotateAt(c, a); }>()},
		        {"Polygon transformed(double s, double c, const Vec2& in) const",
		         GenericMethod<[](C s, double si, double co, V p) { return s.transformed(si, co, p); }>()},
		        {"Polygon& transform(double s, double c, const Vec2& in)",
		         GenericMethod<[](M s, double si, double co, V p) -> M { return s.transform(si, co, p); }>()},
		        {"Polygon scaled(double s) const", GenericMethod<[](C s, double f) { return s.scaled(f); }>()},
		        {"Polygon& scale(double s)", GenericMethod<[](M s, double f) -> M { return s.scale(f); }>()},
		        {"Polygon scaled(const Vec2& s) const", GenericMethod<[](C s, V f) { return s.scaled(f); }>()},
		        {"Polygon& scale(const Vec2& s)", GenericMethod<[](M s, V f) -> M { return s.scale(f); }>()},
		        {"double area() const", Generic<&Polygon::area>()},
		        {"double perimeter() const", Generic<&Polygon::perimeter>()},
		        {"Vec2 centroid() const", Generic<&Polygon::centroid>()},
		        {"Polygon calculateConvexHull() const", Generic<&Polygon::calculateConvexHull>()},
		        {"Polygon calculateBuffer(double) const", Generic<&Polygon::calculateBuffer>()},
		        {"Polygon calculateRoundBuffer(double) const", Generic<&Polygon::calculateRoundBuffer>()},
		        {"Polygon simplified(double maxDistance = 2.0) const", Generic<&Polygon::simplified>()},
		        {"bool append(const Polygon& in)", Generic<&Polygon::append>()},
		    });
		// The type list starts with Polygon and then names each shape that intersects calls are
		// registered against, Polygon itself included.
		RegisterIntersects<Polygon, Point, Vec2, Line, Rect, RectF, Circle, Triangle, Quad, RoundRect, Polygon>(engine);
		RegisterMouseTests<Polygon>(engine);
		// The draw overloads that take only a color return self, so drawing can be chained. The
		// overloads that take a position return nothing.
		RegisterMethods(
		    engine, "Polygon",
		    {
		        {"const Polygon& draw(const ColorF& in color = Palette::White) const", GenericMethod<[](C s, CF c) -> C { return s.draw(c); }>()},
		        {"void draw(double x, double y, const ColorF& in color = Palette::White) const",
		         GenericMethod<[](C s, double x, double y, CF c) { s.draw(x, y, c); }>()},
		        {"void draw(const Vec2& in, const ColorF& in color = Palette::White) const", GenericMethod<[](C s, V p, CF c) { s.draw(p, c); }>()},
		        {"const Polygon& drawFrame(double thickness = 1.0, const ColorF& in color = Palette::White) const",
		         GenericMethod<[](C s, double t, CF c) -> C { return s.drawFrame(t, c); }>()},
		        {"void drawFrame(double x, double y, double thickness = 1.0, const ColorF& in color = Palette::White) const",
		         GenericMethod<[](C s, double x, double y, double t, CF c) { s.drawFrame(x, y, t, c); }>()},
		        {"void drawFrame(const Vec2& in, double thickness = 1.0, const ColorF& in color = Palette::White) const",
		         GenericMethod<[](C s, V p, double t, CF c) { s.drawFrame(p, t, c); }>()},
		        {"const Polygon& drawWireframe(double thickness = 1.0, const ColorF& in color = Palette::White) const",
		         GenericMethod<[](C s, double t, CF c) -> C { return s.drawWireframe(t, c); }>()},
		        {"void drawWireframe(double x, double y, double thickness = 1.0, const ColorF& in color = Palette::White) const",
		         GenericMethod<[](C s, double x, double y, double t, CF c) { s.drawWireframe(x, y, t, c); }>()},
		        {"void drawWireframe(const Vec2& in, double thickness = 1.0, const ColorF& in color = Palette::White) const",
		         GenericMethod<[](C s, V p, double t, CF c) { s.drawWireframe(p, t, c); }>()},
		        {"void drawTransformed(double s, double c, const Vec2& in, const ColorF& in color = Palette::White) const",
		         GenericMethod<[](C s, double si, double co, V p, CF c) { s.drawTransformed(si, co, p, c); }>()},
		    });
	}

	// As with Polygon, the behaviours come first, then the array-like methods, the geometry
	// methods, and finally the drawing methods with their LineStyle variants.
	void RegisterLineString(asIScriptEngine* engine)
	{
		using M = LineString&;
		using C = const LineString&;
		using V = const Vec2&;
		using CF = const ColorF&;
		using S = const LineStyle&;
		engine->RegisterObjectBehaviour("LineString", asBEHAVE_CONSTRUCT, "void f()",
		                                GenericConstruct<[] { return LineString{}; }>(), asCALL_GENERIC);
		engine->RegisterObjectBehaviour("LineString", asBEHAVE_CONSTRUCT, "void f(const LineString& in)",
		                                GenericConstruct<[](C o) { return o; }>(), asCALL_GENERIC);
		engine->RegisterObjectBehaviour("LineString", asBEHAVE_DESTRUCT, "void f()", asFUNCTION(Destroy<LineString>),
		                                asCALL_GENERIC);
		// This builds n default points; the next constructor builds n copies of the given point.
		engine->RegisterObjectBehaviour("LineString", asBEHAVE_CONSTRUCT, "void f(uint32)",
		                                GenericConstruct<[](uint32 n) { return LineString{Array<Vec2>(n)}; }>(), asCALL_GENERIC);
		engine->RegisterObjectBehaviour("LineString", asBEHAVE_CONSTRUCT, "void f(uint32, const Vec2& in)",
		                                GenericConstruct<[](uint32 n, V p) { return LineString{Array<Vec2>(n, p)}; }>(),
		                                asCALL_GENERIC);
		engine->RegisterObjectBehaviour("LineString", asBEHAVE_LIST_CONSTRUCT, "void f(const Vec2& in) {repeat Vec2}",
		                                asFUNCTION(ConstructLineStringFromList), asCALL_GENERIC);
		RegisterMethods(
		    engine, "LineString",
		    {
		        {"LineString& opAssign(const LineString& in)", GenericMethod<[](M s, C o) -> M { return s = o; }>()},
		        {"void assign(const LineString& in)", GenericMethod<[](M s, C o) { s = o; }>()},
		        {"Vec2& opIndex(uint32 index)", GenericMethod<[](M s, uint32 i) -> Vec2& { return PointAt(s, i); }>()},
		        {"const Vec2& opIndex(uint32 index) const", GenericMethod<[](M s, uint32 i) -> Vec2& { return PointAt(s, i); }>()},
		        {"Vec2& front()", GenericMethod<[](M s) -> Vec2& { return PointAt(s, 0); }>()},
		        {"const Vec2& front() const", GenericMethod<[](M s) -> Vec2& { return PointAt(s, 0); }>()},
		        {"Vec2& back()", GenericMethod<[](M s) -> Vec2& { return PointAt(s, s.size() - 1); }>()},
		        {"const Vec2& back() const", GenericMethod<[](M s) -> Vec2& { return PointAt(s, s.size() - 1); }>()},
		        {"bool empty() const", GenericMethod<[](C s) { return s.empty(); }>()},
		        {"uint32 size() const", GenericMethod<[](C s) { return static_cast<uint32>(s.size()); }>()},
		        {"void reserve(uint32)", GenericMethod<[](M s, uint32 n) { s.reserve(n); }>()},
		        {"void shrink_to_fit()", GenericMethod<[](M s) { s.shrink_to_fit(); }>()},
		        {"void clear()", GenericMethod<[](M s) { s.clear(); }>()},
		        {"LineString& opShl(const Vec2& in)", GenericMethod<[](M s, V p) -> M { return s << p; }>()},
		        {"void push_back(const Vec2& in)", GenericMethod<[](M s, V p) { s.push_back(p); }>()},
		        {"void push_front(const Vec2& in)", GenericMethod<[](M s, V p) { s.push_front(p); }>()},
		        {"void pop_back()", GenericMethod<[](M s) { PopEnd(s, &LineString::pop_back); }>()},
		        {"void pop_front()", GenericMethod<[](M s) { PopEnd(s, &LineString::pop_front); }>()},
		        {"void resize(uint32)", GenericMethod<[](M s, uint32 n) { s.resize(n); }>()},
		        {"bool opImplConv() const", GenericMethod<[](C s) { return !s.empty(); }>()},
		        {"bool isEmpty() const", GenericMethod<[](C s) { return s.isEmpty(); }>()},
		        {"void fill(const Vec2& in)", GenericMethod<[](M s, V p) { std::fill(s.begin(), s.end(), p); }>()},
		        {"uint32 num_lines() const", Generic<&LineString::num_lines>()},
		        {"Line line(uint32 index) const", GenericMethod<[](C s, uint32 i) {
			         // A line needs points i and i + 1. Widening to uint64 keeps i + 1 from
			         // wrapping when i is the uint32 maximum. With 3 points, indices 0 and 1 are
			         // valid, and index 2 gives 3 >= 3, so it is rejected.
			         if (uint64{i} + 1 >= s.size())
			         {
				         // OutOfBounds is called only for its exception, and the returned dummy is
				         // ignored.
				         OutOfBounds();
				         return Line{};
			         }
			         return s.line(i);
		         }>()},
		        {"LineString movedBy(double, double) const", GenericMethod<[](C s, double x, double y) { return s.movedBy(x, y); }>()},
		        {"LineString movedBy(const Vec2& in) const", GenericMethod<[](C s, V v) { return s.movedBy(v); }>()},
		        {"LineString& moveBy(double, double)", GenericMethod<[](M s, double x, double y) -> M { return s.moveBy(x, y); }>()},
		        {"LineString& moveBy(const Vec2& in)", GenericMethod<[](M s, V v) -> M { return s.moveBy(v); }>()},
		        {"RectF calculateBoundingRect() const", Generic<&LineString::calculateBoundingRect>()},
		        {"bool intersects(const Circle& in) const", GenericMethod<[](C s, const Circle& c) { return s.intersects(c); }>()},
		        {"LineString catmullRom(int32 interpolation = 24) const", Generic<&LineString::catmullRom>()},
		        {"LineString catmullRomClosed(int32 interpolation = 24) const", Generic<&LineString::catmullRomClosed>()},
		        {"Polygon calculateBuffer(double distance, int32 quality = 24) const", Generic<&LineString::calculateBuffer>()},
		        {"Polygon calculateBufferClosed(double distance, int32 quality = 24) const", Generic<&LineString::calculateBufferClosed>()},
		        {"const LineString& draw(const ColorF& in = Palette::White) const", GenericMethod<[](C s, CF c) -> C { return s.draw(c); }>()},
		        {"const LineString& draw(double, const ColorF& in = Palette::White) const",
		         GenericMethod<[](C s, double t, CF c) -> C { return s.draw(t, c); }>()},
		        {"const LineString& draw(const LineStyle& in, double, const ColorF& in = Palette::White) const",
		         GenericMethod<[](C s, S st, double t, CF c) -> C { return s.draw(st, t, c); }>()},
		        {"const LineString& drawClosed(const ColorF& in = Palette::White) const",
		         GenericMethod<[](C s, CF c) -> C { return s.drawClosed(c); }>()},
		        {"const LineString& drawClosed(double, const ColorF& in = Palette::White) const",
		         GenericMethod<[](C s, double t, CF c) -> C { return s.drawClosed(t, c); }>()},
		        {"const LineString& drawClosed(const LineStyle& in, double, const ColorF& in = Palette::White) const",
		         GenericMethod<[](C s, S st, double t, CF c) -> C { return s.drawClosed(st, t, c); }>()},
		        {"void drawCatmullRom(const ColorF& in = Palette::White, int32 interpolation = 24) const",
		         GenericMethod<[](C s, CF c, int32 n) { s.drawCatmullRom(c, n); }>()},
		        {"void drawCatmullRom(double, const ColorF& in = Palette::White, int32 interpolation = 24) const",
		         GenericMethod<[](C s, double t, CF c, int32 n) { s.drawCatmullRom(t, c, n); }>()},
		        {"void drawCatmullRom(const LineStyle& in, double, const ColorF& in = Palette::White, int32 interpolation = 24) const",
		         GenericMethod<[](C s, S st, double t, CF c, int32 n) { s.drawCatmullRom(st, t, c, n); }>()},
		        {"void drawCatmullRomClosed(const ColorF& in = Palette::White, int32 interpolation = 24) const",
		         GenericMethod<[](C s, CF c, int32 n) { s.drawCatmullRomClosed(c, n); }>()},
		        {"void drawCatmullRomClosed(double, const ColorF& in = Palette::White, int32 interpolation = 24) const",
		         GenericMethod<[](C s, double t, CF c, int32 n) { s.drawCatmullRomClosed(t, c, n); }>()},
		        {"void drawCatmullRomClosed(const LineStyle& in, double, const ColorF& in = Palette::White, int32 interpolation = 24) const",
		         GenericMethod<[](C s, S st, double t, CF c, int32 n) { s.drawCatmullRomClosed(st, t, c, n); }>()},
		    });
	}

	void RegisterFloatRect(asIScriptEngine* engine)
	{
		// The four edges are exposed as script fields at their C++ offsets, so scripts read and
		// write the struct's memory directly.
		RegisterProperties(engine, "FloatRect",
		                   {{"float left", offsetof(FloatRect, left)},
		                    {"float top", offsetof(FloatRect, top)},
		                    {"float right", offsetof(FloatRect, right)},
		                    {"float bottom", offsetof(FloatRect, bottom)}});
		// The int32 and double constructors pass their values straight into FloatRect's braced
		// initialiser.
		RegisterConstructors(
		    engine, "FloatRect",
		    {
		        {"void f(const FloatRect &in)", GenericConstruct<[](const FloatRect& r) { return r; }>()},
		        {"void f(float, float, float, float)",
		         GenericConstruct<[](float l, float t, float r, float b) { return FloatRect{l, t, r, b}; }>()},
		        {"void f(int32, int32, int32, int32)",
		         GenericConstruct<[](int32 l, int32 t, int32 r, int32 b) { return FloatRect{l, t, r, b}; }>()},
		        {"void f(double, double, double, double)",
		         GenericConstruct<[](double l, double t, double r, double b) { return FloatRect{l, t, r, b}; }>()},
		    });
	}

	void RegisterLineStyle(asIScriptEngine* engine)
	{
		using P = const LineStyleParameters&;
		// This lambda registers the same five fields on two types. The sample pointer only carries
		// the type T to offsetof and is never dereferenced, which is why a null pointer is passed
		// in.
		const auto styleFields = [&](const char* type, auto* sample) {
			using T = std::remove_pointer_t<decltype(sample)>;
			RegisterProperties(engine, type,
			                   {{"double dotOffset", offsetof(T, dotOffset)},
			                    {"bool hasCap", offsetof(T, hasCap)},
			                    {"bool isRound", offsetof(T, isRound)},
			                    {"bool isDotted", offsetof(T, isDotted)},
			                    {"bool hasAlignedDot", offsetof(T, hasAlignedDot)}});
		};
		styleFields("LineStyle", static_cast<LineStyle*>(nullptr));
		RegisterConstructors(engine, "LineStyle",
		                     {
		                         {"void f()", GenericConstruct<[] { return LineStyle{}; }>()},
		                         {"void f(const LineStyle& in)", GenericConstruct<[](const LineStyle& s) { return s; }>()},
		                         {"void f(const LineStyleParameters& in)", GenericConstruct<[](P p) { return LineStyle{p}; }>()},
		                     });
		RegisterMethods(engine, "LineStyle",
		                {
		                    {"bool isSquareCap() const", Generic<&LineStyle::isSquareCap>()},
		                    {"bool isRoundCap() const", Generic<&LineStyle::isRoundCap>()},
		                    {"bool isNoCap() const", Generic<&LineStyle::isNoCap>()},
		                    {"bool isSquareDot() const", Generic<&LineStyle::isSquareDot>()},
		                    {"bool isRoundDot() const", Generic<&LineStyle::isRoundDot>()},
		                });
		// The same five fields, now at LineStyleParameters' own offsets.
		styleFields("LineStyleParameters", static_cast<LineStyleParameters*>(nullptr));
		RegisterConstructors(engine, "LineStyleParameters",
		                     {{"void f(const LineStyleParameters& in)", GenericConstruct<[](P p) { return p; }>()}});
		RegisterMethods(engine, "LineStyleParameters",
		                {{"LineStyleParameters offset(double) const", Generic<&LineStyleParameters::offset>()}});
		// The constants below are placed in the LineStyle namespace, so scripts refer to them as
		// LineStyle::SquareCap and so on.
		engine->SetDefaultNamespace("LineStyle");
		for (const auto& [declaration, value] : {std::pair{"const LineStyleParameters SquareCap", &LineStyle::SquareCap},
		                                         {"const LineStyleParameters RoundCap", &LineStyle::RoundCap},
		                                         {"const LineStyleParameters NoCap", &LineStyle::NoCap},
		                                         {"const LineStyleParameters SquareDot", &LineStyle::SquareDot},
		                                         {"const LineStyleParameters RoundDot", &LineStyle::RoundDot},
		                                         {"const LineStyleParameters Default", &LineStyle::Default}})
		{
			// The engine receives the address of each static object, so scripts read the live C++
			// values. The const_cast only fits the API's pointer type, while the script
			// declaration keeps the values const.
			engine->RegisterGlobalProperty(declaration, const_cast<LineStyleParameters*>(value));
		}
		// The default namespace is reset, so later declarations are not placed inside LineStyle.
		engine->SetDefaultNamespace("");
		// This implicit conversion lets a LineStyleParameters value, including the constants
		// above, be passed wherever a LineStyle is expected.
		RegisterMethods(engine, "LineStyleParameters",
		                {{"LineStyle opImplConv() const", GenericMethod<[](P p) { return LineStyle{p}; }>()}});
	}

	// Shape2D gets value behaviours and an assignment, then namespaced factory functions, then
	// drawing and conversion to Polygon.
	void RegisterShape2D(asIScriptEngine* engine)
	{
		using V = const Vec2&;
		engine->RegisterObjectBehaviour("Shape2D", asBEHAVE_CONSTRUCT, "void f()", GenericConstruct<[] { return Shape2D{}; }>(),
		                                asCALL_GENERIC);
		engine->RegisterObjectBehaviour("Shape2D", asBEHAVE_CONSTRUCT, "void f(const Shape2D& in)",
		                                GenericConstruct<[](const Shape2D& s) { return s; }>(), asCALL_GENERIC);
		engine->RegisterObjectBehaviour("Shape2D", asBEHAVE_DESTRUCT, "void f()", asFUNCTION(Destroy<Shape2D>), asCALL_GENERIC);
		RegisterMethods(engine, "Shape2D",
		                {{"Shape2D& opAssign(const Shape2D& in)", GenericMethod<[](Shape2D& s, const Shape2D& o) -> Shape2D& {
			                  // Self-assignment skips the copy and simply returns the object.
			                  if (&s != &o)
			                  {
				                  s = o;
			                  }
			                  return s;
		                  }>()}});
		// The factories are registered as global functions inside the Shape2D namespace, so
		// scripts call them as Shape2D::Star(...) and so on.
		engine->SetDefaultNamespace("Shape2D");
		// The two Arrow overloads are wrapped in lambdas, because taking the address of an
		// overloaded member function does not pick one overload on its own.
		for (const Binding& row : std::initializer_list<Binding>{
		         {"Shape2D Cross(double r, double width, const Vec2& in center = Vec2(0, 0), double angle = 0.0)", Generic<&Shape2D::Cross>()},
		         {"Shape2D Plus(double r, double width, const Vec2& in center = Vec2(0, 0), double angle = 0.0)", Generic<&Shape2D::Plus>()},
		         {"Shape2D Ngon(uint32 n, double r, const Vec2& in center = Vec2(0, 0), double angle = 0.0)", Generic<&Shape2D::Ngon>()},
		         {"Shape2D Pentagon(double r, const Vec2& in center = Vec2(0, 0), double angle = 0.0)", Generic<&Shape2D::Pentagon>()},
		         {"Shape2D Hexagon(double r, const Vec2& in center = Vec2(0, 0), double angle = 0.0)", Generic<&Shape2D::Hexagon>()},
		         {"Shape2D Star(double r, const Vec2& in center = Vec2(0, 0), double angle = 0.0)", Generic<&Shape2D::Star>()},
		         {"Shape2D NStar(uint32 n, double rOuter, double rInner, const Vec2& in center = Vec2(0, 0), double angle = 0.0)",
		          Generic<&Shape2D::NStar>()},
		         {"Shape2D Arrow(const Vec2& in from, const Vec2& in to, double width, const Vec2& in headSize)",
		          Generic<[](V f, V t, double w, V h) { return Shape2D::Arrow(f, t, w, h); }>()},
		         {"Shape2D Arrow(const Line& in line, double width, const Vec2& in headSize)",
		          Generic<[](const Line& l, double w, V h) { return Shape2D::Arrow(l, w, h); }>()},
		         {"Shape2D Rhombus(double w, double h, const Vec2& in center = Vec2(0, 0), double angle = 0.0)", Generic<&Shape2D::Rhombus>()},
		         {"Shape2D RectBalloon(const RectF& in rect, const Vec2& in target, double pointingRootRatio = 0.5)",
		          Generic<&Shape2D::RectBalloon>()},
		         {"Shape2D Stairs(const Vec2& in base, double w, double h, int32 steps, bool upStairs = true)", Generic<&Shape2D::Stairs>()},
		     })
		{
			// Every row uses the generic calling convention, matching the Generic wrappers above.
			engine->RegisterGlobalFunction(row.declaration, row.function, asCALL_GENERIC);
		}
		// The namespace is reset before the methods are registered on the type.
		engine->SetDefaultNamespace("");
		using C = const Shape2D&;
		// asPolygon and opImplConv share the same function, so a Shape2D converts implicitly to a
		// Polygon. This sits alongside Polygon's constructor that takes a Shape2D.
		RegisterMethods(engine, "Shape2D",
		                {
		                    {"const Shape2D& draw(const ColorF& in color = Palette::White) const",
		                     GenericMethod<[](C s, const ColorF& c) -> C { return s.draw(c); }>()},
		                    {"const Shape2D& drawFrame(double thickness = 1.0, const ColorF& in color = Palette::White) const",
		                     GenericMethod<[](C s, double t, const ColorF& c) -> C { return s.drawFrame(t, c); }>()},
		                    {"Polygon asPolygon() const", Generic<&Shape2D::asPolygon>()},
		                    {"Polygon opImplConv() const", Generic<&Shape2D::asPolygon>()},
		                });
	}
} // namespace orb::script
