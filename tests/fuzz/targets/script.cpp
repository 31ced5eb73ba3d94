// Scripts: a file named main.as preprocessed (encodings, #if blocks, metadata, #include beside it) and compiled
// into a module by the engine's builder, on a script engine with every binding registered. Nothing is run.
#include <angelscript.h>
#include <string>
#include "FuzzSupport.hpp"
#include "foundation/Unicode.hpp"
#include "script/CScript.hpp"
#include "script/ScriptBuilder.hpp"

namespace
{
	constexpr size_t MaxInput = size_t{1} << 16;
	constexpr const char* Module = "fuzz";
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	using namespace orb;
	if (size > MaxInput)
	{
		return 0;
	}
	static CScript* const host = fuzz::SetUp(
	    []
	    {
		    auto* made = new CScript(); // kept for the process, as the fuzzer may leave from any thread
		    if (!made->init())
		    {
			    fuzz::Violated("the script engine did not start");
		    }
		    return made;
	    });
	const std::string path = fuzz::ScratchFolder() + "/main.as";
	if (!fuzz::WriteFile(path, data, size))
	{
		return 0;
	}
	{
		ScriptBuilder builder;
		if ((builder.startModule(host->getEngine(), Module) >= 0) &&
		    (builder.addFileSection(Unicode::FromUTF8(path)) >= 0))
		{
			(void)builder.build();
		}
	}
	// Modules stay until discarded and messages until taken: neither may pile up over a run.
	host->getEngine()->DiscardModule(Module);
	host->getEngine()->GarbageCollect();
	(void)host->retrieveMessages();
	return 0;
}
