#pragma once
// The layer's IBus client: one input context with the preedit, auxiliary-text, lookup-table and focus
// capabilities, so that IBus hands it everything it would otherwise show in windows of its own. libibus is opened
// at run time; without it the client never starts. Nothing here waits on the bus: connecting, making the context
// (again after the daemon restarts) and every call are asynchronous, and their answers and the context's signals
// are dispatched on a GLib main context of the client's own, which the window thread's pump runs (Dispatch,
// AwaitKey); everything here belongs to the window thread.
#include <chrono>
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
		// The engine changed (or became known); its language code ("ja", "zh_CN", ...), empty when unknown.
		std::function<void(const std::string&)> engineLanguage;
		// The engine's composition is gone without a word from it: the daemon went away, or the context was reset
		// after a key went unanswered (what the engine still says about that key is dropped).
		std::function<void()> dropped;
	};

	// Starts connecting to the running daemon; the input context follows once it answers, and again after each
	// reconnection; one the daemon failed to make is asked for again after a delay that grows. False, with nothing
	// started, without libibus, without a daemon's address or when Fcitx is on the session bus.
	bool Connect(Listener listener);
	void Focus(bool focused);
	// Offers a key to the engine (X keysym, Linux input code, IBus modifier state); its answer comes through
	// AwaitKey. False when there is no context to take it now (none yet, the daemon gone, or its engine not
	// answering): the key is the window's as it is. One key at a time.
	bool OfferKey(unsigned keysym, unsigned inputCode, unsigned state);
	enum class KeyAnswer
	{
		Waiting,
		Taken,
		NotTaken,
	};
	// Runs what arrived, waiting at most `wait` for the offered key's answer. A key unanswered for a second is
	// NotTaken and the context is reset.
	KeyAnswer AwaitKey(std::chrono::milliseconds wait);
	void Reset();
	// Runs the signals and answers that arrived; never waits.
	void Dispatch();
	// Test hook: runs on the window thread just before an input context is asked for, with the attempt's number
	// since the daemon last connected (from 1; a context the daemon failed to make is asked for again).
	void SetContextRequestHook(std::function<void(unsigned attempt)> hook);

	inline constexpr unsigned ShiftMask = 1u << 0;
	inline constexpr unsigned LockMask = 1u << 1;
	inline constexpr unsigned ControlMask = 1u << 2;
	inline constexpr unsigned Mod1Mask = 1u << 3;
	inline constexpr unsigned ReleaseMask = 1u << 30;
	// How long a key waits for the engine before it is the window's as it is.
	inline constexpr std::chrono::milliseconds KeyAnswerBound{1000};
	// The soname opened for the client.
	inline constexpr const char* Library = "libibus-1.0.so.5";
} // namespace orb::platform::imm32::ibus
