// The voice, its tokens and the token categories over the synthesis thread. A voice owns an XAudio2 engine of
// its own with a float stereo source voice on the shared output device; speech blocks are queued on it as they
// are synthesised, and their memory is freed once the voice has played everything queued.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <memory>
#include <vector>
#include "Sapi.hpp"
#include "SpeechEngine.hpp"
#include "platform/WideText.hpp"
#include "platform/xaudio2/XAudio2.hpp"

namespace orb::platform
{
	namespace
	{
		// Counts EnumTokens calls on a category whose id was set, whether or not a voice is found;
		// VoiceTokenSearchCount reads it.
		std::atomic<std::size_t> g_tokenSearches{0};
		// When set, Speak passes it each non-empty utterance, on the caller's thread, just before
		// queuing it.
		std::function<void(const QueuedUtterance&)> g_utteranceHook;

		constexpr const char* DefaultVoice = "en";

		// Locales with a voice of their own, then voices by primary language.
		struct LanguageVoice
		{
			std::uint32_t code;
			const char* voice;
		};
		constexpr LanguageVoice LocaleVoices[] = {
		    {0x401, "ar"}, {0x804, "cmn"}, {0xC04, "yue"}, {0x404, "cmn"}, {0xC09, "en"}, {0x809, "en"},
		    {0x409, "en-us"}, {0x40C, "fr"}, {0x407, "de"}, {0x439, "hi"}, {0x410, "it"}, {0x411, "ja"},
		    {0x412, "ko"}, {0x416, "pt-br"}, {0x419, "ru"}, {0x40A, "es"},
		};
		constexpr LanguageVoice PrimaryLanguageVoices[] = {
		    {0x01, "ar"}, {0x02, "bg"}, {0x03, "ca"}, {0x04, "cmn"}, {0x05, "cs"}, {0x06, "da"}, {0x07, "de"},
		    {0x08, "el"}, {0x09, "en"}, {0x0A, "es"}, {0x0B, "fi"}, {0x0C, "fr"}, {0x0D, "he"}, {0x0E, "hu"},
		    {0x0F, "is"}, {0x10, "it"}, {0x11, "ja"}, {0x12, "ko"}, {0x13, "nl"}, {0x14, "nb"}, {0x15, "pl"},
		    {0x16, "pt"}, {0x18, "ro"}, {0x19, "ru"}, {0x1A, "hr"}, {0x1B, "sk"}, {0x1D, "sv"}, {0x1E, "th"},
		    {0x1F, "tr"}, {0x21, "id"}, {0x22, "uk"}, {0x25, "et"}, {0x26, "lv"}, {0x27, "lt"}, {0x2A, "vi"},
		    {0x36, "af"}, {0x39, "hi"},
		};

		// Exact locale matches win over primary-language ones: 0x409 gives "en-us" from the first
		// table, while 0x1009 is not there and falls to 0x009, "en". A code in neither table, such
		// as 0x429, gives null.
		const char* VoiceForLocale(const std::uint32_t code)
		{
			for (const LanguageVoice& l : LocaleVoices)
			{
				if (l.code == code)
				{
					return l.voice;
				}
			}
			for (const LanguageVoice& l : PrimaryLanguageVoices)
			{
				// Masking with 0x3FF keeps the low ten bits: 0x80C & 0x3FF is 0x00C, which gives
				// "fr".
				if (l.code == (code & 0x3FF))
				{
					return l.voice;
				}
			}
			return nullptr;
		}

