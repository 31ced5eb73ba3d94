/*
 * Declares the engine's system component, which implements every member of IOrbakSystem: frame
 * counts, frame timing, user actions and termination triggers, plus a hook the window thread calls
 * on WM_DEVICECHANGE. The user-action flags and the device-change flag are atomic because they can
 * be written from a thread other than the one running update.
 */
#pragma once
#include <atomic>
#include "IOrbakSystem.hpp"

namespace orb
{
	class CSystem final : public IOrbakSystem
	{
	public:
		CSystem();
		~CSystem() override;

		void init() override;
		[[nodiscard]] bool update() override;
		void setTerminationTriggers(uint32 userActionFlags) override;
		[[nodiscard]] uint32 getTerminationTriggers() override;
		[[nodiscard]] uint32 getUserActions() override;
		void reportUserActions(uint32 userActions) override;
		[[nodiscard]] uint64 getSystemFrameCount() const noexcept override;
		[[nodiscard]] int32 getUserFrameCount() const noexcept override;
		void setUserFrameCount(int32 count) noexcept override;
		[[nodiscard]] FrameTime& getFrameTime() noexcept override;

		// Window thread, on WM_DEVICECHANGE.
		void onDeviceChange();

		[[nodiscard]] int32 setupState() const noexcept { return m_setupState; }

	private:
		std::atomic<uint32> m_userActions{0};
		uint32 m_previousUserActions = 0;
		// The default trigger mask is 3, with bits 0 and 1 set; setTerminationTriggers replaces
		// it.
		uint32 m_terminationTriggers = 3;
		uint64 m_systemFrameCount = 0;
		int32 m_userFrameCount = 0;
		FrameTime m_frameTime;
		uint64 m_previousFrameNanosec = 0;
		int32 m_setupState = 0;
		bool m_frameGate = true;
		// Set from the window thread by onDeviceChange, so it must stay atomic.
		std::atomic<bool> m_deviceChanged{false};
	};
}
