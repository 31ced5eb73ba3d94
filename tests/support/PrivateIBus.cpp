/*
 * Runs an ibus-daemon and a test input method program on the private session bus, with every
 * folder they read or write inside one temporary folder. The constructor prepares the folder and
 * calls start(), which spawns the daemon, waits until its socket accepts connections and then
 * waits for the input method to print READY; a failure is kept as a message, not thrown.
 * restart(), moveAddress(), signalDaemon() and the Fcitx name let tests disturb a running setup,
 * and the destructor stops the input method before the daemon and removes the folder.
 */
#include "PrivateIBus.hpp"
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <gio/gio.h>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include "ReapChild.hpp"
#include "Subprocess.hpp"
#include "WaitFor.hpp"

namespace orbtest
{
	namespace
	{
		// The exit status of a process of ours, once it ends within the deadline; past it the process is killed by
		// its id. -1 for a killed one.
		int Reap(const int pid)
		{
			const ChildEnd end = ReapChild(pid);
			return end.killed ? -1 : end.status;
		}

		// Whether a server listens on the socket: the daemon makes the file before it listens, and a client that
		// comes in between finds no daemon.
		bool Accepts(const std::string& path)
		{
			sockaddr_un address{};
			address.sun_family = AF_UNIX;
			// sun_path needs room for the closing null, so a path as long as the array cannot be
			// used.
			if (path.size() >= sizeof(address.sun_path))
			{
				return false;
			}
			std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
			const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
			if (fd < 0)
			{
				return false;
			}
			const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
			::close(fd);
			return connected;
		}
	} // namespace

	PrivateIBus::PrivateIBus()
	{
		// m_bus is built before this body runs; an empty address means its dbus-daemon did not
		// start.
		if (m_bus.address().empty())
		{
			m_failure = "no private session bus";
			return;
		}
		// Programs find no daemon of the user's: an address given to the test is not passed on.
		::unsetenv("IBUS_ADDRESS");
		std::string pattern = (std::filesystem::temp_directory_path() / "orbak-ibus-XXXXXX").string();
		m_dir = ::mkdtemp(pattern.data());
		for (const char* sub : {"components", "config", "cache", "home"})
		{
			std::filesystem::create_directory(m_dir + "/" + sub);
		}
		// The socket lives in the temporary folder, so each instance has an address of its own.
		m_address = "unix:path=" + m_dir + "/ibus";
		m_failure = start();
	}

	std::string PrivateIBus::start()
	{
		const std::string socket = m_dir + "/ibus";
		std::error_code ec;
		// Removes the socket file a previous daemon left before the new one is spawned; a missing
		// file is not an error.
		std::filesystem::remove(socket, ec);
		m_daemon = SpawnProgramToFile("ibus-daemon",
		                              {"--panel=disable", "--emoji-extension=disable", "--config=disable",
		                               "--cache=none", "--address=" + m_address},
		                              env(), m_dir + "/daemon.log");
		if (m_daemon < 0)
		{
			return "ibus-daemon did not start";
		}
		// A daemon that dies early leaves nothing listening, so the wait ends only at WaitFor's
		// deadline, and the daemon's log goes into the message.
		if (!WaitFor([&] { return Accepts(socket); }))
		{
			return "ibus-daemon listens on no socket at " + socket + ": " + daemonLog();
		}
		// Started only after the socket accepts, so the program finds a daemon listening at
		// IBUS_ADDRESS.
		m_engine = std::make_unique<RunningProgram>(ORB_IBUS_TEST_ENGINE, env());
		if (!m_engine->waitForOutput("READY"))
		{
			return "the test input method did not register: " + m_engine->err();
		}
		return {};
	}

	::testing::AssertionResult PrivateIBus::restart()
	{
		if (m_daemon <= 0 || !m_engine)
		{
			return ::testing::AssertionFailure() << "the daemon is not running";
		}
		endDaemon();
		// The input method program ends with its daemon.
		if (const int code = m_engine->wait(); code != 0)
		{
			return ::testing::AssertionFailure()
			       << "the test input method ended with " << code << ": " << m_engine->err();
		}
		m_engine.reset();
		if (const std::string failure = start(); !failure.empty())
		{
			return ::testing::AssertionFailure() << failure;
		}
		return ::testing::AssertionSuccess();
	}

	void PrivateIBus::endDaemon()
	{
		if (m_daemon > 0)
		{
			::kill(m_daemon, SIGTERM);
			// A daemon a test left stopped takes the signal only once continued.
			::kill(m_daemon, SIGCONT);
			// Reap waits for the exit and kills the daemon if it outlasts the deadline; setting
			// m_daemon to -1 makes later calls do nothing.
			Reap(m_daemon);
			m_daemon = -1;
		}
	}

	void PrivateIBus::signalDaemon(const int number)
	{
		if (m_daemon > 0)
		{
			::kill(m_daemon, number);
		}
	}

