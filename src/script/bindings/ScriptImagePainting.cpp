// Painting points, shapes and texts onto an Image from scripts: paint blends over the image keeping its alpha,
// overwrite writes the colour; each returns the shape it was called on (a text: the region it covered).
#include "ScriptImagePainting.hpp"
#include <angelscript.h>
#include <string>
#include "ScriptShapes.hpp"
#include "script/ScriptBinding.hpp"
#include "image/Image.hpp"
#include "text/DrawableText.hpp"

using namespace AngelScript;

namespace orb::script
{
	namespace
	{
		// A member of T chosen by its signature, for the native convention.
		template <class Sig, class T> asSFuncPtr Member(Sig T::*member)
		{
			// asSMethodPtr is specialised on the byte size of a member-function pointer. Using the
			// size of a plain void() member of T picks the conversion that fits T, while Sig
			// carries whichever overload the caller already selected.
			return asSMethodPtr<sizeof(void (T::*)())>::Convert(member);
		}

		// Rows whose declarations name the painted type as '@'.
		struct Row
		{
			// Script declaration text with '@' standing where the shape's script type name goes,
			// for example "const @& paint(Image& inout, const Color& in) const".
			const char* pattern;
			// Native entry point for the row, built either by Member from a member pointer or by
			// GenericMethod from a lambda.
			asSFuncPtr function;
			// Defaults to a direct member call. Only rows built with GenericMethod override this,
			// with asCALL_GENERIC.
			asECallConvTypes convention = asCALL_THISCALL;
		};

		template <class T> void RegisterRows(asIScriptEngine* engine, std::initializer_list<Row> rows)
		{
			for (const Row& row : rows)
			{
				// Every '@' in the pattern is replaced by ScriptName<T> before registration, so
				// one pattern text serves every shape type. The type must already be registered
				// under that name, or the engine rejects the method. Rows are registered in list
				// order.
				engine->RegisterObjectMethod(ScriptName<T>, Substitute(row.pattern, {{'@', ScriptName<T>}}).c_str(),
				                             row.function, row.convention);
			}
		}

		using Dst = Image&;
		using C = const Color&;

		// The plain pair every filled shape has: paint, and overwrite without a choice of edges.
		template <class T> void RegisterPaintAndOverwrite(asIScriptEngine* engine)
		{
			// Pick selects, by the signature given, one overload from T's overload set. The script
			// declaration must list the same parameters in the same order, or the engine would
			// call the native function with mismatched arguments.
			RegisterRows<T>(engine, {
			                            {"const @& paint(Image& inout, const Color& in) const", Member(Pick<const T&(Dst, C) const>(&T::paint))},
			                            {"const @& overwrite(Image& inout, const Color& in) const",
			                             Member(Pick<const T&(Dst, C) const>(&T::overwrite))},
			                        });
		}

		// Frames of an inner and an outer integer thickness.
		template <class T> void RegisterRectFrames(asIScriptEngine* engine)
		{
			// Shared by Rect and RectF, so both need paintFrame and overwriteFrame with exactly
			// this signature. The two int32 values precede the colour in both the native and the
			// script parameter lists.
			RegisterRows<T>(engine, {
			                            {"const @& paintFrame(Image& inout, int32, int32, const Color& in) const",
			                             Member(Pick<const T&(Dst, int32, int32, C) const>(&T::paintFrame))},
			                            {"const @& overwriteFrame(Image& inout, int32, int32, const Color& in) const",
			                             Member(Pick<const T&(Dst, int32, int32, C) const>(&T::overwriteFrame))},
			                        });
		}

		// paint, and overwrite with a choice of smoothed edges.
		template <class T> void RegisterPaintAndSmoothOverwrite(asIScriptEngine* engine)
		{
			// Used for Triangle, Quad and RoundRect. The script default antialiased = true is
			// filled in by the engine, so the native overwrite always receives an explicit bool.
			RegisterRows<T>(engine, {
			                            {"const @& paint(Image& inout, const Color& in) const", Member(Pick<const T&(Dst, C) const>(&T::paint))},
			                            {"const @& overwrite(Image& inout, const Color& in, bool antialiased = true) const",
			                             Member(Pick<const T&(Dst, C, bool) const>(&T::overwrite))},
			                        });
		}

