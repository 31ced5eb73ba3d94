/*
 * Runs a dbus-daemon of its own and, on it, a fake desktop notification service whose D-Bus work
 * happens on one background thread running a GLib main loop. PrivateSessionBus writes the daemon's
 * configuration into a fresh temporary folder, reads the bus address the daemon prints and exports
 * it for the process. FakeNotificationServer connects from its loop thread; the test thread hands
 * it work through State::onLoop and reads what callers sent through copies taken under State's
 * mutex. own() must come after construction for any client to reach the service, and the
 * destructor drops name and object on the loop thread before the thread is joined.
 */
#include "FakeNotificationServer.hpp"
#include <cstdio>
#include <cstdlib>
#include <atomic>
#include <filesystem>
#include <future>
#include <fstream>
#include <gio/gio.h>
#include <mutex>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include "ReapChild.hpp"
#include "Subprocess.hpp"
#include "WaitFor.hpp"

namespace orbtest
{
	PrivateSessionBus::PrivateSessionBus()
	{
		// mkdtemp replaces the trailing XXXXXX in place, so the pattern string is passed as
		// writable data.
		std::string pattern = (std::filesystem::temp_directory_path() / "orbak-bus-XXXXXX").string();
		m_dir = ::mkdtemp(pattern.data());
		const std::string config = m_dir + "/bus.conf";
		// No service directories: nothing is started on demand, so an unowned name stays unowned.
		std::ofstream{config} << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
		                         " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
		                         "<busconfig><type>session</type><listen>unix:path="
		                      << m_dir << "/bus</listen><auth>EXTERNAL</auth>"
		                      << "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
		                         "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n";
		int out = -1;
		int err = -1;
		// --print-address=1 makes the daemon write its address, ended by a newline, to its
		// standard output, which arrives on the pipe out.
		m_pid = SpawnProgram("dbus-daemon", {"--config-file=" + config, "--nofork", "--print-address=1"}, {}, {}, out, err);
		if (m_pid < 0)
		{
			return;
		}
		std::string text;
		// Each pass waits up to 100 ms for data and appends what arrived; the wait ends once a
		// whole first line is in text, or when WaitFor gives up, in which case no address is set
		// below.
		WaitFor([&] {
			pollfd fd{out, POLLIN, 0};
			char buffer[256];
			if (::poll(&fd, 1, 100) > 0)
			{
				const ssize_t n = ::read(out, buffer, sizeof(buffer));
				if (n > 0)
				{
					text.append(buffer, static_cast<std::size_t>(n));
				}
			}
			return text.find('\n') != std::string::npos;
		});
		// Kept open: a daemon writing a warning to a closed pipe would die of SIGPIPE.
		m_out = out;
		m_err = err;
		// Only the first line is the address; exporting it makes programs started later with this
		// environment, and lookups in this process that read the variable, reach this bus.
		if (const auto line = text.find('\n'); line != std::string::npos)
		{
			m_address = text.substr(0, line);
			::setenv("DBUS_SESSION_BUS_ADDRESS", m_address.c_str(), 1);
		}
	}

	PrivateSessionBus::~PrivateSessionBus()
	{
		if (m_pid > 0)
		{
			::kill(m_pid, SIGTERM);
			ReapChild(m_pid);
		}
		for (const int fd : {m_out, m_err})
		{
			if (fd >= 0)
			{
				::close(fd);
			}
		}
		std::error_code ec;
		// The error_code overload keeps a missing folder from throwing inside a destructor.
		std::filesystem::remove_all(m_dir, ec);
	}

