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

		// Held by every operation of a container that runs script code on its elements (constructors,
		// destructors, opAssign, comparers). The reference keeps the container alive when that code drops the
		// script's last handle to it; while any is held, the container keeps its size and storage.
		class Busy
		{
		public:
			explicit Busy(const ScriptGCObject& object) : m_object{object}
			{
				m_object.addRef();
				++m_object.m_busy;
			}
			~Busy()
			{
				--m_object.m_busy;
				m_object.release();
			}
			Busy(const Busy&) = delete;
			Busy& operator=(const Busy&) = delete;

		private:
			const ScriptGCObject& m_object;
		};

		[[nodiscard]] bool isBusy() const noexcept { return m_busy != 0; }
		// Raises `text` while a Busy guard is held; true then.
		[[nodiscard]] bool refuseWhileBusy(const char* text) const;
		// For destructors: the elements they release find a container that refuses every change.
		void markBusy() const noexcept { ++m_busy; }

	private:
		mutable std::atomic<int32> m_refCount{1};
		mutable bool m_gcFlag = false;
		mutable uint32 m_busy = 0;
	};

	namespace script
	{
		// Add-reference and release of a garbage-collected template type.
		void RegisterReferenceCounting(AngelScript::asIScriptEngine* engine, const char* type);
		// The collector's count and flag behaviours (enumerating and releasing references are the type's own).
		void RegisterGCFlags(AngelScript::asIScriptEngine* engine, const char* type);
	} // namespace script
} // namespace orb
