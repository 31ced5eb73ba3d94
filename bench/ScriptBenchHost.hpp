#pragma once
// A script host with one piece of code compiled, its functions run on the module data's context.
#include <angelscript.h>
#include "foundation/Unicode.hpp"
#include "script/CScript.hpp"
#include "script/ScriptData.hpp"

namespace orb::bench
{
	struct ScriptBenchHost
	{
		explicit ScriptBenchHost(const char* code)
		{
			host.init();
			id = host.createFromCode(Unicode::FromUTF8(code), 0);
			context = host.getModuleData(id)->context;
		}
		~ScriptBenchHost() { host.shutdown(); }

		AngelScript::asIScriptContext* prepare(const char32* declaration)
		{
			context->Prepare(host.getFunction(id, declaration));
			return context;
		}

		CScript host;
		AssetID id = 0;
		AngelScript::asIScriptContext* context = nullptr;
	};
} // namespace orb::bench
