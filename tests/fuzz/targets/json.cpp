// JSON documents: loaded from a file, then every value read in every way the engine offers, keys looked up again
// through the dotted path form.
#include <vector>
#include "FuzzSupport.hpp"
#include "foundation/JSON.hpp"

namespace
{
	constexpr size_t MaxInput = size_t{1} << 20;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	using namespace orb;
	if (size > MaxInput)
	{
		return 0;
	}
	const fuzz::MemoryFile file{data, size};
	const JSONDocument document{file.path()};
	if (!document.isLoaded())
	{
		if (document.root().getType() != JSONValueType::Empty)
		{
			fuzz::Violated("a document that did not load has a root");
		}
		return 0;
	}
	// Depth-first with a stack of our own: a deeply nested document must not end the walk by recursion here.
	std::vector<JSONValue> pending{document.root()};
	while (!pending.empty())
	{
		const JSONValue value = pending.back();
		pending.pop_back();
		(void)value.isNull();
		(void)value.getString();
		(void)value.getDouble();
		(void)value.getInt32();
		(void)value.getUint32();
		for (const JSONValue& element : value.arrayView())
		{
			pending.push_back(element);
		}
		for (const JSONMember& member : value.objectView())
		{
			(void)value[member.key];
			pending.push_back(member.value);
		}
	}
	return 0;
}
