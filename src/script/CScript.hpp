#pragma once
// Owns the script engine (created on the main thread before Main), the compiled scripts under their IDs and
// the compiler messages collected since they were last taken.
#include "IOrbakScript.hpp"

namespace orb
{
	class CScript final : public IOrbakScript
	{
	public:
		CScript();
		~CScript() override;
		bool init() override;
		void shutdown() override;

		AssetID createFromCode(const String& code, ScriptCompileOption option) override;
		AssetID createFromFile(const String& path, ScriptCompileOption option) override;
		void release(AssetID id) override;
		AngelScript::asIScriptFunction* getFunction(AssetID id, const String& declaration) override;
		std::shared_ptr<ScriptModuleData> getModuleData(AssetID id) override;
		bool isCompiled(AssetID id) override;
		void setSystemUpdateCallback(AssetID id, const ScriptSystemUpdateCallback& callback) override;
		bool reload(AssetID id, ScriptCompileOption option) override;
		const String& getPath(AssetID id) override;
		Array<String> retrieveMessages() override;
		const Array<String>& getMessages(AssetID id) override;
		const ScriptSystemUpdateCallback& getSystemUpdateCallback(AssetID id) override;
		AngelScript::asIScriptEngine* getEngine() override;

		// The host that created the script engine, or null.
		[[nodiscard]] static CScript* FromEngine(AngelScript::asIScriptEngine* engine);

	private:
		AssetID add(std::unique_ptr<ScriptData> data);
		void releaseAll();

		AngelScript::asIScriptEngine* m_engine = nullptr;
		AssetHandleManager<ScriptData> m_scripts{U"Script"};
		bool m_shutDown = true;
		Array<String> m_messages;
	};
} // namespace orb
