/*
 * Hosts the AngelScript engine for the program: init creates and configures it, registers every
 * script binding and records this host in the engine's user data, after which scripts are compiled
 * from code or files into records kept under asset IDs. Compiler messages reach the shared
 * `m_messages` through the engine's message callback until retrieveMessages takes them. Every
 * per-ID accessor forwards to the record that `m_scripts[id]` yields. releaseAll, called by
 * shutdown and by the destructor, runs at most once per successful init, destroying the records
 * before the engine.
 */
#include "CScript.hpp"
#include <angelscript.h>
#include <new>
#include "ScriptBinding.hpp"
#include "ScriptRegistration.hpp"
#include "bindings/ScriptMediaBindings.hpp"
#include "bindings/ScriptShapes.hpp"
#include "bindings/ScriptSystemBindings.hpp"
#include "bindings/ScriptTextureBindings.hpp"
#include "runtime/EngineContext.hpp"
#include "foundation/FileSystem.hpp"
#include "foundation/Format.hpp"
#include "foundation/Unicode.hpp"
#include "runtime/Logger.hpp"

using namespace AngelScript;

namespace orb
{
	namespace
	{
		// Engine user-data key under which the host finds itself from the script engine.
		constexpr asPWORD HostUserDataKey = 3001;
		// Deep recursion ends in a script exception at 50000 nested calls instead of growing
		// without bound.
		constexpr asPWORD MaxScriptCallDepth = 50000;
		// 256 << 20 = 268435456 bytes, a 256 MiB ceiling on the script stack.
		constexpr asPWORD MaxScriptStackBytes = asPWORD{256} << 20;

		// Formats each compiler message twice: the full section goes to the app log, and an entry
		// with the section passed through FileSystem::FileName is appended to the `Array<String>`
		// handed over as `param`.
		void ScriptMessageCallback(const asSMessageInfo* message, void* param)
		{
			// Indexed by the AngelScript message type: error 0, warning 1, information 2.
			static constexpr const char32* TypeNames[3] = {U"error", U"warning", U"info"};
			const int typeIndex = static_cast<int>(message->type);
			// A type outside 0 to 2 is shown as "info", so an index of 3 never reads past the
			// table.
			const StringView type = ((typeIndex >= 0) && (typeIndex < 3)) ? TypeNames[typeIndex] : U"info";
			// A null section or message becomes an empty string before widening.
			const String section = Unicode::Widen(message->section ? message->section : "");
			const String text = Unicode::Widen(message->message ? message->message : "");
			String entry = Fmt(U"[{}] {}({}): {}", type, FileSystem::FileName(section), message->row, text);
			Logger::WriteApp(Fmt(U"{}({}): {}: {}", section, message->row, type, text));
			static_cast<Array<String>*>(param)->push_back(std::move(entry));
		}

		// Called inside the script engine's catch of an exception that a registered function threw: running out of
		// memory is named as such; anything else keeps the script engine's "Caught an exception from the application".
		void TranslateAppException(asIScriptContext* context, void*)
		{
			// Rethrowing the current exception inside a try lets the catch clauses below sort it
			// by type; this works only because the engine calls this from its own catch block.
			try
			{
				throw;
			}
			catch (const std::bad_alloc&)
			{
				context->SetException(script::OutOfMemoryException);
			}
			catch (...)
			{
			}
		}
	} // namespace

	// Returns a new host that is not yet initialised; the caller owns it.
	IOrbakScript* IOrbakScript::Create() { return new CScript(); }

	CScript::CScript() = default;

	CScript::~CScript()
	{
		LOG_TRACE(U"CScript::~CScript()");
		// Does nothing unless init succeeded and shutdown has not already run.
		releaseAll();
	}

