/*
 * Loads a Wave from a file through the engine's audio-format component.
 */
#include "audio/IOrbakAudioFormat.hpp"
#include "audio/Wave.hpp"
#include "runtime/EngineContext.hpp"

namespace orb
{
	namespace
	{
		// Yields the empty Wave when no such component is registered.
		Wave Load(const String& path)
		{
			const IOrbakAudioFormat* formats = detail::Engine<IOrbakAudioFormat>();
			return formats ? formats->load(path) : Wave{};
		}
	} // namespace

	Wave::Wave(const String& path) : Wave(Load(path)) {}
} // namespace orb
