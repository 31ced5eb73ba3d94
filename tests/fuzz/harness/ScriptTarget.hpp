#pragma once
// The script targets' engine and build: a file named main.as preprocessed and compiled into a module by the
// engine's builder, on a script engine with every binding registered. The build runs no script code: global
// variables are left for a target to initialise under its own deadline.
#include <angelscript.h>
#include <string>
#include "FuzzSupport.hpp"
#include "foundation/Unicode.hpp"
#include "script/CScript.hpp"
#include "script/ScriptBuilder.hpp"
#include "script/ScriptElements.hpp"

namespace orb::fuzz
{
	inline constexpr size_t MaxScriptInput = size_t{1} << 16;

	inline CScript& ScriptHost()
	{
		static CScript* const host = SetUp(
		    []
		    {
			    auto* made = new CScript(); // kept for the process, as the fuzzer may leave from any thread
			    if (!made->init())
			    {
				    Violated("the script engine did not start");
			    }
			    made->getEngine()->SetEngineProperty(AngelScript::asEP_BUILD_WITHOUT_LINE_CUES, 0);
			    made->getEngine()->SetEngineProperty(AngelScript::asEP_INIT_GLOBAL_VARS_AFTER_BUILD, 0);
			    // The sanitizers leave the address space unlimited: container requests that could never fit
			    // the fuzzer's own memory limit are refused as they are past RLIMIT_AS elsewhere.
			    script::SetMemoryCeiling(uint64{256} << 20);
			    return made;
		    });
		return *host;
	}

	// The module built from the bytes, or null when the input is too large or does not build.
	inline AngelScript::asIScriptModule* BuildScript(const uint8_t* data, const size_t size, const char* module)
	{
		const std::string path = ScratchFolder() + "/main.as";
		if ((size > MaxScriptInput) || !WriteFile(path, data, size))
		{
			return nullptr;
		}
		ScriptBuilder builder;
		const bool built = (builder.startModule(ScriptHost().getEngine(), module) >= 0) &&
		                   (builder.addFileSection(Unicode::FromUTF8(path)) >= 0) && (builder.build() >= 0);
		return built ? ScriptHost().getEngine()->GetModule(module, AngelScript::asGM_ONLY_IF_EXISTS) : nullptr;
	}

	// Modules stay until discarded and messages until taken: neither may pile up over a run.
	inline void DropScript(const char* module)
	{
		ScriptHost().getEngine()->DiscardModule(module);
		ScriptHost().getEngine()->GarbageCollect();
		(void)ScriptHost().retrieveMessages();
	}
} // namespace orb::fuzz
