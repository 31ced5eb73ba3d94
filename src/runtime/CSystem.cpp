/*
 * Runs engine setup and the per-frame loop over the subsystems held in the engine context. init
 * initializes them in a fixed order and marks setup as done. Each update then draws and presents
 * the frame and checks the user actions gathered since the last frame against the termination
 * triggers. It advances frame counts and time, then updates input and the other subsystems for the
 * next frame. The user action bits and the device-change flag are atomics that other threads can
 * set between frames; update consumes each of them once.
 */
#include "CSystem.hpp"
#include <utility>
#include "EngineContext.hpp"
#include "Logger.hpp"
#include "UserAction.hpp"
#include "asset/IOrbakAsset.hpp"
#include "foundation/DateTime.hpp"
#include "foundation/Time.hpp"
#include "audio/IOrbakAudio.hpp"
#include "audio/IOrbakAudioFormat.hpp"
#include "audio/IOrbakCodec.hpp"
#include "audio/IOrbakFFT.hpp"
#include "audio/IOrbakTextToSpeech.hpp"
#include "graphics/IOrbakGraphics.hpp"
#include "graphics/IOrbakScreenCapture.hpp"
#include "image/IOrbakImageFormat.hpp"
#include "image/IOrbakObjectDetection.hpp"
#include "platform/kernel32/Kernel.hpp"
#include "runtime/IOrbakCPU.hpp"
#include "runtime/IOrbakEffect.hpp"
#include "runtime/IOrbakLicenseManager.hpp"
#include "runtime/IOrbakNetwork.hpp"
#include "runtime/IOrbakProfiler.hpp"
#include "runtime/IOrbakToastNotification.hpp"
#include "text/IOrbakFont.hpp"
#include "text/IOrbakGUI.hpp"
#include "text/IOrbakPrint.hpp"
#include "text/IOrbakSDFFont.hpp"
#include "window/IOrbakClipboard.hpp"
#include "window/IOrbakCursor.hpp"
#include "window/IOrbakDragDrop.hpp"
#include "window/IOrbakGamepad.hpp"
#include "window/IOrbakKeyboard.hpp"
#include "window/IOrbakMouse.hpp"
#include "window/IOrbakTextInput.hpp"
#include "window/IOrbakWindow.hpp"
#include "window/IOrbakXInput.hpp"

namespace orb
{
	namespace
	{
		// Looks up an interface's subsystem in the global engine context; every call site
		// dereferences the result directly.
		template <class Interface>
		Interface* C()
		{
			return detail::g_engineContext->get<Interface>();
		}

		// When several bits are set, the first match in this order gives the reason: close button,
		// Escape, deactivation, any key, mouse button. With none of them set, the hit came from
		// the exit request.
		const char32* TerminationReason(const uint32 bits)
		{
			if (bits & UserAction::CloseButtonClicked)
				return U"🚪 System::Update(): `UserAction::CloseButtonClicked` has occurred";
			if (bits & UserAction::EscapeKeyDown)
				return U"🚪 System::Update(): `UserAction::EscapeKeyDown` has occurred";
			if (bits & UserAction::WindowDeactivated)
				return U"🚪 System::Update(): `UserAction::WindowDeactivated` has occurred";
			if (bits & UserAction::AnyKeyDown)
				return U"🚪 System::Update(): `UserAction::AnyKeyDown` has occurred";
			if (bits & UserAction::MouseButtonDown)
				return U"🚪 System::Update(): `UserAction::MouseButtonDown` has occurred";
			return U"🚪 System::Update(): System::Exit() has been called";
		}
	}

	IOrbakSystem* IOrbakSystem::Create() { return new CSystem(); }

	CSystem::CSystem()
	{
		if (SUCCEEDED(::OleInitialize(nullptr)))
		{
			::CoUninitialize();
			::CoInitializeEx(nullptr, COINIT_MULTITHREADED);
		}
	}

	CSystem::~CSystem()
	{
		LOG_TRACE(U"CSystem::~CSystem()");
		::CoUninitialize();
		::OleUninitialize();
		LOG_INFO(U"✅ Orbak engine has terminated");
		LOG_INFO(U"ℹ️ " + DateTime::Now().format(U"yyyy/M/d HH:mm:ss"));
	}

