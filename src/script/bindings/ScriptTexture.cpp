// GPU textures for scripts: pixel formats, texture handles, regions of them, the textured shapes and the
// refillable texture. Script values are the engine values themselves; every method that does real work is the
// engine's own.
#include <angelscript.h>
#include <iterator>
#include <string>
#include <type_traits>
#include "ScriptHandle.hpp"
#include "ScriptTextureBindings.hpp"
#include "script/ScriptBinding.hpp"
#include "graphics/DynamicTexture.hpp"
#include "graphics/Texture.hpp"
#include "graphics/TextureFormat.hpp"
#include "graphics/TextureRegion.hpp"
#include "graphics/TexturedCircle.hpp"
#include "graphics/TexturedQuad.hpp"
#include "graphics/TexturedRoundRect.hpp"
#include "image/Image.hpp"
#include "text/Emoji.hpp"
#include "text/Icon.hpp"

using namespace AngelScript;

namespace orb::script
{
	namespace
	{
		// Ends the object's life in place by calling its destructor directly. The engine owns the
		// memory, so this must not free it.
		template <class T> void Destroy(T* self) { self->~T(); }

		// Registers Destroy<T> as the script destructor. asCALL_CDECL_OBJLAST passes the object
		// pointer as the only and last argument, which matches Destroy's single T* parameter.
		template <class T> void RegisterDestructor(const TypeRegistration& reg)
		{
			reg.engine()->RegisterObjectBehaviour(reg.type().c_str(), asBEHAVE_DESTRUCT, "void f()",
			                                      asFUNCTION(Destroy<T>), asCALL_CDECL_OBJLAST);
		}

		// The script constants of TextureFormat: read-only 32-bit values, 0 to 9 in the enum's order.
		constexpr TextureFormatValue FormatValues[] = {
		    TextureFormatValue::Unknown,           TextureFormatValue::R8G8B8A8_Unorm,
		    TextureFormatValue::R8G8B8A8_Unorm_SRGB, TextureFormatValue::R16G16_Float,
		    TextureFormatValue::R32_Float,         TextureFormatValue::R10G10B10A2_Unorm,
		    TextureFormatValue::R11G11B10_UFloat,  TextureFormatValue::R16G16B16A16_Float,
		    TextureFormatValue::R32G32_Float,      TextureFormatValue::R32G32B32A32_Float,
		};
		// Parallel to FormatValues: entry i of this array is the script name for entry i there.
		// Both loops in RegisterTextureFormat rely on that pairing.
		constexpr const char* FormatNames[] = {
		    "Unknown",          "R8G8B8A8_Unorm",     "R8G8B8A8_Unorm_SRGB", "R16G16_Float", "R32_Float",
		    "R10G10B10A2_Unorm", "R11G11B10_UFloat", "R16G16B16A16_Float",  "R32G32_Float", "R32G32B32A32_Float",
		};
		// Keeps the two arrays the same length. The loops run over std::size(FormatNames) and
		// index FormatValues with the same i, so a missing value would otherwise be read past the
		// end.
		static_assert(std::size(FormatValues) == std::size(FormatNames));

