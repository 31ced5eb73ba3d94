#pragma once
#include <memory>
#include "IEffect.hpp"
#include "runtime/AssetHandle.hpp"

namespace orb
{
	class IOrbakEffect
	{
	public:
		static IOrbakEffect* Create();

		virtual ~IOrbakEffect() = default;
		virtual void init() = 0;
		// Once per frame: measures the time that updateEffects hands out.
		virtual void update() = 0;

		virtual AssetID create() = 0;
		virtual void release(AssetID id) = 0;
		// Takes the effect unless the list is paused or unknown: then it stays with the caller.
		virtual void add(AssetID id, std::unique_ptr<IEffect>&& effect) = 0;
		[[nodiscard]] virtual uint64 num_effects(AssetID id) = 0;
		virtual void pause(AssetID id) = 0;
		[[nodiscard]] virtual bool isPaused(AssetID id) = 0;
		virtual void resume(AssetID id) = 0;
		virtual void setSpeed(AssetID id, double speed) = 0;
		[[nodiscard]] virtual double getSpeed(AssetID id) = 0;
		virtual void updateEffects(AssetID id) = 0;
		virtual void clear(AssetID id) = 0;
	};
} // namespace orb
