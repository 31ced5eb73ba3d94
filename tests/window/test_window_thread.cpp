// Window calls made from another thread than the window thread, against SDL's dummy video driver: they wait for
// the window thread's message pump, and give up (saying so on the debug output) only when no pump runs.
#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>
#include "platform/kernel32/Kernel.hpp"
#include "platform/user32/Messages.hpp"
#include "platform/user32/User32.hpp"
#include "platform/user32/WindowThread.hpp"

namespace
{
	LRESULT Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
	{
		return DefWindowProcW(hwnd, message, wParam, lParam);
	}

	// Debugger output captured for the test's lifetime.
	class DebugOutput
	{
	public:
		DebugOutput()
		{
			orb::platform::SetDebugOutputHook(
			    [this](std::string_view text)
			    {
				    std::lock_guard lock{m_mutex};
				    m_lines.emplace_back(text);
			    });
		}
		~DebugOutput() { orb::platform::SetDebugOutputHook({}); }
		DebugOutput(const DebugOutput&) = delete;
		DebugOutput& operator=(const DebugOutput&) = delete;

		[[nodiscard]] std::size_t countContaining(const std::string& part)
		{
			std::lock_guard lock{m_mutex};
			std::size_t n = 0;
			for (const auto& line : m_lines)
			{
				n += (line.find(part) != std::string::npos) ? 1 : 0;
			}
			return n;
		}

	private:
		std::mutex m_mutex;
		std::vector<std::string> m_lines;
	};

	// A window thread with one window; it pumps messages only once asked to.
	class WindowThread
	{
	public:
		WindowThread()
		{
			std::promise<HWND> created;
			auto window = created.get_future();
			m_thread = std::thread{[this, &created] { run(created); }};
			m_hwnd = window.get();
		}
		~WindowThread()
		{
			m_stop = true;
			m_pump = true;
			m_thread.join();
			orb::platform::SetWindowCommandTimeout(std::chrono::milliseconds{0});
		}
		WindowThread(const WindowThread&) = delete;
		WindowThread& operator=(const WindowThread&) = delete;

		[[nodiscard]] HWND hwnd() const noexcept { return m_hwnd; }
		void startPumping() { m_pump = true; }

	private:
		void run(std::promise<HWND>& created)
		{
			WNDCLASSEXW wc{};
			wc.cbSize = sizeof(wc);
			wc.lpfnWndProc = Procedure;
			wc.lpszClassName = u"WindowThreadTest";
			if (!RegisterClassExW(&wc))
			{
				created.set_value(nullptr);
				return;
			}
			const HWND hwnd = CreateWindowExW(0, wc.lpszClassName, u"window thread", WS_OVERLAPPEDWINDOW, 0, 0, 320,
			                                  240, nullptr, nullptr, nullptr, nullptr);
			created.set_value(hwnd);
			while (!m_pump)
			{
				std::this_thread::yield();
			}
			while (!m_stop)
			{
				MSG msg{};
				while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
				{
					DispatchMessageW(&msg);
				}
				std::this_thread::yield();
			}
			if (hwnd)
			{
				DestroyWindow(hwnd);
			}
			UnregisterClassW(wc.lpszClassName, nullptr);
		}

		std::thread m_thread;
		HWND m_hwnd = nullptr;
		std::atomic<bool> m_pump{false};
		std::atomic<bool> m_stop{false};
	};

	const std::string GaveUp = "gave up waiting";
} // namespace

TEST(WindowThread, ACallFromAnotherThreadGivesUpOnlyWithoutAPumpAndSaysSo)
{
	DebugOutput output;
	WindowThread windowThread;
	ASSERT_NE(windowThread.hwnd(), nullptr);
	ASSERT_FALSE(orb::platform::IsWindowThread());

	// Nothing pumps: the call can only end by giving up, which answers the default value and says so.
	orb::platform::SetWindowCommandTimeout(std::chrono::milliseconds{100});
	EXPECT_EQ(SetForegroundWindow(windowThread.hwnd()), FALSE);
	EXPECT_EQ(output.countContaining(GaveUp), 1u);

	// With the pump running and the default wait of a minute, the same call is carried out.
	orb::platform::SetWindowCommandTimeout(std::chrono::milliseconds{0});
	windowThread.startPumping();
	EXPECT_EQ(SetForegroundWindow(windowThread.hwnd()), TRUE);
	EXPECT_EQ(SetWindowLongPtrW(windowThread.hwnd(), GWL_STYLE, WS_POPUP), static_cast<LONG_PTR>(WS_OVERLAPPEDWINDOW));
	EXPECT_EQ(GetWindowLongPtrW(windowThread.hwnd(), GWL_STYLE), static_cast<LONG_PTR>(WS_POPUP));
	EXPECT_EQ(output.countContaining(GaveUp), 1u);
}
