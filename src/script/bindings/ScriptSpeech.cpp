// Text to speech for scripts: the voices' language codes and the engine's speech functions.
#include <angelscript.h>
#include <iterator>
#include "ScriptSystemBindings.hpp"
#include "script/ScriptBinding.hpp"
#include "audio/TextToSpeech.hpp"

using namespace AngelScript;

namespace orb::script
{
	namespace
	{
		struct LanguageConstant
		{
			const char* declaration;
			int32 value;
		};

		// Windows language identifiers; Unspecified stands for the default language.
		constexpr LanguageConstant LanguageCodes[] = {
		    {"const int32 ArabicSA", 1025},     {"const int32 ChineseCN", 2052}, {"const int32 ChineseHK", 3076},
		    {"const int32 ChineseTW", 1028},    {"const int32 EnglishAU", 3081}, {"const int32 EnglishGB", 2057},
		    {"const int32 EnglishUS", 1033},    {"const int32 FrenchFR", 1036},  {"const int32 GermanDE", 1031},
		    {"const int32 HindiIN", 1081},      {"const int32 ItalianIT", 1040}, {"const int32 Japanese", 1041},
		    {"const int32 Korean", 1042},       {"const int32 PortugueseBR", 1046}, {"const int32 RussianRU", 1049},
		    {"const int32 SpanishES", 1034},    {"const int32 Unspecified", 0},
		};
		static_assert(std::size(LanguageCodes) == 17);

		bool Speak(const String& text, const LanguageCode languageCode) { return TextToSpeech::Speak(text, languageCode); }
	} // namespace

	void RegisterTextToSpeech(asIScriptEngine* engine)
	{
		engine->SetDefaultNamespace("LanguageCode");
		for (const LanguageConstant& row : LanguageCodes)
		{
			// Declared const: scripts cannot write through the address.
			engine->RegisterGlobalProperty(row.declaration, const_cast<int32*>(&row.value));
		}
		engine->SetDefaultNamespace("TextToSpeech");
		// The language code crosses as the int32 the engine's enum is made of.
		const Binding functions[] = {
		    {"bool HasLanguage(int32)", Native<TextToSpeech::HasLanguage>()},
		    {"void SetDefaultLanguage(int32)", Native<TextToSpeech::SetDefaultLanguage>()},
		    {"int32 GetDefaultLanguage()", Native<TextToSpeech::GetDefaultLanguage>()},
		    {"bool Speak(const String& in, int32 languageCode = LanguageCode::Unspecified)", Native<Speak>()},
		    {"bool IsSpeaking()", Native<TextToSpeech::IsSpeaking>()},
		    {"void Pause()", Native<TextToSpeech::Pause>()},
		    {"void Resume()", Native<TextToSpeech::Resume>()},
		    {"void SetVolume(double)", Native<TextToSpeech::SetVolume>()},
		    {"double GetVolume()", Native<TextToSpeech::GetVolume>()},
		    {"void SetSpeed(double)", Native<TextToSpeech::SetSpeed>()},
		    // The argument is accepted and not used.
		    {"double GetSpeed(int32)", Native<[](int32) { return TextToSpeech::GetSpeed(); }>()},
		};
		for (const Binding& row : functions)
		{
			engine->RegisterGlobalFunction(row.declaration, row.function, asCALL_CDECL);
		}
		engine->SetDefaultNamespace("");
	}
} // namespace orb::script