		// Placement and drawing at the value's own size: what Texture and TextureRegion share after region().
		template <class T> void RegisterDrawing(const TypeRegistration& reg)
		{
			using C = const ColorF&;
			// Pick<Sig>(&T::member) chooses one overload by its exact signature, so each
			// declaration string must match the signature beside it. Defaults such as "color =
			// Palette::White" live only in the script declaration. The script compiler fills them
			// in, so the native side always receives every argument.
			reg.methods({
			    {"RectF regionAt(double, double) const", Generic<Pick<RectF(double, double) const>(&T::regionAt)>()},
			    {"RectF regionAt(const Vec2& in) const", Generic<Pick<RectF(const Vec2&) const>(&T::regionAt)>()},
			    {"RectF draw(const ColorF& in color = Palette::White) const", Generic<Pick<RectF(C) const>(&T::draw)>()},
			    {"RectF draw(const ColorF& in, const ColorF& in, const ColorF& in, const ColorF& in) const",
			     Generic<Pick<RectF(C, C, C, C) const>(&T::draw)>()},
			    {"RectF draw(double x, double y, const ColorF& in color = Palette::White) const",
			     Generic<Pick<RectF(double, double, C) const>(&T::draw)>()},
			    {"RectF draw(double x, double y, const ColorF& in, const ColorF& in, const ColorF& in, const ColorF& in) const",
			     Generic<Pick<RectF(double, double, C, C, C, C) const>(&T::draw)>()},
			    {"RectF draw(const Vec2& in, const ColorF& in color = Palette::White) const",
			     Generic<Pick<RectF(const Vec2&, C) const>(&T::draw)>()},
			    {"RectF draw(const Vec2& in, const ColorF& in, const ColorF& in, const ColorF& in, const ColorF& in) const",
			     Generic<Pick<RectF(const Vec2&, C, C, C, C) const>(&T::draw)>()},
			    {"RectF drawClipped(double x, double y, const RectF& in, const ColorF& in color = Palette::White) const",
			     Generic<Pick<RectF(double, double, const RectF&, C) const>(&T::drawClipped)>()},
			    {"RectF drawClipped(const Vec2& in, const RectF& in, const ColorF& in color = Palette::White) const",
			     Generic<Pick<RectF(const Vec2&, const RectF&, C) const>(&T::drawClipped)>()},
			    {"RectF drawAt(double x, double y, const ColorF& in color = Palette::White) const",
			     Generic<Pick<RectF(double, double, C) const>(&T::drawAt)>()},
			    {"RectF drawAt(double x, double y, const ColorF& in, const ColorF& in, const ColorF& in, const ColorF& in) const",
			     Generic<Pick<RectF(double, double, C, C, C, C) const>(&T::drawAt)>()},
			    {"RectF drawAt(const Vec2& in, const ColorF& in color = Palette::White) const",
			     Generic<Pick<RectF(const Vec2&, C) const>(&T::drawAt)>()},
			    {"RectF drawAt(const Vec2& in, const ColorF& in, const ColorF& in, const ColorF& in, const ColorF& in) const",
			     Generic<Pick<RectF(const Vec2&, C, C, C, C) const>(&T::drawAt)>()},
			    {"RectF drawAtClipped(double x, double y, const RectF& in, const ColorF& in color = Palette::White) const",
			     Generic<Pick<RectF(double, double, const RectF&, C) const>(&T::drawAtClipped)>()},
			    {"RectF drawAtClipped(const Vec2& in, const RectF& in, const ColorF& in color = Palette::White) const",
			     Generic<Pick<RectF(const Vec2&, const RectF&, C) const>(&T::drawAtClipped)>()},
			});
		}

		// Regions of the whole picture: mirrored, flipped, scaled and resized.
		template <class T> void RegisterReshaping(const TypeRegistration& reg)
		{
			using R = TextureRegion;
			// A member pointer carries no default arguments. The no-argument mirrored() and
			// flipped() are therefore lambdas that make the call themselves. The bool forms bind
			// the member directly.
			reg.methods({
			    {"TextureRegion mirrored() const", GenericMethod<[](const T& t) { return t.mirrored(); }>()},
			    {"TextureRegion mirrored(bool) const", Generic<&T::mirrored>()},
			    {"TextureRegion flipped() const", GenericMethod<[](const T& t) { return t.flipped(); }>()},
			    {"TextureRegion flipped(bool) const", Generic<&T::flipped>()},
			    {"TextureRegion scaled(double) const", Generic<Pick<R(double) const>(&T::scaled)>()},
			    {"TextureRegion scaled(double, double) const", Generic<Pick<R(double, double) const>(&T::scaled)>()},
			    {"TextureRegion scaled(const Vec2& in) const", Generic<Pick<R(const Vec2&) const>(&T::scaled)>()},
			    {"TextureRegion resized(double) const", Generic<Pick<R(double) const>(&T::resized)>()},
			    {"TextureRegion resized(double, double) const", Generic<Pick<R(double, double) const>(&T::resized)>()},
			    {"TextureRegion resized(const Vec2& in) const", Generic<Pick<R(const Vec2&) const>(&T::resized)>()},
			});
		}

