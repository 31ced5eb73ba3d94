/*
 * Speaks text through a SAPI voice that init creates. Without that voice, hasLanguage, speak and
 * isSpeaking return false and pause and resume do nothing. hasLanguage maps a locale to the first
 * matching voice token and caches it. speak looks the token up there and applies it with the
 * stored volume and speed before each asynchronous utterance.
 */
#include "CTextToSpeech.hpp"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include "foundation/Unicode.hpp"
#include "runtime/Logger.hpp"

namespace orb
{
	IOrbakTextToSpeech* IOrbakTextToSpeech::Create() { return new CTextToSpeech(); }

	namespace
	{
		USHORT VoiceVolume(const double volume)
		{
			// Maps 0..1 onto SAPI's 0..100, truncating: 0.755 gives 75.
			return static_cast<USHORT>(std::trunc(std::clamp(volume * 100.0, 0.0, 100.0)));
		}

		LONG VoiceRate(const double speed)
		{
			// Speed 1 is rate 0 and each 1/8 of speed is one rate step, capped at ±8: 2 gives 8,
			// 1.3 gives 2 (2.4 truncated), 0.7 gives -2.
			return static_cast<LONG>(std::trunc(std::clamp((speed - 1.0) * 8.0, -8.0, 8.0)));
		}

		// The first category that has a voice for the attributes, searched in this order.
		ComPtr<IEnumSpObjectTokens> FindVoiceTokens(const std::u16string& attributes)
		{
			// SetId with FALSE does not create a missing category. A category that fails at any
			// step is skipped, and nullptr means none had a match.
			for (const char16_t* category : {u"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Speech\\Voices",
			                                 u"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Speech Server\\v11.0\\Voices",
			                                 u"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Speech_OneCore\\Voices"})
			{
				ComPtr<ISpObjectTokenCategory> tokenCategory;
				ComPtr<IEnumSpObjectTokens> tokens;
				ULONG count = 0;
				if (SUCCEEDED(CoCreateInstance(CLSID_SpObjectTokenCategory, nullptr, CLSCTX_INPROC_SERVER,
				                               __uuidof(ISpObjectTokenCategory),
				                               reinterpret_cast<void**>(tokenCategory.GetAddressOf()))) &&
				    SUCCEEDED(tokenCategory->SetId(category, FALSE)) &&
				    SUCCEEDED(tokenCategory->EnumTokens(attributes.c_str(), nullptr, tokens.GetAddressOf())) &&
				    SUCCEEDED(tokens->GetCount(&count)) && count > 0)
				{
					return tokens;
				}
			}
			return nullptr;
		}

		std::u16string LanguageAttribute(const uint32 code)
		{
			char hex[16];
			// The code goes in as upper-case hex without leading zeros: 1041 becomes "Language =
			// 411".
			const int n = std::snprintf(hex, sizeof(hex), "%X", code);
			std::u16string text = u"Language = ";
			text.append(hex, hex + n);
			return text;
		}
	} // namespace

	CTextToSpeech::CTextToSpeech() { m_voiceTokens.max_load_factor(0.9f); }

	CTextToSpeech::~CTextToSpeech()
	{
		LOG_TRACE(U"CTextToSpeech::~CTextToSpeech()");
		m_voiceTokens.clear();
		m_voice.Reset();
	}

	void CTextToSpeech::init()
	{
		LOG_TRACE(U"CTextToSpeech::init()");
		// Reset first so a repeated init releases the earlier voice; when creation fails m_voice
		// stays empty.
		m_voice.Reset();
		if (FAILED(CoCreateInstance(CLSID_SpVoice, nullptr, CLSCTX_ALL, __uuidof(ISpVoice),
		                            reinterpret_cast<void**>(m_voice.GetAddressOf()))))
		{
			LOG_WARNING(U"⚠️ TextToSpeech unavailable");
		}
		else
		{
			LOG_INFO(U"ℹ️ TextToSpeech available");
		}
		LOG_INFO(U"ℹ️ CTextToSpeech initialized");
	}