		// The hexadecimal locale of "Language = 409" (spaces optional); false for anything else.
		bool ParseLanguage(std::u16string_view attributes, std::uint32_t& code)
		{
			constexpr std::u16string_view Key = u"Language";
			const auto trimmed = [](std::u16string_view s) {
				while (!s.empty() && s.front() == u' ')
				{
					s.remove_prefix(1);
				}
				return s;
			};
			attributes = trimmed(attributes);
			if (attributes.substr(0, Key.size()) != Key)
			{
				return false;
			}
			attributes = trimmed(attributes.substr(Key.size()));
			if (attributes.empty() || attributes.front() != u'=')
			{
				return false;
			}
			attributes = trimmed(attributes.substr(1));
			code = 0;
			std::size_t digits = 0;
			// At most eight hex digits are read, and reading stops at the first other character.
			// So "Language=409;Gender=Female" yields 0x409 and anything after the digits is
			// ignored.
			for (; digits < attributes.size() && digits < 8; ++digits)
			{
				const char16_t c = attributes[digits];
				const int v = (c >= u'0' && c <= u'9') ? c - u'0'
				              : (c >= u'A' && c <= u'F') ? c - u'A' + 10
				              : (c >= u'a' && c <= u'f') ? c - u'a' + 10
				                                         : -1;
				if (v < 0)
				{
					break;
				}
				code = code * 16 + static_cast<std::uint32_t>(v);
			}
			// "Language =" with no digits is refused even though code was reset to 0.
			return digits > 0;
		}

		// A token naming one espeak-ng voice; SetVoice accepts only tokens of this type and takes
		// their name.
		class VoiceToken final : public ComObject<ISpObjectToken>
		{
		public:
			explicit VoiceToken(std::string voice) : name{std::move(voice)} {}
			HRESULT QueryInterface(REFIID riid, void** object) override { return queryAs<ISpObjectToken>(riid, object); }
			const std::string name;
		};

		// The tokens EnumTokens found, each held by its own reference; the list never changes
		// after EnumTokens returns it.
		class TokenEnumeration final : public ComObject<IEnumSpObjectTokens>
		{
		public:
			HRESULT QueryInterface(REFIID riid, void** object) override
			{
				return queryAs<IEnumSpObjectTokens>(riid, object);
			}
			HRESULT GetCount(ULONG* count) override
			{
				if (!count)
				{
					return E_POINTER;
				}
				*count = static_cast<ULONG>(tokens.size());
				return S_OK;
			}
			HRESULT Item(const ULONG index, ISpObjectToken** token) override
			{
				if (!token)
				{
					return E_POINTER;
				}
				*token = nullptr;
				if (index >= tokens.size())
				{
					return E_INVALIDARG;
				}
				*token = tokens[index].Get();
				(*token)->AddRef();
				return S_OK;
			}
			std::vector<ComPtr<VoiceToken>> tokens;
		};

		// EnumTokens fails until SetId has succeeded, and only the first of SetId's categories
		// yields voices.
		class TokenCategory final : public ComObject<ISpObjectTokenCategory>
		{
		public:
			HRESULT QueryInterface(REFIID riid, void** object) override
			{
				return queryAs<ISpObjectTokenCategory>(riid, object);
			}

			HRESULT SetId(LPCWSTR categoryId, BOOL) override
			{
				if (!categoryId)
				{
					return E_INVALIDARG;
				}
				// The desktop voices' category holds espeak-ng's voices; the server and system voice categories
				// exist but are empty.
				static constexpr std::u16string_view Categories[] = {
				    u"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Speech\\Voices",
				    u"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Speech Server\\v11.0\\Voices",
				    u"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Speech_OneCore\\Voices",
				};
				const std::u16string_view id{categoryId, WideLength(categoryId)};
				const auto* found = std::find(std::begin(Categories), std::end(Categories), id);
				if (found == std::end(Categories))
				{
					return SPERR_NOT_FOUND;
				}
				// Only the desktop voices entry sets m_holdsVoices; a later SetId with another
				// known id switches it off again.
				m_holdsVoices = (found == std::begin(Categories));
				m_set = true;
				return S_OK;
			}