		// Fitting into a box and turning into a textured quad.
		template <class T> void RegisterFittingAndTurning(const TypeRegistration& reg)
		{
			using R = TextureRegion;
			// scaleUp defaults to true only through the script declaration. rotated has a single
			// signature, so it needs no Pick.
			reg.methods({
			    {"TextureRegion fitted(double, double, bool scaleUp = true) const", Generic<Pick<R(double, double, bool) const>(&T::fitted)>()},
			    {"TextureRegion fitted(const Vec2& in, bool scaleUp = true) const", Generic<Pick<R(const Vec2&, bool) const>(&T::fitted)>()},
			    {"TexturedQuad rotated(double) const", Generic<&T::rotated>()},
			    {"TexturedQuad rotatedAt(double, double, double) const",
			     Generic<Pick<TexturedQuad(double, double, double) const>(&T::rotatedAt)>()},
			    {"TexturedQuad rotatedAt(const Vec2& in, double) const",
			     Generic<Pick<TexturedQuad(const Vec2&, double) const>(&T::rotatedAt)>()},
			});
		}

		// What Texture and DynamicTexture share after their opAssign: the handle queries, then sizes, placement,
		// drawing, region-making and rotation, all the engine Texture's (a DynamicTexture is one, at the same
		// address).
		template <class T> void RegisterTextureMethods(asIScriptEngine* engine, const char* type)
		{
			// The handle queries come before everything else for this type, so they are registered
			// in the same order for Texture and DynamicTexture.
			RegisterHandleQueries<T>(engine, type);
			using R = TextureRegion;
			// Carries the engine and the type name. Every reg.methods and reg.properties call
			// below registers on that type.
			const TypeRegistration reg{engine, type};
			// The members are Texture's own even when T is DynamicTexture. Integer arguments give
			// a Rect, while double and Vec2 arguments give a RectF.
			reg.methods({
			    {"int32 width() const", Generic<&Texture::width>()},
			    {"int32 height() const", Generic<&Texture::height>()},
			    {"Point size() const", Generic<&Texture::size>()},
			    {"TextureDesc getDesc() const", Generic<&Texture::getDesc>()},
			    {"bool isMipped() const", Generic<&Texture::isMipped>()},
			    {"bool isSDF() const", Generic<&Texture::isSDF>()},
			    {"Rect region(int32, int32) const", Generic<Pick<Rect(int32, int32) const>(&Texture::region)>()},
			    {"Rect region(const Point& in = Point(0, 0)) const", Generic<Pick<Rect(Point) const>(&Texture::region)>()},
			    {"RectF region(double, double) const", Generic<Pick<RectF(double, double) const>(&Texture::region)>()},
			    {"RectF region(const Vec2& in) const", Generic<Pick<RectF(const Vec2&) const>(&Texture::region)>()},
			});
			// Instantiated with Texture, not T, so a DynamicTexture draws through the Texture
			// members.
			RegisterDrawing<Texture>(reg);
			// Each script opCall maps to one overload of Texture::operator(), picked by signature.
			// A script writes tex(x, y, w, h) to get a TextureRegion.
			reg.methods({
			    {"TextureRegion opCall(double, double, double, double) const",
			     Generic<Pick<R(double, double, double, double) const>(&Texture::operator())>()},
			    {"TextureRegion opCall(const Vec2& in, double, double) const",
			     Generic<Pick<R(const Vec2&, double, double) const>(&Texture::operator())>()},
			    {"TextureRegion opCall(double, double, double) const", Generic<Pick<R(double, double, double) const>(&Texture::operator())>()},
			    {"TextureRegion opCall(double, double, const Vec2& in) const",
			     Generic<Pick<R(double, double, const Vec2&) const>(&Texture::operator())>()},
			    {"TextureRegion opCall(const Vec2& in, const Vec2& in) const",
			     Generic<Pick<R(const Vec2&, const Vec2&) const>(&Texture::operator())>()},
			    {"TextureRegion opCall(const RectF& in) const", Generic<Pick<R(const RectF&) const>(&Texture::operator())>()},
			    {"TextureRegion uv(double, double, double, double) const", Generic<Pick<R(double, double, double, double) const>(&Texture::uv)>()},
			    {"TextureRegion uv(const RectF& in) const", Generic<Pick<R(const RectF&) const>(&Texture::uv)>()},
			});
			// The same reshaping set that TextureRegion gets, here bound to Texture's members.
			RegisterReshaping<Texture>(reg);
			// repeated and mapped are registered only on textures. TextureRegion never gets them.
			reg.methods({
			    {"TextureRegion repeated(double, double) const", Generic<Pick<R(double, double) const>(&Texture::repeated)>()},
			    {"TextureRegion repeated(const Vec2& in) const", Generic<Pick<R(const Vec2&) const>(&Texture::repeated)>()},
			    {"TextureRegion mapped(double, double) const", Generic<Pick<R(double, double) const>(&Texture::mapped)>()},
			    {"TextureRegion mapped(const Vec2& in) const", Generic<Pick<R(const Vec2&) const>(&Texture::mapped)>()},
			});
			// Added last so that rotation and fitting follow all region-making methods in this
			// type's registration order.
			RegisterFittingAndTurning<Texture>(reg);
		}