	bool CTextToSpeech::hasLanguage(const int32 languageCode)
	{
		if (!m_voice)
		{
			return false;
		}
		const auto code = static_cast<uint32>(languageCode);
		if (code == 0)
		{
			// An entry with an empty token lets speak's lookup pass nullptr, which SetVoice takes
			// as the default voice.
			m_voiceTokens.try_emplace(0);
			return true;
		}
		if (const auto it = m_voiceTokens.find(code); it != m_voiceTokens.end())
		{
			return static_cast<bool>(it->second);
		}
		const ComPtr<IEnumSpObjectTokens> tokens = FindVoiceTokens(LanguageAttribute(code));
		if (!tokens)
		{
			return false; // not stored: searched again next time
		}
		ComPtr<ISpObjectToken> token;
		// Only the first matching voice is kept. If Item fails the empty token is cached, so later
		// calls answer false without searching.
		const bool found = SUCCEEDED(tokens->Item(0, token.GetAddressOf()));
		m_voiceTokens[code] = token;
		return found;
	}

	void CTextToSpeech::setDefaultLanguage(const int32 languageCode) { m_defaultLanguage = languageCode; }

	int32 CTextToSpeech::getDefaultLanguage() const { return m_defaultLanguage; }

	bool CTextToSpeech::speak(const StringView text, int32 languageCode)
	{
		if (!m_voice)
		{
			return false;
		}
		if (languageCode == 0)
		{
			// With a default of 0 as well, the system voice is used.
			languageCode = m_defaultLanguage;
		}
		ISpObjectToken* token = nullptr;
		// An unknown language leaves token null and falls back to the default voice rather than
		// failing.
		if (hasLanguage(languageCode))
		{
			token = m_voiceTokens[static_cast<uint32>(languageCode)].Get();
		}
		// Volume and rate are set again on each call, after the voice.
		if (FAILED(m_voice->SetVoice(token)) || FAILED(m_voice->SetVolume(VoiceVolume(m_volume))) ||
		    FAILED(m_voice->SetRate(VoiceRate(m_speed))))
		{
			return false;
		}
		const std::u16string wide = Unicode::ToWstring(text);
		// SPF_IS_NOT_XML speaks any markup in the text literally.
		return SUCCEEDED(m_voice->Speak(wide.c_str(), SPF_ASYNC | SPF_PURGEBEFORESPEAK | SPF_IS_NOT_XML, nullptr));
	}

	bool CTextToSpeech::isSpeaking() const
	{
		SPVOICESTATUS status{};
		return m_voice && SUCCEEDED(m_voice->GetStatus(&status, nullptr)) && status.dwRunningState == SPRS_IS_SPEAKING;
	}

	void CTextToSpeech::pause()
	{
		if (m_voice)
		{
			m_voice->Pause();
		}
	}

	void CTextToSpeech::resume()
	{
		if (m_voice)
		{
			m_voice->Resume();
		}
	}

	void CTextToSpeech::setVolume(const double volume)
	{
		if (std::isnan(volume))
		{
			return; // no value to clamp
		}
		// The stored value is clamped here; VoiceVolume clamps the raw one on its own.
		m_volume = std::clamp(volume, 0.0, 1.0);
		if (m_voice)
		{
			m_voice->SetVolume(VoiceVolume(volume));
		}
	}

	double CTextToSpeech::getVolume() const { return m_volume; }

	void CTextToSpeech::setSpeed(const double speed)
	{
		if (std::isnan(speed))
		{
			return;
		}
		m_speed = std::clamp(speed, 0.0, 2.0);
		if (m_voice)
		{
			m_voice->SetRate(VoiceRate(speed));
		}
	}

	double CTextToSpeech::getSpeed() const { return m_speed; }
}
