/*
 * Compiles one script, from code or from a file, into a module of its own in the script engine
 * through a one-off ScriptBuilder, and keeps what callers need to run it. The module and its
 * context live in a shared ScriptModuleData that reload replaces, so holders of the old one keep
 * their own pair. Both compiling constructors and reload go through build, which sets the line-cue
 * property, picks an unused module name and, on failure, collects the host's messages.
 */
#include "ScriptData.hpp"
#include <angelscript.h>
#include "CScript.hpp"
#include "ScriptBuilder.hpp"
#include "foundation/FileSystem.hpp"
#include "foundation/Format.hpp"
#include "foundation/Time.hpp"
#include "foundation/Unicode.hpp"
#include "runtime/Logger.hpp"

using namespace AngelScript;

namespace orb
{
	ScriptModuleData::~ScriptModuleData()
	{
		if (context)
		{
			context->Release();
		}
	}

	ScriptData::ScriptData(asIScriptEngine* engine)
	    : m_engine{engine}, m_moduleData{std::make_shared<ScriptModuleData>()}, m_valid{true}
	{
		m_functions.max_load_factor(0.9f);
	}

	ScriptData::ScriptData(FromCode, const String& code, asIScriptEngine* engine, const ScriptCompileOption option)
	    : m_engine{engine}, m_moduleData{std::make_shared<ScriptModuleData>()}, m_option{option}
	{
		m_functions.max_load_factor(0.9f);
		m_valid = build(Source::Code, code);
	}

	ScriptData::ScriptData(FromFile, const String& path, asIScriptEngine* engine, const ScriptCompileOption option)
	    : m_engine{engine}, m_moduleData{std::make_shared<ScriptModuleData>()}, m_option{option}, m_fromFile{true}
	{
		m_functions.max_load_factor(0.9f);
		// An empty or missing path returns with m_valid still false and nothing compiled.
		if (path.isEmpty() || !FileSystem::IsFile(path))
		{
			return;
		}
		m_path = FileSystem::FullPath(path);
		build(Source::File, m_path);
	}

	bool ScriptData::build(const Source source, const String& codeOrPath)
	{
		// Bit 0 of the option asks for line cues, so the engine property that builds without them
		// is its inverse: option 1 gives 0.
		m_engine->SetEngineProperty(asEP_BUILD_WITHOUT_LINE_CUES, (m_option & 1) ? 0 : 1);
		ScriptBuilder builder;
		m_moduleName = Unicode::NarrowAscii(ToString(Time::GetMicrosec()));
		// A rebuild within the same microsecond must still get a module of its own.
		while (m_engine->GetModule(m_moduleName.c_str(), asGM_ONLY_IF_EXISTS))
		{
			// If "123456" exists, the next tries are "123456_", then "123456__".
			m_moduleName += '_';
		}
		// A file that was found counts as valid even if it then fails to compile; only m_compiled
		// tells success.
		if (source == Source::File)
		{
			m_valid = true;
		}
		if (builder.startModule(m_engine, m_moduleName) < 0)
		{
			LOG_FAIL(U"Unrecoverable error while starting a new module.");
			return false;
		}
		int result = 0;
		if (source == Source::Code)
		{
			const std::string utf8 = Unicode::ToUTF8(codeOrPath);
			result = builder.addCodeSection("", utf8.c_str(), utf8.size(), 0);
		}
		else
		{
			result = builder.addFileSection(codeOrPath);
		}
		if (result >= 0)
		{
			result = builder.build();
		}
		if (result < 0)
		{
			if (CScript* host = CScript::FromEngine(m_engine))
			{
				m_messages = host->retrieveMessages();
			}
			return false;
		}
		m_moduleData->module = m_engine->GetModule(m_moduleName.c_str(), asGM_ONLY_IF_EXISTS);
		m_moduleData->context = m_engine->CreateContext();
		if (m_moduleData->context)
		{
			// The context holds pointers into the shared data, so a later setScriptID reaches
			// running scripts without touching the context.
			m_moduleData->context->SetUserData(&m_moduleData->scriptID, ScriptIDUserDataKey);
			m_moduleData->context->SetUserData(&m_moduleData->updateSlot, UpdateSlotUserDataKey);
		}
		m_moduleData->withLineCues = (m_option & 1) != 0;
		m_compiled = true;
		return true;
	}

	asIScriptFunction* ScriptData::getFunction(const String& declarationOrName)
	{
		if (!m_compiled || !m_moduleData->module)
		{
			return nullptr;
		}
		// The cache key is the exact text asked for; misses are not cached and are looked up again
		// on each call.
		if (const auto it = m_functions.find(declarationOrName); it != m_functions.end())
		{
			return it->second;
		}
		const std::string narrow = Unicode::Narrow(declarationOrName);
		// Text with a space is read as a declaration such as "void main()", otherwise as a bare
		// name.
		asIScriptFunction* function = declarationOrName.contains(U' ')
		                                  ? m_moduleData->module->GetFunctionByDecl(narrow.c_str())
		                                  : m_moduleData->module->GetFunctionByName(narrow.c_str());
		if (function)
		{
			m_functions.emplace(declarationOrName, function);
		}
		return function;
	}

	bool ScriptData::reload(const ScriptCompileOption option, const uint64 scriptID)
	{
		if (!m_fromFile)
		{
			return false;
		}
		// A fresh shared object; if the build fails it stays with a null module, and the script ID
		// is set only after success.
		m_moduleData = std::make_shared<ScriptModuleData>();
		m_functions.clear();
		m_moduleName.clear();
		m_messages.clear();
		m_compiled = false;
		m_option = option;
		if (!build(Source::File, m_path))
		{
			return false;
		}
		m_moduleData->scriptID = scriptID;
		return true;
	}

	void ScriptData::setScriptID(const uint64 scriptID) { m_moduleData->scriptID = scriptID; }
} // namespace orb
