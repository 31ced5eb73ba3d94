// Emoji and icons for scripts: the values images and textures of pictographs are made from.
#include <angelscript.h>
#include <new>
#include "ScriptSystemBindings.hpp"
#include "script/ScriptBinding.hpp"
#include "image/Image.hpp"
#include "text/Emoji.hpp"
#include "text/Icon.hpp"

using namespace AngelScript;

namespace orb::script
{
	namespace
	{
		// Placement new into memory that AngelScript allocated, with the object pointer last to
		// match asCALL_CDECL_OBJLAST. The pack before self cannot be deduced, so each use names
		// its argument types.
		template <class T, class... A> void Construct(A... args, T* self) { new (self) T(args...); }
		// Only the destructor runs; the engine owns the storage.
		template <class T> void Destruct(T* self) { self->~T(); }

		// Wraps the text in an Emoji before asking for its image.
		Image EmojiImage(const String& text) { return Emoji::CreateImage(Emoji{text}); }
		Image EmojiSilhouette(const String& text) { return Emoji::CreateSilhouetteImage(Emoji{text}); }
	} // namespace

	void RegisterEmoji(asIScriptEngine* engine)
	{
		// Pairs each behaviour kind with its declaration, so one loop registers them all with the
		// same convention.
		const struct
		{
			asEBehaviours behaviour;
			Binding binding;
		} behaviours[] = {
		    {asBEHAVE_CONSTRUCT, {"void f()", asFUNCTION(Construct<Emoji>)}},
		    {asBEHAVE_CONSTRUCT, {"void f(const Emoji& in)", asFUNCTION((Construct<Emoji, const Emoji&>))}},
		    {asBEHAVE_DESTRUCT, {"void f()", asFUNCTION(Destruct<Emoji>)}},
		    {asBEHAVE_CONSTRUCT, {"void f(const String& in)", asFUNCTION((Construct<Emoji, const String&>))}},
		};
		for (const auto& row : behaviours)
		{
			engine->RegisterObjectBehaviour("Emoji", row.behaviour, row.binding.declaration, row.binding.function,
			                                asCALL_CDECL_OBJLAST);
		}
		engine->RegisterObjectMethod("Emoji", "Emoji& opAssign(const Emoji& in)",
		                             asMETHODPR(Emoji, operator=, (const Emoji&), Emoji&), asCALL_THISCALL);
		engine->SetDefaultNamespace("Emoji");
		// ImageSize is read in place. The const_cast only satisfies the void* parameter, and the
		// const declaration stops script writes.
		engine->RegisterGlobalProperty("const Point ImageSize", const_cast<Point*>(&Emoji::ImageSize));
		engine->RegisterGlobalFunction("Image CreateImage(const String& in)", asFUNCTION(EmojiImage), asCALL_CDECL);
		engine->RegisterGlobalFunction("Image CreateSilhouetteImage(const String& in)", asFUNCTION(EmojiSilhouette), asCALL_CDECL);
		engine->SetDefaultNamespace("");
	}

	void RegisterIcon(asIScriptEngine* engine)
	{
		// Icon fields are registered by offset, and scripts build an Icon from a copy or from a
		// code point and a size.
		engine->RegisterObjectProperty("Icon", "uint32 code", asOFFSET(Icon, code));
		engine->RegisterObjectProperty("Icon", "int32 size", asOFFSET(Icon, size));
		engine->RegisterObjectBehaviour("Icon", asBEHAVE_CONSTRUCT, "void f(const Icon &in)",
		                                asFUNCTION((Construct<Icon, const Icon&>)), asCALL_CDECL_OBJLAST);
		engine->RegisterObjectBehaviour("Icon", asBEHAVE_CONSTRUCT, "void f(uint32 code, int32 size)",
		                                asFUNCTION((Construct<Icon, uint32, int32>)), asCALL_CDECL_OBJLAST);
		engine->SetDefaultNamespace("Icon");
		// The static functions are registered directly with the cdecl convention, without a
		// wrapper.
		engine->RegisterGlobalFunction("Image CreateImage(uint32 code, int32 size)", asFUNCTION(Icon::CreateImage), asCALL_CDECL);
		engine->RegisterGlobalFunction("Image CreateMSDFImage(uint32 code, double scale)", asFUNCTION(Icon::CreateMSDFImage),
		                               asCALL_CDECL);
		engine->SetDefaultNamespace("");
	}
} // namespace orb::script