			// The list holds at most one token: the required attribute must parse as a Language,
			// map to a voice name and be known to espeak-ng. Anything else, a null filter
			// included, gives an empty list that still succeeds.
			HRESULT EnumTokens(LPCWSTR required, LPCWSTR, IEnumSpObjectTokens** tokens) override
			{
				if (!tokens)
				{
					return E_POINTER;
				}
				*tokens = nullptr;
				if (!m_set)
				{
					return SPERR_UNINITIALIZED;
				}
				++g_tokenSearches;
				auto* list = new TokenEnumeration{};
				std::uint32_t code = 0;
				const char* voice = nullptr;
				if (m_holdsVoices && required && ParseLanguage({required, WideLength(required)}, code) &&
				    (voice = VoiceForLocale(code)) != nullptr)
				{
					// hasVoice waits for the synthesis thread to answer, so this call can wait
					// behind utterances already queued there.
					if (sapi::SpeechEngine* engine = sapi::SpeechEngine::Get(); engine && engine->hasVoice(voice))
					{
						list->tokens.emplace_back();
						list->tokens.back().Attach(new VoiceToken{voice});
					}
				}
				*tokens = list;
				return S_OK;
			}

		private:
			bool m_set = false;
			bool m_holdsVoices = false;
		};

		// The samples of one voice on their way to its source voice; shared with the synthesis thread.
		class SpeechOutput final : public sapi::ISpeechSink
		{
		public:
			// If the engine, the mastering voice or the source voice cannot be made, source()
			// stays null and SpVoice drops this output.
			explicit SpeechOutput(const int rate)
			{
				if (FAILED(XAudio2Create(&m_engine, 0, XAUDIO2_DEFAULT_PROCESSOR)) ||
				    FAILED(m_engine->CreateMasteringVoice(&m_master, 0, 0, 0, nullptr, nullptr, AudioCategory_Other)))
				{
					return;
				}
				// A stereo 32-bit float frame is two 4-byte samples, so block align is 8 and a
				// 22050 Hz rate gives 176400 bytes per second.
				const WAVEFORMATEX format{WAVE_FORMAT_IEEE_FLOAT, 2, static_cast<DWORD>(rate),
				                          static_cast<DWORD>(rate) * 8, 8, 32, 0};
				if (SUCCEEDED(m_engine->CreateSourceVoice(&m_source, &format, 0, 2.0f, nullptr)))
				{
					m_source->Start();
				}
			}

			// Voices are destroyed before the engine that owns them is released.
			~SpeechOutput() override
			{
				if (m_source)
				{
					m_source->DestroyVoice();
				}
				if (m_master)
				{
					m_master->DestroyVoice();
				}
				if (m_engine)
				{
					m_engine->Release();
				}
			}

			[[nodiscard]] IXAudio2SourceVoice* source() const noexcept { return m_source; }

			// A new utterance: it and those after it are heard, those before it no longer when purging.
			std::uint64_t begin(const bool purge)
			{
				std::lock_guard lock{m_mutex};
				if (purge)
				{
					purgeLocked();
				}
				++m_pending;
				return m_generation;
			}

			// Synthesis still running stops at its next block; nothing queued is heard.
			void purge()
			{
				std::lock_guard lock{m_mutex};
				purgeLocked();
			}

			// Runs on the synthesis thread. Mono samples go to both channels scaled by 1/32768:
			// -32768 becomes -1.0 and 16384 becomes 0.5. So 100 samples make 100 frames, or 800
			// bytes.
			bool write(const short* samples, const int count, const std::uint64_t generation) override
			{
				std::lock_guard lock{m_mutex};
				// A different generation means a purge came after begin; false aborts that
				// utterance.
				if (generation != m_generation)
				{
					return false;
				}
				// The final callback has no samples; true lets the utterance end normally.
				if (count <= 0)
				{
					return true;
				}
				auto frames = std::make_unique<float[]>(2 * static_cast<std::size_t>(count));
				for (int i = 0; i < count; ++i)
				{
					frames[2 * i] = frames[2 * i + 1] = static_cast<float>(samples[i]) / 32768.0f;
				}
				XAUDIO2_BUFFER buffer{};
				buffer.AudioBytes = static_cast<UINT32>(count) * 8;
				buffer.pAudioData = reinterpret_cast<const BYTE*>(frames.get());
				if (FAILED(m_source->SubmitSourceBuffer(&buffer)))
				{
					return false;
				}
				// XAudio2 reads this memory while it plays, so it is kept until a purge or until
				// speaking() sees the queue empty.
				m_buffers.push_back(std::move(frames));
				return true;
			}

