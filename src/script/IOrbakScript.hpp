/*
 * Abstract script host: Create returns a new, uninitialised implementation, init must succeed
 * before the other calls are used, and shutdown releases the engine and every script. Scripts are
 * identified by the AssetID returned from the create functions, and 0 means nothing was created.
 */
#pragma once
#include <memory>
#include "foundation/Array.hpp"
#include "foundation/String.hpp"
#include "foundation/Types.hpp"
#include "runtime/AssetHandle.hpp"
#include "script/ScriptData.hpp"

namespace orb
{
	class IOrbakScript
	{
	public:
		static IOrbakScript* Create();

		virtual ~IOrbakScript() = default;
		virtual bool init() = 0;
		virtual void shutdown() = 0;

		virtual AssetID createFromCode(const String& code, ScriptCompileOption option) = 0;
		virtual AssetID createFromFile(const String& path, ScriptCompileOption option) = 0;
		virtual void release(AssetID id) = 0;
		virtual AngelScript::asIScriptFunction* getFunction(AssetID id, const String& declaration) = 0;
		virtual std::shared_ptr<ScriptModuleData> getModuleData(AssetID id) = 0;
		virtual bool isCompiled(AssetID id) = 0;
		virtual void setSystemUpdateCallback(AssetID id, const ScriptSystemUpdateCallback& callback) = 0;
		virtual bool reload(AssetID id, ScriptCompileOption option) = 0;
		virtual const String& getPath(AssetID id) = 0;
		// Hands over the compiler messages collected since the previous call and leaves none
		// behind.
		virtual Array<String> retrieveMessages() = 0;
		virtual const Array<String>& getMessages(AssetID id) = 0;
		virtual const ScriptSystemUpdateCallback& getSystemUpdateCallback(AssetID id) = 0;
		virtual AngelScript::asIScriptEngine* getEngine() = 0;
	};
} // namespace orb
