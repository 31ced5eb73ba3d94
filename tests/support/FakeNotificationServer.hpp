#pragma once
// A private session bus (dbus-daemon with a configuration of its own: no service activation) and a fake
// org.freedesktop.Notifications service on it, run on a GLib main loop of its own. Tests own or release the
// service name, read what was asked of it and make it report clicks and closes.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace orbtest
{
	class PrivateSessionBus
	{
	public:
		// Starts dbus-daemon and points DBUS_SESSION_BUS_ADDRESS at it; address() is empty when it failed.
		PrivateSessionBus();
		~PrivateSessionBus();
		PrivateSessionBus(const PrivateSessionBus&) = delete;
		PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

		[[nodiscard]] const std::string& address() const { return m_address; }

	private:
		std::string m_dir;
		std::string m_address;
		int m_pid = -1;
		int m_out = -1;
		int m_err = -1;
	};

	struct ReceivedNotification
	{
		uint32_t id = 0;
		std::string appName;
		std::string summary;
		std::string body;
		std::vector<std::string> actions; // identifier, label, identifier, label, ...
		std::map<std::string, std::string> stringHints;
	};

	class FakeNotificationServer
	{
	public:
		explicit FakeNotificationServer(const std::string& busAddress);
		~FakeNotificationServer();
		FakeNotificationServer(const FakeNotificationServer&) = delete;
		FakeNotificationServer& operator=(const FakeNotificationServer&) = delete;

		// Owns or releases the service name, waiting (up to a minute) until the bus confirms.
		bool own();
		void release();

		[[nodiscard]] std::vector<ReceivedNotification> received() const;
		[[nodiscard]] std::vector<uint32_t> closeRequests() const;

		// What the desktop reports: a click on an action ("default" is the toast's body) and a close.
		void invokeAction(uint32_t id, const std::string& action);
		void close(uint32_t id, uint32_t reason);

		struct State;

	private:
		std::shared_ptr<State> m_state;
	};
} // namespace orbtest
