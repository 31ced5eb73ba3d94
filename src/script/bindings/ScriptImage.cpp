// The CPU image for scripts.
#include <angelscript.h>
#include <algorithm>
#include <new>
#include "ScriptSystemBindings.hpp"
#include "script/ScriptBinding.hpp"
#include "image/Image.hpp"
#include "image/ImageFormat.hpp"
#include "text/Emoji.hpp"
#include "text/Icon.hpp"

using namespace AngelScript;

namespace orb::script
{
	namespace
	{
		// Builds an Image in place, in the memory the script engine passes last. The explicit
		// template arguments in the constructor table pick which Image constructor receives the
		// forwarded arguments, so each row's C++ types must match its script declaration parameter
		// for parameter.
		template <class... A> void Construct(A... args, Image* self) { new (self) Image(args...); }
		// Runs only the destructor and frees nothing, because the engine owns the object's
		// storage, as it does for the placement constructors above.
		void Destruct(Image* self) { self->~Image(); }

		// Row-major linear index, tested alone against the pixel count: an x past the width may reach the next
		// row. Without a running script there is nothing to raise in, so the caller gets a dummy pixel.
		Color* PixelAt(Image* self, const uint64 index)
		{
			// For a 4x3 image the pixel count is 12, so index 11 is the last one accepted, and any
			// index of 12 or more falls through to the error paths below.
			if (index < self->num_pixels())
			{
				return &self->data()[index];
			}
			if (!asGetActiveContext())
			{
				// One static pixel is shared by every miss, and it is reset to a default Color
				// each time. Without the reset, a value written through an earlier miss would show
				// up in the next read.
				static Color dummy;
				dummy = Color{};
				return &dummy;
			}
			// Once the exception is set, the null return is only a placeholder and no pixel is
			// handed out.
			RaiseScriptException("Image::operator[]: Index out of bounds");
			return nullptr;
		}

		// Script opIndex(x, y) arrives here with the object last, as asCALL_CDECL_OBJLAST
		// requires. The index is x + y * width, so (2, 1) on a 4-wide image gives 6.
		Color* IndexXY(const uint32 x, const uint32 y, Image* self) { return PixelAt(self, x + y * self->width()); }

		Color* IndexPoint(const Point& p, Image* self)
		{
			// Both coordinates are reinterpreted as unsigned before the arithmetic, and the result
			// is narrowed to int32 and then sign-extended. For example, p = (-1, 0) on a 4-wide
			// image gives 0xFFFFFFFF, then int32 -1, then the largest uint64, which PixelAt
			// rejects.
			const auto index = static_cast<int32>(static_cast<uint32>(p.y) * self->width() + static_cast<uint32>(p.x));
			return PixelAt(self, static_cast<uint64>(static_cast<int64>(index)));
		}

		// Pixel look-ups that wrap, clamp or mirror have no pixel to give on an empty image.
		template <const char* Name> bool NotEmpty(const Image* self)
		{
			// Raises with the message fixed at compile time by Name, so each public method reports
			// its own name. Name must be an object with linkage, which is why the named char
			// arrays below exist.
			if (self->isEmpty())
			{
				RaiseScriptException(Name);
				return false;
			}
			return true;
		}

		// A string literal cannot be a template argument, so each message is a named constexpr
		// array passed by address to NotEmpty or Sample.
		constexpr char RepeatEmpty[] = "Image::getPixel_Repeat(): Empty image";
		constexpr char ClampEmpty[] = "Image::getPixel_Clamp(): Empty image";
		constexpr char MirrorEmpty[] = "Image::getPixel_Mirror(): Empty image";
		constexpr char SampleRepeatEmpty[] = "Image::sample_Repeat(): Empty image";
		constexpr char SampleClampEmpty[] = "Image::sample_Clamp(): Empty image";
		constexpr char SampleMirrorEmpty[] = "Image::sample_Mirror(): Empty image";

		// Floor-style modulo that lands in [0, n) for any positive n. With n = 4: v = 5 gives 1, v
		// = -1 gives 4 - 0 - 1 = 3, and v = -5 gives 4 - (4 % 4) - 1 = 3. Negating v + 1 instead
		// of v means the most negative int32 is never negated.
		int32 Wrap(const int32 v, const int32 n) { return (v >= 0) ? (v % n) : (n - ((-(v + 1)) % n) - 1); }

