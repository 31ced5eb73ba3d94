// Circular and OffsetCircular for scripts.
#include <angelscript.h>
#include <cstddef>
#include "foundation/Circular.hpp"
#include "script/ScriptBinding.hpp"
#include "script/ScriptRegistration.hpp"

using namespace AngelScript;

namespace orb
{
	namespace
	{
		using script::Generic;
		using script::Pick;
	} // namespace

	void RegisterCircular(asIScriptEngine* engine)
	{
		using C = Circular;
		const script::TypeRegistration t{engine, "Circular"};
		// Script fields map onto the C++ members by offset, so scripts read and write r and theta
		// in place.
		t.properties({
		    {"double r", offsetof(C, r)},
		    {"double theta", offsetof(C, theta)},
		});
		t.constructor("void f(const Circular &in)", script::GenericConstructor<C, const C&>());
		t.constructor("void f(double r, double theta)", script::GenericConstructor<C, double, double>());
		// Builds from a Vec2 through Circular's own Vec2 constructor.
		t.constructor("void f(const Vec2& in)", script::GenericConstructor<C, Vec2>());
		// Pick chooses between overloads of one name: operator- serves both the unary opNeg and
		// opSub with a Vec2. opImplConv reuses toVec2, so a Circular converts to Vec2 wherever one
		// is expected.
		t.methods({
		    {"Circular opNeg() const", Generic<Pick<C() const>(&C::operator-)>()},
		    {"Vec2 opAdd(const Vec2 &in) const", Generic<&C::operator+>()},
		    {"Vec2 opSub(const Vec2 &in) const", Generic<Pick<Vec2(Vec2) const>(&C::operator-)>()},
		    {"Circular rotated(double) const", Generic<&C::rotated>()},
		    {"Circular& rotate(double)", Generic<&C::rotate>()},
		    {"Vec2 toVec2() const", Generic<&C::toVec2>()},
		    {"Vec2 opImplConv() const", Generic<&C::toVec2>()},
		});
	}

	void RegisterOffsetCircular(asIScriptEngine* engine)
	{
		using C = OffsetCircular;
		// Same pattern as Circular, with a Vec2 center added to the fields.
		const script::TypeRegistration t{engine, "OffsetCircular"};
		t.properties({
		    {"Vec2 center", offsetof(C, center)},
		    {"double r", offsetof(C, r)},
		    {"double theta", offsetof(C, theta)},
		});
		t.constructor("void f(const OffsetCircular &in)", script::GenericConstructor<C, const C&>());
		t.constructor("void f(const Vec2& in, double r, double theta)", script::GenericConstructor<C, Vec2, double, double>());
		t.constructor("void f(const Vec2& in, const Vec2& in)", script::GenericConstructor<C, Vec2, Vec2>());
		// The Vec2 forms of movedBy and moveBy reuse operator+ and operator+=, so they behave
		// exactly like opAdd and opAddAssign. Pick separates the double-pair overloads of moveBy,
		// setCenter and setTarget from their Vec2 forms.
		t.methods({
		    {"OffsetCircular opAdd(const Vec2 &in) const", Generic<&C::operator+>()},
		    {"OffsetCircular opSub(const Vec2 &in) const", Generic<Pick<C(Vec2) const>(&C::operator-)>()},
		    {"OffsetCircular& opAddAssign(const Vec2 &in)", Generic<&C::operator+=>()},
		    {"OffsetCircular& opSubAssign(const Vec2 &in)", Generic<&C::operator-=>()},
		    {"OffsetCircular movedBy(double, double) const", Generic<Pick<C(double, double) const>(&C::movedBy)>()},
		    {"OffsetCircular movedBy(const Vec2& in) const", Generic<&C::operator+>()},
		    {"OffsetCircular& moveBy(double, double)", Generic<Pick<C&(double, double)>(&C::moveBy)>()},
		    {"OffsetCircular& moveBy(const Vec2 &in)", Generic<&C::operator+=>()},
		    {"OffsetCircular& setCenter(double, double)", Generic<Pick<C&(double, double)>(&C::setCenter)>()},
		    {"OffsetCircular& setCenter(const Vec2& in)", Generic<Pick<C&(Vec2)>(&C::setCenter)>()},
		    {"OffsetCircular& setTarget(double, double)", Generic<Pick<C&(double, double)>(&C::setTarget)>()},
		    {"OffsetCircular& setTarget(const Vec2& in)", Generic<Pick<C&(Vec2)>(&C::setTarget)>()},
		    {"OffsetCircular rotated(double) const", Generic<&C::rotated>()},
		    {"OffsetCircular& rotate(double)", Generic<&C::rotate>()},
		    {"Vec2 toVec2() const", Generic<&C::toVec2>()},
		    {"Vec2 opImplConv() const", Generic<&C::toVec2>()},
		});
	}
} // namespace orb