		// The whole texture at its pixel size: how a texture goes where a region is expected.
		void RegisterRegionConversion(const TypeRegistration& reg)
		{
			// The lambda takes const Texture&. When this is registered on DynamicTexture, that
			// object is read as its Texture part.
			reg.method("TextureRegion opImplConv() const", GenericMethod<[](const Texture& t) { return TextureRegion{t}; }>());
		}

		// The textured shapes: the shape, the texture and its uv rectangle as properties; default, copy, the
		// constructors from a texture, a uv rectangle and a shape (not for quads), destructor and assignment.
		template <class T, class Shape>
		void RegisterTexturedShapeBasics(const TypeRegistration& reg, const std::string& shape, const int shapeOffset)
		{
			// The type part of the shape property, which is the text before the first space. For
			// example, "Circle circle" gives "Circle". It is spliced into the constructor
			// declarations below.
			const std::string name = shape.substr(0, shape.find(' '));
			// The shape, texture and uvRect become direct field accesses at their native offsets.
			// Script reads and writes touch the object itself.
			reg.properties({
			    {shape, shapeOffset},
			    {"Texture texture", asOFFSET(T, texture)},
			    {"FloatRect uvRect", asOFFSET(T, uvRect)},
			});
			// Default and copy constructors, registered for every textured shape, quads included.
			reg.constructor("void f()", GenericConstructor<T>());
			reg.constructor("void f(const " + reg.type() + "& in)", GenericConstructor<T, const T&>());
			// Chosen at compile time: for Quad the two constructors below are not even
			// instantiated.
			if constexpr (!std::is_same_v<Shape, Quad>)
			{
				// For TexturedCircle this declares "void f(const Texture& in, float, float, float,
				// float, const Circle& in)".
				reg.constructor("void f(const Texture& in, float, float, float, float, const " + name + "& in)",
				                GenericConstructor<T, const Texture&, float, float, float, float, const Shape&>());
				reg.constructor("void f(const Texture& in, const FloatRect& in, const " + name + "& in)",
				                GenericConstructor<T, const Texture&, const FloatRect&, const Shape&>());
			}
			// The destructor comes before the assignment, completing the value type's behaviours.
			RegisterDestructor<T>(reg);
			RegisterHandleAssign<T>(reg.engine(), reg.type().c_str());
		}
	} // namespace

