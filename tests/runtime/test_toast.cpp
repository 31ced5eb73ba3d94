/*
 * Tests the engine's toast-notification component against a notification server on a private
 * session bus. The suite creates the bus and the server once. For each test the server takes its
 * service name, a fresh engine is made and the component is initialised; afterwards the engine is
 * destroyed and the name released. Tests show toasts, make the server invoke actions or close
 * toasts with a reason, and poll until the component's state follows, because those signals arrive
 * asynchronously.
 */
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include "foundation/FilesTestSupport.hpp"
#include "runtime/EngineContext.hpp"
#include "runtime/IOrbakToastNotification.hpp"
#include "support/FakeNotificationServer.hpp"
#include "support/WaitFor.hpp"

using namespace orb;
using orbtest::WaitFor;

namespace
{
	// One private bus for the whole suite: GLib keeps its session-bus connection for the process's lifetime.
	class ToastTest : public ::testing::Test
	{
	protected:
		static void SetUpTestSuite()
		{
			s_bus = std::make_unique<orbtest::PrivateSessionBus>();
			// An empty address means the bus did not start, so s_server stays null and every SetUp
			// fails with a message.
			if (!s_bus->address().empty())
			{
				s_server = std::make_unique<orbtest::FakeNotificationServer>(s_bus->address());
			}
		}
		static void TearDownTestSuite()
		{
			s_server.reset();
			s_bus.reset();
		}

		void SetUp() override
		{
			ASSERT_TRUE(s_server) << "no private session bus";
			// The component only finds a service the server owns; WithoutServiceNothingIsShown
			// releases it to test the other case.
			ASSERT_TRUE(s_server->own());
			// A new EngineContext per test, so toast IDs and states do not carry over between
			// tests.
			engine.emplace();
			toasts = detail::Engine<IOrbakToastNotification>();
			// Availability is decided here in init, so the service has to be owned before this
			// call.
			toasts->init();
			ASSERT_TRUE(toasts->isAvailable());
		}
		void TearDown() override
		{
			engine.reset();
			if (s_server)
			{
				s_server->release();
			}
		}

		// The server's record of the toast the engine showed last.
		orbtest::ReceivedNotification last() const
		{
			const auto all = s_server->received();
			// Gives a default record when nothing has arrived, so callers can compare its fields
			// without a check.
			return all.empty() ? orbtest::ReceivedNotification{} : all.back();
		}

		bool stateBecomes(const ToastNotificationID id, const ToastNotificationState state)
		{
			// State follows server signals, so it is polled until WaitFor gives up.
			return WaitFor([&] { return toasts->getState(id) == state; });
		}

		// Static so the bus and server live for the whole suite; they are defined after the class.
		static std::unique_ptr<orbtest::PrivateSessionBus> s_bus;
		static std::unique_ptr<orbtest::FakeNotificationServer> s_server;
		std::optional<EngineContext> engine;
		IOrbakToastNotification* toasts = nullptr;
	};

	std::unique_ptr<orbtest::PrivateSessionBus> ToastTest::s_bus;
	std::unique_ptr<orbtest::FakeNotificationServer> ToastTest::s_server;
} // namespace

TEST_F(ToastTest, WithoutServiceNothingIsShown)
{
	engine.reset();
	s_server->release();
	engine.emplace();
	toasts = detail::Engine<IOrbakToastNotification>();
	toasts->init();
	EXPECT_FALSE(toasts->isAvailable());
	// show returns -1 when no service was found; hide and clear are still called on the
	// unavailable component and must simply return.
	EXPECT_EQ(toasts->show({U"t", U"m", U"", {U"a"}}), -1);
	// With nothing shown, IDs 1 and 0 are unknown and read as None.
	EXPECT_EQ(toasts->getState(1), ToastNotificationState::None);
	EXPECT_EQ(toasts->getState(0), ToastNotificationState::None);
	toasts->hide(1);
	toasts->clear();
	// The decision stands for the component's lifetime, even once a service appears.
	ASSERT_TRUE(s_server->own());
	EXPECT_EQ(toasts->show({U"t", U"m", U"", {}}), -1);
}

TEST_F(ToastTest, SecondButtonActivatesWithItsIndex)
{
	const ToastNotificationID id =
	    toasts->show({U"Title", U"a <b> & c", U"/no/such/image.png", {U"One", U"Two"}});
	ASSERT_NE(id, -1);
	EXPECT_EQ(toasts->getState(id), ToastNotificationState::Shown);
	ASSERT_TRUE(WaitFor([&] { return !s_server->received().empty(); }));
	const orbtest::ReceivedNotification n = last();
	EXPECT_EQ(n.summary, "Title");
	EXPECT_EQ(n.body, "a &lt;b&gt; &amp; c") << "the service reads markup";
	// The toast body gets a default action labelled Open, and each button becomes action-N by its
	// index, each followed by its label.
	EXPECT_EQ(n.actions, (std::vector<std::string>{"default", "Open", "action-0", "One", "action-1", "Two"}));
	EXPECT_EQ(n.stringHints.count("image-path"), 0u) << "a missing image is left out";

	s_server->invokeAction(n.id, "action-1");
	// Services close a toast after its action: that close is not a dismissal.
	s_server->close(n.id, 2);
	// The toast stays Activated even though a close with reason 2 followed the action.
	ASSERT_TRUE(stateBecomes(id, ToastNotificationState::Activated));
	EXPECT_EQ(toasts->getAction(id), 1);
	// Once this marker reaches TimedOut, the close sent for the first toast has had time to be
	// handled, and that toast must still be Activated.
	const ToastNotificationID marker = toasts->show({U"marker", U"", U"", {}});
	s_server->close(last().id, 1);
	ASSERT_TRUE(stateBecomes(marker, ToastNotificationState::TimedOut));
	EXPECT_EQ(toasts->getState(id), ToastNotificationState::Activated);
}

