#pragma once
// The speech API's voice, voice tokens and token categories. Voices speak through espeak-ng, opened at run time;
// the audio goes to a source voice of the process's shared output device. Voice creation fails where espeak-ng
// is missing; a voice without an output device exists but does not speak.
#include <cstddef>
#include <functional>
#include <string>
#include "platform/ole32/ComClasses.hpp"

inline constexpr DWORD SPF_DEFAULT = 0;
inline constexpr DWORD SPF_ASYNC = 1;
inline constexpr DWORD SPF_PURGEBEFORESPEAK = 2;
inline constexpr DWORD SPF_IS_NOT_XML = 16;

enum SPRUNSTATE : DWORD
{
	SPRS_DONE = 1,
	SPRS_IS_SPEAKING = 2,
};

struct SPVOICESTATUS
{
	ULONG ulCurrentStream;
	ULONG ulLastStreamQueued;
	HRESULT hrLastResult;
	DWORD dwRunningState;
};

inline constexpr HRESULT SPERR_UNINITIALIZED = static_cast<HRESULT>(0x80045001u);
inline constexpr HRESULT SPERR_NOT_FOUND = static_cast<HRESULT>(0x8004503Au);

struct ISpObjectToken : IUnknown
{
	ORB_DECLARE_IID(ISpObjectToken, 0x500)
};

struct IEnumSpObjectTokens : IUnknown
{
	ORB_DECLARE_IID(IEnumSpObjectTokens, 0x501)
	virtual HRESULT GetCount(ULONG* count) = 0;
	virtual HRESULT Item(ULONG index, ISpObjectToken** token) = 0;
};

struct ISpObjectTokenCategory : IUnknown
{
	ORB_DECLARE_IID(ISpObjectTokenCategory, 0x502)
	virtual HRESULT SetId(LPCWSTR categoryId, BOOL createIfNotExist) = 0;
	// Attributes as "Name = value" pairs separated by ';'; only "Language" is known.
	virtual HRESULT EnumTokens(LPCWSTR requiredAttributes, LPCWSTR optionalAttributes,
	                           IEnumSpObjectTokens** tokens) = 0;
};

struct ISpVoice : IUnknown
{
	ORB_DECLARE_IID(ISpVoice, 0x503)
	// Null selects the default voice.
	virtual HRESULT SetVoice(ISpObjectToken* token) = 0;
	// 0 to 100.
	virtual HRESULT SetVolume(USHORT volume) = 0;
	// -10 to 10; 0 is the normal rate.
	virtual HRESULT SetRate(LONG rate) = 0;
	virtual HRESULT Speak(LPCWSTR text, DWORD flags, ULONG* streamNumber) = 0;
	virtual HRESULT GetStatus(SPVOICESTATUS* status, LPWSTR* lastBookmark) = 0;
	virtual HRESULT Pause() = 0;
	virtual HRESULT Resume() = 0;
};

inline constexpr CLSID CLSID_SpVoice{0x0B0A0500u, 0x4F52, 0x4242, {0x4F, 0x52, 0x42, 0x41, 0x4B, 0, 0, 2}};
inline constexpr CLSID CLSID_SpObjectTokenCategory{0x0B0A0501u, 0x4F52, 0x4242, {0x4F, 0x52, 0x42, 0x41, 0x4B, 0, 0, 2}};

namespace orb::platform
{
	// The soname the voices speak with.
	inline constexpr const char* SpeechLibrary = "libespeak-ng.so.1";

	HRESULT CreateSpVoice(REFIID riid, void** object);
	HRESULT CreateSpObjectTokenCategory(REFIID riid, void** object);

	// espeak-ng's words per minute for a voice rate: -8, 0 and 8 give 80, 175 and 450.
	[[nodiscard]] int SpeechWordsPerMinute(LONG rate);

	// Test seams: how many token searches (EnumTokens calls) were made, and each utterance as a voice queues it
	// (on the calling thread; null removes the hook).
	struct QueuedUtterance
	{
		std::string voice;
		int wordsPerMinute;
		USHORT volume;
		std::string text;
	};
	[[nodiscard]] std::size_t VoiceTokenSearchCount();
	void SetUtteranceHook(std::function<void(const QueuedUtterance&)> hook);
} // namespace orb::platform
