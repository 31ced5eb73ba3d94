// A whole-engine program for the periphery test: JSON, effects, the save dialog, a toast and the licence page
// on F1, each step announced on stdout for the test that drives it.
#include <Orbak.hpp>
#include <atomic>
#include <memory>
#include <string>
#include "foundation/Dialog.hpp"
#include "foundation/JSON.hpp"
#include "foundation/JSONWriter.hpp"
#include "foundation/Unicode.hpp"
#include "image/Image.hpp"
#include "platform/shell32/Shell.hpp"
#include "runtime/EngineContext.hpp"
#include "runtime/IOrbakEffect.hpp"
#include "runtime/IOrbakToastNotification.hpp"
#include "support/ProgramIO.hpp"

using namespace orb;
using orbtest::Env;
using orbtest::Say;

namespace
{
	// Counts calls to the shell-execute hook; the F1 step waits for the first one, then reports
	// the count while the key is held and after it is released.
	std::atomic<int> g_launches{0};

	class Countdown final : public IEffect
	{
	public:
		// Counts into the caller's int by reference, so Main reads the number of update calls
		// after the effect has gone; that int must outlive the effect.
		explicit Countdown(int& calls) : m_calls{calls} {}
		// Runs for 50 ms and at least two frames: on a busy machine one frame can outlast the 50 ms.
		bool update(const double t) override
		{
			++m_calls;
			return m_calls < 2 || t < 0.05;
		}

	private:
		int& m_calls;
	};

	// Returns true as soon as condition holds after a frame, or false once System::Update reports
	// the end. The condition is never checked before the first frame.
	template <class Condition> bool UpdateUntil(Condition condition)
	{
		while (System::Update())
		{
			if (condition())
			{
				return true;
			}
		}
		return false;
	}

	// Writes an object with a non-ASCII name and a two-element array, then reads the file back.
	// Returns true only if the save and load succeed, the name matches exactly, and the array is
	// not empty.
	bool JSONRoundTrip(const String& path)
	{
		JSONWriter writer;
		writer.startObject();
		writer.key(U"name");
		writer.writeString(U"periphery ✓");
		writer.key(U"values");
		writer.startArray();
		writer.writeInt32(7);
		writer.writeDouble(0.25);
		writer.endArray();
		writer.endObject();
		if (!writer.save(path))
		{
			return false;
		}
		const JSONDocument document{path};
		return document.isLoaded() && document.root()[U"name"].getString() == U"periphery ✓" &&
		       document.root()[U"values"].arrayView().first != document.root()[U"values"].arrayView().second;
	}
} // namespace

void Main()
{
	// Launches are only announced and counted: the first argument is ignored, and 42 is returned
	// in place of a real launch result.
	platform::SetShellExecuteHook([](std::string_view, const std::string_view file) {
		Say("LAUNCH " + std::string{file});
		++g_launches;
		return 42;
	});
	Window::SetTitle(Unicode::FromUTF8(Env("ORB_TEST_TITLE")));
	// If the first frame already ends the program, nothing is announced.
	if (!System::Update())
	{
		return;
	}

	Say(JSONRoundTrip(Unicode::FromUTF8(Env("ORB_TEST_JSON"))) ? "JSON_OK" : "JSON_FAILED");

	auto* effects = detail::Engine<IOrbakEffect>();
	const AssetID list = effects->create();
	int calls = 0;
	effects->add(list, std::make_unique<Countdown>(calls));
	UpdateUntil([&] {
		effects->updateEffects(list);
		return effects->num_effects(list) == 0;
	});
	// "several" means the effect was updated more than once before it left the list.
	Say("EFFECTS_DONE " + std::string{calls > 1 ? "several" : "too few"} + " calls");
	effects->release(list);

	Image image{Point{4, 3}, Color{20, 40, 60, 255}};
	Say(image.saveWithDialog() ? "IMAGE_SAVED" : "IMAGE_NOT_SAVED");

	auto* toasts = detail::Engine<IOrbakToastNotification>();
	const ToastNotificationID toast = toasts->show({U"Periphery", U"Pick one", U"", {U"First", U"Second"}});
	Say("TOAST_SHOWN " + std::to_string(toast));
	// -1 marks a toast that was not shown. Otherwise the wait ends at Activated, or when frames
	// stop, and then nothing is printed.
	if (toast != -1 &&
	    UpdateUntil([&] { return toasts->getState(toast) == ToastNotificationState::Activated; }))
	{
		const auto action = toasts->getAction(toast);
		// Without an action the line reads "none".
		Say("TOAST_ACTIVATED " + (action ? std::to_string(*action) : std::string{"none"}));
	}

	const Key keyF1{InputDeviceType::Keyboard, 0x70};
	Say("PRESS_F1");
	// The driving test presses F1 after PRESS_F1; if the program ends before any launch, Main
	// returns.
	if (!UpdateUntil([] { return g_launches > 0; }))
	{
		return;
	}
	// Frames with the key still held must not open the page again.
	int frames = 0;
	// Sixty frames pass with the key held, so HELD shows whether holding launched again.
	UpdateUntil([&] { return ++frames >= 60; });
	Say("HELD launches=" + std::to_string(g_launches.load()));
	UpdateUntil([&] { return keyF1.up(); });
	Say("RELEASED launches=" + std::to_string(g_launches.load()));
}
