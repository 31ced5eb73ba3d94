// Selects a value's text form by its script type id. Object ids are fixed by the declaration order of the
// script types (2^26 + sequence number); a type without a text form falls back to the bracketed text.
#include "ScriptFormat.hpp"
#include <utility>
#include "ScriptBinding.hpp"
#include "ScriptOptional.hpp"
#include "bindings/ScriptTextArguments.hpp"
#include "foundation/Circular.hpp"
#include "foundation/Color.hpp"
#include "foundation/Date.hpp"
#include "foundation/DateTime.hpp"
#include "foundation/Format.hpp"
#include "foundation/Mat3x2.hpp"
#include "foundation/PointVector.hpp"
#include "foundation/Stopwatch.hpp"
#include "foundation/Timer.hpp"
#include "foundation/Unicode.hpp"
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

using namespace AngelScript;

namespace orb
{
	namespace
	{
		using Appender = void (*)(FormatBuffer&, const void*);

		// The local overloads hide orb's AppendFormatted for unqualified lookup, so the call is
		// qualified to reach orb's form of `none`.
		void AppendFormatted(FormatBuffer& buffer, const ScriptNone&) { orb::AppendFormatted(buffer, none); }

		// Reading a running stopwatch folds the time since its last reading into its total, as any reading does.
		void AppendFormatted(FormatBuffer& buffer, const CustomStopwatch& value)
		{
			// ns() counts nanoseconds, so dividing by 1e9 gives seconds: 1,500,000,000 ns is
			// passed on as 1.5.
			buffer.string += FormatDuration(static_cast<double>(value.ns()) / 1e9);
		}

		void AppendFormatted(FormatBuffer& buffer, const Timer& value) { buffer.string += value.format(); }

		// One table row: a script object type's sequence number and the function that appends a
		// value of that type.
		struct ObjectForm
		{
			int32 sequence;
			Appender append;
		};

		// The lambda captures nothing, so it converts to the Appender pointer; it casts the
		// untyped address back to T and picks the matching AppendFormatted overload.
		template <class T> constexpr ObjectForm Form(const int32 sequence)
		{
			return {sequence, [](FormatBuffer& buffer, const void* p) { AppendFormatted(buffer, *static_cast<const T*>(p)); }};
		}

		// The type id looked for is asTYPEID_APPOBJECT plus the sequence. Numbers absent here,
		// such as 17 or 48, go to the fallback text.
		constexpr ObjectForm ObjectForms[] = {
		    Form<String>(15),          Form<ScriptNone>(16),      Form<Date>(18),            Form<DateTime>(19),
		    Form<Stopwatch>(20),       Form<CustomStopwatch>(21), Form<Timer>(22),           Form<Color>(26),
		    Form<ColorF>(27),          Form<HSV>(28),             Form<Point>(29),           Form<Float2>(30),
		    Form<Vec2>(31),            Form<Vec3>(32),            Form<Vec4>(33),            Form<Circular>(34),
		    Form<OffsetCircular>(35),  Form<Mat3x2>(36),          Form<Bezier2>(37),         Form<Bezier3>(38),
		    Form<Line>(39),            Form<Rect>(40),            Form<RectF>(41),           Form<Circle>(42),
		    Form<Ellipse>(43),         Form<Triangle>(44),        Form<Quad>(45),            Form<RoundRect>(46),
		    Form<Polygon>(47),         Form<LineString>(49),
		};

		// Builds the bracketed text: a template type gets "<>" after its name, e.g. "[Grid<> value
		// (Format not implemented)]". Without an engine, or for an id the engine does not know,
		// the name is left out.
		void AppendFallback(FormatBuffer& buffer, const int32 typeId, asIScriptEngine* engine)
		{
			buffer.string.push_back(U'[');
			const asITypeInfo* type = engine ? engine->GetTypeInfoById(typeId) : nullptr;
			if (type)
			{
				buffer.string += Unicode::FromUTF8(type->GetName());
				if (type->GetSubTypeCount() > 0)
				{
					buffer.string += U"<>";
				}
			}
			buffer.string += U" value (Format not implemented)]";
		}

		template <class T> void AppendNumber(FormatBuffer& buffer, const void* p)
		{
			AppendFormatted(buffer, *static_cast<const T*>(p));
		}

		// Primitive ids are fixed by the script engine and handled first; void appends nothing.
		void AppendScriptValue(FormatBuffer& buffer, const void* p, const int32 typeId)
		{
			switch (typeId)
			{
			case asTYPEID_VOID: return;
			case asTYPEID_BOOL: return AppendFormatted(buffer, *static_cast<const bool*>(p));
			case asTYPEID_INT8: return AppendNumber<int8>(buffer, p);
			case asTYPEID_INT16: return AppendNumber<int16>(buffer, p);
			case asTYPEID_INT32: return AppendNumber<int32>(buffer, p);
			case asTYPEID_INT64: return AppendNumber<int64>(buffer, p);
			case asTYPEID_UINT8: return AppendNumber<uint8>(buffer, p);
			case asTYPEID_UINT16: return AppendNumber<uint16>(buffer, p);
			case asTYPEID_UINT32: return AppendNumber<uint32>(buffer, p);
			case asTYPEID_UINT64: return AppendNumber<uint64>(buffer, p);
			case asTYPEID_FLOAT: return AppendNumber<float>(buffer, p);
			case asTYPEID_DOUBLE: return AppendNumber<double>(buffer, p);
			default: break;
			}
			// Linear search over about thirty rows. Only an exact id matches, so a handle (its id
			// carries asTYPEID_OBJHANDLE) or a script class object always falls back.
			for (const ObjectForm& form : ObjectForms)
			{
				if (typeId == asTYPEID_APPOBJECT + form.sequence)
				{
					form.append(buffer, p);
					return;
				}
			}
			// The engine is looked up only here, because only the fallback needs a type name.
			AppendFallback(buffer, typeId, script::CurrentScriptEngine());
		}

		// Format() with no arguments gives an empty text.
		String FormatNothing() { return String{}; }
		String FormatString(const String& text) { return text; }
		// The last step handed to TextOfValues: it returns the joined text by move, without
		// copying it.
		String FormatJoined(String&& text) { return std::move(text); }
	} // namespace

	// The addresses and type ids are parallel arrays of `count` entries; each value's text is
	// appended in order.
	String FormatScriptValue(const void* const* addresses, const int32* typeIds, const std::size_t count)
	{
		FormatBuffer buffer;
		for (std::size_t i = 0; i < count; ++i)
		{
			AppendScriptValue(buffer, addresses[i], typeIds[i]);
		}
		return std::move(buffer.string);
	}

	void RegisterFormat(asIScriptEngine* engine)
	{
		// The two fixed overloads are native; the rest are registered with the generic calling
		// convention, one for each argument count from 1 to MaxTextArguments.
		engine->RegisterGlobalFunction("String Format()", asFUNCTION(FormatNothing), asCALL_CDECL);
		engine->RegisterGlobalFunction("String Format(const String& in)", asFUNCTION(FormatString), asCALL_CDECL);
		for (int count = 1; count <= script::MaxTextArguments; ++count)
		{
			engine->RegisterGlobalFunction(script::ValuesDeclaration("String Format(", count, ")").c_str(),
			                               script::TextOfValues<FormatJoined>(), asCALL_GENERIC);
		}
	}
} // namespace orb
