#pragma once
#include "ToastNotification.hpp"
#include "foundation/Optional.hpp"

namespace orb
{
	class IOrbakToastNotification
	{
	public:
		static IOrbakToastNotification* Create();

		virtual ~IOrbakToastNotification() = default;
		virtual void init() = 0;
		[[nodiscard]] virtual bool isAvailable() const = 0;
		[[nodiscard]] virtual ToastNotificationID show(const ToastNotificationItem& item) = 0;
		[[nodiscard]] virtual ToastNotificationState getState(ToastNotificationID id) = 0;
		// The index of the button the user chose, if any.
		[[nodiscard]] virtual Optional<int64> getAction(ToastNotificationID id) = 0;
		virtual void hide(ToastNotificationID id) = 0;
		virtual void clear() = 0;
		// From the notification thread: what became of the toast with that sequence number.
		virtual void onStateUpdate(int64 sequence, ToastNotificationState state, Optional<int32> action) = 0;
	};
}
