/*
 * Forwards each call to the engine's speech component, looking it up again on every call. When no
 * component is registered, queries answer false or Unspecified, setters, Pause and Resume do
 * nothing, and volume and speed read back as 1.0.
 */
#include "TextToSpeech.hpp"
#include "IOrbakTextToSpeech.hpp"
#include "runtime/EngineContext.hpp"

namespace orb::TextToSpeech
{
	namespace
	{
		// Null when the engine has no speech component, so every function below tests it before
		// use.
		IOrbakTextToSpeech* Speech() { return detail::Engine<IOrbakTextToSpeech>(); }
		// The language enum's value is passed through unchanged as the component's integer code.
		int32 Code(const LanguageCode code) { return static_cast<int32>(code); }
	}

	bool HasLanguage(const LanguageCode languageCode) { return Speech() && Speech()->hasLanguage(Code(languageCode)); }

	void SetDefaultLanguage(const LanguageCode languageCode)
	{
		if (Speech())
		{
			Speech()->setDefaultLanguage(Code(languageCode));
		}
	}

	LanguageCode GetDefaultLanguage()
	{
		return Speech() ? static_cast<LanguageCode>(Speech()->getDefaultLanguage()) : LanguageCode::Unspecified;
	}

	bool Speak(const StringView text, const LanguageCode languageCode)
	{
		return Speech() && Speech()->speak(text, Code(languageCode));
	}

	bool IsSpeaking() { return Speech() && Speech()->isSpeaking(); }

	void Pause()
	{
		if (Speech())
		{
			Speech()->pause();
		}
	}

	void Resume()
	{
		if (Speech())
		{
			Speech()->resume();
		}
	}

	void SetVolume(const double volume)
	{
		if (Speech())
		{
			Speech()->setVolume(volume);
		}
	}

	double GetVolume() { return Speech() ? Speech()->getVolume() : 1.0; }

	void SetSpeed(const double speed)
	{
		if (Speech())
		{
			Speech()->setSpeed(speed);
		}
	}

	double GetSpeed() { return Speech() ? Speech()->getSpeed() : 1.0; }
}
