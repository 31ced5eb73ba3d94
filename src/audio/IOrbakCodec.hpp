#pragma once
#include "audio/Wave.hpp"

namespace orb
{
	class IReader;

	// Engine component: compressed audio (MP3, AAC) decoded through Media Foundation.
	class IOrbakCodec
	{
	public:
		static IOrbakCodec* Create();

		virtual ~IOrbakCodec() = default;
		// Throws EngineError when Media Foundation cannot be loaded or started.
		virtual void init() = 0;
		// The whole stream as stereo floats; the empty Wave on any failure.
		[[nodiscard]] virtual Wave decode(IReader& reader) = 0;
	};
} // namespace orb