			// Called once for each begin, by the synthesis thread after synthesis or by Speak for
			// empty text; it wakes waitUntilIdle.
			void finished() override
			{
				{
					std::lock_guard lock{m_mutex};
					--m_pending;
				}
				m_idle.notify_all();
			}

			// Waits (a bounded time) for the synthesis thread to be done with this output's utterances, so that
			// no job outlives the voice.
			void waitUntilIdle()
			{
				std::unique_lock lock{m_mutex};
				m_idle.wait_for(lock, std::chrono::seconds{10}, [&] { return m_pending == 0; });
			}

			// Played blocks are freed only here or on purge, so their memory stays until status is
			// polled.
			bool speaking()
			{
				std::lock_guard lock{m_mutex};
				XAUDIO2_VOICE_STATE state{};
				m_source->GetState(&state, XAUDIO2_VOICE_NOSAMPLESPLAYED);
				if (state.BuffersQueued == 0)
				{
					m_buffers.clear(); // all heard: the source voice holds none of them any more
				}
				return m_pending > 0 || state.BuffersQueued > 0;
			}

		private:
			// Raising the generation makes every block of an earlier begin fail in write, which
			// stops its synthesis at the next block; the flush drops what the source voice still
			// has queued.
			void purgeLocked()
			{
				++m_generation;
				m_source->FlushSourceBuffers();
				m_buffers.clear();
			}

			IXAudio2* m_engine = nullptr;
			IXAudio2MasteringVoice* m_master = nullptr;
			IXAudio2SourceVoice* m_source = nullptr;
			std::mutex m_mutex;
			std::condition_variable m_idle;
			// Raised on each purge; utterances carry the value begin returned.
			std::uint64_t m_generation = 0;
			// Utterances begun but not yet finished.
			int m_pending = 0;
			std::vector<std::unique_ptr<float[]>> m_buffers;
		};

		class SpVoice final : public ComObject<ISpVoice>
		{
		public:
			explicit SpVoice(sapi::SpeechEngine& engine) : m_engine{engine}
			{
				// The output is shared so that queued utterances keep their sink alive after this
				// voice is released.
				auto output = std::make_shared<SpeechOutput>(engine.sampleRate());
				if (output->source())
				{
					m_output = std::move(output);
				}
			}
			// Purging first makes a running utterance stop at its next block, so the bounded wait
			// is usually short.
			~SpVoice() override
			{
				if (m_output)
				{
					m_output->purge();
					m_output->waitUntilIdle();
				}
			}

			HRESULT QueryInterface(REFIID riid, void** object) override { return queryAs<ISpVoice>(riid, object); }

			// A null token restores the default voice; tokens not made by EnumTokens are refused.
			HRESULT SetVoice(ISpObjectToken* token) override
			{
				if (!token)
				{
					m_voice = DefaultVoice;
					return S_OK;
				}
				const auto* ours = dynamic_cast<VoiceToken*>(token);
				if (!ours)
				{
					return E_INVALIDARG;
				}
				m_voice = ours->name;
				return S_OK;
			}

			HRESULT SetVolume(const USHORT volume) override
			{
				if (volume > 100)
				{
					return E_INVALIDARG;
				}
				m_volume = volume;
				// 0 to 100 maps linearly onto the source voice's gain, so 50 becomes 0.5; without
				// an output the value is only kept for the hook.
				return m_output ? m_output->source()->SetVolume(static_cast<float>(volume) / 100.0f) : S_OK;
			}

			// The full -10 to 10 range is accepted, though SpeechWordsPerMinute treats anything
			// beyond 8 either way as 8.
			HRESULT SetRate(const LONG rate) override
			{
				if (rate < -10 || rate > 10)
				{
					return E_INVALIDARG;
				}
				m_rate = rate;
				return S_OK;
			}

