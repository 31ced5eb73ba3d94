/*
 * Shows desktop toast notifications through a platform ToastKit and tracks what becomes of each
 * one. Each show takes a sequence number under the mutex and creates a Record keyed by it. It then
 * hands the kit a ToastHandler carrying that number and maps the kit's returned ID back to the
 * sequence. The kit's callbacks run on the notification thread. They find this component again
 * through the engine context's global pointer and land in onStateUpdate, which updates the record
 * by sequence. init must run before the first show: without it m_kit is null, so the kit counts as
 * failed and every show returns -1.
 */
#include "CToastNotification.hpp"
#include "EngineContext.hpp"
#include "foundation/FileSystem.hpp"
#include "platform/notifications/ToastKit.hpp"
#include "runtime/Logger.hpp"

namespace orb
{
	namespace
	{
		// One per shown toast, kept by the kit: forwards what the desktop reports to the engine's component.
		class ToastHandler final : public platform::IToastHandler
		{
		public:
			explicit ToastHandler(const int64 sequence) : m_sequence{sequence} {}

			// Activation on the toast body carries no button index, so no action is recorded.
			void toastActivated() const override { forward(ToastNotificationState::Activated, none); }
			void toastActivated(const int actionIndex) const override
			{
				forward(ToastNotificationState::Activated, actionIndex);
			}
			void toastDismissed(const platform::ToastDismissalReason reason) const override
			{
				switch (reason)
				{
				case platform::ToastDismissalReason::UserCanceled:
					forward(ToastNotificationState::UserCanceled, none);
					break;
				case platform::ToastDismissalReason::ApplicationHidden:
					forward(ToastNotificationState::ApplicationHidden, none);
					break;
				// Every reason other than the two above, including a timeout, is reported as
				// TimedOut.
				default: forward(ToastNotificationState::TimedOut, none); break;
				}
			}
			void toastFailed() const override { forward(ToastNotificationState::Failed, none); }

		private:
			int64 m_sequence;

			void forward(const ToastNotificationState state, const Optional<int32> action) const
			{
				// Null when no engine context exists; the callback is then dropped.
				if (auto* toasts = detail::Engine<IOrbakToastNotification>())
				{
					toasts->onStateUpdate(m_sequence, state, action);
				}
			}
		};
	} // namespace

	IOrbakToastNotification* IOrbakToastNotification::Create() { return new CToastNotification(); }

	CToastNotification::CToastNotification()
	{
		m_sequenceOf.max_load_factor(0.9f);
		m_records.max_load_factor(0.9f);
	}

	CToastNotification::~CToastNotification()
	{
		if (kitReady())
		{
			m_kit->clear();
		}
		// The notification thread stops here, before the maps its callbacks write to go.
		m_kit.reset();
		LOG_TRACE(U"CToastNotification::~CToastNotification()");
	}

	void CToastNotification::init()
	{
		LOG_TRACE(U"CToastNotification::init()");
		m_kit = std::make_unique<platform::ToastKit>();
		// Compatibility is recorded here, but the kit itself is only initialized by the first
		// show.
		m_available = platform::ToastKit::IsCompatible();
		LOG_INFO(m_available ? U"ℹ️ ToastNotification is available" : U"ℹ️ ToastNotification is not available");
		const String name = FileSystem::BaseName(FileSystem::ModulePath());
		m_kit->setAppName(name.toUTF8());
		// For a module base name B the ID becomes "Orbak.B.app".
		m_kit->setAppUserModelId((U"Orbak." + name + U".app").toUTF8());
		LOG_INFO(U"ℹ️ CToastNotification initialized");
	}

	bool CToastNotification::isAvailable() const { return m_available; }

