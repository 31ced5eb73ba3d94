#pragma once
#include "foundation/String.hpp"

namespace orb
{
	class IOrbakTextToSpeech
	{
	public:
		static IOrbakTextToSpeech* Create();

		virtual ~IOrbakTextToSpeech() = default;
		virtual void init() = 0;
		// Language codes are Windows locale identifiers; 0 is the system's default voice.
		virtual bool hasLanguage(int32 languageCode) = 0;
		virtual void setDefaultLanguage(int32 languageCode) = 0;
		[[nodiscard]] virtual int32 getDefaultLanguage() const = 0;
		// Cuts off what is still being spoken; returns at once.
		virtual bool speak(StringView text, int32 languageCode) = 0;
		[[nodiscard]] virtual bool isSpeaking() const = 0;
		virtual void pause() = 0;
		virtual void resume() = 0;
		// 0 to 1.
		virtual void setVolume(double volume) = 0;
		[[nodiscard]] virtual double getVolume() const = 0;
		// 0 (slowest) to 2 (fastest); 1 is the voice's normal rate.
		virtual void setSpeed(double speed) = 0;
		[[nodiscard]] virtual double getSpeed() const = 0;
	};
}
