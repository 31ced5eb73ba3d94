#include "CScript.hpp"
#include "runtime/Logger.hpp"

namespace orb
{
	IOrbakScript* IOrbakScript::Create() { return new CScript(); }

	CScript::CScript() = default;

	CScript::~CScript() { LOG_TRACE(U"CScript::~CScript()"); }

	bool CScript::init()
	{
		LOG_TRACE(U"CScript::init()");
		return true;
	}

	void CScript::shutdown()
	{
		
	}
}
