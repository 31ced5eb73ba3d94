#pragma once
// Toast notifications over the desktop's notification service: libnotify, opened at run time, speaking to
// org.freedesktop.Notifications on the session bus. Buttons and the "closed" signal arrive on a GLib main
// loop that the kit runs on a thread of its own from initialize() until it is destroyed.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace orb::platform
{
	enum class ToastDismissalReason : int
	{
		UserCanceled = 0,
		ApplicationHidden = 1,
		TimedOut = 2,
	};

	// Called on the kit's thread. A toast that was activated reports no dismissal afterwards.
	class IToastHandler
	{
	public:
		virtual ~IToastHandler() = default;
		virtual void toastActivated() const = 0;
		virtual void toastActivated(int actionIndex) const = 0;
		virtual void toastDismissed(ToastDismissalReason reason) const = 0;
		virtual void toastFailed() const = 0;
	};

	// An image (a file path, may be empty), a title, a message and buttons; UTF-8.
	struct ToastTemplate
	{
		std::string imagePath;
		std::string title;
		std::string message;
		std::vector<std::string> actions;
	};

	class ToastKit
	{
	public:
		ToastKit();
		~ToastKit();
		ToastKit(const ToastKit&) = delete;
		ToastKit& operator=(const ToastKit&) = delete;

		// libnotify loads and a notification service answers within about two seconds.
		[[nodiscard]] static bool IsCompatible();

		void setAppName(const std::string& name);
		void setAppUserModelId(const std::string& id);
		[[nodiscard]] const std::string& appUserModelId() const { return m_appUserModelId; }

		// Starts the loop thread; false when the service is not there.
		bool initialize();
		// The toast's ID, or -1 when the service refused it.
		[[nodiscard]] int64_t showToast(const ToastTemplate& toast, std::shared_ptr<IToastHandler> handler);
		bool hideToast(int64_t id);
		// Closes every toast of this kit that is still shown.
		void clear();

		struct Toast;

	private:
		std::mutex m_mutex;
		std::unordered_map<int64_t, std::unique_ptr<Toast>> m_toasts;
		int64_t m_nextId = 1;
		std::string m_appName;
		std::string m_appUserModelId;
		bool m_bodyMarkup = false;
		void* m_loop = nullptr;
		std::thread m_thread;
	};
} // namespace orb::platform
