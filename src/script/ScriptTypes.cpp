// Declares every script type, enum and typedef by name, in one fixed order: the order fixes the script type
// ids that the value formatter compares against, so rows are never inserted, removed or reordered.
#include <angelscript.h>
#include "ScriptBinding.hpp"
#include "ScriptNumeric.hpp"
#include "ScriptOptional.hpp"
#include "ScriptRegistration.hpp"
#include "audio/Audio.hpp"
#include "audio/Wave.hpp"
#include "foundation/Circular.hpp"
#include "foundation/Color.hpp"
#include "foundation/Date.hpp"
#include "foundation/DateTime.hpp"
#include "foundation/Duration.hpp"
#include "foundation/Mat3x2.hpp"
#include "foundation/PointVector.hpp"
#include "foundation/Stopwatch.hpp"
#include "foundation/Timer.hpp"
#include "foundation/String.hpp"
#include "graphics/DynamicTexture.hpp"
#include "graphics/ScopedViewport2D.hpp"
#include "graphics/Texture.hpp"
#include "graphics/TextureFormat.hpp"
#include "graphics/TextureRegion.hpp"
#include "graphics/TexturedCircle.hpp"
#include "graphics/TexturedQuad.hpp"
#include "graphics/TexturedRoundRect.hpp"
#include "graphics/Transformer2D.hpp"
#include "image/Image.hpp"
#include "runtime/IntervalClock.hpp"
#include "shapes/Bezier2.hpp"
#include "shapes/Bezier3.hpp"
#include "shapes/Circle.hpp"
#include "shapes/Ellipse.hpp"
#include "shapes/FloatRect.hpp"
#include "shapes/Line.hpp"
#include "shapes/LineString.hpp"
#include "shapes/LineStyle.hpp"
#include "shapes/Polygon.hpp"
#include "shapes/Quad.hpp"
#include "shapes/Rect.hpp"
#include "shapes/RectF.hpp"
#include "shapes/RoundRect.hpp"
#include "shapes/Shape2D.hpp"
#include "shapes/Triangle.hpp"
#include "text/DrawableText.hpp"
#include "text/Emoji.hpp"
#include "text/Font.hpp"
#include "text/Icon.hpp"
#include "window/Key.hpp"

using namespace AngelScript;

namespace orb
{
	namespace
	{
		// Pod marks value types the engine may copy as raw memory with no registered behaviours.
		// Value alone means constructors and destructors are registered later.
		constexpr asQWORD Pod = asOBJ_VALUE | asOBJ_POD;
		constexpr asQWORD Value = asOBJ_VALUE;
		// Ints and Floats describe a native class made only of integers or only of floating-point
		// members, which decides how it is returned by value. AppC and AppCD say it has a
		// constructor, or a constructor and a destructor.
		constexpr asQWORD Ints = asOBJ_APP_CLASS_ALLINTS;
		constexpr asQWORD Floats = asOBJ_APP_CLASS_ALLFLOATS;
		constexpr asQWORD AppC = asOBJ_APP_CLASS_C;
		constexpr asQWORD AppCD = asOBJ_APP_CLASS_CD;

		// Size given to types whose engine class is not built yet; their registration brings the real one.
		constexpr int PlaceholderSize = 8;

		struct TypeRow
		{
			const char* name;
			int size;
			// Kind flags plus the application flags: from the engine type as compiled here, or for types not
			// built yet as the engine type will have them.
			asQWORD flags;
		};

		// Takes the size from sizeof(T), and lets script::TypeFlags<T> combine the kind with flags
		// for T, so the row follows the class as compiled.
		template <class T> TypeRow Built(const char* name, const asQWORD kind)
		{
			return {name, static_cast<int>(sizeof(T)), script::TypeFlags<T>(kind)};
		}

		// Takes the flags as written; the size defaults to PlaceholderSize unless a row gives its
		// own.
		TypeRow Pending(const char* name, const asQWORD flags, const int size = PlaceholderSize)
		{
			return {name, size, flags};
		}

		// Natively returned structs are classified by their members; a mixed int/float struct of up to 16
		// bytes cannot be described to the script engine and must not be returned by value.
		static_assert(sizeof(Color) == 4 && sizeof(Point) == 8 && sizeof(Rect) == 16 && sizeof(Key) <= 16);
		// If one of these sizes changes, the Ints or Floats flag given to that type in the rows
		// below must be checked again.
		static_assert(sizeof(Duration) == 8 && sizeof(Vec2) == 16 && sizeof(Float2) == 8);
	} // namespace

