/*
 * Declares the context that owns every engine component as untyped pointers in a fixed array,
 * together with the compile-time map from interface type to array index. get<Interface> looks up
 * the index through ComponentSlot and casts the stored void* back to the interface. detail::Engine
 * wraps it with a null check on the global context pointer that the constructor and destructor set
 * and clear. Adding a component means a forward declaration, a new slot index, a matching entry in
 * the .cpp's Slots table and a larger ComponentCount.
 */
#pragma once
#include <array>
#include "foundation/Types.hpp"
#include "foundation/Uncopyable.hpp"

namespace orb
{
	// Forward declarations are enough: get only static_casts from void*, which needs no complete
	// type.
	class IOrbakAsset;
	class IOrbakScript;
	class IOrbakPrint;
	class IOrbakEffect;
	class IOrbakGUI;
	class IOrbakSDFFont;
	class IOrbakFont;
	class IOrbakScreenCapture;
	class IOrbakRenderer2D;
	class IOrbakTexture;
	class IOrbakShader;
	class IOrbakGraphics;
	class IOrbakToastNotification;
	class IOrbakNetwork;
	class IOrbakFFT;
	class IOrbakAudio;
	class IOrbakSoundFont;
	class IOrbakAudioFormat;
	class IOrbakCodec;
	class IOrbakDragDrop;
	class IOrbakClipboard;
	class IOrbakTextToSpeech;
	class IOrbakTextInput;
	class IOrbakXInput;
	class IOrbakGamepad;
	class IOrbakMouse;
	class IOrbakKeyboard;
	class IOrbakCursor;
	class IOrbakConsole;
	class IOrbakWindow;
	class IOrbakObjectDetection;
	class IOrbakImageFormat;
	class IOrbakProfiler;
	class IOrbakCPU;
	class IOrbakSystem;
	class IOrbakLogger;
	class IOrbakLicenseManager;

	namespace detail
	{
		// Declared but never defined, so get with a type that has no specialization below fails to
		// compile.
		template <class Interface>
		struct ComponentSlot;

#define ORB_COMPONENT_SLOT(Interface, Index)                                                                  \
	template <>                                                                                               \
	struct ComponentSlot<Interface>                                                                           \
	{                                                                                                         \
		static constexpr std::size_t value = Index;                                                           \
	};
		// Indices must be distinct, run from 0 to ComponentCount - 1 and match the order of the
		// Slots table in EngineContext.cpp.
		ORB_COMPONENT_SLOT(IOrbakAsset, 0)
		ORB_COMPONENT_SLOT(IOrbakScript, 1)
		ORB_COMPONENT_SLOT(IOrbakPrint, 2)
		ORB_COMPONENT_SLOT(IOrbakEffect, 3)
		ORB_COMPONENT_SLOT(IOrbakGUI, 4)
		ORB_COMPONENT_SLOT(IOrbakSDFFont, 5)
		ORB_COMPONENT_SLOT(IOrbakFont, 6)
		ORB_COMPONENT_SLOT(IOrbakScreenCapture, 7)
		ORB_COMPONENT_SLOT(IOrbakRenderer2D, 8)
		ORB_COMPONENT_SLOT(IOrbakTexture, 9)
		ORB_COMPONENT_SLOT(IOrbakShader, 10)
		ORB_COMPONENT_SLOT(IOrbakGraphics, 11)
		ORB_COMPONENT_SLOT(IOrbakToastNotification, 12)
		ORB_COMPONENT_SLOT(IOrbakNetwork, 13)
		ORB_COMPONENT_SLOT(IOrbakFFT, 14)
		ORB_COMPONENT_SLOT(IOrbakAudio, 15)
		ORB_COMPONENT_SLOT(IOrbakSoundFont, 16)
		ORB_COMPONENT_SLOT(IOrbakAudioFormat, 17)
		ORB_COMPONENT_SLOT(IOrbakCodec, 18)
		ORB_COMPONENT_SLOT(IOrbakDragDrop, 19)
		ORB_COMPONENT_SLOT(IOrbakClipboard, 20)
		ORB_COMPONENT_SLOT(IOrbakTextToSpeech, 21)
		ORB_COMPONENT_SLOT(IOrbakTextInput, 22)
		ORB_COMPONENT_SLOT(IOrbakXInput, 23)
		ORB_COMPONENT_SLOT(IOrbakGamepad, 24)
		ORB_COMPONENT_SLOT(IOrbakMouse, 25)
		ORB_COMPONENT_SLOT(IOrbakKeyboard, 26)
		ORB_COMPONENT_SLOT(IOrbakCursor, 27)
		ORB_COMPONENT_SLOT(IOrbakConsole, 28)
		ORB_COMPONENT_SLOT(IOrbakWindow, 29)
		ORB_COMPONENT_SLOT(IOrbakObjectDetection, 30)
		ORB_COMPONENT_SLOT(IOrbakImageFormat, 31)
		ORB_COMPONENT_SLOT(IOrbakProfiler, 32)
		ORB_COMPONENT_SLOT(IOrbakCPU, 33)
		ORB_COMPONENT_SLOT(IOrbakSystem, 34)
		ORB_COMPONENT_SLOT(IOrbakLogger, 35)
		ORB_COMPONENT_SLOT(IOrbakLicenseManager, 36)
#undef ORB_COMPONENT_SLOT
	}

	// Owns the 37 engine components. Construction and destruction both run in slot order 0..36;
	// components reach each other only through the global pointer, never by owning one another.
	class EngineContext : Uncopyable
	{
	public:
		// Must equal the number of slots above and of Slots entries; a shorter Slots table would
		// leave null factories in its last entries.
		static constexpr std::size_t ComponentCount = 37;

		EngineContext();
		~EngineContext();

		template <class Interface>
		[[nodiscard]] Interface* get() const noexcept
		{
			// The index comes from the type at compile time, so no bounds check is needed; the
			// result is null for a slot whose factory returned null or that is already destroyed.
			return static_cast<Interface*>(m_slots[detail::ComponentSlot<Interface>::value]);
		}

		// Test hook: a factory per slot replacing the built-in one (null keeps it).
		using Factory = void* (*)();
		// Takes effect only for contexts constructed after the call.
		static void SetFactoryOverride(std::size_t slot, Factory factory) noexcept;

	private:
		// Starts all null, which lets the constructor's cleanup and destroySlot tell built slots
		// from empty ones.
		std::array<void*, ComponentCount> m_slots{};
		// Deletes slot's object if present and sets it back to null, so calling it twice is
		// harmless.
		void destroySlot(std::size_t slot) noexcept;
	};

	namespace detail
	{
		// Null before the context's construction has finished and after its destruction.
		extern EngineContext* g_engineContext;

		// The component behind an interface, or null when no engine context exists.
		template <class Interface>
		[[nodiscard]] inline Interface* Engine() noexcept
		{
			return g_engineContext ? g_engineContext->get<Interface>() : nullptr;
		}
	}
}
