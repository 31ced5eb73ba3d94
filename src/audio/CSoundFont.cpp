/*
 * Renders one note at a time into a wave through a SoundFontSynth. init loads the synth once from
 * a decompressed cache copy of the bundled bank, and later renders reuse it. render holds the note
 * for part of the wave and releases it in the rest, then ends quickly any voice still sounding.
 */
#include "CSoundFont.hpp"
#include <algorithm>
#include <cstdio>
#include "SoundFontSynth.hpp"
#include "Wave.hpp"
#include "foundation/Resource.hpp"
#include "foundation/Unicode.hpp"
#include "runtime/Logger.hpp"

namespace orb
{
	IOrbakSoundFont* IOrbakSoundFont::Create() { return new CSoundFont(); }

	namespace
	{
		constexpr StringView SoundFontFolder = U"engine/soundfont/";
		constexpr StringView SoundFontName = U"GMGSx.sf2";

		static_assert(sizeof(WaveSample) == 2 * sizeof(float), "waves are interleaved stereo floats");
	}

	CSoundFont::CSoundFont() = default;

	CSoundFont::~CSoundFont() { LOG_TRACE(U"CSoundFont::~CSoundFont()"); }

	bool CSoundFont::init()
	{
		LOG_TRACE(U"CSoundFont::init()");
		if (m_synth)
		{
			return true;
		}
		if (m_loadFailed)
		{
			return false;
		}
		const String cachePath = EngineCacheDirectory() + U"soundfont/" + SoundFontName;
		const String resource = Resource(String{SoundFontFolder} + SoundFontName + U".zstdcmp");
		// A failed decompression is only logged. Loading still tries whatever file the cache path
		// holds, and a missing file leaves m_synth empty.
		if (!detail::PrepareCachedCopy(resource, cachePath))
		{
			LOG_FAIL(U"❌ Failed to decompress standard soundfont");
		}
		if (std::FILE* file = std::fopen(Unicode::Narrow(cachePath).c_str(), "rb"))
		{
			const detail::SoundFontStream stream{
			    [file](void* buffer, const size_t bytes) { return std::fread(buffer, 1, bytes, file); },
			    [file](const size_t bytes) {
				    // Skips forward only. Counts above 0x7FFFFFFF are refused so the cast to long
				    // cannot overflow where long has 32 bits.
				    return bytes <= 0x7FFFFFFF && std::fseek(file, static_cast<long>(bytes), SEEK_CUR) == 0;
			    }};
			m_synth = detail::SoundFontSynth::Load(stream);
			std::fclose(file);
		}
		if (!m_synth)
		{
			m_loadFailed = true;
			return false;
		}
		LOG_INFO(U"ℹ️ CSoundFont initialized");
		return true;
	}

	void CSoundFont::renderVoices(float* frames, const uint64 count)
	{
		// render takes an int32 count, so long spans go in pieces of 2^20 frames: 3,000,000 frames
		// are rendered as 1,048,576, 1,048,576 and 902,848.
		constexpr uint64 Piece = uint64{1} << 20;
		for (detail::SoundFontVoice& voice : m_synth->voices)
		{
			float* out = frames;
			for (uint64 left = count; left > 0 && voice.playingPreset != -1;)
			{
				const uint64 n = std::min(left, Piece);
				m_synth->render(voice, out, static_cast<int32>(n));
				out += 2 * n;
				left -= n;
			}
		}
	}

	void CSoundFont::render(Wave& wave, const uint64 noteOnLength, const uint32 samplingRate, const uint8 instrument,
	                        const uint8 key, const double velocity)
	{
		if (wave.isEmpty() || (!m_synth && !init()))
		{
			return;
		}
		m_synth->setOutput(static_cast<float>(samplingRate), 0.0f);
		m_synth->noteOn(instrument, key, static_cast<float>(velocity));

		auto* frames = reinterpret_cast<float*>(wave.data());
		// Example: 44100 frames with noteOnLength 22050 hold the key for the first half and
		// release it in the second; a longer length holds it throughout.
		const uint64 held = std::min<uint64>(noteOnLength, wave.samples());
		std::fill_n(frames, 2 * held, 0.0f);
		renderVoices(frames, held);

		m_synth->noteOff(instrument, key);
		std::fill(frames + 2 * held, frames + 2 * wave.samples(), 0.0f);
		renderVoices(frames + 2 * held, wave.samples() - held);

		// What still sounds fades within the shortest release, at the start of the next note's buffer.
		for (detail::SoundFontVoice& voice : m_synth->voices)
		{
			if (voice.playingPreset != -1 &&
			    (voice.ampEnv.segment < detail::SoundFontEnvelope::Release || voice.ampEnv.level != 0.0f))
			{
				m_synth->endQuickly(voice);
			}
		}
	}
}
