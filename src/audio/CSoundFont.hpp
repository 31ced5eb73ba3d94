/*
 * Declares the soundfont component, which keeps the loaded synth for every render and remembers a
 * failed load so init does not try again.
 */
#pragma once
#include <memory>
#include "IOrbakSoundFont.hpp"

namespace orb
{
	namespace detail
	{
		class SoundFontSynth;
	}

	class CSoundFont final : public IOrbakSoundFont
	{
	public:
		CSoundFont();
		~CSoundFont() override;
		bool init() override;
		void render(Wave& wave, uint64 noteOnLength, uint32 samplingRate, uint8 instrument, uint8 key,
		            double velocity) override;

	private:
		// Adds every sounding voice into the frames.
		void renderVoices(float* frames, uint64 count);

		std::unique_ptr<detail::SoundFontSynth> m_synth;
		bool m_loadFailed = false;
	};
}
