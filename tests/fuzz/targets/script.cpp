// Scripts: a file named main.as preprocessed (encodings, #if blocks, metadata, #include beside it) and compiled
// into a module by the engine's builder, on a script engine with every binding registered. Nothing is run.
#include "ScriptTarget.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	constexpr const char* Module = "fuzz";
	(void)orb::fuzz::BuildScript(data, size, Module);
	orb::fuzz::DropScript(Module);
	return 0;
}
