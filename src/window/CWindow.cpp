#include "CWindow.hpp"
#include "runtime/Logger.hpp"

namespace orb
{
	IOrbakWindow* IOrbakWindow::Create() { return new CWindow(); }

	CWindow::CWindow() = default;

	CWindow::~CWindow() { LOG_TRACE(U"CWindow::~CWindow()"); }

	void CWindow::init()
	{
		LOG_TRACE(U"CWindow::init()");
	}

	void CWindow::update()
	{
		
	}

	void CWindow::show(bool show)
	{
		(void)show;
	}
}