	// The enum values come first, then the TextureFormat value type, then the constants in the
	// TextureFormat namespace. DynamicTexture's default "TextureFormat::R8G8B8A8_Unorm" names one
	// of those constants.
	void RegisterTextureFormat(asIScriptEngine* engine)
	{
		for (std::size_t i = 0; i < std::size(FormatNames); ++i)
		{
			// Registers each name with its integer. For example, "R32_Float" is registered with
			// static_cast<int>(TextureFormatValue::R32_Float).
			engine->RegisterEnumValue("TextureFormatValue", FormatNames[i], static_cast<int>(FormatValues[i]));
		}
		const TypeRegistration reg{engine, "TextureFormat"};
		// Default, copy and from-value constructors. The TextureFormatValue form builds a format
		// from one enum value.
		reg.constructor("void f()", GenericConstructor<TextureFormat>());
		reg.constructor("void f(const TextureFormat &in)", GenericConstructor<TextureFormat, const TextureFormat&>());
		reg.constructor("void f(TextureFormatValue value)", GenericConstructor<TextureFormat, TextureFormatValue>());
		// Equality is delegated to TextureFormat's operator==.
		reg.method("bool opEquals(const TextureFormat& in) const",
		           GenericMethod<[](const TextureFormat& a, const TextureFormat& b) { return a == b; }>());
		// The constants below are placed in the TextureFormat namespace, so scripts write
		// TextureFormat::R32_Float.
		engine->SetDefaultNamespace("TextureFormat");
		for (std::size_t i = 0; i < std::size(FormatNames); ++i)
		{
			// Builds, for example, "const TextureFormatValue R32_Float".
			const std::string declaration = std::string{"const TextureFormatValue "} + FormatNames[i];
			// The engine takes a non-const pointer. The script declaration is const, so scripts
			// only read FormatValues[i] through it.
			engine->RegisterGlobalProperty(declaration.c_str(), const_cast<TextureFormatValue*>(&FormatValues[i]));
		}
		// Resets the namespace so that later registrations land in the global namespace again.
		engine->SetDefaultNamespace("");
	}

	void RegisterTexture(asIScriptEngine* engine)
	{
		// The TextureDesc values as scripts see them. The constructors below name them in their
		// defaults.
		RegisterEnumValues(engine, "TextureDesc",
		                   {{"Unmipped", 0}, {"UnmippedSRGB", 1}, {"Mipped", 2}, {"MippedSRGB", 3}, {"SDF", 4}, {"For3D", 3}});
		// Handle behaviours come first, before the constructors are attached to the type.
		RegisterHandleBehaviours<Texture>(engine, "Texture");
		const TypeRegistration reg{engine, "Texture"};
		// Every Texture constructor ends with an optional TextureDesc. Image and text-based
		// sources default to Unmipped.
		reg.constructor("void f(const Image& in, TextureDesc = TextureDesc::Unmipped)",
		                GenericConstructor<Texture, const Image&, TextureDesc>());
		reg.constructor("void f(const String& in, TextureDesc = TextureDesc::Unmipped)",
		                GenericConstructor<Texture, const String&, TextureDesc>());
		reg.constructor("void f(const String& in, const String& in, TextureDesc = TextureDesc::Unmipped)",
		                GenericConstructor<Texture, const String&, const String&, TextureDesc>());
		reg.constructor("void f(const Color& in, const String& in, TextureDesc = TextureDesc::Unmipped)",
		                GenericConstructor<Texture, const Color&, const String&, TextureDesc>());
		// Emoji and Icon textures default to Mipped instead.
		reg.constructor("void f(const Emoji& in, TextureDesc = TextureDesc::Mipped)",
		                GenericConstructor<Texture, const Emoji&, TextureDesc>());
		reg.constructor("void f(const Icon& in, TextureDesc = TextureDesc::Mipped)",
		                GenericConstructor<Texture, const Icon&, TextureDesc>());
		// Assignment, then the shared method set, then the conversion to TextureRegion, in that
		// order.
		RegisterHandleAssign<Texture>(engine, "Texture");
		RegisterTextureMethods<Texture>(engine, "Texture");
		RegisterRegionConversion(reg);
	}