	namespace
	{
		// The interface as registered in own(): Notify takes app name, replaced id, icon, summary,
		// body, actions, hints and timeout, and answers with the new id.
		constexpr const char* Introspection = R"(<node>
  <interface name="org.freedesktop.Notifications">
    <method name="GetCapabilities"><arg type="as" direction="out"/></method>
    <method name="Notify">
      <arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
      <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
      <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/><arg type="u" direction="out"/>
    </method>
    <method name="CloseNotification"><arg type="u" direction="in"/></method>
    <method name="GetServerInformation">
      <arg type="s" direction="out"/><arg type="s" direction="out"/><arg type="s" direction="out"/><arg type="s" direction="out"/>
    </method>
    <signal name="NotificationClosed"><arg type="u"/><arg type="u"/></signal>
    <signal name="ActionInvoked"><arg type="u"/><arg type="s"/></signal>
  </interface>
</node>)";
	} // namespace

	// Shared by the test thread and the loop thread: mutex guards received, closeRequests and
	// nextId, and owned is atomic because the name callbacks write it on the loop thread while
	// own() polls it.
	struct FakeNotificationServer::State
	{
		mutable std::mutex mutex;
		std::vector<ReceivedNotification> received;
		std::vector<uint32_t> closeRequests;
		uint32_t nextId = 1;

		GMainContext* context = nullptr;
		GMainLoop* loop = nullptr;
		GDBusConnection* connection = nullptr;
		GDBusNodeInfo* node = nullptr;
		guint registration = 0;
		guint ownership = 0;
		std::atomic<int> owned{0}; // 1 owned, -1 lost
		std::thread thread;
		GError* error = nullptr;

		void emit(const char* signal, GVariant* parameters)
		{
			g_dbus_connection_emit_signal(connection, nullptr, "/org/freedesktop/Notifications",
			                              "org.freedesktop.Notifications", signal, parameters, nullptr);
			// The flush blocks until the signal has been written to the bus.
			g_dbus_connection_flush_sync(connection, nullptr, nullptr);
		}

		// Runs on the server's loop thread.
		template <class F> void onLoop(F f)
		{
			// The functor is moved to the heap because the call runs later on the loop thread; the
			// destroy notify frees it afterwards. onLoop returns without waiting, so callers that
			// need the work done wait for it themselves, as release() does.
			auto* task = new F(std::move(f));
			g_main_context_invoke_full(
			    context, G_PRIORITY_DEFAULT,
			    [](gpointer data) -> gboolean {
				    (*static_cast<F*>(data))();
				    return G_SOURCE_REMOVE;
			    },
			    task, [](gpointer data) { delete static_cast<F*>(data); });
		}

		static void OnCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
		                   GVariant* parameters, GDBusMethodInvocation* invocation, gpointer data)
		{
			auto* self = static_cast<State*>(data);
			const std::string name = method;
			if (name == "GetServerInformation")
			{
				g_dbus_method_invocation_return_value(invocation, g_variant_new("(ssss)", "FakeNotify", "Orbak tests", "1.0", "1.2"));
			}
			else if (name == "GetCapabilities")
			{
				const gchar* caps[] = {"actions", "body", "body-markup", nullptr};
				g_dbus_method_invocation_return_value(invocation, g_variant_new("(^as)", caps));
			}
			else if (name == "Notify")
			{
				ReceivedNotification n;
				const gchar *app = nullptr, *icon = nullptr, *summary = nullptr, *body = nullptr;
				guint32 replaces = 0;
				gint32 timeout = 0;
				GVariantIter* actions = nullptr;
				GVariantIter* hints = nullptr;
				// The &s formats borrow strings from parameters, so each is copied into n before
				// the call returns; the action list and hints come out as iterators that must be
				// freed.
				g_variant_get(parameters, "(&su&s&s&sasa{sv}i)", &app, &replaces, &icon, &summary, &body, &actions, &hints,
				              &timeout);
				n.appName = app;
				n.summary = summary;
				n.body = body;
				const gchar* action = nullptr;
				while (g_variant_iter_next(actions, "&s", &action))
				{
					n.actions.emplace_back(action);
				}
				const gchar* key = nullptr;
				GVariant* value = nullptr;
				// Only hints whose value is a string are kept; hints of other types are dropped,
				// and every value the iterator returns is unreffed.
				while (g_variant_iter_next(hints, "{&sv}", &key, &value))
				{
					if (g_variant_is_of_type(value, G_VARIANT_TYPE_STRING))
					{
						n.stringHints[key] = g_variant_get_string(value, nullptr);
					}
					g_variant_unref(value);
				}
				g_variant_iter_free(actions);
				g_variant_iter_free(hints);
				{
					// Ids count up from 1, one per Notify, so the first three calls get 1, 2 and
					// 3. The record is stored before the reply goes out, so a client that has its
					// answer already finds it in received().
					std::lock_guard lock{self->mutex};
					n.id = self->nextId++;
					self->received.push_back(n);
				}
				g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", n.id));
			}
			else if (name == "CloseNotification")
			{
				guint32 id = 0;
				g_variant_get(parameters, "(u)", &id);
				{
					std::lock_guard lock{self->mutex};
					self->closeRequests.push_back(id);
				}
				g_dbus_method_invocation_return_value(invocation, nullptr);
				// After the reply, the service reports the close as a signal carrying the same id,
				// as the desktop would.
				self->emit("NotificationClosed", g_variant_new("(uu)", id, 3u));
			}
		}
	};

	FakeNotificationServer::FakeNotificationServer(const std::string& busAddress) : m_state{std::make_shared<State>()}
	{
		State& s = *m_state;
		// A context of its own rather than the global default, so this server's sources do not mix
		// with other GLib users in the test process.
		s.context = g_main_context_new();
		s.loop = g_main_loop_new(s.context, FALSE);
		s.node = g_dbus_node_info_new_for_xml(Introspection, nullptr);
		std::promise<void> ready;
		auto started = ready.get_future();
		// ready is captured by reference, which holds because the constructor waits on started
		// before returning.
		s.thread = std::thread{[&s, busAddress, &ready] {
			// As the thread default, this context receives the connection's method calls and name
			// callbacks, so all of them run on this thread's loop.
			g_main_context_push_thread_default(s.context);
			s.connection = g_dbus_connection_new_for_address_sync(
			    busAddress.c_str(),
			    static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
			                                      G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
			    nullptr, nullptr, &s.error);
			// Signalled after the connection attempt, so once the constructor returns s.connection
			// and s.error are set; a failed connect still runs the loop, and own() reports the
			// error.
			ready.set_value();
			g_main_loop_run(s.loop);
			g_main_context_pop_thread_default(s.context);
		}};
		started.wait();
	}

	FakeNotificationServer::~FakeNotificationServer()
	{
		State& s = *m_state;
		// Name and object are dropped on the loop thread, then the loop quits; after join no other
		// thread uses the connection or the other GLib objects.
		s.onLoop([&s] {
			if (s.ownership)
			{
				g_bus_unown_name(s.ownership);
			}
			if (s.registration)
			{
				g_dbus_connection_unregister_object(s.connection, s.registration);
			}
			g_main_loop_quit(s.loop);
		});
		s.thread.join();
		if (s.connection)
		{
			g_dbus_connection_close_sync(s.connection, nullptr, nullptr);
			g_object_unref(s.connection);
		}
		g_dbus_node_info_unref(s.node);
		g_main_loop_unref(s.loop);
		g_main_context_unref(s.context);
	}

	bool FakeNotificationServer::own()
	{
		State& s = *m_state;
		if (!s.connection)
		{
			std::fprintf(stderr, "fake notification server: %s\n", s.error ? s.error->message : "no connection");
			return false;
		}
		// Reset first, so the result of an earlier own() or a lost name is not taken for this one.
		s.owned = 0;
		s.onLoop([&s] {
			// Static because GLib keeps using the vtable as long as the object stays registered.
			static const GDBusInterfaceVTable vtable = {&State::OnCall, nullptr, nullptr, {}};
			s.registration = g_dbus_connection_register_object(s.connection, "/org/freedesktop/Notifications",
			                                                   s.node->interfaces[0], &vtable, &s, nullptr, nullptr);
			// The first callback runs when the bus grants the name, the second when it is refused
			// or lost; both on the loop thread.
			s.ownership = g_bus_own_name_on_connection(
			    s.connection, "org.freedesktop.Notifications", G_BUS_NAME_OWNER_FLAGS_NONE,
			    [](GDBusConnection*, const gchar*, gpointer data) { static_cast<State*>(data)->owned = 1; },
			    [](GDBusConnection*, const gchar*, gpointer data) { static_cast<State*>(data)->owned = -1; }, &s, nullptr);
		});
		// If the wait runs out with no answer, owned is still 0 and own() returns false.
		WaitFor([&s] { return s.owned != 0; });
		return s.owned == 1;
	}

	void FakeNotificationServer::release()
	{
		State& s = *m_state;
		std::atomic<bool> done{false};
		s.onLoop([&s, &done] {
			if (s.ownership)
			{
				g_bus_unown_name(s.ownership);
				s.ownership = 0;
			}
			// Callers that still know the old owner's unique name must find nothing there either.
			if (s.registration)
			{
				g_dbus_connection_unregister_object(s.connection, s.registration);
				s.registration = 0;
			}
			done = true;
		});
		WaitFor([&done] { return done.load(); });
		// Released once the bus says the name has no owner.
		WaitFor([&s] {
			GVariant* reply = g_dbus_connection_call_sync(
			    s.connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
			    g_variant_new("(s)", "org.freedesktop.Notifications"), G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, -1,
			    nullptr, nullptr);
			// Starts as TRUE so a failed call counts as still owned and the polling goes on.
			gboolean owned = TRUE;
			if (reply)
			{
				g_variant_get(reply, "(b)", &owned);
				g_variant_unref(reply);
			}
			return !owned;
		});
	}

	std::vector<ReceivedNotification> FakeNotificationServer::received() const
	{
		// A copy taken under the lock, so the caller can read it while the loop thread keeps
		// appending.
		std::lock_guard lock{m_state->mutex};
		return m_state->received;
	}

	std::vector<uint32_t> FakeNotificationServer::closeRequests() const
	{
		std::lock_guard lock{m_state->mutex};
		return m_state->closeRequests;
	}

	void FakeNotificationServer::invokeAction(const uint32_t id, const std::string& action)
	{
		State& s = *m_state;
		// action is captured by copy because the lambda runs later on the loop thread, after the
		// caller's string may be gone.
		s.onLoop([&s, id, action] { s.emit("ActionInvoked", g_variant_new("(us)", id, action.c_str())); });
	}

	void FakeNotificationServer::close(const uint32_t id, const uint32_t reason)
	{
		State& s = *m_state;
		s.onLoop([&s, id, reason] { s.emit("NotificationClosed", g_variant_new("(uu)", id, reason)); });
	}
} // namespace orbtest
