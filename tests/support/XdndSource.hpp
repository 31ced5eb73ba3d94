#pragma once
// A drag source on the X display for drop tests: it sends the XDND messages a file manager sends while dragging
// over a window (enter with the offered types, positions in root coordinates, leave), without dropping, and any
// client message another program might send.
#include <string>
#include <vector>

namespace orbtest
{
	class XdndSource
	{
	public:
		XdndSource();
		~XdndSource();
		XdndSource(const XdndSource&) = delete;
		XdndSource& operator=(const XdndSource&) = delete;

		[[nodiscard]] bool connected() const { return m_display != nullptr; }
		// target: the X window id (as xdotool prints it). More than three types go in the source's XdndTypeList.
		void enter(unsigned long target, const std::vector<std::string>& types);
		// The types as atoms, made-up ones included.
		void enter(unsigned long target, const std::vector<unsigned long>& types);
		void position(unsigned long target, int rootX, int rootY);
		void leave(unsigned long target);
		[[nodiscard]] unsigned long atom(const std::string& name) const;
		// A client message of any type, atoms the server never made included.
		void message(unsigned long target, unsigned long type, const long (&data)[5]);

	private:
		void send(unsigned long target, const char* message, const long (&data)[5]);
		void* m_display = nullptr;
		unsigned long m_window = 0;
	};
} // namespace orbtest
