/*
 * Shows desktop notifications by loading libnotify at run time and calling it through a table of
 * resolved function pointers, with a GLib main loop delivering button clicks and the "closed"
 * signal. Library() resolves and initialises that table once per process. IsCompatible first
 * checks that a session bus is configured, and both it and initialize require the service to
 * answer within two seconds. initialize starts the loop thread; showToast creates a notification
 * whose callbacks point at a Toast record owned by m_toasts, and they report to that toast's
 * handler on the loop thread. The destructor stops the loop before detaching the callbacks from
 * every recorded notification.
 */
#include "ToastKit.hpp"
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <dlfcn.h>
#include <future>
#include "platform/kernel32/Kernel.hpp"
#include "platform/WideText.hpp"

namespace orb::platform
{
	namespace
	{
		using gboolean = int;
		using gpointer = void*;
		// Left incomplete: the kit only passes these pointers back to the library and never reads
		// inside them.
		struct NotifyNotification;
		struct GMainLoop;
		// Laid out like GLib's list node, because HasCapability walks the list returned by
		// notify_get_server_caps itself.
		struct GList
		{
			gpointer data;
			GList* next;
			GList* prev;
		};
		struct GError
		{
			uint32_t domain;
			int code;
			char* message;
		};
		using ActionCallback = void (*)(NotifyNotification*, char*, gpointer);
		using LogHandler = void (*)(const char*, int, const char*, gpointer);

		// What the kit takes from libnotify and (through its dependencies) from GLib.
		struct Api
		{
			gboolean (*notify_init)(const char*);
			void (*notify_set_app_name)(const char*);
			gboolean (*notify_get_server_info)(char**, char**, char**, char**);
			GList* (*notify_get_server_caps)();
			NotifyNotification* (*notify_notification_new)(const char*, const char*, const char*);
			void (*notify_notification_set_hint_string)(NotifyNotification*, const char*, const char*);
			void (*notify_notification_add_action)(NotifyNotification*, const char*, const char*, ActionCallback, gpointer,
			                                       void (*)(gpointer));
			gboolean (*notify_notification_show)(NotifyNotification*, GError**);
			gboolean (*notify_notification_close)(NotifyNotification*, GError**);
			int (*notify_notification_get_closed_reason)(const NotifyNotification*);
			void (*notify_notification_clear_actions)(NotifyNotification*);
			void (*g_signal_handler_disconnect)(gpointer, unsigned long);
			unsigned long (*g_signal_connect_data)(gpointer, const char*, void (*)(), gpointer, void (*)(gpointer, void*), int);
			void (*g_object_unref)(gpointer);
			GMainLoop* (*g_main_loop_new)(void*, gboolean);
			void (*g_main_loop_run)(GMainLoop*);
			void (*g_main_loop_quit)(GMainLoop*);
			gboolean (*g_main_loop_is_running)(GMainLoop*);
			void (*g_main_loop_unref)(GMainLoop*);
			void (*g_free)(gpointer);
			void (*g_list_free_full)(GList*, void (*)(gpointer));
			char* (*g_markup_escape_text)(const char*, long);
			void (*g_error_free)(GError*);
			unsigned (*g_log_set_handler)(const char*, int, LogHandler, gpointer);
		};

		// Looks up one exported symbol and casts it to the pointer type of the member passed in;
		// false when the symbol is missing, which makes Library() give up on the whole table.
		template <class F> bool Resolve(void* library, F& function, const char* name)
		{
			function = reinterpret_cast<F>(::dlsym(library, name));
			return function != nullptr;
		}

		// GLib warns on stderr when there is no bus or no service; those lines go to the debugger output.
		void RouteLog(const char* domain, int, const char* message, gpointer)
		{
			// A null domain is shown as GLib and a null message as empty: domain "GLib-GIO" with
			// message "no bus" becomes "GLib-GIO: no bus" plus a newline.
			const std::string text = std::string{domain ? domain : "GLib"} + ": " + (message ? message : "") + "\n";
			::OutputDebugStringW(Utf8ToUtf16(text).c_str());
		}

