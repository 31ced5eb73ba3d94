#include "CXInput.hpp"
#include "runtime/Logger.hpp"

namespace orb
{
	IOrbakXInput* IOrbakXInput::Create() { return new CXInput(); }

	CXInput::CXInput() = default;

	CXInput::~CXInput() { LOG_TRACE(U"CXInput::~CXInput()"); }

	void CXInput::init()
	{
		LOG_TRACE(U"CXInput::init()");
	}

	void CXInput::update(bool deviceChanged)
	{
		(void)deviceChanged;
	}
}
