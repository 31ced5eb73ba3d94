#pragma once
// The layer's IBus client: one input context with the preedit, auxiliary-text, lookup-table and focus
// capabilities, so that IBus hands it everything it would otherwise show in windows of its own. Its signals are
// dispatched on a GLib main context of the client's own, which the window thread's pump runs without waiting
// (Dispatch); everything here belongs to the window thread.
#include <functional>
#include <string>
#include <vector>
#include "platform/Windows.hpp"

namespace orb::platform::imm32::ibus
{
	struct Preedit
	{
		std::u16string text;
		// One IMM attribute per UTF-16 unit: the clause IBus highlights is the converted target.
		std::vector<BYTE> attributes;
		LONG cursor = 0;
		bool visible = false;
	};

	struct LookupTable
	{
		std::vector<std::u16string> candidates;
		DWORD selection = 0;
		DWORD pageSize = 0;
		bool visible = false;
	};

	// What the input context reports, called on the window thread in the order it arrived.
	struct Listener
	{
		std::function<void(const Preedit&)> preedit;
		std::function<void(const std::u16string&)> commit;
		std::function<void(const std::u16string&, bool visible)> auxiliary;
		std::function<void(const LookupTable&)> lookupTable;
		// A key the engine took and hands back (a Korean engine ends a syllable with the key that follows it): its
		// character.
		std::function<void(char32_t)> forwardedCharacter;
		// The engine changed; its language code ("ja", "zh_CN", ...), empty when unknown.
		std::function<void(const std::string&)> engineLanguage;
	};

	// Connects to the running daemon and makes the input context. False, with nothing kept, without a daemon or
	// when Fcitx is on the session bus.
	bool Connect(Listener listener);
	// The current engine's language code; empty when none is known.
	[[nodiscard]] std::string EngineLanguage();
	void Focus(bool focused);
	// Waits for the engine's answer: true when it took the key. X keysym, Linux input code, IBus modifier state.
	bool ProcessKey(unsigned keysym, unsigned inputCode, unsigned state);
	void Reset();
	// Runs the signals that arrived; never waits.
	void Dispatch();

	inline constexpr unsigned ShiftMask = 1u << 0;
	inline constexpr unsigned LockMask = 1u << 1;
	inline constexpr unsigned ControlMask = 1u << 2;
	inline constexpr unsigned Mod1Mask = 1u << 3;
	inline constexpr unsigned ReleaseMask = 1u << 30;
} // namespace orb::platform::imm32::ibus
