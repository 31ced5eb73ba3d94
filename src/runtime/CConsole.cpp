#include "CConsole.hpp"
#include "runtime/Logger.hpp"

namespace orb
{
	IOrbakConsole* IOrbakConsole::Create() { return new CConsole(); }

	CConsole::CConsole() = default;

	CConsole::~CConsole() { LOG_TRACE(U"CConsole::~CConsole()"); }

	void CConsole::open()
	{
		
	}
}