		// Frames of one thickness along the outline of a triangle or a quad.
		template <class T> void RegisterOutlineFrames(asIScriptEngine* engine)
		{
			// Takes a single int32 thickness. Only the overwrite variant takes the antialiased
			// flag; paintFrame has none.
			RegisterRows<T>(engine, {
			                            {"const @& paintFrame(Image& inout, int32, const Color& in) const",
			                             Member(Pick<const T&(Dst, int32, C) const>(&T::paintFrame))},
			                            {"const @& overwriteFrame(Image& inout, int32, const Color& in, bool antialiased = true) const",
			                             Member(Pick<const T&(Dst, int32, C, bool) const>(&T::overwriteFrame))},
			                        });
		}

		void RegisterLinePainting(asIScriptEngine* engine)
		{
			// Line has paint and overwrite both with and without an int32 thickness, so each of
			// those rows pins one overload with Pick. The arrow members are taken by plain
			// address, which compiles only while Line has exactly one paintArrow and one
			// overwriteArrow.
			RegisterRows<Line>(engine, {
			                               {"const @& paint(Image& inout, const Color& in) const",
			                                Member(Pick<const Line&(Dst, C) const>(&Line::paint))},
			                               {"const @& paint(Image& inout, int32, const Color& in) const",
			                                Member(Pick<const Line&(Dst, int32, C) const>(&Line::paint))},
			                               {"const @& overwrite(Image& inout, const Color& in, bool antialiased = true) const",
			                                Member(Pick<const Line&(Dst, C, bool) const>(&Line::overwrite))},
			                               {"const @& overwrite(Image& inout, int32, const Color& in, bool antialiased = true) const",
			                                Member(Pick<const Line&(Dst, int32, C, bool) const>(&Line::overwrite))},
			                               {"const @& paintArrow(Image& inout, double, const Vec2& in, const Color& in) const",
			                                Member(&Line::paintArrow)},
			                               {"const @& overwriteArrow(Image& inout, double, const Vec2& in, const Color& in) const",
			                                Member(&Line::overwriteArrow)},
			                           });
		}

		void RegisterCirclePainting(asIScriptEngine* engine)
		{
			// Every Circle member is taken by plain address, so each must stay non-overloaded for
			// this to compile. Unlike the rectangle frames, the frame thicknesses here are
			// doubles, and every row, paint included, accepts antialiased.
			RegisterRows<Circle>(engine, {
			                                 {"const @& paint(Image& inout, const Color& in, bool antialiased = true) const",
			                                  Member(&Circle::paint)},
			                                 {"const @& overwrite(Image& inout, const Color& in, bool antialiased = true) const",
			                                  Member(&Circle::overwrite)},
			                                 {"const @& paintFrame(Image& inout, double, double, const Color& in, bool antialiased = true) const",
			                                  Member(&Circle::paintFrame)},
			                                 {"const @& overwriteFrame(Image& inout, double, double, const Color& in, bool antialiased = true) const",
			                                  Member(&Circle::overwriteFrame)},
			                             });
		}

		void RegisterRoundRectFrames(asIScriptEngine* engine)
		{
			// Both frame members are taken by plain address and must each stay a single overload.
			// Unlike the shared rectangle frames, overwriteFrame here accepts an antialiased flag,
			// while paintFrame does not.
			RegisterRows<RoundRect>(engine, {
			                                    {"const @& paintFrame(Image& inout, int32, int32, const Color& in) const",
			                                     Member(&RoundRect::paintFrame)},
			                                    {"const @& overwriteFrame(Image& inout, int32, int32, const Color& in, bool antialiased = true) const",
			                                     Member(&RoundRect::overwriteFrame)},
			                                });
		}

