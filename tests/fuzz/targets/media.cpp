// Compressed sound through the media layer (the Media Foundation source reader over FFmpeg), as MP3 and AAC files
// reach it: the codec component decodes whatever the stream holds.
#include "FuzzSupport.hpp"
#include "audio/IOrbakCodec.hpp"
#include "foundation/ReaderView.hpp"
#include "runtime/EngineContext.hpp"

namespace
{
	constexpr size_t MaxInput = size_t{1} << 18;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	using namespace orb;
	if (size > MaxInput)
	{
		return 0;
	}
	static IOrbakCodec* const codec = fuzz::SetUp(
	    []
	    {
		    fuzz::NeedEngine();
		    IOrbakCodec* component = detail::Engine<IOrbakCodec>();
		    component->init();
		    // The layer opens FFmpeg on the first decode; what its libraries allocate as they load stays for good.
		    ReaderView nothing{"", 0};
		    (void)component->decode(nothing);
		    return component;
	    });
	ReaderView reader{data, int64(size)};
	(void)codec->decode(reader);
	return 0;
}