		// Loaded once and never unloaded: a check that outlived its wait may still be running inside it.
		const Api* Library()
		{
			// A function-local static: the lambda runs once, and its result, including nullptr on
			// any failure, is kept for the life of the process, so a failed load is never retried.
			static const Api* api = []() -> const Api* {
				// RTLD_NOW resolves every symbol at load time; RTLD_LOCAL keeps them out of the
				// global namespace for libraries loaded later.
				void* library = ::dlopen("libnotify.so.4", RTLD_NOW | RTLD_LOCAL);
				if (!library)
				{
					return nullptr;
				}
				// Static so that the pointer returned below stays valid after the lambda returns.
				static Api a{};
				// && stops at the first missing symbol and leaves the later members null, but such
				// a table is then never handed out.
				const bool ok =
				    Resolve(library, a.notify_init, "notify_init") &&
				    Resolve(library, a.notify_set_app_name, "notify_set_app_name") &&
				    Resolve(library, a.notify_get_server_info, "notify_get_server_info") &&
				    Resolve(library, a.notify_get_server_caps, "notify_get_server_caps") &&
				    Resolve(library, a.notify_notification_new, "notify_notification_new") &&
				    Resolve(library, a.notify_notification_set_hint_string, "notify_notification_set_hint_string") &&
				    Resolve(library, a.notify_notification_add_action, "notify_notification_add_action") &&
				    Resolve(library, a.notify_notification_show, "notify_notification_show") &&
				    Resolve(library, a.notify_notification_close, "notify_notification_close") &&
				    Resolve(library, a.notify_notification_get_closed_reason, "notify_notification_get_closed_reason") &&
				    Resolve(library, a.notify_notification_clear_actions, "notify_notification_clear_actions") &&
				    Resolve(library, a.g_signal_handler_disconnect, "g_signal_handler_disconnect") &&
				    Resolve(library, a.g_signal_connect_data, "g_signal_connect_data") &&
				    Resolve(library, a.g_object_unref, "g_object_unref") &&
				    Resolve(library, a.g_main_loop_new, "g_main_loop_new") &&
				    Resolve(library, a.g_main_loop_run, "g_main_loop_run") &&
				    Resolve(library, a.g_main_loop_quit, "g_main_loop_quit") &&
				    Resolve(library, a.g_main_loop_is_running, "g_main_loop_is_running") &&
				    Resolve(library, a.g_main_loop_unref, "g_main_loop_unref") && Resolve(library, a.g_free, "g_free") &&
				    Resolve(library, a.g_list_free_full, "g_list_free_full") &&
				    Resolve(library, a.g_markup_escape_text, "g_markup_escape_text") &&
				    Resolve(library, a.g_error_free, "g_error_free") &&
				    Resolve(library, a.g_log_set_handler, "g_log_set_handler");
				if (!ok)
				{
					return nullptr;
				}
				// Error, critical, warning and message with the fatal and recursion flags; GLib keeps its
				// debug and info lines to itself unless asked for them.
				constexpr int WarningsAndAbove = 0x3F;
				for (const char* domain : {"libnotify", "GLib-GIO", "GLib"})
				{
					a.g_log_set_handler(domain, WarningsAndAbove, &RouteLog, nullptr);
				}
				// The log handlers are installed before this call, so warnings raised while
				// libnotify initialises already go to RouteLog.
				if (!a.notify_init("Orbak"))
				{
					return nullptr;
				}
				return &a;
			}();
			return api;
		}

