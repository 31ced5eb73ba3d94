#pragma once
// A drag source on the X display for drop tests: it sends the XDND messages a file manager sends while dragging
// over a window (enter with the offered types, positions in root coordinates, leave, a drop of a URI list it then
// serves), and any client message or type list another program might send.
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
		// An enter with the more-than-three-types bit and no type in the message: the types are only in the
		// source's XdndTypeList, here of any property type (format 32), made-up atoms included.
		void enterListed(unsigned long target, const std::string& listType, const std::vector<unsigned long>& entries);
		void position(unsigned long target, int rootX, int rootY);
		void leave(unsigned long target);
		// A whole drag of a text/uri-list onto the root position: enter, position, drop, the XdndSelection served
		// to whoever asks; whether the target finished it, accepting, before the tests' deadline.
		bool drop(unsigned long target, int rootX, int rootY, const std::string& uriList);
		[[nodiscard]] unsigned long atom(const std::string& name) const;
		// A client message of any type, atoms the server never made included.
		void message(unsigned long target, unsigned long type, const long (&data)[5]);

	private:
		void send(unsigned long target, const char* message, const long (&data)[5]);
		void sendEnter(unsigned long target, bool listed, const std::vector<unsigned long>& inMessage);
		void setTypeList(unsigned long type, const std::vector<unsigned long>& entries);
		void* m_display = nullptr;
		unsigned long m_window = 0;
	};
} // namespace orbtest