		// The Vec2 offsets arrive by reference; the engine takes them by value.
		void RegisterPolygonPainting(asIScriptEngine* engine)
		{
			using P = const Polygon&;
			// The colour-only rows and the (double, double) offset rows bind directly to Polygon
			// members. The two Vec2 rows are the only rows passed to RegisterRows that set
			// asCALL_GENERIC, because a lambda has no member pointer for Member to convert.
			RegisterRows<Polygon>(
			    engine, {
			                {"const @& paint(Image& inout, const Color& in) const", Member(Pick<P(Dst, C) const>(&Polygon::paint))},
			                {"const @& paint(Image& inout, double, double, const Color& in) const",
			                 Member(Pick<P(Dst, double, double, C) const>(&Polygon::paint))},
			                {"const @& paint(Image& inout, const Vec2& in, const Color& in) const",
			                 GenericMethod<[](P self, Dst dst, const Vec2& offset, C color) -> P { return self.paint(dst, offset, color); }>(),
			                 asCALL_GENERIC},
			                {"const @& overwrite(Image& inout, const Color& in, bool antialiased = true) const",
			                 Member(Pick<P(Dst, C, bool) const>(&Polygon::overwrite))},
			                {"const @& overwrite(Image& inout, double, double, const Color& in, bool antialiased = true) const",
			                 Member(Pick<P(Dst, double, double, C, bool) const>(&Polygon::overwrite))},
			                {"const @& overwrite(Image& inout, const Vec2& in, const Color& in, bool antialiased = true) const",
			                 GenericMethod<[](P self, Dst dst, const Vec2& offset, C color, bool smooth) -> P {
				                 // In these lambdas self comes first, followed by the script
				                 // arguments in declaration order. The lambda returns whatever the
				                 // native overwrite returns.
				                 return self.overwrite(dst, offset, color, smooth);
			                 }>(),
			                 asCALL_GENERIC},
			            });
		}

		void RegisterLineStringPainting(asIScriptEngine* engine)
		{
			using L = const LineString&;
			// LineString has open and closed forms, each with and without an int32 thickness, and
			// the overwrite forms add antialiased. Each of the eight rows is pinned to one
			// overload by Pick.
			RegisterRows<LineString>(
			    engine, {
			                {"const @& paint(Image& inout, const Color& in) const", Member(Pick<L(Dst, C) const>(&LineString::paint))},
			                {"const @& paint(Image& inout, int32, const Color& in) const",
			                 Member(Pick<L(Dst, int32, C) const>(&LineString::paint))},
			                {"const @& paintClosed(Image& inout, const Color& in) const",
			                 Member(Pick<L(Dst, C) const>(&LineString::paintClosed))},
			                {"const @& paintClosed(Image& inout, int32, const Color& in) const",
			                 Member(Pick<L(Dst, int32, C) const>(&LineString::paintClosed))},
			                {"const @& overwrite(Image& inout, const Color& in, bool antialiased = true) const",
			                 Member(Pick<L(Dst, C, bool) const>(&LineString::overwrite))},
			                {"const @& overwrite(Image& inout, int32, const Color& in, bool antialiased = true) const",
			                 Member(Pick<L(Dst, int32, C, bool) const>(&LineString::overwrite))},
			                {"const @& overwriteClosed(Image& inout, const Color& in, bool antialiased = true) const",
			                 Member(Pick<L(Dst, C, bool) const>(&LineString::overwriteClosed))},
			                {"const @& overwriteClosed(Image& inout, int32, const Color& in, bool antialiased = true) const",
			                 Member(Pick<L(Dst, int32, C, bool) const>(&LineString::overwriteClosed))},
			            });
		}

