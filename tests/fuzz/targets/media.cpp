// Compressed sound through the media layer (the Media Foundation source reader over FFmpeg), as MP3 and AAC files
// reach it: the codec component decodes whatever the stream holds (MPEG audio, AAC, ALAC, FLAC, PCM, Opus, Vorbis
// and the rest FFmpeg finds; the seeds hold one stream of each).
#include "FuzzSupport.hpp"
#include "audio/IOrbakCodec.hpp"
#include "foundation/ReaderView.hpp"
#include "runtime/EngineContext.hpp"

namespace
{
	constexpr size_t MaxInput = size_t{1} << 18;
	// The most frames a byte of any coding carries (Vorbis: 4096 from a packet of one byte and its Ogg lacing).
	constexpr orb::uint64 MostFramesPerByte = 2048;
} // namespace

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
	const Wave wave = codec->decode(reader);
	if (wave.size() > MostFramesPerByte * size)
	{
		fuzz::Violated("more frames than the input holds");
	}
	return 0;
}
