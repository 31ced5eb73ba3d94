// Scoped render transforms and viewports for scripts: each lasts as long as its script variable.
#include <angelscript.h>
#include <new>
#include "ScriptSystemBindings.hpp"
#include "script/ScriptBinding.hpp"
#include "script/ScriptOptional.hpp"
#include "graphics/ScopedViewport2D.hpp"
#include "graphics/Transformer2D.hpp"

using namespace AngelScript;

namespace orb::script
{
	namespace
	{
		// Matches asCALL_CDECL_OBJLAST: AngelScript passes the script arguments first and the
		// memory to build into last, and the object is placement-constructed there. The pack A
		// comes before self, so it can't be deduced and each use names it, e.g.
		// Construct<Transformer2D, const Mat3x2&, Target>.
		template <class T, class... A> void Construct(A... args, T* self) { new (self) T(args...); }
		// Only the destructor runs here; the storage it was built in is not freed by this call.
		template <class T> void Destruct(T* self) { self->~T(); }

		// Every row becomes a constructor behaviour of the named type under the object-last
		// convention, so each function in rows must take the object pointer as its final
		// parameter.
		void Behaviours(asIScriptEngine* engine, const char* type, const std::initializer_list<Binding> rows)
		{
			for (const Binding& row : rows)
			{
				engine->RegisterObjectBehaviour(type, asBEHAVE_CONSTRUCT, row.declaration, row.function, asCALL_CDECL_OBJLAST);
			}
		}

		using Target = Transformer2D::Target;

		void ViewportFromOptional(const ScriptOptional& rect, ScopedViewport2D* self)
		{
			// rect.value() yields an untyped pointer, read here as a Rect; an empty script
			// optional builds the viewport from none instead.
			new (self) ScopedViewport2D(rect.has_value() ? Optional<Rect>{*static_cast<const Rect*>(rect.value())}
			                                             : Optional<Rect>{none});
		}

		// Lets scripts pass none directly; the ScriptNone argument carries nothing and is ignored.
		void ViewportFromNone(ScriptNone, ScopedViewport2D* self) { new (self) ScopedViewport2D(Optional<Rect>{none}); }
	} // namespace

	void RegisterTransformer2D(asIScriptEngine* engine)
	{
		// The enum is declared inside the Transformer2D namespace so scripts write
		// Transformer2D::Target::PushLocal. The namespace is reset before the behaviours so they
		// attach to the global type Transformer2D.
		engine->SetDefaultNamespace("Transformer2D");
		engine->RegisterEnum("Target");
		// Scripts pass these numbers straight into the C++ Target parameter, so each must equal
		// the matching Transformer2D::Target value.
		engine->RegisterEnumValue("Target", "PushLocal", 0);
		engine->RegisterEnumValue("Target", "PushCamera", 1);
		engine->RegisterEnumValue("Target", "SetLocal", 2);
		engine->RegisterEnumValue("Target", "SetCamera", 3);
		engine->SetDefaultNamespace("");
		// Four constructors: an empty one, a matrix with a required target, a matrix with a cursor
		// flag and target that both default, and two matrices with a defaulting target.
		Behaviours(engine, "Transformer2D",
		           {
		               {"void f()", asFUNCTION(Construct<Transformer2D>)},
		               {"void f(const Mat3x2& in, Transformer2D::Target)",
		                asFUNCTION((Construct<Transformer2D, const Mat3x2&, Target>))},
		               {"void f(const Mat3x2& in, bool transformCursor = false, "
		                "Transformer2D::Target target = Transformer2D::Target::PushLocal)",
		                asFUNCTION((Construct<Transformer2D, const Mat3x2&, bool, Target>))},
		               {"void f(const Mat3x2& in, const Mat3x2& in, Transformer2D::Target target = Transformer2D::Target::PushLocal)",
		                asFUNCTION((Construct<Transformer2D, const Mat3x2&, const Mat3x2&, Target>))},
		           });
		engine->RegisterObjectBehaviour("Transformer2D", asBEHAVE_DESTRUCT, "void f()", asFUNCTION(Destruct<Transformer2D>),
		                                asCALL_CDECL_OBJLAST);
	}

	void RegisterScopedViewport2D(asIScriptEngine* engine)
	{
		Behaviours(engine, "ScopedViewport2D",
		           {
		               {"void f()", asFUNCTION(Construct<ScopedViewport2D>)},
		               {"void f(const Optional<Rect>& in)", asFUNCTION(ViewportFromOptional)},
		               {"void f(const Rect& in)", asFUNCTION(+[](const Rect& r, ScopedViewport2D* self) {
			                // The unary plus turns the captureless lambda into a plain function
			                // pointer, which asFUNCTION needs.
			                new (self) ScopedViewport2D(Optional<Rect>{r});
		                })},
		               {"void f(None_t)", asFUNCTION(ViewportFromNone)},
		               {"void f(int32, int32, int32, int32)", asFUNCTION((Construct<ScopedViewport2D, int32, int32, int32, int32>))},
		               {"void f(const Point& in, int32, int32)",
		                asFUNCTION((Construct<ScopedViewport2D, const Point&, int32, int32>))},
		               {"void f(int32, int32, const Point& in)",
		                asFUNCTION((Construct<ScopedViewport2D, int32, int32, const Point&>))},
		               {"void f(const Point& in, const Point& in)",
		                asFUNCTION((Construct<ScopedViewport2D, const Point&, const Point&>))},
		           });
		engine->RegisterObjectBehaviour("ScopedViewport2D", asBEHAVE_DESTRUCT, "void f()",
		                                asFUNCTION(Destruct<ScopedViewport2D>), asCALL_CDECL_OBJLAST);
	}
} // namespace orb::script
