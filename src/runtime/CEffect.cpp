#include "CEffect.hpp"
#include <cmath>
#include "foundation/Error.hpp"
#include "foundation/Time.hpp"
#include "runtime/Logger.hpp"

namespace orb
{
	namespace
	{
		constexpr double MaxEffectTime = 10.0;

		// Out of the list, but kept alive until a running visit ends: the effect may still be executing.
		void Retire(detail::EffectListState& list)
		{
			++list.clears;
			if (list.updating)
			{
				for (auto& entry : list.effects)
				{
					list.retired.push_back(std::move(entry.effect));
				}
			}
			list.effects.clear();
		}

		// Ends a visit, also when an effect throws.
		struct VisitScope
		{
			detail::EffectListState& list;
			explicit VisitScope(detail::EffectListState& l) : list{l} { list.updating = true; }
			~VisitScope()
			{
				list.updating = false;
				list.retired.clear();
			}
			VisitScope(const VisitScope&) = delete;
			VisitScope& operator=(const VisitScope&) = delete;
		};
	} // namespace

	EffectList::EffectList() : m_state{std::make_shared<detail::EffectListState>()} {}

	EffectList::~EffectList() { Retire(*m_state); }

	IOrbakEffect* IOrbakEffect::Create() { return new CEffect(); }

	CEffect::CEffect() : CEffect([] { return Time::GetMicrosec(); }) {}

	CEffect::CEffect(const Clock clock) : m_clock{clock} {}

	CEffect::~CEffect()
	{
		LOG_TRACE(U"CEffect::~CEffect()");
		m_lists.destroy();
	}

	void CEffect::init()
	{
		LOG_TRACE(U"CEffect::init()");
		auto nullList = std::make_unique<EffectList>();
		if (!nullList->isInitialized())
		{
			throw EngineError{U"Null Effect initialization failed"};
		}
		m_lists.setNullData(std::move(nullList));
		LOG_INFO(U"ℹ️ CEffect initialized");
	}

	void CEffect::update()
	{
		const uint64 now = m_clock();
		if (m_previousUpdate == 0)
		{
			m_previousUpdate = now;
			return;
		}
		const uint64 delta = now - m_previousUpdate;
		m_previousUpdate = now;
		m_lists.forEach([delta](AssetID, EffectList& list) {
			detail::EffectListState& state = *list.state();
			// Replaced, not added to: frames without an updateEffects call are not carried over.
			state.pending = state.paused ? 0.0 : std::trunc(static_cast<double>(delta) * state.speed) / 1'000'000.0;
		});
	}

	AssetID CEffect::create()
	{
		auto list = std::make_unique<EffectList>();
		if (!list->isInitialized())
		{
			return detail::NullAssetID;
		}
		return m_lists.add(std::move(list), String{});
	}

	void CEffect::release(const AssetID id) { m_lists.erase(id); }

	detail::EffectListState* CEffect::find(const AssetID id)
	{
		EffectList* list = m_lists.find(id);
		return list ? list->state().get() : nullptr;
	}

	void CEffect::add(const AssetID id, std::unique_ptr<IEffect>&& effect)
	{
		detail::EffectListState* list = find(id);
		if (!effect || !list || list->paused)
		{
			return;
		}
		list->effects.push_back({std::move(effect), 0.0});
	}

	uint64 CEffect::num_effects(const AssetID id)
	{
		const detail::EffectListState* list = find(id);
		return list ? list->effects.size() : 0;
	}

	void CEffect::pause(const AssetID id)
	{
		if (auto* list = find(id))
		{
			list->paused = true;
		}
	}

	bool CEffect::isPaused(const AssetID id)
	{
		const auto* list = find(id);
		return list && list->paused;
	}

	void CEffect::resume(const AssetID id)
	{
		if (auto* list = find(id))
		{
			list->paused = false;
		}
	}

	void CEffect::setSpeed(const AssetID id, const double speed)
	{
		if (auto* list = find(id))
		{
			list->speed = speed;
		}
	}

	double CEffect::getSpeed(const AssetID id)
	{
		const auto* list = find(id);
		return list ? list->speed : 0.0;
	}

	void CEffect::updateEffects(const AssetID id)
	{
		EffectList* handle = m_lists.find(id);
		// A list run again from inside one of its own effects is left to the running visit.
		if (!handle || handle->state()->updating)
		{
			return;
		}
		// Our own share: release from inside an effect destroys the handle, not the state being visited.
		const std::shared_ptr<detail::EffectListState> keep = handle->state();
		detail::EffectListState& list = *keep;

		const double pending = list.pending;
		list.pending = 0.0;
		if (list.effects.isEmpty())
		{
			return;
		}
		for (auto& entry : list.effects)
		{
			entry.time += pending;
		}

		const VisitScope visit{list};
		const uint64 clears = list.clears;
		// To the current end: an effect added during the visit is called in it, with its time 0.
		for (uint64 i = 0; i < list.effects.size();)
		{
			const double time = list.effects[i].time;
			if (time < 0.0)
			{
				++i;
				continue;
			}
			bool keepEffect = false;
			if (time <= MaxEffectTime)
			{
				// The array may grow during the call; the effect object itself does not move.
				IEffect* const effect = list.effects[i].effect.get();
				keepEffect = effect->update(time);
				if (list.clears != clears)
				{
					break;
				}
			}
			if (keepEffect)
			{
				++i;
			}
			else
			{
				list.effects.erase(list.effects.begin() + i);
			}
		}
	}

	void CEffect::clear(const AssetID id)
	{
		if (auto* list = find(id))
		{
			Retire(*list);
		}
	}
} // namespace orb
