// Print: values streamed into one statement become one entry of the print overlay when the statement's buffer
// is released.
#include <angelscript.h>
#include <memory>
#include <string>
#include "ScriptSystemBindings.hpp"
#include "script/ScriptBinding.hpp"
#include "script/ScriptFormat.hpp"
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
			static TextBuffer* CreateWith(const String& text, const void*) { return Create()->append(text); }
			static TextBuffer* CreateWithAny(const void* value, const int32 typeId, const void*)
			{
				return Create()->appendAny(value, typeId);
			}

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

			TextBuffer* appendAny(const void* value, const int32 typeId)
			{
				m_buffer->string += FormatScriptValue(&value, &typeId, 1);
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

		void ClearPrint()
		{
			if (IOrbakPrint* overlay = orb::detail::Engine<IOrbakPrint>())
			{
				overlay->clear();
			}
		}

		// The read-only byte the constant names; it carries only the operators.
		constexpr uint8 PrintConstant = 0;

		template <class B> void RegisterTextBuffer(asIScriptEngine* engine, const char* buffer, const char* impl)
		{
			const std::string b{buffer};
			engine->RegisterObjectBehaviour(buffer, asBEHAVE_FACTORY, (b + "@ f()").c_str(), asFUNCTION(B::Create), asCALL_CDECL);
			engine->RegisterObjectBehaviour(buffer, asBEHAVE_ADDREF, "void f()", asMETHOD(B, addRef), asCALL_THISCALL);
			engine->RegisterObjectBehaviour(buffer, asBEHAVE_RELEASE, "void f()", asMETHOD(B, release), asCALL_THISCALL);
			engine->RegisterObjectMethod(buffer, (b + "& opShl(const String&in text)").c_str(), asMETHOD(B, append), asCALL_THISCALL);
			engine->RegisterObjectMethod(buffer, (b + "& opShl(const ?&in)").c_str(), asMETHOD(B, appendAny), asCALL_THISCALL);
			engine->RegisterObjectMethod(impl, (b + "@ opShl(const String&in text) const").c_str(), asFUNCTION(B::CreateWith),
			                             asCALL_CDECL_OBJLAST);
			engine->RegisterObjectMethod(impl, (b + "@ opShl(const ?&in) const").c_str(), asFUNCTION(B::CreateWithAny),
			                             asCALL_CDECL_OBJLAST);
		}
	} // namespace

	void RegisterPrint(asIScriptEngine* engine)
	{
		RegisterTextBuffer<TextBuffer<AddToOverlay>>(engine, "PrintBuffer", "Print_impl");
		engine->RegisterGlobalProperty("const Print_impl Print", const_cast<uint8*>(&PrintConstant));
		engine->RegisterGlobalFunction("void ClearPrint()", asFUNCTION(ClearPrint), asCALL_CDECL);
	}
} // namespace orb::script