	void CSystem::init()
	{
		LOG_TRACE(U"CSystem::init()");
		LOG_INFO(U"ℹ️ " + DateTime::Now().format(U"yyyy/M/d HH:mm:ss"));
		LOG_INFO(U"⌛ Preparing for setup...");
		LOG_INFO(U"ℹ️ Orbak Engine version 0.4.3 (Windows Desktop)");

		// Called in this fixed order; the cursor gets one more update after all of them, so its
		// state is ready before the first frame.
		C<IOrbakCPU>()->init();
		C<IOrbakProfiler>()->init();
		C<IOrbakImageFormat>()->init();
		C<IOrbakObjectDetection>()->init();
		C<IOrbakWindow>()->init();
		C<IOrbakCursor>()->init();
		C<IOrbakKeyboard>()->init();
		C<IOrbakMouse>()->init();
		C<IOrbakGamepad>()->init();
		C<IOrbakXInput>()->init();
		C<IOrbakTextInput>()->init();
		C<IOrbakTextToSpeech>()->init();
		C<IOrbakClipboard>()->init();
		C<IOrbakDragDrop>()->init();
		C<IOrbakCodec>()->init();
		C<IOrbakAudioFormat>()->init();
		C<IOrbakAudio>()->init();
		C<IOrbakFFT>()->init();
		C<IOrbakNetwork>()->init();
		C<IOrbakToastNotification>()->init();
		C<IOrbakGraphics>()->init();
		C<IOrbakScreenCapture>()->init();
		C<IOrbakFont>()->init();
		C<IOrbakSDFFont>()->init();
		C<IOrbakGUI>()->init();
		C<IOrbakEffect>()->init();
		C<IOrbakPrint>()->init();
		C<IOrbakAsset>()->init();

		C<IOrbakCursor>()->update();
		// A value of 1 means set up but not yet shown; the first update shows the window and moves
		// the state to 2.
		m_setupState = 1;
		LOG_INFO(U"✅ Orbak engine setup completed");
	}

	bool CSystem::update()
	{
		// The gate is set back only at the end of a full frame. A nested call therefore returns
		// false, and so does any call after an update that returned false.
		if (!std::exchange(m_frameGate, false))
		{
			return false;
		}

		if (m_setupState == 1)
		{
			C<IOrbakWindow>()->show(true);
			m_setupState = 2;
			C<IOrbakCursor>()->applyStyleImmediately(CursorStyle::Arrow);
		}

		C<IOrbakPrint>()->draw();
		C<IOrbakGraphics>()->flush();
		C<IOrbakProfiler>()->beforePresent();
		// A failed present ends the loop before the user actions are read.
		if (!C<IOrbakGraphics>()->present())
		{
			return false;
		}

		// Taken and cleared in one step, so bits reported during this frame are not lost;
		// getUserActions returns this set until the next frame.
		const uint32 taken = m_userActions.exchange(0);
		m_previousUserActions = taken;
		// ExitRequest ends the loop whatever the triggers are; the user action bits end it only
		// when they are enabled as triggers.
		if (const uint32 hit = taken & (m_terminationTriggers | detail::ExitRequest))
		{
			LOG_INFO(TerminationReason(hit));
			return false;
		}

		if (!C<IOrbakProfiler>()->endFrame())
		{
			return false;
		}

		++m_systemFrameCount;
		++m_userFrameCount;

		const uint64 now = Time::GetNanosec();
		// The first frame has a delta of 0. The delta is capped, and time adds the capped value:
		// with maxDeltaTime at 0.1, a 0.5 s stall counts as 0.1 s.
		const double dt = (m_previousFrameNanosec == 0) ? 0.0 : static_cast<double>(now - m_previousFrameNanosec) / 1e9;
		m_frameTime.deltaTime = (dt > m_frameTime.maxDeltaTime) ? m_frameTime.maxDeltaTime : dt;
		m_frameTime.time += m_frameTime.deltaTime;
		m_previousFrameNanosec = now;

		// Consumed once per frame and passed to both gamepad services.
		const bool deviceChanged = m_deviceChanged.exchange(false);

		C<IOrbakWindow>()->update();
		// These run after the frame count and time advance, preparing the next frame by clearing
		// the target and refreshing input.
		C<IOrbakGraphics>()->clear();
		C<IOrbakAsset>()->update();
		C<IOrbakCursor>()->update();
		C<IOrbakGamepad>()->update(deviceChanged);
		C<IOrbakXInput>()->update(deviceChanged);
		C<IOrbakKeyboard>()->update();
		C<IOrbakMouse>()->update();
		C<IOrbakTextInput>()->update();
		C<IOrbakDragDrop>()->update();
		C<IOrbakLicenseManager>()->update();
		C<IOrbakScreenCapture>()->update();
		C<IOrbakEffect>()->update();

		m_frameGate = true;
		return true;
	}

	void CSystem::setTerminationTriggers(const uint32 userActionFlags) { m_terminationTriggers = userActionFlags; }

	uint32 CSystem::getTerminationTriggers() { return m_terminationTriggers; }

	uint32 CSystem::getUserActions() { return m_previousUserActions; }

	// Bits accumulate from any thread until the next update takes them.
	void CSystem::reportUserActions(const uint32 userActions) { m_userActions.fetch_or(userActions); }

	uint64 CSystem::getSystemFrameCount() const noexcept { return m_systemFrameCount; }

	int32 CSystem::getUserFrameCount() const noexcept { return m_userFrameCount; }

	void CSystem::setUserFrameCount(const int32 count) noexcept { m_userFrameCount = count; }

	FrameTime& CSystem::getFrameTime() noexcept { return m_frameTime; }

	void CSystem::onDeviceChange()
	{
		LOG_TRACE(U"CSystem::onDeviceChange()");
		m_deviceChanged.exchange(true);
	}
}
