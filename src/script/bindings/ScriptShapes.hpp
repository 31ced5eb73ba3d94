/*
 * Declares the helpers that the shape bindings use to put C++ geometry types into an AngelScript
 * engine, plus the per-type entry points that call them. ScriptName turns a C++ type into its
 * script type name. RegisterShapeTests joins those names into declaration strings and hands them,
 * paired with member pointers, to RegisterMethods. RegisterIntersects and RegisterContains only
 * pick the test kind, and RegisterMouseTests adds a fixed block of rows. Every template here looks
 * up ScriptName for each type it is given, so a type needs a specialization before it can appear
 * in these lists.
 */
#pragma once
// What every shape registration shares: the script name of each engine type, method tables bound through the
// generic interface, and the lists of intersection, containment and mouse tests generated from type lists.
#include <angelscript.h>
#include <cstddef>
#include <initializer_list>
#include <string>
#include "script/ScriptBinding.hpp"
#include "foundation/PointVector.hpp"
#include "shapes/Bezier2.hpp"
#include "shapes/Bezier3.hpp"
#include "shapes/Circle.hpp"
#include "shapes/Ellipse.hpp"
#include "shapes/Line.hpp"
#include "shapes/LineString.hpp"
#include "shapes/Polygon.hpp"
#include "shapes/Quad.hpp"
#include "shapes/Rect.hpp"
#include "shapes/RectF.hpp"
#include "shapes/RoundRect.hpp"
#include "shapes/Triangle.hpp"

namespace orb::script
{
	// Only the types specialized below have a name. The primary value is nullptr, so any type used
	// as T or U in the templates of this header needs its own specialization first.
	template <class T> inline constexpr const char* ScriptName = nullptr;
	template <> inline constexpr const char* ScriptName<Point> = "Point";
	template <> inline constexpr const char* ScriptName<Vec2> = "Vec2";
	template <> inline constexpr const char* ScriptName<Line> = "Line";
	template <> inline constexpr const char* ScriptName<Bezier2> = "Bezier2";
	template <> inline constexpr const char* ScriptName<Bezier3> = "Bezier3";
	template <> inline constexpr const char* ScriptName<Rect> = "Rect";
	template <> inline constexpr const char* ScriptName<RectF> = "RectF";
	template <> inline constexpr const char* ScriptName<Circle> = "Circle";
	template <> inline constexpr const char* ScriptName<Ellipse> = "Ellipse";
	template <> inline constexpr const char* ScriptName<Triangle> = "Triangle";
	template <> inline constexpr const char* ScriptName<Quad> = "Quad";
	template <> inline constexpr const char* ScriptName<RoundRect> = "RoundRect";
	template <> inline constexpr const char* ScriptName<Polygon> = "Polygon";
	template <> inline constexpr const char* ScriptName<LineString> = "LineString";

	// One script property row: a declaration such as "double x" and the byte offset of the member
	// that it maps onto.
	struct Property
	{
		const char* declaration;
		// Callers fill this with offsetof. Pointing a wider declaration at the first of several
		// consecutive fields, such as a Vec2 at x, exposes those fields together as one value.
		std::size_t offset;
	};
	// Registers each row as a property of the script type whose name is passed in type.
	void RegisterProperties(AngelScript::asIScriptEngine* engine, const char* type, std::initializer_list<Property> rows);

	// Methods of one type, each row through the generic interface.
	void RegisterMethods(AngelScript::asIScriptEngine* engine, const char* type, std::initializer_list<Binding> rows);

	// Constructors (asBEHAVE_CONSTRUCT rows) of one type.
	void RegisterConstructors(AngelScript::asIScriptEngine* engine, const char* type,
	                          std::initializer_list<Binding> rows);

	// Selects both the script method name and which member, intersects or contains,
	// RegisterShapeTests binds.
	enum class ShapeTest
	{
		Intersects,
		Contains,
	};