	::testing::AssertionResult PrivateIBus::moveAddress()
	{
		// Each call takes a new name, ibus-moved-1, then ibus-moved-2, so a link from an earlier
		// move never blocks create_symlink.
		const std::string moved = m_dir + "/ibus-moved-" + std::to_string(++m_moves);
		std::error_code ec;
		std::filesystem::create_symlink(m_dir + "/ibus", moved, ec);
		if (ec)
		{
			return ::testing::AssertionFailure() << "no second path to the socket: " << ec.message();
		}
		// The address files under the config folder that env() hands out as XDG_CONFIG_HOME.
		const std::filesystem::path files = m_dir + "/config/ibus/bus";
		// Listed first: a file renamed into the folder while it is read could be listed again.
		std::vector<std::filesystem::path> paths;
		for (const auto& entry : std::filesystem::directory_iterator{files, ec})
		{
			if (entry.is_regular_file())
			{
				paths.push_back(entry.path());
			}
		}
		for (const auto& path : paths)
		{
			std::ifstream in{path};
			std::string text;
			for (std::string line; std::getline(in, line);)
			{
				// Only a line starting with IBUS_ADDRESS= changes, to the new link's path; every
				// other line is copied as it was.
				text += (line.rfind("IBUS_ADDRESS=", 0) == 0 ? "IBUS_ADDRESS=unix:path=" + moved : line) + "\n";
			}
			in.close();
			// Renamed into place: the client never reads the file half written.
			const std::string written = m_dir + "/address";
			std::ofstream{written} << text;
			std::filesystem::rename(written, path, ec);
		}
		// Success needs at least one address file to have been found.
		return !paths.empty() ? ::testing::AssertionSuccess()
		                 : ::testing::AssertionFailure() << "no address file in " << files.string();
	}

	std::string PrivateIBus::daemonLog() const
	{
		std::ifstream in{m_dir + "/daemon.log"};
		return {std::istreambuf_iterator<char>{in}, std::istreambuf_iterator<char>{}};
	}

	PrivateIBus::~PrivateIBus()
	{
		if (m_fcitx)
		{
			g_object_unref(static_cast<GDBusConnection*>(m_fcitx));
		}
		if (m_engine)
		{
			// SIGCONT after SIGTERM, as in endDaemon, so a stopped program still ends; wait()
			// collects it before the daemon goes.
			m_engine->signal(SIGTERM);
			m_engine->signal(SIGCONT);
			m_engine->wait();
		}
		endDaemon();
		std::error_code ec;
		std::filesystem::remove_all(m_dir, ec);
	}

	std::vector<std::string> PrivateIBus::env(const bool addressFile) const
	{
		// Points the programs at this setup only: the private bus, the components folder,
		// per-instance config, cache and home, and an in-memory settings backend, so the user's
		// settings are neither read nor written.
		std::vector<std::string> env{"DBUS_SESSION_BUS_ADDRESS=" + m_bus.address(),
		                             "IBUS_COMPONENT_PATH=" + m_dir + "/components",
		                             "XDG_CONFIG_HOME=" + m_dir + "/config",
		                             "XDG_CACHE_HOME=" + m_dir + "/cache",
		                             "HOME=" + m_dir + "/home",
		                             "GSETTINGS_BACKEND=memory"};
		// With addressFile set, IBUS_ADDRESS is left out and a client must find the daemon through
		// the address file in the config folder, which moveAddress() rewrites.
		if (!addressFile)
		{
			env.push_back("IBUS_ADDRESS=" + m_address);
		}
		return env;
	}

	::testing::AssertionResult PrivateIBus::occupyFcitxName()
	{
		GError* error = nullptr;
		GDBusConnection* connection = g_dbus_connection_new_for_address_sync(
		    m_bus.address().c_str(),
		    static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
		                                      G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
		    nullptr, nullptr, &error);
		if (!connection)
		{
			const std::string message = error ? error->message : "no connection";
			g_clear_error(&error);
			return ::testing::AssertionFailure() << message;
		}
		// Kept until the destructor, so the name stays taken for the object's life.
		m_fcitx = connection;
		// 1: the primary owner now.
		GVariant* reply = g_dbus_connection_call_sync(
		    connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
		    g_variant_new("(su)", "org.freedesktop.portal.Fcitx", 0u), G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE,
		    -1, nullptr, &error);
		// A failed call leaves result 0, which is reported as a failure.
		guint32 result = 0;
		if (reply)
		{
			g_variant_get(reply, "(u)", &result);
			g_variant_unref(reply);
		}
		g_clear_error(&error);
		return result == 1 ? ::testing::AssertionSuccess()
		                   : ::testing::AssertionFailure() << "RequestName gave " << result;
	}

	::testing::AssertionResult PrivateIBus::setGlobalEngine(const std::string& name)
	{
		int out = -1;
		int err = -1;
		const int pid = SpawnProgram("ibus", {"engine", name}, env(), {}, out, err);
		if (pid < 0)
		{
			return ::testing::AssertionFailure() << "ibus did not start";
		}
		const int status = Reap(pid);
		::close(out);
		::close(err);
		// Any status but a normal exit with code 0 counts as a failure.
		if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
		{
			return ::testing::AssertionFailure() << "ibus engine " << name << " failed (" << status << ")";
		}
		return ::testing::AssertionSuccess();
	}
} // namespace orbtest
