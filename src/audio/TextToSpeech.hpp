#pragma once
// Speaking text in a language through the text-to-speech component. Without speech on the machine nothing is
// spoken and the queries answer false; volume and speed are still kept.
#include "foundation/String.hpp"

namespace orb
{
	// Windows locale identifiers; any other identifier may be cast in too.
	enum class LanguageCode : int32
	{
		Unspecified = 0,
		ArabicSA = 0x401,
		ChineseCN = 0x804,
		ChineseHK = 0xC04,
		ChineseTW = 0x404,
		EnglishAU = 0xC09,
		EnglishGB = 0x809,
		EnglishUS = 0x409,
		FrenchFR = 0x40C,
		GermanDE = 0x407,
		HindiIN = 0x439,
		ItalianIT = 0x410,
		Japanese = 0x411,
		Korean = 0x412,
		PortugueseBR = 0x416,
		RussianRU = 0x419,
		SpanishES = 0x40A,
	};

	namespace TextToSpeech
	{
		[[nodiscard]] bool HasLanguage(LanguageCode languageCode);
		void SetDefaultLanguage(LanguageCode languageCode);
		[[nodiscard]] LanguageCode GetDefaultLanguage();
		// Unspecified speaks in the default language. Cuts off what is still being spoken; returns at once.
		bool Speak(StringView text, LanguageCode languageCode = LanguageCode::Unspecified);
		[[nodiscard]] bool IsSpeaking();
		void Pause();
		void Resume();
		void SetVolume(double volume);
		[[nodiscard]] double GetVolume();
		void SetSpeed(double speed);
		[[nodiscard]] double GetSpeed();
	}
}
