#pragma once
// A drop target on the X display for drag-out tests: a mapped window that speaks XDND version 5 and answers every
// position with the status it was made with; a drop it accepted is converted to text/uri-list and finished.
// Its own thread serves the protocol. Made to take drops through a proxy, the mapped window names an unmapped one
// as its XdndProxy and only that one is XdndAware, as desktops do. Beside it, whether any grab holds the pointer.
#include <atomic>
#include <mutex>
#include <string>
#include <thread>

namespace orbtest
{
	class XdndTarget
	{
	public:
		// action: the XDND action atom's name its status names ("XdndActionCopy", "XdndActionMove").
		XdndTarget(int x, int y, bool accept, const std::string& action, bool viaProxy = false);
		~XdndTarget();
		XdndTarget(const XdndTarget&) = delete;
		XdndTarget& operator=(const XdndTarget&) = delete;

		[[nodiscard]] bool connected() const { return m_display != nullptr; }
		// The X window id (as xdotool takes it).
		[[nodiscard]] std::string window() const { return std::to_string(m_window); }
		[[nodiscard]] bool left() const { return m_left; }
		// The URI list a drop brought; empty before.
		[[nodiscard]] std::string received() const;
		// The name of the action the last position proposed; empty before.
		[[nodiscard]] std::string proposed() const;
		// The server times the last position and the drop carried (0: CurrentTime, or none came).
		[[nodiscard]] unsigned long positionTime() const { return m_positionTime; }
		[[nodiscard]] unsigned long dropTime() const { return m_dropTime; }

	private:
		void serve();
		void* m_display = nullptr;
		unsigned long m_window = 0;
		unsigned long m_proxy = 0;
		std::atomic<unsigned long> m_positionTime{0}, m_dropTime{0};
		bool m_accept;
		std::string m_action;
		std::atomic<bool> m_stop{false}, m_left{false};
		mutable std::mutex m_mutex;
		std::string m_received;
		std::string m_proposed;
		std::thread m_thread;
	};

	// Whether another program can take the pointer: no drag left a grab behind.
	[[nodiscard]] bool PointerIsFree();
} // namespace orbtest