		// Asks the service for its name; without a bus this fails at once, a hung bus is given two seconds.
		bool ServiceAnswers(const Api& api)
		{
			// Shared with the worker, so the promise outlives this call when the wait times out
			// and the worker only sets it later.
			auto answered = std::make_shared<std::promise<bool>>();
			std::future<bool> result = answered->get_future();
			// api is captured by reference; it names the static table from Library(), which is
			// never destroyed.
			std::thread{[&api, answered] {
				char* name = nullptr;
				char* vendor = nullptr;
				char* version = nullptr;
				char* spec = nullptr;
				const bool ok = api.notify_get_server_info(&name, &vendor, &version, &spec);
				// Every string is freed whether or not the call succeeded; g_free accepts null.
				for (char* s : {name, vendor, version, spec})
				{
					api.g_free(s);
				}
				answered->set_value(ok);
			}}.detach();
			// && skips get() when the wait timed out, so a late answer is simply dropped.
			return result.wait_for(std::chrono::seconds{2}) == std::future_status::ready && result.get();
		}

		// Without an address or the user's bus socket, GLib would try to start a bus through X11 (dbus-launch),
		// which would outlive the program: no bus, no toasts.
		bool SessionBusConfigured()
		{
			// A non-empty address is enough; an empty one counts as unset.
			const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
			if (address && *address)
			{
				return true;
			}
			const char* runtime = std::getenv("XDG_RUNTIME_DIR");
			struct stat st
			{
			};
			// Example: XDG_RUNTIME_DIR=/run/user/1000 is checked as /run/user/1000/bus; any stat
			// failure means false.
			return runtime && *runtime && ::stat((std::string{runtime} + "/bus").c_str(), &st) == 0;
		}

		bool HasCapability(const Api& api, const char* capability)
		{
			// The service is asked again on each call; a null list ends the loop at once and
			// yields false.
			GList* caps = api.notify_get_server_caps();
			bool found = false;
			for (const GList* it = caps; it; it = it->next)
			{
				// Once found, || skips the remaining comparisons, but the loop still walks to the
				// end.
				found = found || std::strcmp(static_cast<const char*>(it->data), capability) == 0;
			}
			// Frees each capability string with g_free, then the list nodes.
			api.g_list_free_full(caps, api.g_free);
			return found;
		}
	} // namespace

	// One shown or refused notification. Its address is the user data of every callback, so it
	// must stay put for as long as the notification can emit; m_toasts holds it by unique_ptr and
	// no method here removes it.
	struct ToastKit::Toast
	{
		NotifyNotification* notification = nullptr;
		std::shared_ptr<IToastHandler> handler;
		// Set by OnAction on the loop thread; once set, OnClosed reports nothing.
		std::atomic<bool> activated{false};
		// Becomes true at most once, in OnClosed or in showToast when show fails; hideToast reads
		// it on the caller's thread.
		std::atomic<bool> closed{false};
		// actionNames[i] is the action name given to button i of the template, which OnAction maps
		// back to i.
		std::vector<std::string> actionNames;
		// Signal handler id, kept so the destructor can disconnect OnClosed.
		unsigned long closedHandler = 0;
	};

	namespace
	{
		// Runs on the loop thread for every action of a toast. Example: a click on the second
		// button arrives as "action-1", matches actionNames[1] and calls toastActivated(1); the
		// body's "default" action matches no entry and calls toastActivated() without an index.
		void OnAction(NotifyNotification*, char* action, gpointer data)
		{
			auto* toast = static_cast<ToastKit::Toast*>(data);
			// Set before the handler runs, so a closed signal that follows the click reports no
			// dismissal.
			toast->activated = true;
			const std::string name = action ? action : "";
			for (std::size_t i = 0; i < toast->actionNames.size(); ++i)
			{
				if (toast->actionNames[i] == name)
				{
					toast->handler->toastActivated(static_cast<int>(i));
					return;
				}
			}
			toast->handler->toastActivated();
		}

