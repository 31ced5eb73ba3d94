// Print and Say: values streamed into one statement become one entry of the print overlay, or one utterance,
// when the statement's buffer is released.
#include <angelscript.h>
#include <memory>
#include <string>
#include "ScriptSystemBindings.hpp"
#include "ScriptTextArguments.hpp"
#include "script/ScriptBinding.hpp"
#include "audio/TextToSpeech.hpp"
#include "foundation/Format.hpp"
#include "runtime/EngineContext.hpp"
#include "text/IOrbakPrint.hpp"

using namespace AngelScript;

namespace orb::script
{
	namespace
	{
		// The counted record behind a streaming statement; Deliver receives the text at the last release.
		template <void (*Deliver)(const String&)> class TextBuffer
		{
		public:
			static TextBuffer* Create() { return new TextBuffer(); }

			// The constant's <<: a new record holding the first text.
			static TextBuffer* CreateWith(const String& text, const void*) { return Create()->append(text); }
			static TextBuffer* CreateWithText(const uint8&, String&& text) { return Create()->append(text); }

			// The record's <<: one more text, the same record.
			static TextBuffer& AppendText(TextBuffer& self, String&& text) { return *self.append(text); }

			void addRef() { ++m_count; }

			void release()
			{
				if (--m_count == 0)
				{
					Deliver(m_buffer->string);
					delete this;
				}
			}

			TextBuffer* append(const String& text)
			{
				m_buffer->string += text;
				return this;
			}

		private:
			TextBuffer() = default;

			std::unique_ptr<FormatBuffer> m_buffer = std::make_unique<FormatBuffer>();
			int32 m_count = 1;
		};

		void AddToOverlay(const String& text)
		{
			if (IOrbakPrint* overlay = orb::detail::Engine<IOrbakPrint>())
			{
				overlay->add(text);
			}
		}

		// A failed or absent speech service is silent to the script.
		void SpeakText(const String& text) { (void)TextToSpeech::Speak(text, LanguageCode::Unspecified); }

		void ClearPrint()
		{
			if (IOrbakPrint* overlay = orb::detail::Engine<IOrbakPrint>())
			{
				overlay->clear();
			}
		}

		// The read-only values the constants name; they carry only the operators. The script engine copies a
		// value smaller than a word as a whole 32-bit word, so each keeps a zeroed word.
		constexpr uint64 PrintConstant = 0;
		constexpr uint64 SayConstant = 0;

		template <class B>
		void RegisterTextBuffer(asIScriptEngine* engine, const char* buffer, const char* impl, const char* constant,
		                        const uint64* address)
		{
			const std::string b{buffer};
			engine->RegisterObjectBehaviour(buffer, asBEHAVE_FACTORY, (b + "@ f()").c_str(), asFUNCTION(B::Create), asCALL_CDECL);
			engine->RegisterObjectBehaviour(buffer, asBEHAVE_ADDREF, "void f()", asMETHOD(B, addRef), asCALL_THISCALL);
			engine->RegisterObjectBehaviour(buffer, asBEHAVE_RELEASE, "void f()", asMETHOD(B, release), asCALL_THISCALL);
			engine->RegisterObjectMethod(buffer, (b + "& opShl(const String&in text)").c_str(), asMETHOD(B, append), asCALL_THISCALL);
			RegisterTextMethods<B::AppendText>(engine, buffer, b + "& opShl", ")", 1, 1);
			engine->RegisterObjectMethod(impl, (b + "@ opShl(const String&in text) const").c_str(), asFUNCTION(B::CreateWith),
			                             asCALL_CDECL_OBJLAST);
			RegisterTextMethods<B::CreateWithText>(engine, impl, b + "@ opShl", ") const", 1, 1);
			engine->RegisterGlobalProperty(constant, const_cast<uint64*>(address));
		}
	} // namespace

	void RegisterSay(asIScriptEngine* engine)
	{
		RegisterTextBuffer<TextBuffer<SpeakText>>(engine, "SayBuffer", "Say_impl", "const Say_impl Say", &SayConstant);
	}

	void RegisterPrint(asIScriptEngine* engine)
	{
		RegisterTextBuffer<TextBuffer<AddToOverlay>>(engine, "PrintBuffer", "Print_impl", "const Print_impl Print",
		                                             &PrintConstant);
		engine->RegisterGlobalFunction("void ClearPrint()", asFUNCTION(ClearPrint), asCALL_CDECL);
	}
} // namespace orb::script