	void RegisterTextureRegion(asIScriptEngine* engine)
	{
		const TypeRegistration reg{engine, "TextureRegion"};
		// Scripts read and write texture, uvRect and size directly at their native offsets.
		reg.properties({
		    {"Texture texture", asOFFSET(TextureRegion, texture)},
		    {"FloatRect uvRect", asOFFSET(TextureRegion, uvRect)},
		    {"Float2 size", asOFFSET(TextureRegion, size)},
		});
		// Scripts start from nothing at all: no uv rectangle, no size (the engine's default spans the texture).
		reg.constructor("void f()", GenericConstruct<[] {
			TextureRegion region;
			// Zeroes the uv rectangle after default construction, replacing whatever the engine's
			// default gave.
			region.uvRect = FloatRect{0, 0, 0, 0};
			return region;
		}>());
		// Copy construction goes through the engine's own copy constructor.
		reg.constructor("void f(const TextureRegion& in)", GenericConstructor<TextureRegion, const TextureRegion&>());
		// The destructor and assignment are registered together before the methods.
		RegisterDestructor<TextureRegion>(reg);
		RegisterHandleAssign<TextureRegion>(engine, "TextureRegion");
		// With no argument, pos defaults to Vec2(0, 0) in the script declaration.
		reg.methods({
		    {"RectF region(double, double) const", Generic<Pick<RectF(double, double) const>(&TextureRegion::region)>()},
		    {"RectF region(const Vec2& in pos = Vec2(0, 0)) const", Generic<Pick<RectF(const Vec2&) const>(&TextureRegion::region)>()},
		});
		// TextureRegion shares drawing, reshaping, fitting and rotation with Texture, but gets no
		// opCall, uv, repeated or mapped.
		RegisterDrawing<TextureRegion>(reg);
		RegisterReshaping<TextureRegion>(reg);
		RegisterFittingAndTurning<TextureRegion>(reg);
	}

	void RegisterTexturedQuad(asIScriptEngine* engine)
	{
		using Q = TexturedQuad;
		const TypeRegistration reg{engine, "TexturedQuad"};
		// "Quad quad" places the quad property at TexturedQuad::quad. The Shape argument Quad
		// leaves out the texture-and-shape constructors.
		RegisterTexturedShapeBasics<Q, Quad>(reg, "Quad quad", asOFFSET(Q, quad));
		// draw with only a colour returns const Quad&. Forms taking a position return a Quad by
		// value.
		reg.methods({
		    {"const Quad& draw(const ColorF& in color = Palette::White) const", Generic<Pick<const Quad&(const ColorF&) const>(&Q::draw)>()},
		    {"Quad draw(double x, double y, const ColorF& in color = Palette::White) const",
		     Generic<Pick<Quad(double, double, const ColorF&) const>(&Q::draw)>()},
		    {"Quad draw(const Vec2& in, const ColorF& in color = Palette::White) const",
		     Generic<Pick<Quad(const Vec2&, const ColorF&) const>(&Q::draw)>()},
		    {"Quad drawAt(double x, double y, const ColorF& in color = Palette::White) const",
		     Generic<Pick<Quad(double, double, const ColorF&) const>(&Q::drawAt)>()},
		    {"Quad drawAt(const Vec2& in, const ColorF& in color = Palette::White) const",
		     Generic<Pick<Quad(const Vec2&, const ColorF&) const>(&Q::drawAt)>()},
		});
	}

