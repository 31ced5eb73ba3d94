#pragma once
// One compiled script as the script host keeps it. The module state that callers may hold lives apart in a
// shared ScriptModuleData, so a holder keeps a working module and context across rebuild and release.
#include <functional>
#include <memory>
#include <string>
#include "foundation/Array.hpp"
#include "foundation/Hash.hpp"
#include "foundation/String.hpp"

namespace AngelScript
{
	class asIScriptEngine;
	class asIScriptModule;
	class asIScriptContext;
	class asIScriptFunction;
}

namespace orb
{
	// Bit 0 set: build with line cues.
	using ScriptCompileOption = int32;

	using ScriptSystemUpdateCallback = std::function<bool()>;

	struct ScriptModuleData
	{
		ScriptModuleData() = default;
		ScriptModuleData(const ScriptModuleData&) = delete;
		ScriptModuleData& operator=(const ScriptModuleData&) = delete;
		// Releases the context; the module stays in the script engine until it shuts down.
		~ScriptModuleData();

		AngelScript::asIScriptModule* module = nullptr;
		AngelScript::asIScriptContext* context = nullptr;
		uint64 scriptID = 0;
		// Cleared by the script System::Update before each engine update; its owner decides what it holds.
		void* updateSlot = nullptr;
		bool withLineCues = false;
	};

	// Context user-data keys: the running script's ID (uint64*) and its module's update slot (void**).
	inline constexpr uintptr_t ScriptIDUserDataKey = 3000;
	inline constexpr uintptr_t UpdateSlotUserDataKey = 3001;

	class ScriptData
	{
	public:
		struct FromCode
		{
		};
		struct FromFile
		{
		};

		explicit ScriptData(AngelScript::asIScriptEngine* engine);
		ScriptData(FromCode, const String& code, AngelScript::asIScriptEngine* engine, ScriptCompileOption option);
		ScriptData(FromFile, const String& path, AngelScript::asIScriptEngine* engine, ScriptCompileOption option);

		[[nodiscard]] AngelScript::asIScriptFunction* getFunction(const String& declarationOrName);
		bool reload(ScriptCompileOption option, uint64 scriptID);
		void setScriptID(uint64 scriptID);

		[[nodiscard]] bool isCompiled() const noexcept { return m_compiled; }
		[[nodiscard]] bool isValid() const noexcept { return m_valid; }
		[[nodiscard]] const String& path() const noexcept { return m_path; }
		[[nodiscard]] const Array<String>& messages() const noexcept { return m_messages; }
		[[nodiscard]] const std::string& moduleName() const noexcept { return m_moduleName; }
		[[nodiscard]] const ScriptSystemUpdateCallback& systemUpdateCallback() const noexcept { return m_callback; }
		void setSystemUpdateCallback(const ScriptSystemUpdateCallback& callback) { m_callback = callback; }
		[[nodiscard]] std::shared_ptr<ScriptModuleData> moduleData() const { return m_moduleData; }

	private:
		enum class Source
		{
			Code,
			File
		};

		// The build steps shared by both compiling constructors and reload.
		bool build(Source source, const String& codeOrPath);

		AngelScript::asIScriptEngine* m_engine = nullptr;
		std::shared_ptr<ScriptModuleData> m_moduleData;
		HashTable<String, AngelScript::asIScriptFunction*> m_functions;
		std::string m_moduleName;
		String m_path;
		ScriptCompileOption m_option = 0;
		Array<String> m_messages;
		ScriptSystemUpdateCallback m_callback;
		bool m_fromFile = false;
		bool m_compiled = false;
		bool m_valid = false;
	};
} // namespace orb
