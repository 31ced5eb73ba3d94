#pragma once
// A private IBus: a session bus of its own, an ibus-daemon on an address in a temporary folder (no panel, no XIM,
// no configuration service, no engines of the system, settings in memory, nothing written to the user's
// folders) and the tests' own input method program (support/ibus_engine).
// Programs started with env() talk to this daemon only.
#include <memory>
#include <string>
#include <vector>
#include "FakeNotificationServer.hpp"
#include "RunningProgram.hpp"

namespace orbtest
{
	class PrivateIBus
	{
	public:
		PrivateIBus();
		~PrivateIBus();
		PrivateIBus(const PrivateIBus&) = delete;
		PrivateIBus& operator=(const PrivateIBus&) = delete;

		// Why it is not running; empty when it is.
		[[nodiscard]] const std::string& failure() const { return m_failure; }
		// The environment that leads a program to this daemon: through IBUS_ADDRESS, or as on a desktop through the
		// address file the daemon leaves in the (private) configuration folder for the X display.
		[[nodiscard]] std::vector<std::string> env(bool addressFile = false) const;
		// The input method program: its output says what the daemon asked of the engines.
		[[nodiscard]] RunningProgram& engine() { return *m_engine; }
		// Makes the named engine the global one (the `ibus engine` command).
		::testing::AssertionResult setGlobalEngine(const std::string& name);
		// Ends the daemon (its input method program ends with it) and starts both again on the same address, as
		// `ibus restart` does.
		::testing::AssertionResult restart();
		// Sends the signal to the daemon (SIGSTOP and SIGCONT: a daemon that does not run for a while).
		void signalDaemon(int number);
		// The daemon's process id (-1 when it is not running).
		[[nodiscard]] int daemonId() const { return m_daemon; }
		// Gives the same daemon another address in its address file (a second path to its socket), as a daemon
		// started elsewhere would: a client that watches the file moves to it, and the daemon keeps its engines.
		::testing::AssertionResult moveAddress();
		// What the daemon wrote to stdout and stderr (kept in a file: a daemon that logs much never blocks).
		[[nodiscard]] std::string daemonLog() const;
		// Takes Fcitx's name on the session bus, as a running Fcitx would (nothing answers on it).
		::testing::AssertionResult occupyFcitxName();

	private:
		// Ends the daemon by its id and reaps it; nothing when there is none.
		void endDaemon();
		// Starts the daemon and the input method program; why not, or empty.
		std::string start();

		PrivateSessionBus m_bus;
		std::string m_dir;
		std::string m_address;
		int m_daemon = -1;
		int m_moves = 0;
		std::unique_ptr<RunningProgram> m_engine;
		// The GDBusConnection that holds Fcitx's name.
		void* m_fcitx = nullptr;
		std::string m_failure;
	};
} // namespace orbtest