		const Color* Repeat(const int32 x, const int32 y, const Image* self)
		{
			if (!NotEmpty<RepeatEmpty>(self))
			{
				return nullptr;
			}
			// Width and height are narrowed to int32 so they match the signed coordinates that
			// Wrap works on.
			const auto w = static_cast<int32>(self->width());
			const auto h = static_cast<int32>(self->height());
			return &(*self)(static_cast<size_t>(Wrap(x, w)), static_cast<size_t>(Wrap(y, h)));
		}

		const Color* Clamp(const int32 x, const int32 y, const Image* self)
		{
			if (!NotEmpty<ClampEmpty>(self))
			{
				return nullptr;
			}
			// Each axis is pinned on its own, so (-3, 10) on a 4x3 image reads pixel (0, 2).
			// std::clamp needs lo <= hi, which here means a width and height of at least 1.
			const int32 cx = std::clamp(x, 0, static_cast<int32>(self->width()) - 1);
			const int32 cy = std::clamp(y, 0, static_cast<int32>(self->height()) - 1);
			return &(*self)(static_cast<size_t>(cx), static_cast<size_t>(cy));
		}

		const Color* Mirror(const int32 x, const int32 y, const Image* self)
		{
			// The mirroring itself is done by Image::getPixel_Mirror. This wrapper only adds the
			// empty check and returns a pointer into the image.
			return NotEmpty<MirrorEmpty>(self) ? &self->getPixel_Mirror(x, y) : nullptr;
		}

		// Lets the Point overloads reuse the integer ones. F is Repeat, Clamp or Mirror, chosen at
		// compile time, so each Point form shares its integer form's empty check and message.
		template <const Color* (*F)(int32, int32, const Image*)> const Color* AtPoint(const Point& p, const Image* self)
		{
			return F(p.x, p.y, self);
		}

		using Sampler = ColorF (Image::*)(double, double) const;
		// S points to one of Image's sample_ members. An empty image raises the named exception
		// and yields a default ColorF instead of calling S.
		template <Sampler S, const char* Name> ColorF Sample(const double x, const double y, const Image* self)
		{
			return NotEmpty<Name>(self) ? (self->*S)(x, y) : ColorF{};
		}
		// Unpacks the Vec2 into the double overload, so both script overloads go through the same
		// check and message.
		template <Sampler S, const char* Name> ColorF SampleAt(const Vec2& p, const Image* self)
		{
			return Sample<S, Name>(p.x, p.y, self);
		}
	} // namespace

