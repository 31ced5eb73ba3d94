/*
 * Tests the asset registry with a fake asset that counts its loads, asynchronous loads, releases
 * and destructions. Captured debug output checks what the registry logs. An asynchronous load ends
 * only when the test, or a thread it starts, fulfils that asset's promise, so every promise opened
 * is fulfilled. The registry waits for a running load when an asset is released, unregistered or
 * destroyed with it.
 */
#include <gtest/gtest.h>
#include <future>
#include <string>
#include <thread>
#include "asset/CAsset.hpp"
#include "foundation/Unicode.hpp"
#include "runtime/EngineContext.hpp"
#include "runtime/IOrbakLogger.hpp"
#include "runtime/RuntimeTestSupport.hpp"

namespace orb::test
{
	namespace
	{
		struct Counters
		{
			int loads = 0;
			int asyncLoads = 0;
			int releases = 0;
			int destroyed = 0;
		};

		class FakeAsset final : public Asset
		{
		public:
			FakeAsset(Counters& counters, const AssetParameter parameter = {}, const bool loads = true)
			    : Asset{parameter}, m_counters{counters}, m_loads{loads}
			{
			}
			~FakeAsset() override { ++m_counters.destroyed; }

			bool load() override
			{
				++m_counters.loads;
				// The flag given at construction decides both every load's result and the state it
				// leaves.
				setState(m_loads ? AssetState::Loaded : AssetState::Failed);
				return m_loads;
			}
			void loadAsync() override
			{
				++m_counters.asyncLoads;
				// The value later set through the promise becomes the load's result.
				setAsyncTask(promise->get_future());
			}
			void release() override
			{
				++m_counters.releases;
				setState(AssetState::Uninitialized);
			}

			// Shared with the thread that fulfils it, so it outlives a registry that goes first.
			std::shared_ptr<std::promise<bool>> promise = std::make_shared<std::promise<bool>>();

		private:
			Counters& m_counters;
			bool m_loads;
		};

		// A registry beside an engine context whose logger echoes every level.
		class AssetRegistryTest : public ::testing::Test
		{
		protected:
			// Info messages only reach the captured output at the verbose level.
			void SetUp() override { detail::Engine<IOrbakLogger>()->setOutputLevel(LogOutputLevel::Verbose); }

			template <class F> std::string logOf(F&& f) { return CaptureDebugOutput(std::forward<F>(f)); }

			static uint64 Count(const std::string& text, const std::string& what)
			{
				uint64 n = 0;
				// Each search resumes one past the previous match, so overlapping occurrences
				// count too.
				for (auto pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + 1))
				{
					++n;
				}
				return n;
			}

			FakeAsset* add(const AssetType type, const String& name, const AssetParameter parameter = {},
			               const bool loads = true)
			{
				auto asset = std::make_unique<FakeAsset>(counters, parameter, loads);
				FakeAsset* raw = asset.get();
				// A refusal is tolerated for an asset built to fail, because a registration that
				// loads at once returns the load's result.
				EXPECT_TRUE(registry.registerAsset(type, name, std::move(asset)) || !loads);
				return raw;
			}

