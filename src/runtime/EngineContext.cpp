/*
 * Builds and tears down every engine component through a table of per-slot operations. Each entry
 * pairs the interface's Create with a deletion through that same interface type, in the order of
 * the ComponentSlot indices. The constructor creates slots 0 to 36 and publishes the global
 * pointer only after all of them succeed. The destructor frees slots in the same order, then
 * clears the pointer.
 */
#include "EngineContext.hpp"
#include "asset/IOrbakAsset.hpp"
#include "audio/IOrbakAudio.hpp"
#include "audio/IOrbakAudioFormat.hpp"
#include "audio/IOrbakCodec.hpp"
#include "audio/IOrbakFFT.hpp"
#include "audio/IOrbakSoundFont.hpp"
#include "audio/IOrbakTextToSpeech.hpp"
#include "graphics/IOrbakGraphics.hpp"
#include "graphics/IOrbakRenderer2D.hpp"
#include "graphics/IOrbakScreenCapture.hpp"
#include "graphics/IOrbakShader.hpp"
#include "graphics/IOrbakTexture.hpp"
#include "image/IOrbakImageFormat.hpp"
#include "image/IOrbakObjectDetection.hpp"
#include "runtime/IOrbakCPU.hpp"
#include "runtime/IOrbakConsole.hpp"
#include "runtime/IOrbakEffect.hpp"
#include "runtime/IOrbakLicenseManager.hpp"
#include "runtime/IOrbakLogger.hpp"
#include "runtime/IOrbakNetwork.hpp"
#include "runtime/IOrbakProfiler.hpp"
#include "runtime/IOrbakSystem.hpp"
#include "runtime/IOrbakToastNotification.hpp"
#include "script/IOrbakScript.hpp"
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
	namespace detail
	{
		EngineContext* g_engineContext = nullptr;
	}

	namespace
	{
		struct SlotOps
		{
			EngineContext::Factory create;
			void (*destroy)(void*) noexcept;
		};

		template <class Interface>
		constexpr SlotOps OpsOf()
		{
			// Deleting through the interface pointer reaches the implementation's destructor only
			// if the interface's destructor is virtual.
			static_assert(std::has_virtual_destructor_v<Interface>);
			// The void* holds an Interface* and destroy casts it back to the same type, so an
			// override factory must also return an Interface* converted to void*.
			return {[]() -> void* { return Interface::Create(); },
				[](void* p) noexcept { delete static_cast<Interface*>(p); }};
		}

		// Entry i must be the interface whose ComponentSlot value is i: get casts slot i to that
		// type, and destroy deletes it as that type.
		constexpr std::array<SlotOps, EngineContext::ComponentCount> Slots{
			OpsOf<IOrbakAsset>(), OpsOf<IOrbakScript>(), OpsOf<IOrbakPrint>(), OpsOf<IOrbakEffect>(),
			OpsOf<IOrbakGUI>(), OpsOf<IOrbakSDFFont>(), OpsOf<IOrbakFont>(), OpsOf<IOrbakScreenCapture>(),
			OpsOf<IOrbakRenderer2D>(), OpsOf<IOrbakTexture>(), OpsOf<IOrbakShader>(), OpsOf<IOrbakGraphics>(),
			OpsOf<IOrbakToastNotification>(), OpsOf<IOrbakNetwork>(), OpsOf<IOrbakFFT>(), OpsOf<IOrbakAudio>(),
			OpsOf<IOrbakSoundFont>(), OpsOf<IOrbakAudioFormat>(), OpsOf<IOrbakCodec>(), OpsOf<IOrbakDragDrop>(),
			OpsOf<IOrbakClipboard>(), OpsOf<IOrbakTextToSpeech>(), OpsOf<IOrbakTextInput>(), OpsOf<IOrbakXInput>(),
			OpsOf<IOrbakGamepad>(), OpsOf<IOrbakMouse>(), OpsOf<IOrbakKeyboard>(), OpsOf<IOrbakCursor>(),
			OpsOf<IOrbakConsole>(), OpsOf<IOrbakWindow>(), OpsOf<IOrbakObjectDetection>(),
			OpsOf<IOrbakImageFormat>(), OpsOf<IOrbakProfiler>(), OpsOf<IOrbakCPU>(), OpsOf<IOrbakSystem>(),
			OpsOf<IOrbakLogger>(), OpsOf<IOrbakLicenseManager>()};

		std::array<EngineContext::Factory, EngineContext::ComponentCount>& FactoryOverrides()
		{
			// Value-initialized to null in every slot, which means "use the built-in factory".
			static std::array<EngineContext::Factory, EngineContext::ComponentCount> overrides{};
			return overrides;
		}
	}

	void EngineContext::SetFactoryOverride(const std::size_t slot, const Factory factory) noexcept
	{
		// An index of ComponentCount or more is ignored without any error.
		if (slot < ComponentCount)
		{
			FactoryOverrides()[slot] = factory;
		}
	}

	EngineContext::EngineContext()
	{
		try
		{
			for (std::size_t slot = 0; slot < ComponentCount; ++slot)
			{
				// Overrides are read only here, so one set after construction affects only the
				// next context.
				const Factory create = FactoryOverrides()[slot] ? FactoryOverrides()[slot] : Slots[slot].create;
				// A factory returning null leaves the slot null: get then returns null, and
				// destroySlot skips it.
				m_slots[slot] = create();
			}
		}
		catch (...)
		{
			// The destructor does not run for a half-built context: free what was made.
			for (std::size_t slot = 0; slot < ComponentCount; ++slot)
			{
				// Slots not yet reached are still null from m_slots{}, so destroySlot skips them.
				destroySlot(slot);
			}
			throw;
		}
		// Component constructors run before this, so Engine<> in them sees the earlier value,
		// which is null when no context existed.
		detail::g_engineContext = this;
	}

	EngineContext::~EngineContext()
	{
		// Slot order, not reverse: a component may still use those with higher slots (the logger is 35).
		for (std::size_t slot = 0; slot < ComponentCount; ++slot)
		{
			destroySlot(slot);
		}
		// Cleared last, so destructors can still reach the slots not yet freed; slots already
		// freed read as null.
		detail::g_engineContext = nullptr;
	}

	void EngineContext::destroySlot(const std::size_t slot) noexcept
	{
		if (void* p = m_slots[slot])
		{
			// Always deletes through the slot's interface type, even when an override created the
			// object.
			Slots[slot].destroy(p);
			m_slots[slot] = nullptr;
		}
	}
}
