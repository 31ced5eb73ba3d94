// The desktop's file-open dialogs for scripts, each loading the chosen file; a cancel gives the empty object.
#include <angelscript.h>
#include "ScriptMediaBindings.hpp"
#include "script/ScriptBinding.hpp"
#include "foundation/Dialog.hpp"

using namespace AngelScript;

namespace orb::script
{
	// Each row wraps one Dialog open function, and the script receives the loaded asset.
	void RegisterDialog(asIScriptEngine* engine)
	{
		// Scripts pass Strings, the engine takes views.
		using S = const String&;
		// The lambdas give each overload a concrete signature for Generic and pass the script
		// strings straight on. The TextureDesc overload takes its descriptor by value, ahead of
		// the path.
		const Binding functions[] = {
		    {"Image OpenImage(const String& in defaultPath = \"\", const String& in title = \"\")",
		     Generic<[](S path, S title) { return Dialog::OpenImage(path, title); }>()},
		    {"Texture OpenTexture(const String& in defaultPath = \"\", const String& in title = \"\")",
		     Generic<[](S path, S title) { return Dialog::OpenTexture(path, title); }>()},
		    {"Texture OpenTexture(TextureDesc, const String& in defaultPath = \"\", const String& in title = \"\")",
		     Generic<[](TextureDesc desc, S path, S title) { return Dialog::OpenTexture(desc, path, title); }>()},
		    {"Wave OpenWave(const String& in defaultPath = \"\", const String& in title = \"\")",
		     Generic<[](S path, S title) { return Dialog::OpenWave(path, title); }>()},
		    {"Audio OpenAudio(const String& in defaultPath = \"\", const String& in title = \"\")",
		     Generic<[](S path, S title) { return Dialog::OpenAudio(path, title); }>()},
		};
		// The functions land in the Dialog namespace, as Dialog::OpenImage(). The reset after the
		// loop keeps later registrations global.
		engine->SetDefaultNamespace("Dialog");
		for (const Binding& row : functions)
		{
			engine->RegisterGlobalFunction(row.declaration, row.function, asCALL_GENERIC);
		}
		engine->SetDefaultNamespace("");
	}
} // namespace orb::script