	void RegisterTypes(asIScriptEngine* engine)
	{
		// The two Arg types are declared before every row, in their own namespace, so they are
		// part of the fixed order too.
		engine->SetDefaultNamespace("Arg");
		engine->RegisterObjectType("samplingRate_", 1, Pod);
		// samplingRate_v is built from ScriptSamplingRate as an all-integer POD so it can be
		// passed by value.
		engine->RegisterObjectType("samplingRate_v", sizeof(ScriptSamplingRate), script::TypeFlags<ScriptSamplingRate>(Pod | Ints));
		// Back to the global namespace, so every row below is declared there.
		engine->SetDefaultNamespace("");

		// Built rows use the real class size. Pending rows give their flags directly. SayBuffer
		// and PrintBuffer are reference types with size 0, as the engine expects for reference
		// types. Say_impl and Print_impl are one-byte PODs.
		const TypeRow rows[] = {
		    Built<String>("String", Value),
		    Built<ScriptNone>("None_t", Pod | Ints),
		    Built<ScriptOptional>("Optional<class T>", Value | asOBJ_TEMPLATE),
		    Built<Duration>("Duration", Pod | Floats),
		    Built<Date>("Date", Pod | Ints),
		    Built<DateTime>("DateTime", Pod | Ints),
		    Built<Stopwatch>("Stopwatch", Value),
		    Built<CustomStopwatch>("CustomStopwatch", Value),
		    Built<Timer>("Timer", Value),
		    Built<MillisecClock>("MillisecClock", Value),
		    Built<MicrosecClock>("MicrosecClock", Value),
		    Built<RDTSCClock>("RDTSCClock", Value),
		    Built<Color>("Color", Pod | Ints),
		    Built<ColorF>("ColorF", Pod | Floats),
		    Built<HSV>("HSV", Pod | Floats),
		    Built<Point>("Point", Pod | Ints),
		    Built<Float2>("Float2", Pod | Floats),
		    Built<Vec2>("Vec2", Pod | Floats),
		    Built<Vec3>("Vec3", Pod | Floats),
		    Built<Vec4>("Vec4", Pod | Floats),
		    Built<Circular>("Circular", Pod | Floats),
		    Built<OffsetCircular>("OffsetCircular", Pod | Floats),
		    Built<Mat3x2>("Mat3x2", Pod | Floats),
		    Built<Bezier2>("Bezier2", Pod | Floats),
		    Built<Bezier3>("Bezier3", Pod | Floats),
		    Built<Line>("Line", Pod | Floats),
		    Built<Rect>("Rect", Pod | Ints),
		    Built<RectF>("RectF", Pod | Floats),
		    Built<Circle>("Circle", Pod | Floats),
		    Built<Ellipse>("Ellipse", Pod | Floats),
		    Built<Triangle>("Triangle", Pod | Floats),
		    Built<Quad>("Quad", Pod | Floats),
		    Built<RoundRect>("RoundRect", Pod | Floats),
		    Built<Polygon>("Polygon", Value),
		    Pending("MultiPolygon", Pod | AppC),
		    Built<LineString>("LineString", Value),
		    Built<FloatRect>("FloatRect", Pod | Floats),
		    Built<LineStyle>("LineStyle", Pod),
		    Built<LineStyleParameters>("LineStyleParameters", Pod),
		    Built<Shape2D>("Shape2D", Value),
		    Built<Image>("Image", Value),
		    Pending("SayBuffer", asOBJ_REF, 0),
		    Pending("Say_impl", Pod, 1),
		    Built<Key>("Key", Pod | Ints),
		    Built<WaveSample>("WaveSample", Pod | Floats),
		    Built<Wave>("Wave", Value),
		    Built<Audio>("Audio", Value),
		    Built<TextureFormat>("TextureFormat", Pod | Ints),
		    Built<Texture>("Texture", Value),
		    Built<TextureRegion>("TextureRegion", Value),
		    Built<TexturedQuad>("TexturedQuad", Value),
		    Built<TexturedCircle>("TexturedCircle", Value),
		    Built<TexturedRoundRect>("TexturedRoundRect", Value),
		    Built<DynamicTexture>("DynamicTexture", Value),
		    Built<Font>("Font", Value),
		    Built<DrawableText>("DrawableText", Value),
		    Built<Transformer2D>("Transformer2D", Value | AppCD),
		    Built<ScopedViewport2D>("ScopedViewport2D", Value | AppCD),
		    Built<Emoji>("Emoji", Value),
		    Built<Icon>("Icon", Pod | Ints),
		    Pending("PrintBuffer", asOBJ_REF, 0),
		    Pending("Print_impl", Pod, 1),
		};
		// Rows are registered one at a time in array order, which is the order the file's opening
		// comment fixes.
		for (const TypeRow& row : rows)
		{
			engine->RegisterObjectType(row.name, row.size, row.flags);
		}

		// Enums are declared by name only, after every object type. Their values are added
		// elsewhere, as PianoKey and GMInstrument get theirs in RegisterPianoKeyAndGMInstrument.
		for (const char* name : {"UserAction", "WindowStyle", "WindowResizeOption", "ScaleMode", "CursorStyle",
		                         "ImageFormat", "FloodFillConnectivity", "TextureFormatValue", "TextureDesc",
		                         "Typeface", "FontStyle", "PianoKey", "GMInstrument"})
		{
			engine->RegisterEnum(name);
		}
		// Scripts see size_t as another name for uint64.
		engine->RegisterTypedef("size_t", "uint64");
	}
} // namespace orb
