// Text reading: the encoding detected from the bytes, then each encoding forced on the same bytes. Decoded text
// holds no carriage return; ANSI text goes through a text-mode stream, which takes only those of CR LF.
#include <memory>
#include "FuzzSupport.hpp"
#include "foundation/ReaderView.hpp"
#include "foundation/TextReader.hpp"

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
	const Optional<TextEncoding> encodings[] = {none,
	                                            TextEncoding::Ansi,
	                                            TextEncoding::UTF8,
	                                            TextEncoding::UTF8WithBOM,
	                                            TextEncoding::UTF16LE,
	                                            TextEncoding::UTF16BE};
	for (const Optional<TextEncoding>& encoding : encodings)
	{
		TextReader reader;
		if (!reader.open(std::make_shared<ReaderView>(data, int64(size)), encoding))
		{
			continue;
		}
		const String text = reader.readAll();
		if ((reader.encoding() != TextEncoding::Ansi) && text.contains(U'\r'))
		{
			fuzz::Violated("a carriage return was read");
		}
	}
	return 0;
}
