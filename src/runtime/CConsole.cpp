#include "CConsole.hpp"
#include "platform/kernel32/Console.hpp"
#include "runtime/Logger.hpp"

namespace orb
{
	IOrbakConsole* IOrbakConsole::Create() { return new CConsole(); }

	CConsole::CConsole() = default;

	CConsole::~CConsole()
	{
		LOG_TRACE(U"CConsole::~CConsole()");
		close();
	}

	void CConsole::open()
	{
		if (m_opened)
		{
			return;
		}
		::AllocConsole();
		::freopen_s(&m_output, "CONOUT$", "w", stdout);
		::freopen_s(&m_input, "CONIN$", "r", stdin);
		m_opened = true;
	}

	void CConsole::close()
	{
		if (!m_opened)
		{
			return;
		}
		// The streams are the process's stdout and stdin: flushed and handed back, never closed, so that
		// they work again after the console is gone.
		if (m_output)
		{
			std::fflush(m_output);
			m_output = nullptr;
		}
		m_input = nullptr;
		::FreeConsole();
		m_opened = false;
	}
}