			HRESULT Speak(LPCWSTR text, const DWORD flags, ULONG* streamNumber) override
			{
				if (!m_output)
				{
					return SPERR_UNINITIALIZED;
				}
				const std::u16string_view wide = text ? std::u16string_view{text, WideLength(text)} : std::u16string_view{};
				// Always asynchronous: the call returns once the text is queued.
				sapi::Utterance u;
				u.sink = m_output;
				// begin runs even for empty text, so SPF_PURGEBEFORESPEAK still silences what was
				// queued; finished() below balances its pending count.
				u.generation = m_output->begin((flags & SPF_PURGEBEFORESPEAK) != 0);
				if (wide.empty())
				{
					m_output->finished();
				}
				else
				{
					u.voiceName = m_voice;
					u.wordsPerMinute = SpeechWordsPerMinute(m_rate);
					u.text = Utf16ToUtf8(wide);
					if (g_utteranceHook)
					{
						g_utteranceHook({u.voiceName, u.wordsPerMinute, m_volume, u.text});
					}
					m_engine.speak(std::move(u));
				}
				// Every call takes a new stream number, empty text included.
				if (streamNumber)
				{
					*streamNumber = ++m_streams;
				}
				return S_OK;
			}

			HRESULT GetStatus(SPVOICESTATUS* status, LPWSTR* lastBookmark) override
			{
				if (!status)
				{
					return E_POINTER;
				}
				if (lastBookmark)
				{
					*lastBookmark = nullptr;
				}
				*status = {};
				// The last stream queued is reported as the current one as well.
				status->ulCurrentStream = status->ulLastStreamQueued = m_streams;
				status->dwRunningState = (m_output && m_output->speaking()) ? SPRS_IS_SPEAKING : SPRS_DONE;
				return S_OK;
			}

			// Stopping the source voice pauses playback only; synthesis keeps queuing blocks,
			// which play after Resume.
			HRESULT Pause() override { return m_output ? m_output->source()->Stop() : S_OK; }
			HRESULT Resume() override { return m_output ? m_output->source()->Start() : S_OK; }

		private:
			sapi::SpeechEngine& m_engine;
			std::shared_ptr<SpeechOutput> m_output;
			std::string m_voice = DefaultVoice;
			USHORT m_volume = 100;
			LONG m_rate = 0;
			ULONG m_streams = 0;
		};

		// Hands out the interface asked for; the object goes when that fails.
		template <class Object> HRESULT Hand(Object* object, REFIID riid, void** out)
		{
			const HRESULT hr = object->QueryInterface(riid, out);
			object->Release();
			return hr;
		}
	} // namespace

	HRESULT CreateSpVoice(REFIID riid, void** object)
	{
		sapi::SpeechEngine* engine = sapi::SpeechEngine::Get();
		if (!engine)
		{
			// Without a working engine the class reports itself as not registered.
			return REGDB_E_CLASSNOTREG;
		}
		return Hand(new SpVoice{*engine}, riid, object);
	}

	HRESULT CreateSpObjectTokenCategory(REFIID riid, void** object)
	{
		if (!sapi::SpeechEngine::Get())
		{
			return REGDB_E_CLASSNOTREG;
		}
		return Hand(new TokenCategory{}, riid, object);
	}

	std::size_t VoiceTokenSearchCount() { return g_tokenSearches.load(); }

	void SetUtteranceHook(std::function<void(const QueuedUtterance&)> hook) { g_utteranceHook = std::move(hook); }

	// Rate -4 gives 175 + lround(-47.5) = 127, rate 3 gives 175 + lround(103.125) = 278, and 10 is
	// clamped to 8, giving 450.
	int SpeechWordsPerMinute(const LONG rate)
	{
		// -8 .. 0 .. 8 onto espeak-ng's 80 .. 175 .. 450 words per minute, in straight lines on each side.
		const LONG r = std::clamp<LONG>(rate, -8, 8);
		return r < 0 ? 175 + static_cast<int>(std::lround(r * (175 - 80) / 8.0))
		             : 175 + static_cast<int>(std::lround(r * (450 - 175) / 8.0));
	}
} // namespace orb::platform
