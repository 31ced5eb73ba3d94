/*
 * Declares the SAPI-backed speech component: one ISpVoice, a cache of voice tokens per language,
 * and the default language, volume and speed that speak applies.
 */
#pragma once
#include <unordered_map>
#include "IOrbakTextToSpeech.hpp"
#include "platform/sapi/Sapi.hpp"

namespace orb
{
	class CTextToSpeech final : public IOrbakTextToSpeech
	{
	public:
		CTextToSpeech();
		~CTextToSpeech() override;
		void init() override;
		bool hasLanguage(int32 languageCode) override;
		void setDefaultLanguage(int32 languageCode) override;
		[[nodiscard]] int32 getDefaultLanguage() const override;
		bool speak(StringView text, int32 languageCode) override;
		[[nodiscard]] bool isSpeaking() const override;
		void pause() override;
		void resume() override;
		void setVolume(double volume) override;
		[[nodiscard]] double getVolume() const override;
		void setSpeed(double speed) override;
		[[nodiscard]] double getSpeed() const override;

	private:
		ComPtr<ISpVoice> m_voice;
		// Found voices by language; the entry for 0 holds no token (the default voice). Misses are not stored.
		std::unordered_map<uint32, ComPtr<ISpObjectToken>> m_voiceTokens;
		int32 m_defaultLanguage = 0;
		// Stored clamped; speak sends these to the voice again on each call, so they survive a
		// voice change.
		double m_volume = 1.0;
		double m_speed = 1.0;
	};
}