	bool CScript::init()
	{
		LOG_TRACE(U"CScript::init()");
		m_engine = asCreateScriptEngine(ANGELSCRIPT_VERSION);
		if (!m_engine)
		{
			return false;
		}
		// Any failing setting short-circuits the rest, so the engine is discarded as a whole
		// rather than left partly configured.
		const bool configured =
		    (m_engine->SetMessageCallback(asFUNCTION(ScriptMessageCallback), &m_messages, asCALL_CDECL) >= 0) &&
		    (m_engine->SetEngineProperty(asEP_REQUIRE_ENUM_SCOPE, 1) >= 0) &&
		    (m_engine->SetEngineProperty(asEP_DISALLOW_EMPTY_LIST_ELEMENTS, 1) >= 0) &&
		    (m_engine->SetEngineProperty(asEP_ALLOW_UNSAFE_REFERENCES, 1) >= 0) &&
		    // Endless recursion ends in the script exception "Stack overflow" instead of a call stack that grows
		    // without bound; no real script nests calls this deep.
		    (m_engine->SetEngineProperty(asEP_MAX_CALL_STACK_SIZE, MaxScriptCallDepth) >= 0) &&
		    // So do calls of large frames, whose stack would otherwise reach gigabytes within that depth.
		    (m_engine->SetEngineProperty(asEP_MAX_STACK_SIZE, MaxScriptStackBytes) >= 0) &&
		    (m_engine->SetTranslateAppExceptionCallback(asFUNCTION(TranslateAppException), nullptr, asCALL_CDECL) >= 0);
		if (!configured)
		{
			// Nothing else would ever release an engine that init gave up on.
			m_engine->ShutDownAndRelease();
			m_engine = nullptr;
			return false;
		}
		// Set only once configuration has succeeded, so FromEngine finds a host only for an engine
		// that init kept.
		m_engine->SetUserData(this, HostUserDataKey);

		RegisterScriptArray(m_engine);
		RegisterScriptGrid(m_engine);
		RegisterTypes(m_engine);
		RegisterNumericFunctions(m_engine);
		RegisterArgSamplingRate(m_engine);
		RegisterFormat(m_engine);
		RegisterString(m_engine);
		RegisterNone(m_engine);
		RegisterOptional(m_engine);
		script::RegisterDuration(m_engine);
		script::RegisterDate(m_engine);
		script::RegisterDateTime(m_engine);
		script::RegisterTime(m_engine);
		script::RegisterStopwatch(m_engine);
		script::RegisterCustomStopwatch(m_engine);
		script::RegisterTimer(m_engine);
		script::RegisterMillisecClock(m_engine);
		script::RegisterMicrosecClock(m_engine);
		script::RegisterRDTSCClock(m_engine);
		RegisterColor(m_engine);
		RegisterColorF(m_engine);
		RegisterPalette(m_engine);
		RegisterHSV(m_engine);
		RegisterPoint(m_engine);
		RegisterFloat2(m_engine);
		RegisterVec2(m_engine);
		RegisterVec3(m_engine);
		RegisterVec4(m_engine);
		RegisterCircular(m_engine);
		RegisterOffsetCircular(m_engine);
		RegisterMat3x2(m_engine);
		script::RegisterBezier2(m_engine);
		script::RegisterBezier3(m_engine);
		script::RegisterLine(m_engine);
		script::RegisterRect(m_engine);
		script::RegisterRectF(m_engine);
		script::RegisterCircle(m_engine);
		script::RegisterEllipse(m_engine);
		script::RegisterTriangle(m_engine);
		script::RegisterQuad(m_engine);
		script::RegisterRoundRect(m_engine);
		script::RegisterPolygon(m_engine);
		script::RegisterLineString(m_engine);
		script::RegisterFloatRect(m_engine);
		script::RegisterLineStyle(m_engine);
		script::RegisterShape2D(m_engine);
		script::RegisterRandom(m_engine);
		script::RegisterMathConstants(m_engine);
		script::RegisterMathFunctions(m_engine);
		script::RegisterPeriodic(m_engine);
		script::RegisterEasing(m_engine);
		script::RegisterImage(m_engine);
		script::RegisterTextToSpeech(m_engine);
		script::RegisterSay(m_engine);
		script::RegisterKey(m_engine);
		script::RegisterMouse(m_engine);
		script::RegisterPianoKeyAndGMInstrument(m_engine);
		script::RegisterWave(m_engine);
		script::RegisterAudio(m_engine);
		script::RegisterTextureFormat(m_engine);
		script::RegisterTexture(m_engine);
		script::RegisterTextureRegion(m_engine);
		script::RegisterTexturedQuad(m_engine);
		script::RegisterTexturedCircle(m_engine);
		script::RegisterTexturedRoundRect(m_engine);
		script::RegisterDynamicTexture(m_engine);
		script::RegisterFont(m_engine);
		script::RegisterDrawableText(m_engine);
		script::RegisterTransformer2D(m_engine);
		script::RegisterScopedViewport2D(m_engine);
		script::RegisterEmoji(m_engine);
		script::RegisterIcon(m_engine);
		script::RegisterPrint(m_engine);
		script::RegisterSystem(m_engine);
		script::RegisterWindow(m_engine);
		script::RegisterCursor(m_engine);
		script::RegisterGraphics(m_engine);
		script::RegisterScene(m_engine);
		script::RegisterProfiler(m_engine);
		script::RegisterDialog(m_engine);

		// The manager's null data is built on this engine, so it needs the engine to exist first.
		m_scripts.setNullData(std::make_unique<ScriptData>(m_engine));
		// Cleared only after every step has succeeded; a failed init leaves it true, and
		// releaseAll then leaves the null engine alone.
		m_shutDown = false;
		LOG_INFO(U"ℹ️ CScript initialized");
		return true;
	}