	// "bool intersects(const U& in) const" (or contains) for each U in order, bound to T's member of that name.
	// Generic calls, like every shape method: on this platform they cost about half a native call.
	template <ShapeTest Test, class T, class... U> void RegisterShapeTests(AngelScript::asIScriptEngine* engine)
	{
		// Common prefix. Each U appends its script name and the parameter suffix, so U = Circle
		// gives "bool intersects(const Circle& in) const".
		const std::string name = (Test == ShapeTest::Intersects) ? "bool intersects(const " : "bool contains(const ";
		// One declaration per U, in pack order. The strings live until this function returns,
		// which covers the RegisterMethods call that reads their c_str pointers.
		const std::string declarations[] = {(name + ScriptName<U> + "& in) const")...};
		// Elements of a braced initializer list are evaluated left to right, so i++ pairs
		// declarations[0] with the first U, declarations[1] with the second, and so on.
		std::size_t i = 0;
		// Decided at compile time, and the dependent member in the discarded branch is not
		// instantiated. A type only needs the member that the chosen test names.
		if constexpr (Test == ShapeTest::Intersects)
		{
			// The static_cast picks the T::intersects overload taking const U&, since the name
			// alone is ambiguous when T has several overloads.
			RegisterMethods(engine, ScriptName<T>,
			                {Binding{declarations[i++].c_str(),
			                         Generic<static_cast<bool (T::*)(const U&) const>(&T::intersects)>()}...});
		}
		else
		{
			RegisterMethods(engine, ScriptName<T>,
			                {Binding{declarations[i++].c_str(),
			                         Generic<static_cast<bool (T::*)(const U&) const>(&T::contains)>()}...});
		}
	}

	// Each U becomes one intersects overload on T's script type; RegisterIntersects<Circle, Point,
	// Line> registers two.
	template <class T, class... U> void RegisterIntersects(AngelScript::asIScriptEngine* engine)
	{
		RegisterShapeTests<ShapeTest::Intersects, T, U...>(engine);
	}

	// Same as RegisterIntersects, but binds T::contains under the name contains.
	template <class T, class... U> void RegisterContains(AngelScript::asIScriptEngine* engine)
	{
		RegisterShapeTests<ShapeTest::Contains, T, U...>(engine);
	}

	// The seven mouse tests, in their fixed order.
	template <class T> void RegisterMouseTests(AngelScript::asIScriptEngine* engine)
	{
		// Each row binds a const, parameterless bool member of T with the same name, so T must
		// provide all seven.
		RegisterMethods(engine, ScriptName<T>,
		                {
		                    {"bool leftClicked() const", Generic<&T::leftClicked>()},
		                    {"bool leftPressed() const", Generic<&T::leftPressed>()},
		                    {"bool leftReleased() const", Generic<&T::leftReleased>()},
		                    {"bool rightClicked() const", Generic<&T::rightClicked>()},
		                    {"bool rightPressed() const", Generic<&T::rightPressed>()},
		                    {"bool rightReleased() const", Generic<&T::rightReleased>()},
		                    {"bool mouseOver() const", Generic<&T::mouseOver>()},
		                });
	}

	// Exact component equality: a NaN anywhere makes two values differ.
	template <class T> [[nodiscard]] bool ExactlyEqual(const T& a, const T& b) { return a == b; }

	// Entry points for the individual script types. The Circle, Ellipse, Triangle, Quad and
	// RoundRect ones are defined in ScriptShapesClosed.cpp.
	void RegisterBezier2(AngelScript::asIScriptEngine* engine);
	void RegisterBezier3(AngelScript::asIScriptEngine* engine);
	void RegisterLine(AngelScript::asIScriptEngine* engine);
	void RegisterRect(AngelScript::asIScriptEngine* engine);
	void RegisterRectF(AngelScript::asIScriptEngine* engine);
	void RegisterCircle(AngelScript::asIScriptEngine* engine);
	void RegisterEllipse(AngelScript::asIScriptEngine* engine);
	void RegisterTriangle(AngelScript::asIScriptEngine* engine);
	void RegisterQuad(AngelScript::asIScriptEngine* engine);
	void RegisterRoundRect(AngelScript::asIScriptEngine* engine);
	void RegisterPolygon(AngelScript::asIScriptEngine* engine);
	void RegisterLineString(AngelScript::asIScriptEngine* engine);
	void RegisterFloatRect(AngelScript::asIScriptEngine* engine);
	void RegisterLineStyle(AngelScript::asIScriptEngine* engine);
	void RegisterShape2D(AngelScript::asIScriptEngine* engine);
	void RegisterRandom(AngelScript::asIScriptEngine* engine);
	void RegisterMathConstants(AngelScript::asIScriptEngine* engine);
	void RegisterMathFunctions(AngelScript::asIScriptEngine* engine);
	void RegisterPeriodic(AngelScript::asIScriptEngine* engine);
	void RegisterEasing(AngelScript::asIScriptEngine* engine);
} // namespace orb::script
