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
		// One script constant: its full AngelScript declaration and the int32 the script reads.
		// Registration hands the engine the address of value, so each row must stay alive as long
		// as the engine does. The table below has static storage, which keeps that true.
		struct LanguageConstant
		{
			const char* declaration;
			int32 value;
		};

		// Converts the enum to its int32 representation in a constant expression, so the whole
		// table can be built at compile time.
		constexpr LanguageConstant Code(const char* declaration, const LanguageCode code)
		{
			return {declaration, static_cast<int32>(code)};
		}

		// The engine's Windows language identifiers; Unspecified stands for the default language.
		constexpr LanguageConstant LanguageCodes[] = {
		    Code("const int32 ArabicSA", LanguageCode::ArabicSA),
		    Code("const int32 ChineseCN", LanguageCode::ChineseCN),
		    Code("const int32 ChineseHK", LanguageCode::ChineseHK),
		    Code("const int32 ChineseTW", LanguageCode::ChineseTW),
		    Code("const int32 EnglishAU", LanguageCode::EnglishAU),
		    Code("const int32 EnglishGB", LanguageCode::EnglishGB),
		    Code("const int32 EnglishUS", LanguageCode::EnglishUS),
		    Code("const int32 FrenchFR", LanguageCode::FrenchFR),
		    Code("const int32 GermanDE", LanguageCode::GermanDE),
		    Code("const int32 HindiIN", LanguageCode::HindiIN),
		    Code("const int32 ItalianIT", LanguageCode::ItalianIT),
		    Code("const int32 Japanese", LanguageCode::Japanese),
		    Code("const int32 Korean", LanguageCode::Korean),
		    Code("const int32 PortugueseBR", LanguageCode::PortugueseBR),
		    Code("const int32 RussianRU", LanguageCode::RussianRU),
		    Code("const int32 SpanishES", LanguageCode::SpanishES),
		    Code("const int32 Unspecified", LanguageCode::Unspecified),
		};
		// Pins the table at 17 rows, one per enumerator listed above. Adding or removing a
		// language without changing this count stops the build.
		static_assert(std::size(LanguageCodes) == 17);

		// Forwards both arguments to TextToSpeech::Speak. When a script leaves out the language,
		// its declared default LanguageCode::Unspecified arrives here.
		bool Speak(const String& text, const LanguageCode languageCode) { return TextToSpeech::Speak(text, languageCode); }
	} // namespace

	// Puts the 17 constants in the LanguageCode namespace, then the speech functions in
	// TextToSpeech, and then returns to the global namespace.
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
			// Every row uses asCALL_CDECL, so each Native<> entry, the lambda included, must be
			// callable with the C calling convention.
			engine->RegisterGlobalFunction(row.declaration, row.function, asCALL_CDECL);
		}
		// Without this reset, registrations made after this function would land in the
		// TextToSpeech namespace.
		engine->SetDefaultNamespace("");
	}
} // namespace orb::script