	ToastNotificationID CToastNotification::show(const ToastNotificationItem& item)
	{
		if (!m_kitInitialized.has_value())
		{
			// Evaluated once: if it fails, every later show returns -1 and all queries report
			// nothing.
			m_kitInitialized = m_available && m_kit && m_kit->initialize();
		}
		if (!*m_kitInitialized)
		{
			return -1;
		}
		platform::ToastTemplate toast;
		// An image path that is empty or missing on disk is left out, not treated as an error; an
		// existing one is passed as a full path.
		if (!item.imagePath.isEmpty() && FileSystem::Exists(item.imagePath))
		{
			toast.imagePath = FileSystem::FullPath(item.imagePath).toUTF8();
		}
		toast.title = item.title.toUTF8();
		toast.message = item.message.toUTF8();
		for (const String& action : item.actions)
		{
			toast.actions.push_back(action.toUTF8());
		}

		// The record exists before the kit is called, so a callback that comes at once finds it.
		int64 sequence = 0;
		{
			std::lock_guard lock{m_mutex};
			// Sequences start at 0 and grow by one per show attempt, so a failed show's number is
			// never reused.
			sequence = m_nextSequence++;
			m_records[sequence] = Record{};
		}
		// Called with the mutex released, so onStateUpdate, which locks it, can run while the kit
		// is working.
		const ToastNotificationID id = m_kit->showToast(toast, std::make_shared<ToastHandler>(sequence));
		std::lock_guard lock{m_mutex};
		if (id == -1)
		{
			// A failed show leaves no record behind, so any late callback for this sequence finds
			// nothing.
			m_records.erase(sequence);
			return -1;
		}
		// Only the ID is written: a state that a callback already set is kept.
		m_records[sequence].id = id;
		// If the kit returns an ID seen before, the map now points at the newest sequence.
		m_sequenceOf[id] = sequence;
		return id;
	}

	CToastNotification::Record* CToastNotification::find(const ToastNotificationID id)
	{
		// Two lookups: kit ID to sequence, then sequence to record; either can miss.
		const auto sequence = m_sequenceOf.find(id);
		if (sequence == m_sequenceOf.end())
		{
			return nullptr;
		}
		const auto record = m_records.find(sequence->second);
		return (record != m_records.end()) ? &record.value() : nullptr;
	}

	ToastNotificationState CToastNotification::getState(const ToastNotificationID id)
	{
		// Until the kit has been initialized, this answers None without taking the mutex.
		if (!kitReady())
		{
			return ToastNotificationState::None;
		}
		std::lock_guard lock{m_mutex};
		const Record* record = find(id);
		return record ? record->state : ToastNotificationState::None;
	}

	Optional<int64> CToastNotification::getAction(const ToastNotificationID id)
	{
		if (!kitReady())
		{
			return none;
		}
		std::lock_guard lock{m_mutex};
		const Record* record = find(id);
		return record ? record->action : none;
	}

	void CToastNotification::hide(const ToastNotificationID id)
	{
		if (!kitReady())
		{
			return;
		}
		{
			std::lock_guard lock{m_mutex};
			const Record* record = find(id);
			// Only a toast still in the Shown state is hidden; the kit call happens after the lock
			// is released.
			if (!record || record->state != ToastNotificationState::Shown)
			{
				return;
			}
		}
		m_kit->hideToast(id);
	}

	void CToastNotification::clear()
	{
		if (kitReady())
		{
			m_kit->clear();
		}
	}

	void CToastNotification::onStateUpdate(const int64 sequence, const ToastNotificationState state,
	                                       const Optional<int32> action)
	{
		std::lock_guard lock{m_mutex};
		const auto record = m_records.find(sequence);
		// Unknown sequences, such as one removed after a failed show, are ignored.
		if (record == m_records.end())
		{
			return;
		}
		record.value().state = state;
		// The action is written only for an activation with a button index, widened from int32 to
		// int64; other states leave any earlier action in place.
		if (state == ToastNotificationState::Activated && action)
		{
			record.value().action = static_cast<int64>(*action);
		}
	}
}
