/*
 * Declares the system component's interface and FrameTime, the time record it hands out by
 * reference. Each method is pure virtual, and Create returns the implementation.
 */
#pragma once
#include "Scene.hpp"
#include "foundation/Types.hpp"

namespace orb
{
	struct FrameTime
	{
		double time = 0.0;
		double deltaTime = 0.0;
		// Starts at the Scene default until a caller changes it.
		double maxDeltaTime = Scene::DefaultMaxDeltaTime;
	};

	class IOrbakSystem
	{
	public:
		static IOrbakSystem* Create();

		virtual ~IOrbakSystem() = default;
		virtual void init() = 0;
		[[nodiscard]] virtual bool update() = 0;
		virtual void setTerminationTriggers(uint32 userActionFlags) = 0;
		[[nodiscard]] virtual uint32 getTerminationTriggers() = 0;
		[[nodiscard]] virtual uint32 getUserActions() = 0;
		virtual void reportUserActions(uint32 userActions) = 0;
		[[nodiscard]] virtual uint64 getSystemFrameCount() const noexcept = 0;
		[[nodiscard]] virtual int32 getUserFrameCount() const noexcept = 0;
		virtual void setUserFrameCount(int32 count) noexcept = 0;
		// A mutable reference, so a caller can change the component's frame timing directly.
		[[nodiscard]] virtual FrameTime& getFrameTime() noexcept = 0;
	};
}