	void CScript::shutdown() { releaseAll(); }

	void CScript::releaseAll()
	{
		// Makes shutdown followed by destruction release only once.
		if (m_shutDown)
		{
			return;
		}
		// The script records were built on the engine, so they are destroyed before the engine is
		// shut down.
		m_scripts.destroy();
		m_engine->ShutDownAndRelease();
		m_engine = nullptr;
		m_shutDown = true;
	}

	AssetID CScript::add(std::unique_ptr<ScriptData> data)
	{
		// An invalid record is discarded here and yields ID 0, which the create functions also
		// return for empty input.
		if (!data->isValid())
		{
			return 0;
		}
		// The pointer is taken before the move so that the record can still be reached once the
		// manager owns it.
		ScriptData* record = data.get();
		const AssetID id = m_scripts.add(std::move(data), String{});
		if (id != 0)
		{
			// The record learns its own ID only when the manager accepted it.
			record->setScriptID(id);
		}
		return id;
	}

	AssetID CScript::createFromCode(const String& code, const ScriptCompileOption option)
	{
		if (code.isEmpty())
		{
			// An empty string is rejected before any record is built or compiled.
			return 0;
		}
		return add(std::make_unique<ScriptData>(ScriptData::FromCode{}, code, m_engine, option));
	}

	AssetID CScript::createFromFile(const String& path, const ScriptCompileOption option)
	{
		if (path.isEmpty())
		{
			return 0;
		}
		return add(std::make_unique<ScriptData>(ScriptData::FromFile{}, path, m_engine, option));
	}

	void CScript::release(const AssetID id) { m_scripts.erase(id); }

	asIScriptFunction* CScript::getFunction(const AssetID id, const String& declaration)
	{
		return m_scripts[id]->getFunction(declaration);
	}

	std::shared_ptr<ScriptModuleData> CScript::getModuleData(const AssetID id) { return m_scripts[id]->moduleData(); }

	bool CScript::isCompiled(const AssetID id) { return m_scripts[id]->isCompiled(); }

	void CScript::setSystemUpdateCallback(const AssetID id, const ScriptSystemUpdateCallback& callback)
	{
		m_scripts[id]->setSystemUpdateCallback(callback);
	}

	bool CScript::reload(const AssetID id, const ScriptCompileOption option)
	{
		// The record is given its own ID along with the compile option.
		return m_scripts[id]->reload(option, id);
	}

	const String& CScript::getPath(const AssetID id) { return m_scripts[id]->path(); }

	Array<String> CScript::retrieveMessages()
	{
		// The moved-from array is cleared so that the next messages start from a known empty
		// state.
		Array<String> messages = std::move(m_messages);
		m_messages.clear();
		return messages;
	}

	const Array<String>& CScript::getMessages(const AssetID id) { return m_scripts[id]->messages(); }

	const ScriptSystemUpdateCallback& CScript::getSystemUpdateCallback(const AssetID id)
	{
		return m_scripts[id]->systemUpdateCallback();
	}

	asIScriptEngine* CScript::getEngine() { return m_engine; }

	asIScriptEngine* script::CurrentScriptEngine()
	{
		// A running script gets the engine of the context that is executing it.
		if (asIScriptContext* context = asGetActiveContext())
		{
			return context->GetEngine();
		}
		// Without an active context, the registered host's engine is used, or null when there is
		// no host.
		IOrbakScript* host = orb::detail::Engine<IOrbakScript>();
		return host ? host->getEngine() : nullptr;
	}

	CScript* CScript::FromEngine(asIScriptEngine* engine)
	{
		// A null engine yields null instead of reading user data.
		return engine ? static_cast<CScript*>(engine->GetUserData(HostUserDataKey)) : nullptr;
	}
} // namespace orb
