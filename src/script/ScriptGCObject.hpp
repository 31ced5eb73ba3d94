#pragma once
// The reference count and garbage-collector flag shared by the script engine's garbage-collected containers.
// Objects live in the script engine's memory: the last release runs the destructor and frees it there.
#include <atomic>
#include "foundation/Types.hpp"

namespace AngelScript
{
	class asIScriptEngine;
}

namespace orb
{
	class ScriptGCObject
	{
	public:
		ScriptGCObject(const ScriptGCObject&) = delete;
		ScriptGCObject& operator=(const ScriptGCObject&) = delete;

		// Both clear the collector's flag: a counted change means the object is reachable.
		void addRef() const;
		void release() const;

		[[nodiscard]] int32 getRefCount() const { return m_refCount.load(); }
		void setFlag() const { m_gcFlag = true; }
		[[nodiscard]] bool getFlag() const { return m_gcFlag; }

	protected:
		ScriptGCObject() = default;
		virtual ~ScriptGCObject() = default;

	private:
		mutable std::atomic<int32> m_refCount{1};
		mutable bool m_gcFlag = false;
	};

	namespace script
	{
		// Add-reference and release of a garbage-collected template type.
		void RegisterReferenceCounting(AngelScript::asIScriptEngine* engine, const char* type);
		// The collector's count and flag behaviours (enumerating and releasing references are the type's own).
		void RegisterGCFlags(AngelScript::asIScriptEngine* engine, const char* type);
	} // namespace script
} // namespace orb