TEST_F(ToastTest, BodyClickActivatesWithoutAction)
{
	const ToastNotificationID id = toasts->show({U"Body", U"click me", U"", {U"Button"}});
	ASSERT_NE(id, -1);
	ASSERT_TRUE(WaitFor([&] { return last().summary == "Body"; }));
	// Invoking default activates the toast but, unlike a button, leaves getAction empty.
	s_server->invokeAction(last().id, "default");
	ASSERT_TRUE(stateBecomes(id, ToastNotificationState::Activated));
	EXPECT_FALSE(toasts->getAction(id).has_value());
}

TEST_F(ToastTest, CloseReasons)
{
	const struct
	{
		uint32_t reason;
		ToastNotificationState state;
	} cases[] = {
	    {1, ToastNotificationState::TimedOut},
	    {2, ToastNotificationState::UserCanceled},
	    {3, ToastNotificationState::ApplicationHidden},
	};
	for (const auto& c : cases)
	{
		const ToastNotificationID id = toasts->show({U"Reason", U"", U"", {}});
		ASSERT_NE(id, -1);
		// Waits until this iteration's toast has arrived before closing it by its server ID.
		ASSERT_TRUE(WaitFor([&] { return s_server->received().size() > 0 && last().summary == "Reason"; }));
		s_server->close(last().id, c.reason);
		EXPECT_TRUE(stateBecomes(id, c.state)) << c.reason;
		// A toast that was closed has no action.
		EXPECT_FALSE(toasts->getAction(id).has_value());
	}
}

TEST_F(ToastTest, HideAndUnknownIDs)
{
	TempFolder folder;
	// The file exists but is no real picture; existing is enough for it to be sent as the
	// image-path hint with its native path.
	folder.write("icon.png", "not really a picture");
	const ToastNotificationID id = toasts->show({U"Hide me", U"", folder.path("icon.png"), {}});
	ASSERT_NE(id, -1);
	ASSERT_TRUE(WaitFor([&] { return last().summary == "Hide me"; }));
	EXPECT_EQ(last().stringHints["image-path"], folder.native("icon.png"));
	const uint32_t serverId = last().id;

	toasts->hide(id);
	ASSERT_TRUE(stateBecomes(id, ToastNotificationState::ApplicationHidden));
	// hide sends a close request for the server's ID, and the state becomes ApplicationHidden.
	EXPECT_EQ(s_server->closeRequests().back(), serverId);

	// A toast the user dismissed is not hidden again.
	const ToastNotificationID dismissed = toasts->show({U"Dismissed", U"", U"", {}});
	ASSERT_TRUE(WaitFor([&] { return last().summary == "Dismissed"; }));
	s_server->close(last().id, 2);
	ASSERT_TRUE(stateBecomes(dismissed, ToastNotificationState::UserCanceled));
	const std::size_t requests = s_server->closeRequests().size();
	toasts->hide(dismissed);
	// A toast the user already closed gets no new close request, and its state is left as it was.
	EXPECT_EQ(s_server->closeRequests().size(), requests);
	EXPECT_EQ(toasts->getState(dismissed), ToastNotificationState::UserCanceled);

	// -1, 0 and an ID never issued all read as None with no action.
	for (const ToastNotificationID unknown : {ToastNotificationID{-1}, ToastNotificationID{0}, id + 1000})
	{
		EXPECT_EQ(toasts->getState(unknown), ToastNotificationState::None);
		EXPECT_FALSE(toasts->getAction(unknown).has_value());
	}
}

TEST_F(ToastTest, WithoutSessionBusNothingIsShown)
{
	engine.reset();
	const std::string address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
	const char* runtime = std::getenv("XDG_RUNTIME_DIR");
	const std::string runtimeDir = runtime ? runtime : "";
	// With the bus address unset and an empty folder as XDG_RUNTIME_DIR, the component has no
	// session bus to reach.
	TempFolder empty;
	unsetenv("DBUS_SESSION_BUS_ADDRESS");
	setenv("XDG_RUNTIME_DIR", empty.native().c_str(), 1);
	engine.emplace();
	toasts = detail::Engine<IOrbakToastNotification>();
	toasts->init();
	const bool available = toasts->isAvailable();
	const ToastNotificationID id = toasts->show({U"t", U"m", U"", {}});
	// The environment is put back before the checks so later tests reach the private bus again;
	// XDG_RUNTIME_DIR is unset again if it was unset before.
	setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
	runtime ? setenv("XDG_RUNTIME_DIR", runtimeDir.c_str(), 1) : unsetenv("XDG_RUNTIME_DIR");
	EXPECT_FALSE(available);
	EXPECT_EQ(id, -1);
	// The -1 that show returned is unknown, so its state is None.
	EXPECT_EQ(toasts->getState(id), ToastNotificationState::None);
}
