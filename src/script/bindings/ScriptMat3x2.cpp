// Mat3x2 for scripts.
#include <angelscript.h>
#include <cstddef>
#include "foundation/Mat3x2.hpp"
#include "script/ScriptBinding.hpp"
#include "script/ScriptRegistration.hpp"

using namespace AngelScript;

namespace orb
{
	namespace
	{
		using script::Generic;
		using script::Pick;
		using M = Mat3x2;
	} // namespace

	// Registers the Mat3x2 script type through one TypeRegistration. Each row pairs a script
	// declaration with a generic wrapper around the matching C++ member, covering fields,
	// constructors, builder functions and methods.
	void RegisterMat3x2(asIScriptEngine* engine)
	{
		const script::TypeRegistration t{engine, "Mat3x2"};
		// Each field is exposed at its byte offset inside Mat3x2, so a script reads and writes the
		// floats of the C++ object in place, with no wrapper call in between.
		t.properties({
		    {"float _11", offsetof(M, _11)},
		    {"float _12", offsetof(M, _12)},
		    {"float _21", offsetof(M, _21)},
		    {"float _22", offsetof(M, _22)},
		    {"float _31", offsetof(M, _31)},
		    {"float _32", offsetof(M, _32)},
		});
		// The copy constructor and the six-float constructor are generic wrappers that build an M
		// from the script arguments.
		t.constructor("void f(const Mat3x2 &in)", script::GenericConstructor<M, const M&>());
		t.constructor("void f(float, float, float, float, float, float)",
		              script::GenericConstructor<M, float, float, float, float, float, float>());
		// Screen builders are the translations of the same arguments.
		t.namespaceFunctions({
		    {"Mat3x2 Identity()", Generic<&M::Identity>()},
		    {"Mat3x2 Translate(const Float2& in)", Generic<Pick<M(Float2)>(&M::Translate)>()},
		    {"Mat3x2 Translate(double, double)", Generic<Pick<M(double, double)>(&M::Translate)>()},
		    {"Mat3x2 Scale(const Float2&, const Float2& in center = Float2(0, 0))", Generic<Pick<M(Float2, Float2)>(&M::Scale)>()},
		    {"Mat3x2 Scale(double, const Float2& in center = Float2(0, 0))", Generic<Pick<M(double, Float2)>(&M::Scale)>()},
		    {"Mat3x2 Scale(double, double, const Float2& in center = Float2(0, 0))",
		     Generic<Pick<M(double, double, Float2)>(&M::Scale)>()},
		    {"Mat3x2 Rotate(double, const Float2& in center = Float2(0, 0))", Generic<&M::Rotate>()},
		    {"Mat3x2 ShearX(double)", Generic<&M::ShearX>()},
		    {"Mat3x2 ShearY(double)", Generic<&M::ShearY>()},
		    {"Mat3x2 Screen(double, double)", Generic<Pick<M(double, double)>(&M::Translate)>()},
		    {"Mat3x2 Screen(const Float2& in)", Generic<Pick<M(Float2)>(&M::Translate)>()},
		});
		// Pick<Signature> selects one overload of translated, scaled, transform and the others by
		// its exact type, because a pointer to an overloaded member has no single type to hand to
		// Generic. opMul is the script name for operator*, so a * b in a script multiplies through
		// the C++ operator. The transform rows return Float2 for Point and Float2 input, and Vec2
		// for Vec2 input.
		t.methods({
		    {"Mat3x2 translated(const Float2&) const", Generic<Pick<M(Float2) const>(&M::translated)>()},
		    {"Mat3x2 translated(double, double) const", Generic<Pick<M(double, double) const>(&M::translated)>()},
		    {"Mat3x2 scaled(double, const Float2& in center = Float2(0, 0)) const",
		     Generic<Pick<M(double, Float2) const>(&M::scaled)>()},
		    {"Mat3x2 scaled(const Float2& in, const Float2& in center = Float2(0, 0)) const",
		     Generic<Pick<M(Float2, Float2) const>(&M::scaled)>()},
		    {"Mat3x2 scaled(double, double, const Float2& in center = Float2(0, 0)) const",
		     Generic<Pick<M(double, double, Float2) const>(&M::scaled)>()},
		    {"Mat3x2 rotated(double, const Float2& in center = Float2(0, 0)) const", Generic<&M::rotated>()},
		    {"Mat3x2 shearedX(double, const Float2& in center = Float2(0, 0)) const", Generic<&M::shearedX>()},
		    {"Mat3x2 shearedY(double, const Float2& in center = Float2(0, 0)) const", Generic<&M::shearedY>()},
		    {"float determinant() const", Generic<&M::determinant>()},
		    {"Mat3x2 inversed() const", Generic<&M::inversed>()},
		    {"void setProduct(const Mat3x2& in, const Mat3x2& in)", Generic<&M::setProduct>()},
		    {"Mat3x2 opMul(const Mat3x2& in) const", Generic<&M::operator*>()},
		    {"Float2 transform(const Point& in) const", Generic<Pick<Float2(Point) const>(&M::transform)>()},
		    {"Float2 transform(const Float2& in) const", Generic<Pick<Float2(Float2) const>(&M::transform)>()},
		    {"Vec2 transform(const Vec2& in) const", Generic<Pick<Vec2(Vec2) const>(&M::transform)>()},
		});
	}
} // namespace orb
