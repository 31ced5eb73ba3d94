#pragma once
// Effect lists. An effect may add to, clear or release its own list from inside its update: the list's state
// is shared with the running visit, and effects taken out during a visit are destroyed only after it.
#include <memory>
#include "IOrbakEffect.hpp"
#include "foundation/Array.hpp"

namespace orb
{
	namespace detail
	{
		struct EffectListState
		{
			struct Entry
			{
				std::unique_ptr<IEffect> effect;
				double time = 0.0;
			};

			Array<Entry> effects;
			double pending = 0.0;
			double speed = 1.0;
			bool paused = false;

			// Visit bookkeeping: a running updateEffects, effects taken out during it, and a count of clears
			// (a clear or release during the visit ends it).
			bool updating = false;
			Array<std::unique_ptr<IEffect>> retired;
			uint64 clears = 0;
		};
	} // namespace detail

	class EffectList
	{
	public:
		EffectList();
		~EffectList();

		[[nodiscard]] bool isInitialized() const noexcept { return m_initialized; }
		[[nodiscard]] const std::shared_ptr<detail::EffectListState>& state() const noexcept { return m_state; }

	private:
		std::shared_ptr<detail::EffectListState> m_state;
		bool m_initialized = true;
	};

	class CEffect final : public IOrbakEffect
	{
	public:
		// Microsecond clock; tests pass their own.
		using Clock = uint64 (*)();

		CEffect();
		explicit CEffect(Clock clock);
		~CEffect() override;
		void init() override;
		void update() override;

		AssetID create() override;
		void release(AssetID id) override;
		void add(AssetID id, std::unique_ptr<IEffect>&& effect) override;
		[[nodiscard]] uint64 num_effects(AssetID id) override;
		void pause(AssetID id) override;
		[[nodiscard]] bool isPaused(AssetID id) override;
		void resume(AssetID id) override;
		void setSpeed(AssetID id, double speed) override;
		[[nodiscard]] double getSpeed(AssetID id) override;
		void updateEffects(AssetID id) override;
		void clear(AssetID id) override;

	private:
		AssetHandleManager<EffectList> m_lists{U"Effect"};
		Clock m_clock;
		uint64 m_previousUpdate = 0;

		// The list's state, or null for an ID the table does not hold.
		[[nodiscard]] detail::EffectListState* find(AssetID id);
	};
} // namespace orb