		void OnClosed(NotifyNotification* notification, gpointer data)
		{
			auto* toast = static_cast<ToastKit::Toast*>(data);
			// exchange lets the report happen at most once even if the signal repeats; an
			// activated toast stays silent.
			if (toast->closed.exchange(true) || toast->activated)
			{
				return;
			}
			// Library() is non-null here, because showToast only connects this callback through a
			// loaded table. Reason 2 is reported as UserCanceled, 3 as ApplicationHidden and every
			// other value as TimedOut.
			switch (Library()->notify_notification_get_closed_reason(notification))
			{
			case 2: toast->handler->toastDismissed(ToastDismissalReason::UserCanceled); break;
			case 3: toast->handler->toastDismissed(ToastDismissalReason::ApplicationHidden); break;
			default: toast->handler->toastDismissed(ToastDismissalReason::TimedOut); break;
			}
		}
	} // namespace

	ToastKit::ToastKit() = default;

	ToastKit::~ToastKit()
	{
		const Api* api = Library();
		if (m_loop && api)
		{
			auto* loop = static_cast<GMainLoop*>(m_loop);
			// Quitting before the loop runs would leave it running for good.
			while (!api->g_main_loop_is_running(loop))
			{
				std::this_thread::yield();
			}
			// The loop thread is joined before the records are touched, so no callback from this
			// kit's loop runs during teardown.
			api->g_main_loop_quit(loop);
			m_thread.join();
			// Unref comes only after the join, since g_main_loop_run uses the loop until it
			// returns.
			api->g_main_loop_unref(loop);
		}
		// libnotify keeps shown notifications alive: our callbacks must not outlive the records they point to,
		// should a later loop (another kit) deliver an old click.
		for (auto& [id, toast] : m_toasts)
		{
			if (api && toast->notification)
			{
				// Clearing the actions drops libnotify's pointers to OnAction with this record as
				// data, the disconnect removes OnClosed, and the unref releases the kit's own
				// reference; m_toasts frees the records after this body.
				api->notify_notification_clear_actions(toast->notification);
				api->g_signal_handler_disconnect(toast->notification, toast->closedHandler);
				api->g_object_unref(toast->notification);
			}
		}
	}

	bool ToastKit::IsCompatible()
	{
		// Checked before Library(), so without a bus libnotify is not even loaded.
		if (!SessionBusConfigured())
		{
			return false;
		}
		const Api* api = Library();
		// Each call starts a fresh check with its own two-second wait.
		return api && ServiceAnswers(*api);
	}

	void ToastKit::setAppName(const std::string& name)
	{
		m_appName = name;
		// Applied to libnotify at once when it is loaded; otherwise only m_appName keeps the name.
		if (const Api* api = Library())
		{
			api->notify_set_app_name(name.c_str());
		}
	}

	// Only stored for appUserModelId(); libnotify is not told.
	void ToastKit::setAppUserModelId(const std::string& id) { m_appUserModelId = id; }

	bool ToastKit::initialize()
	{
		const Api* api = Library();
		// A second call reports success without doing anything, so a kit starts at most one loop
		// thread.
		if (m_loop)
		{
			return true;
		}
		if (!api || !ServiceAnswers(*api))
		{
			return false;
		}
		// Decided once per kit: showToast escapes messages only when the service reads body
		// markup.
		m_bodyMarkup = HasCapability(*api, "body-markup");
		// A new loop on GLib's default context, not yet running; the destructor waits for it to
		// start before quitting it.
		GMainLoop* loop = api->g_main_loop_new(nullptr, 0);
		// Set before the thread starts; showToast treats a non-null m_loop as initialised.
		m_loop = loop;
		m_thread = std::thread{[api, loop] { api->g_main_loop_run(loop); }};
		return true;
	}

