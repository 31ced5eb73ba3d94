#include "CGUI.hpp"
#include "runtime/Logger.hpp"

namespace orb
{
	IOrbakGUI* IOrbakGUI::Create() { return new CGUI(); }

	CGUI::CGUI() = default;

	CGUI::~CGUI() { LOG_TRACE(U"CGUI::~CGUI()"); }

	void CGUI::init()
	{
		LOG_TRACE(U"CGUI::init()");
	}
}
