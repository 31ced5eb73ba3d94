/*
 * Declares the toast component, which keeps two maps guarded by one mutex. The first maps the
 * kit's notification ID to a sequence number; the second maps that sequence to a Record of state
 * and chosen action. Callbacks know only the sequence, while callers know only the ID.
 */
#pragma once
#include <memory>
#include <mutex>
#include "IOrbakToastNotification.hpp"
#include "foundation/Hash.hpp"

namespace orb
{
	namespace platform
	{
		class ToastKit;
	}

	class CToastNotification final : public IOrbakToastNotification
	{
	public:
		CToastNotification();
		~CToastNotification() override;
		void init() override;
		[[nodiscard]] bool isAvailable() const override;
		[[nodiscard]] ToastNotificationID show(const ToastNotificationItem& item) override;
		[[nodiscard]] ToastNotificationState getState(ToastNotificationID id) override;
		[[nodiscard]] Optional<int64> getAction(ToastNotificationID id) override;
		void hide(ToastNotificationID id) override;
		void clear() override;
		void onStateUpdate(int64 sequence, ToastNotificationState state, Optional<int32> action) override;

	private:
		// Created with state Shown and ID -1; the ID is filled in once the kit returns one.
		struct Record
		{
			ToastNotificationID id = -1;
			ToastNotificationState state = ToastNotificationState::Shown;
			Optional<int64> action;
		};

		bool m_available = false;
		// Decided by the first show, for good.
		Optional<bool> m_kitInitialized;
		// Both maps and m_nextSequence are read and written only while m_mutex is held.
		HashTable<ToastNotificationID, int64> m_sequenceOf;
		HashTable<int64, Record> m_records;
		int64 m_nextSequence = 0;
		std::mutex m_mutex;
		std::unique_ptr<platform::ToastKit> m_kit;

		[[nodiscard]] bool kitReady() const { return m_kitInitialized.has_value() && *m_kitInitialized; }
		// Under the mutex: the record of a notification ID, or null.
		[[nodiscard]] Record* find(ToastNotificationID id);
	};
}