	void RegisterTexturedCircle(asIScriptEngine* engine)
	{
		using T = TexturedCircle;
		const TypeRegistration reg{engine, "TexturedCircle"};
		// Gets the two texture-and-Circle constructors, since Circle is not Quad.
		RegisterTexturedShapeBasics<T, Circle>(reg, "Circle circle", asOFFSET(T, circle));
		// Only draw overloads are registered here: colour only, or colour plus a position.
		reg.methods({
		    {"const Circle& draw(const ColorF& in color = Palette::White) const",
		     Generic<Pick<const Circle&(const ColorF&) const>(&T::draw)>()},
		    {"Circle draw(double x, double y, const ColorF& in color = Palette::White) const",
		     Generic<Pick<Circle(double, double, const ColorF&) const>(&T::draw)>()},
		    {"Circle draw(const Vec2& in, const ColorF& in color = Palette::White) const",
		     Generic<Pick<Circle(const Vec2&, const ColorF&) const>(&T::draw)>()},
		});
	}

	void RegisterTexturedRoundRect(asIScriptEngine* engine)
	{
		using T = TexturedRoundRect;
		const TypeRegistration reg{engine, "TexturedRoundRect"};
		// The property is named "rect" and its type "RoundRect", as taken from the text before the
		// space.
		RegisterTexturedShapeBasics<T, RoundRect>(reg, "RoundRect rect", asOFFSET(T, rect));
		// draw takes only a colour. Positions go through drawAt alone.
		reg.methods({
		    {"const RoundRect& draw(const ColorF& in color = Palette::White) const",
		     Generic<Pick<const RoundRect&(const ColorF&) const>(&T::draw)>()},
		    {"RoundRect drawAt(double x, double y, const ColorF& in color = Palette::White) const",
		     Generic<Pick<RoundRect(double, double, const ColorF&) const>(&T::drawAt)>()},
		    {"RoundRect drawAt(const Vec2& in, const ColorF& in color = Palette::White) const",
		     Generic<Pick<RoundRect(const Vec2&, const ColorF&) const>(&T::drawAt)>()},
		});
	}

	void RegisterDynamicTexture(asIScriptEngine* engine)
	{
		using D = DynamicTexture;
		// Handle behaviours are registered first, as for Texture.
		RegisterHandleBehaviours<D>(engine, "DynamicTexture");
		const TypeRegistration reg{engine, "DynamicTexture"};
		// An Image plus an optional format and desc. These default to R8G8B8A8_Unorm through the
		// TextureFormat namespace constant, and to Unmipped.
		reg.constructor("void f(const Image& in, const TextureFormat& in format = TextureFormat::R8G8B8A8_Unorm, "
		                "TextureDesc desc = TextureDesc::Unmipped)",
		                GenericConstructor<D, const Image&, const TextureFormat&, TextureDesc>());
		RegisterHandleAssign<D>(engine, "DynamicTexture");
		// Gives DynamicTexture the whole Texture method set, bound to Texture's members.
		RegisterTextureMethods<D>(engine, "DynamicTexture");
		// Lets a DynamicTexture go where a Texture is expected by copying its Texture part into a
		// new Texture value.
		reg.method("Texture opImplConv() const", GenericMethod<[](const D& d) { return Texture{d}; }>());
		// Together with the line above, a DynamicTexture converts both to Texture and to
		// TextureRegion.
		RegisterRegionConversion(reg);
		// Non-const signatures, since these write into the texture. Each returns the engine
		// method's bool. The colour and Image forms of fill and fillRegion are picked by
		// signature.
		reg.methods({
		    {"bool fill(const ColorF& in)", Generic<Pick<bool(const ColorF&)>(&D::fill)>()},
		    {"bool fillRegion(const ColorF& in, const Rect& in)", Generic<Pick<bool(const ColorF&, const Rect&)>(&D::fillRegion)>()},
		    {"bool fill(const Image& in)", Generic<Pick<bool(const Image&)>(&D::fill)>()},
		    {"bool fillRegion(const Image& in, const Rect& in)", Generic<Pick<bool(const Image&, const Rect&)>(&D::fillRegion)>()},
		    {"bool fillIfNotBusy(const Image& in)", Generic<&D::fillIfNotBusy>()},
		    {"bool fillRegionIfNotBusy(const Image& in, const Rect& in)", Generic<&D::fillRegionIfNotBusy>()},
		});
	}
} // namespace orb::script