			// Members are destroyed in reverse order. The registry goes first, so the assets it
			// destroys still count into live counters while the context is still there for its
			// logging.
			EngineContext context;
			Counters counters;
			CAsset registry;
		};
	} // namespace

	TEST_F(AssetRegistryTest, RegistrationPerKindAndTakenNames)
	{
		const std::string log = logOf([&] {
			add(AssetType::Texture, U"hero");
			// The same name under another kind is a separate entry.
			add(AssetType::Font, U"hero");
			// Held as the registry takes it: a converted temporary would take the asset with it.
			std::unique_ptr<Asset> again = std::make_unique<FakeAsset>(counters);
			EXPECT_FALSE(registry.registerAsset(AssetType::Texture, U"hero", std::move(again)));
			// Refused: the asset is still the caller's.
			ASSERT_NE(again, nullptr);
			EXPECT_FALSE(registry.registerAsset(AssetType::Texture, U"hero", std::move(again)));
			EXPECT_NE(again, nullptr);
		});
		EXPECT_TRUE(registry.isRegistered(AssetType::Texture, U"hero"));
		EXPECT_TRUE(registry.isRegistered(AssetType::Font, U"hero"));
		EXPECT_FALSE(registry.isRegistered(AssetType::Audio, U"hero"));
		EXPECT_EQ(Count(log, "ℹ️ TextureAsset: Asset \"hero\" registered"), 1u);
		EXPECT_EQ(Count(log, "ℹ️ FontAsset: Asset \"hero\" registered"), 1u);
		EXPECT_EQ(Count(log, "❌ TextureAsset: Asset Name \"hero\" is already reserved. Use another name"), 2u);
		// Registration with default parameters loads nothing.
		EXPECT_EQ(counters.loads, 0);
		EXPECT_EQ(counters.destroyed, 1); // the refused one, when `again` went
	}

	TEST_F(AssetRegistryTest, RegistrationFlagsLoadAtOnceOrAsynchronously)
	{
		// Each case gives the parameter's two flags, whether the load succeeds, the expected
		// registration result, and the expected load and loadAsync call counts. An asynchronous
		// registration returns true before its outcome is known, and the second flag wins over the
		// first.
		const struct
		{
			AssetParameter parameter;
			bool loads;
			bool result;
			int loadCalls;
			int asyncCalls;
		} cases[] = {
		    {{false, false}, true, true, 0, 0},
		    {{true, false}, true, true, 1, 0},
		    {{true, false}, false, false, 1, 0},
		    {{true, true}, false, true, 0, 1},
		};
		int n = 0;
		for (const auto& c : cases)
		{
			counters = {};
			// A fresh name per case, a0 to a3, because a taken name would be refused.
			const String name = U"a" + Unicode::FromUTF8(std::to_string(n++));
			auto asset = std::make_unique<FakeAsset>(counters, c.parameter, c.loads);
			FakeAsset* raw = asset.get();
			EXPECT_EQ(registry.registerAsset(AssetType::Audio, name, std::move(asset)), c.result);
			EXPECT_EQ(counters.loads, c.loadCalls);
			EXPECT_EQ(counters.asyncLoads, c.asyncCalls);
			if (c.asyncCalls)
			{
				// Fulfilled so that the registry, which waits for running loads when it is
				// destroyed, does not block at teardown.
				raw->promise->set_value(true);
			}
		}
	}

	TEST_F(AssetRegistryTest, GetAssetLoadsOnceAndKeepsFailures)
	{
		FakeAsset* fine = add(AssetType::Texture, U"fine");
		EXPECT_EQ(registry.getAsset(AssetType::Texture, U"fine"), fine);
		EXPECT_EQ(registry.getAsset(AssetType::Texture, U"fine"), fine);
		EXPECT_EQ(counters.loads, 1);

		FakeAsset* broken = add(AssetType::Texture, U"broken", {}, false);
		// A failed first load returns null, but the asset stays registered in the Failed state,
		// and later lookups return it without loading again.
		EXPECT_EQ(registry.getAsset(AssetType::Texture, U"broken"), nullptr);
		EXPECT_EQ(broken->state(), AssetState::Failed);
		EXPECT_EQ(registry.getAsset(AssetType::Texture, U"broken"), broken);
		EXPECT_EQ(counters.loads, 2);

		const std::string log = logOf([&] {
			EXPECT_EQ(registry.getAsset(AssetType::Texture, U"nobody"), nullptr);
			EXPECT_EQ(registry.getAsset(AssetType::Audio, U"fine"), nullptr);
		});
		EXPECT_EQ(Count(log, "❌ CAsset::getAsset(): Unregistered TextureAsset \"nobody\""), 1u);
		// Only the first unregistered lookup is logged; the lookup under Audio writes nothing.
		EXPECT_EQ(Count(log, "CAsset::getAsset()"), 1u);
	}

	TEST_F(AssetRegistryTest, GetAssetWaitsForARunningAsynchronousLoad)
	{
		for (const bool result : {true, false})
		{
			counters = {};
			const String name = result ? U"ok" : U"bad";
			FakeAsset* asset = add(AssetType::Font, name, {false, true});
			ASSERT_EQ(asset->state(), AssetState::AsyncLoading);
			// The thread holds its own copy of the shared promise and fulfils it while getAsset
			// waits on this thread.
			std::thread loader{[promise = asset->promise, result] { promise->set_value(result); }};
			// The asset is returned whatever the outcome; only its state tells success from
			// failure.
			EXPECT_EQ(registry.getAsset(AssetType::Font, name), asset);
			loader.join();
			EXPECT_EQ(asset->state(), result ? AssetState::Loaded : AssetState::Failed);
			// No second load beside the asynchronous one.
			EXPECT_EQ(counters.loads, 0);
		}
	}

	TEST_F(AssetRegistryTest, PreloadLoadsOnlyWhatIsNotFinished)
	{
		add(AssetType::Audio, U"loaded");
		registry.getAsset(AssetType::Audio, U"loaded");
		add(AssetType::Audio, U"failed", {}, false);
		registry.getAsset(AssetType::Audio, U"failed");
		add(AssetType::Audio, U"fresh");
		FakeAsset* pending = add(AssetType::Audio, U"pending", {false, true});
		// Fulfilled here, so the asynchronous load is already over when preload waits for it.
		pending->promise->set_value(false);
		// Clears the two loads done by the getAsset calls above.
		counters.loads = 0;

		const std::string log = logOf([&] {
			EXPECT_TRUE(registry.preload(AssetType::Audio, U"loaded"));
			EXPECT_FALSE(registry.preload(AssetType::Audio, U"failed"));
			EXPECT_EQ(counters.loads, 0);
			EXPECT_TRUE(registry.preload(AssetType::Audio, U"fresh"));
			EXPECT_EQ(counters.loads, 1);
			// The asynchronous load is finished first, then preload loads as it always does.
			EXPECT_TRUE(registry.preload(AssetType::Audio, U"pending"));
			EXPECT_EQ(counters.loads, 2);
			EXPECT_FALSE(registry.preload(AssetType::Audio, U"missing"));
		});
		// The asset that was already loaded is not reported as preloaded.
		EXPECT_EQ(Count(log, "preloaded"), 2u);
		EXPECT_EQ(Count(log, "ℹ️ AudioAsset: \"fresh\" preloaded"), 1u);
		EXPECT_EQ(Count(log, "❌ CAsset::preload(): Unregistered AudioAsset: \"missing\""), 1u);
	}

	TEST_F(AssetRegistryTest, UnregisteredMessagesAreWrittenOncePerRun)
	{
		const std::string log = logOf([&] {
			EXPECT_FALSE(registry.isReady(AssetType::Texture, U"one"));
			EXPECT_FALSE(registry.isReady(AssetType::Font, U"two"));
			registry.release(AssetType::Texture, U"one");
			registry.release(AssetType::Texture, U"three");
			registry.unregister(AssetType::Audio, U"four");
			registry.unregister(AssetType::Audio, U"four");
		});
		// Each method writes its unregistered message only for the first case, whatever the name
		// or kind.
		EXPECT_EQ(Count(log, "CAsset::isReady()"), 1u);
		EXPECT_EQ(Count(log, "❌ CAsset::isReady(): Unregistered TextureAsset: \"one\""), 1u);
		EXPECT_EQ(Count(log, "❌ CAsset::release(): Unregistered TextureAsset: \"one\""), 1u);
		EXPECT_EQ(Count(log, "CAsset::release()"), 1u);
		EXPECT_EQ(Count(log, "❌ CAsset::unregister(): Unregistered AudioAsset: \"four\""), 1u);
	}

	TEST_F(AssetRegistryTest, ReleaseAndUnregisterWaitForAsynchronousLoads)
	{
		FakeAsset* loading = add(AssetType::Texture, U"loading", {false, true});
		add(AssetType::Texture, U"other");
		std::thread loader{[promise = loading->promise] { promise->set_value(true); }};
		// unregister waits for the thread to fulfil the promise, then releases the asset once and
		// destroys it.
		const std::string log = logOf([&] { registry.unregister(AssetType::Texture, U"loading"); });
		loader.join();
		EXPECT_EQ(counters.releases, 1);
		EXPECT_EQ(counters.destroyed, 1);
		EXPECT_FALSE(registry.isRegistered(AssetType::Texture, U"loading"));
		EXPECT_EQ(Count(log, "ℹ️ TextureAsset: \"loading\" unregistered"), 1u);

		EXPECT_EQ(Count(logOf([&] { registry.release(AssetType::Texture, U"other"); }),
		                "ℹ️ TextureAsset: \"other\" released"),
		          1u);
		// release keeps the registration in place.
		EXPECT_TRUE(registry.isRegistered(AssetType::Texture, U"other"));

		add(AssetType::Audio, U"x");
		add(AssetType::Audio, U"y");
		counters.releases = 0;
		registry.releaseAll(AssetType::Audio);
		EXPECT_EQ(counters.releases, 2);
		EXPECT_TRUE(registry.isRegistered(AssetType::Audio, U"x"));
		registry.unregisterAll(AssetType::Audio);
		// unregisterAll releases both assets again, although releaseAll already did, and then
		// destroys them: three destructions in all, counting "loading".
		EXPECT_EQ(counters.releases, 4);
		EXPECT_EQ(counters.destroyed, 3);
		EXPECT_FALSE(registry.isRegistered(AssetType::Audio, U"y"));
	}

	TEST_F(AssetRegistryTest, DestructionWaitsAndNeverReleases)
	{
		Counters own;
		std::thread loader;
		{
			CAsset local;
			auto asset = std::make_unique<FakeAsset>(own, AssetParameter{false, true});
			FakeAsset* raw = asset.get();
			ASSERT_TRUE(local.registerAsset(AssetType::Font, U"f", std::move(asset)));
			auto plain = std::make_unique<FakeAsset>(own);
			ASSERT_TRUE(local.registerAsset(AssetType::Audio, U"a", std::move(plain)));
			local.getAsset(AssetType::Audio, U"a");
			// Started after both registrations, so the registry's destruction at the end of this
			// scope has to wait for this thread.
			loader = std::thread{[promise = raw->promise] { promise->set_value(true); }};
		}
		loader.join();
		EXPECT_EQ(own.destroyed, 2);
		// Destruction destroys both assets, the loaded one included, without releasing either.
		EXPECT_EQ(own.releases, 0);
	}
} // namespace orb::test