		// Positions arrive by reference and the regions leave by value: through the generic interface.
		void RegisterDrawableTextPainting(asIScriptEngine* engine)
		{
			using T = const DrawableText&;
			// RegisterRows is not used here: these rows return Rect or RectF rather than the
			// painted type, and all of them need the generic convention. A plain Binding table is
			// therefore registered under the literal type name. The paint and overwrite rows
			// return Rect, while paintAt and overwriteAt return RectF.
			const Binding rows[] = {
			    {"Rect paint(Image& inout, int32, int32, const Color& in = Palette::White) const",
			     GenericMethod<[](T t, Dst dst, int32 x, int32 y, C c) { return t.paint(dst, x, y, c); }>()},
			    {"Rect paint(Image& inout, const Point& in pos = Point(0, 0), const Color& in = Palette::White) const",
			     GenericMethod<[](T t, Dst dst, const Point& p, C c) { return t.paint(dst, p, c); }>()},
			    {"RectF paintAt(Image& inout, int32, int32, const Color& in = Palette::White) const",
			     GenericMethod<[](T t, Dst dst, int32 x, int32 y, C c) { return t.paintAt(dst, x, y, c); }>()},
			    {"RectF paintAt(Image& inout, const Point& in pos = Point(0, 0), const Color& in = Palette::White) const",
			     GenericMethod<[](T t, Dst dst, const Point& p, C c) { return t.paintAt(dst, p, c); }>()},
			    {"Rect overwrite(Image& inout, int32, int32, const Color& in = Palette::White) const",
			     GenericMethod<[](T t, Dst dst, int32 x, int32 y, C c) { return t.overwrite(dst, x, y, c); }>()},
			    {"Rect overwrite(Image& inout, const Point& in pos = Point(0, 0), const Color& in = Palette::White) const",
			     GenericMethod<[](T t, Dst dst, const Point& p, C c) { return t.overwrite(dst, p, c); }>()},
			    {"RectF overwriteAt(Image& inout, int32, int32, const Color& in = Palette::White) const",
			     GenericMethod<[](T t, Dst dst, int32 x, int32 y, C c) { return t.overwriteAt(dst, x, y, c); }>()},
			    {"RectF overwriteAt(Image& inout, const Point& in pos = Point(0, 0), const Color& in = Palette::White) const",
			     GenericMethod<[](T t, Dst dst, const Point& p, C c) { return t.overwriteAt(dst, p, c); }>()},
			};
			// Every row uses asCALL_GENERIC, which matches the wrappers that GenericMethod
			// produces.
			for (const Binding& row : rows)
			{
				engine->RegisterObjectMethod("DrawableText", row.declaration, row.function, asCALL_GENERIC);
			}
		}
	} // namespace

	// Point, Rect, RectF and Ellipse get the shared paint and overwrite pair, and the two
	// rectangles also get integer frames. Triangle, Quad and RoundRect get the antialiased
	// overwrite and their own frame forms. Line, Circle, Polygon, LineString and DrawableText have
	// dedicated tables. Every shape type, Image and Color must already be registered, since the
	// rows name them.
	void RegisterImagePainting(asIScriptEngine* engine)
	{
		RegisterPaintAndOverwrite<Point>(engine);
		RegisterLinePainting(engine);
		RegisterPaintAndOverwrite<Rect>(engine);
		RegisterRectFrames<Rect>(engine);
		RegisterPaintAndOverwrite<RectF>(engine);
		RegisterRectFrames<RectF>(engine);
		RegisterCirclePainting(engine);
		RegisterPaintAndOverwrite<Ellipse>(engine);
		RegisterPaintAndSmoothOverwrite<Triangle>(engine);
		RegisterOutlineFrames<Triangle>(engine);
		RegisterPaintAndSmoothOverwrite<Quad>(engine);
		RegisterOutlineFrames<Quad>(engine);
		RegisterPaintAndSmoothOverwrite<RoundRect>(engine);
		RegisterRoundRectFrames(engine);
		RegisterPolygonPainting(engine);
		RegisterLineStringPainting(engine);
		RegisterDrawableTextPainting(engine);
	}
} // namespace orb::script
