// A whole-engine program that keeps every thread of the engine busy at once for ORB_SOAK_SECONDS (default 5, longer until each kind has happened three times):
// frames with shapes and text, sounds started and ended, assets loaded on other threads (textures created and
// released off the main thread), the clipboard written and read back, and input from outside (its test or the
// soak script drives the pointer and keys). At the end it prints the counts and DONE; a thread checker build runs
// it for minutes (tools/tsan-soak.sh).
#include <Orbak.hpp>
#include <chrono>
#include <cmath>
#include <future>
#include <memory>
#include <string>
#include "asset/IOrbakAsset.hpp"
#include "foundation/Unicode.hpp"
#include "runtime/EngineContext.hpp"
#include "support/ProgramIO.hpp"
#include "window/IOrbakClipboard.hpp"

using namespace orb;
using orbtest::Env;
using orbtest::Say;

namespace
{
	// A texture made from a generated picture on a task thread: the GPU object is created off the main thread.
	class GeneratedTexture final : public Asset
	{
	public:
		explicit GeneratedTexture(const int32 seed) : Asset{AssetParameter{.loadImmediately = false, .loadAsync = true}}, m_seed{seed} {}

		bool load() override
		{
			m_texture = Make(m_seed);
			setState(m_texture.isEmpty() ? AssetState::Failed : AssetState::Loaded);
			return isLoaded();
		}
		void loadAsync() override
		{
			const int32 seed = m_seed;
			Texture* target = &m_texture;
			setAsyncTask(std::async(std::launch::async, [seed, target] {
				*target = Make(seed);
				return !target->isEmpty();
			}));
		}
		void release() override
		{
			m_texture.release();
			setState(AssetState::Uninitialized);
		}
		[[nodiscard]] const Texture& texture() const { return m_texture; }

	private:
		static Texture Make(const int32 seed)
		{
			Image image{static_cast<size_t>(64 + seed % 64), 48, Color{static_cast<uint8>(seed * 37), 128, 200}};
			image.pixels()[0] = Color{255, 0, 0};
			return Texture{image};
		}

		int32 m_seed;
		Texture m_texture;
	};

	Wave Tone(const double hz)
	{
		Wave wave{2400, 48000};
		for (size_t i = 0; i < wave.size(); ++i)
		{
			const float v = 0.2f * static_cast<float>(std::sin(6.283185307179586 * hz * static_cast<double>(i) / 48000.0));
			wave[i] = {v, v};
		}
		return wave;
	}
} // namespace

void Main()
{
	const std::string secondsText = Env("ORB_SOAK_SECONDS");
	const double seconds = secondsText.empty() ? 5.0 : std::stod(secondsText);
	auto& assets = *detail::Engine<IOrbakAsset>();
	auto& clipboard = *detail::Engine<IOrbakClipboard>();
	const Font font{18};
	const Audio beep{Tone(660.0)};
	const Audio stream{Tone(220.0)};

	uint64 frames = 0, loaded = 0, sounds = 0, copies = 0, clicks = 0;
	int32 nextAsset = 0;
	const auto start = std::chrono::steady_clock::now();
	Say("READY");
	while (System::Update())
	{
		const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
		// Each kind of traffic has happened a few times before it stops, however slow the machine.
		const bool enough = (loaded >= 3) && (sounds >= 3) && (copies >= 3);
		if ((t >= seconds && enough) || t >= seconds + 120.0)
		{
			break;
		}
		++frames;
		Circle{Cursor::Pos(), 20 + 10 * std::sin(t * 3)}.draw(ColorF{0.3, 0.6, 1.0, 0.5});
		font(U"frame " + Format(frames) + U" clicks " + Format(clicks)).draw(10, 10);
		if (MouseL.down())
		{
			++clicks;
		}

		// One asset in flight at a time; each is drawn once, then released and unregistered on the main thread.
		const String name = U"soak" + Format(nextAsset);
		if (!assets.isRegistered(AssetType::Texture, name))
		{
			assets.registerAsset(AssetType::Texture, name, std::make_unique<GeneratedTexture>(nextAsset));
		}
		else if (auto* asset = static_cast<GeneratedTexture*>(assets.getAsset(AssetType::Texture, name)))
		{
			asset->pollAsyncLoad();
			if (asset->isFinished())
			{
				if (asset->isLoaded())
				{
					asset->texture().draw(200, 200);
					++loaded;
				}
				assets.unregister(AssetType::Texture, name);
				++nextAsset;
			}
		}

		if (frames % 15 == 0)
		{
			beep.playOneShot(0.5, 1.0 + (frames % 4) * 0.25);
			++sounds;
		}
		if (frames % 90 == 0)
		{
			if (stream.isPlaying())
			{
				stream.stop(Duration{0.05});
			}
			else
			{
				stream.play(Duration{0.05});
			}
		}
		if (frames % 30 == 0)
		{
			const String text = U"soak " + Format(frames);
			clipboard.setText(text);
			String back;
			copies += (clipboard.getText(back) && back == text) ? 1 : 0;
		}
	}
	stream.stop();
	Say("COUNTS frames " + std::to_string(frames) + " loaded " + std::to_string(loaded) + " sounds " +
	    std::to_string(sounds) + " copies " + std::to_string(copies) + " clicks " + std::to_string(clicks));
	Say("DONE");
}