	// Registers the enums, constructors, destructor and methods of the script type Image. The
	// object types named in the declarations must already be known to the engine, or those
	// registrations return errors.
	void RegisterImage(asIScriptEngine* engine)
	{
		RegisterEnumValues(engine, "ImageFormat",
		                   {{"Unknown", 0}, {"DDS", 1}, {"PNG", 2}, {"JPEG", 3}, {"JPEG2000", 4}, {"BMP", 5}, {"WebP", 6},
		                    {"GIF", 7}, {"TIFF", 8}, {"TGA", 9}, {"PPM", 10}, {"Unspecified", 0}});
		RegisterEnumValues(engine, "FloodFillConnectivity", {{"Value4", 4}, {"Value8", 8}});

		const Binding constructors[] = {
		    {"void f()", asFUNCTION(Construct<>)},
		    {"void f(const Image& in)", asFUNCTION(Construct<const Image&>)},
		    {"void f(uint32 size)", asFUNCTION(Construct<uint32>)},
		    {"void f(uint32 size, const Color& in)", asFUNCTION((Construct<uint32, const Color&>))},
		    {"void f(const Point& in)", asFUNCTION(Construct<const Point&>)},
		    {"void f(const Point& in, const Color& in)", asFUNCTION((Construct<const Point&, const Color&>))},
		    {"void f(uint32 w, uint32 h)", asFUNCTION((Construct<uint32, uint32>))},
		    {"void f(uint32 w, uint32 h, const Color& in)", asFUNCTION((Construct<uint32, uint32, const Color&>))},
		    {"void f(const String& in)", asFUNCTION(Construct<const String&>)},
		    {"void f(const String& in, const String& in)", asFUNCTION((Construct<const String&, const String&>))},
		    {"void f(const Color& in, const String& in)", asFUNCTION((Construct<const Color&, const String&>))},
		    {"void f(const Emoji& in)", asFUNCTION(Construct<const Emoji&>)},
		    {"void f(const Icon& in)", asFUNCTION(Construct<const Icon&>)},
		};
		// Each row becomes one constructor overload. asCALL_CDECL_OBJLAST matches Construct taking
		// the object pointer as its last parameter.
		for (const Binding& row : constructors)
		{
			engine->RegisterObjectBehaviour("Image", asBEHAVE_CONSTRUCT, row.declaration, row.function, asCALL_CDECL_OBJLAST);
		}
		engine->RegisterObjectBehaviour("Image", asBEHAVE_DESTRUCT, "void f()", asFUNCTION(Destruct), asCALL_CDECL_OBJLAST);

		const Binding members[] = {
		    {"Image& opAssign(const Image& in)", asMETHODPR(Image, operator=, (const Image&), Image&)},
		    {"Image& assign(const Image& in)", asMETHOD(Image, assign)},
		    {"void shrink_to_fit()", asMETHOD(Image, shrink_to_fit)},
		    {"void clear()", asMETHOD(Image, clear)},
		    {"void release()", asMETHOD(Image, release)},
		    {"Image cloned() const", asMETHOD(Image, cloned)},
		    {"void fill(const Color& in)", asMETHOD(Image, fill)},
		    {"Image clipped(const Rect& in) const", asMETHODPR(Image, clipped, (const Rect&) const, Image)},
		    {"Image clipped(int32 x, int32 y, int32 w, int32 h) const", asMETHODPR(Image, clipped, (int32, int32, int32, int32) const, Image)},
		    {"bool save(const String& in, ImageFormat format = ImageFormat::Unspecified) const", asMETHOD(Image, save)},
		    {"bool saveWithDialog() const", asMETHOD(Image, saveWithDialog)},
		};
		// These rows bind straight to Image members under asCALL_THISCALL. asMETHODPR picks one
		// overload where Image has several with the same name.
		for (const Binding& row : members)
		{
			engine->RegisterObjectMethod("Image", row.declaration, row.function, asCALL_THISCALL);
		}

		// Unary plus turns each captureless lambda into a plain function pointer that asFUNCTION
		// accepts. The lambdas convert types at the boundary: width and height are cast to int32,
		// and num_pixels and size_bytes are recomputed as uint32 from width * height, times 4
		// bytes per pixel for size_bytes.
		const Binding adapters[] = {
		    {"int32 width() const", asFUNCTION(+[](const Image* self) { return static_cast<int32>(self->width()); })},
		    {"int32 height() const", asFUNCTION(+[](const Image* self) { return static_cast<int32>(self->height()); })},
		    {"Point size() const", asFUNCTION(+[](const Image* self) { return self->size(); })},
		    {"uint32 stride() const", asFUNCTION(+[](const Image* self) { return self->stride(); })},
		    {"uint32 num_pixels() const", asFUNCTION(+[](const Image* self) { return self->width() * self->height(); })},
		    {"uint32 size_bytes() const", asFUNCTION(+[](const Image* self) { return self->width() * self->height() * 4; })},
		    {"bool opImplConv() const", asFUNCTION(+[](const Image* self) { return !self->isEmpty(); })},
		    {"bool isEmpty() const", asFUNCTION(+[](const Image* self) { return self->isEmpty(); })},
		    // The engine takes sizes as size_t and points by value; scripts pass uint32 and references.
		    {"void resize(uint32 x, uint32 y)", asFUNCTION(+[](uint32 w, uint32 h, Image* self) { self->resize(w, h); })},
		    {"void resize(uint32 x, uint32 y, const Color& in)",
		     asFUNCTION(+[](uint32 w, uint32 h, const Color& c, Image* self) { self->resize(w, h, c); })},
		    {"void resizeRows(uint32, const Color& in)",
		     asFUNCTION(+[](uint32 rows, const Color& c, Image* self) { self->resizeRows(rows, c); })},
		    {"void resize(const Point& in)", asFUNCTION(+[](const Point& p, Image* self) { self->resize(p); })},
		    {"void resize(const Point& in, const Color& in)",
		     asFUNCTION(+[](const Point& p, const Color& c, Image* self) { self->resize(p, c); })},
		    {"Image clipped(const Point& in pos, int32 w, int32 h) const",
		     asFUNCTION(+[](const Point& p, int32 w, int32 h, const Image* self) { return self->clipped(p, w, h); })},
		    {"Image clipped(int32 x, int32 y, const Point& in size) const",
		     asFUNCTION(+[](int32 x, int32 y, const Point& size, const Image* self) { return self->clipped(x, y, size); })},
		    {"Image clipped(const Point& in pos, const Point& in size) const",
		     asFUNCTION(+[](const Point& p, const Point& size, const Image* self) { return self->clipped(p, size); })},
		    // Declared const for scripts, as the engine's fill in place returns the image itself.
		    {"Image& floodFill(const Point& in, const Color& in, FloodFillConnectivity connectivity = FloodFillConnectivity::Value4, "
		     "int32 lowerDifference = 0, int32 upperDifference = 0) const",
		     asFUNCTION(+[](const Point& seed, const Color& c, FloodFillConnectivity k, int32 lower, int32 upper, Image* self) {
			     // floodFill returns a reference, and its address is handed back, so the script
			     // receives the same Image as the result.
			     return &self->floodFill(seed, c, k, lower, upper);
		     })},
		    {"Color& opIndex(uint32 x, uint32 y)", asFUNCTION(IndexXY)},
		    {"const Color& opIndex(uint32 x, uint32 y) const", asFUNCTION(IndexXY)},
		    {"Color& opIndex(const Point& in)", asFUNCTION(IndexPoint)},
		    {"const Color& opIndex(const Point& in) const", asFUNCTION(IndexPoint)},
		    {"const Color& getPixel_Repeat(int32 x, int32 y) const", asFUNCTION(Repeat)},
		    {"const Color& getPixel_Repeat(const Point& in) const", asFUNCTION(AtPoint<Repeat>)},
		    {"const Color& getPixel_Clamp(int32 x, int32 y) const", asFUNCTION(Clamp)},
		    {"const Color& getPixel_Clamp(const Point& in) const", asFUNCTION(AtPoint<Clamp>)},
		    {"const Color& getPixel_Mirror(int32 x, int32 y) const", asFUNCTION(Mirror)},
		    {"const Color& getPixel_Mirror(const Point& in) const", asFUNCTION(AtPoint<Mirror>)},
		    {"ColorF sample_Repeat(double x, double y) const", asFUNCTION((Sample<&Image::sample_Repeat, SampleRepeatEmpty>))},
		    {"ColorF sample_Clamp(double x, double y) const", asFUNCTION((Sample<&Image::sample_Clamp, SampleClampEmpty>))},
		    {"ColorF sample_Mirror(double x, double y) const", asFUNCTION((Sample<&Image::sample_Mirror, SampleMirrorEmpty>))},
		    {"ColorF sample_Repeat(const Vec2& in) const", asFUNCTION((SampleAt<&Image::sample_Repeat, SampleRepeatEmpty>))},
		    {"ColorF sample_Clamp(const Vec2& in) const", asFUNCTION((SampleAt<&Image::sample_Clamp, SampleClampEmpty>))},
		    {"ColorF sample_Mirror(const Vec2& in) const", asFUNCTION((SampleAt<&Image::sample_Mirror, SampleMirrorEmpty>))},
		};
		// Every adapter takes the object as its last parameter, hence asCALL_CDECL_OBJLAST for the
		// whole table.
		for (const Binding& row : adapters)
		{
			engine->RegisterObjectMethod("Image", row.declaration, row.function, asCALL_CDECL_OBJLAST);
		}
	}
} // namespace orb::script