	int64_t ToastKit::showToast(const ToastTemplate& toast, std::shared_ptr<IToastHandler> handler)
	{
		const Api* api = Library();
		// -1 is never a real id, since ids start at 1.
		if (!m_loop || !api || !handler)
		{
			return -1;
		}
		// With body markup a '<' or '&' in the message would be read as a tag.
		std::string body = toast.message;
		if (m_bodyMarkup)
		{
			// Length -1 means the text is NUL-terminated. Example: "a<b & c" becomes "a&lt;b &amp;
			// c".
			char* escaped = api->g_markup_escape_text(body.c_str(), -1);
			body = escaped;
			api->g_free(escaped);
		}
		auto entry = std::make_unique<Toast>();
		entry->handler = std::move(handler);
		// The icon name is left null; an image goes in through the image-path hint below.
		entry->notification = api->notify_notification_new(toast.title.c_str(), body.c_str(), nullptr);
		if (!entry->notification)
		{
			return -1;
		}
		if (!toast.imagePath.empty())
		{
			api->notify_notification_set_hint_string(entry->notification, "image-path", toast.imagePath.c_str());
		}
		// The record's address, given as user data to every callback; it stays valid after the
		// unique_ptr moves into m_toasts, because the Toast itself does not move.
		Toast* raw = entry.get();
		// The body's click; services do not show this action's label, which must not be empty.
		api->notify_notification_add_action(entry->notification, "default", "Open", &OnAction, raw, nullptr);
		for (std::size_t i = 0; i < toast.actions.size(); ++i)
		{
			// Names run action-0, action-1 and so on in button order; they are kept in the record
			// so OnAction can recover the index.
			entry->actionNames.push_back("action-" + std::to_string(i));
			api->notify_notification_add_action(entry->notification, entry->actionNames.back().c_str(),
			                                    toast.actions[i].c_str(), &OnAction, raw, nullptr);
		}
		// OnClosed is cast to GLib's generic callback type; flags 0 connect it without swapping
		// its arguments or running it after the default handler.
		entry->closedHandler = api->g_signal_connect_data(entry->notification, "closed",
		                                                  reinterpret_cast<void (*)()>(&OnClosed), raw, nullptr, 0);

		int64_t id = 0;
		{
			// The record is in the map before show, so a notification that can fire callbacks
			// always has an owner; the lock covers only the id and the map, not the D-Bus call.
			std::lock_guard lock{m_mutex};
			id = m_nextId++;
			m_toasts.emplace(id, std::move(entry));
		}
		GError* error = nullptr;
		if (!api->notify_notification_show(raw->notification, &error))
		{
			if (error)
			{
				api->g_error_free(error);
			}
			// Kept (callbacks may name it) but marked closed, so nothing more is reported.
			raw->closed = true;
			// The kept record's id is not returned, so the caller cannot hide it; clear() still
			// tries and gets false.
			return -1;
		}
		return id;
	}

	bool ToastKit::hideToast(const int64_t id)
	{
		const Api* api = Library();
		NotifyNotification* notification = nullptr;
		{
			std::lock_guard lock{m_mutex};
			const auto it = m_toasts.find(id);
			// False for a missing library, an unknown id or a toast already closed, which is not
			// closed again.
			if (!api || it == m_toasts.end() || it->second->closed)
			{
				return false;
			}
			// Only the pointer leaves the lock; the record is never removed, so the pointer stays
			// valid after unlocking.
			notification = it->second->notification;
		}
		GError* error = nullptr;
		// The call goes to the service outside the lock and may take as long as the bus does.
		const bool ok = api->notify_notification_close(notification, &error);
		if (error)
		{
			api->g_error_free(error);
		}
		// The error detail is dropped; only success or failure is reported.
		return ok;
	}

	void ToastKit::clear()
	{
		// Ids are copied first and hidden after unlocking, because hideToast takes m_mutex itself
		// and a std::mutex cannot be locked twice by one thread.
		std::vector<int64_t> ids;
		{
			std::lock_guard lock{m_mutex};
			for (const auto& [id, toast] : m_toasts)
			{
				ids.push_back(id);
			}
		}
		for (const int64_t id : ids)
		{
			hideToast(id);
		}
	}
} // namespace orb::platform
