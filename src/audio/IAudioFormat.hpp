#pragma once
// One audio file format's codec. Codecs hold no state, so every operation may run on any thread.
#include "audio/AudioFormat.hpp"
#include "audio/Wave.hpp"
#include "foundation/Array.hpp"
#include "foundation/String.hpp"

namespace orb
{
	class IReader;

	class IAudioFormat
	{
	public:
		static constexpr size_t HeaderSize = 16;

		virtual ~IAudioFormat() = default;

		[[nodiscard]] virtual AudioFormat audioFormat() const = 0;

		// Lower-case extensions without the dot.
		[[nodiscard]] virtual const Array<String>& possibleExtensions() const = 0;

		// Recognises the format from the first HeaderSize bytes; the reader, still at the start, is there for a
		// longer look through peek.
		[[nodiscard]] virtual bool isHeader(const uint8 (&bytes)[HeaderSize], IReader& reader) const = 0;

		[[nodiscard]] virtual Wave decodeFromFile(const String& path) const;

		// The empty Wave (no samples, rate 44100) on any failure.
		[[nodiscard]] virtual Wave decode(IReader& reader) const = 0;
	};
} // namespace orb
