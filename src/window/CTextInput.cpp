#include "CTextInput.hpp"
#include "runtime/Logger.hpp"

namespace orb
{
	IOrbakTextInput* IOrbakTextInput::Create() { return new CTextInput(); }

	CTextInput::CTextInput() = default;

	CTextInput::~CTextInput() { LOG_TRACE(U"CTextInput::~CTextInput()"); }

	void CTextInput::init()
	{
		LOG_TRACE(U"CTextInput::init()");
	}

	void CTextInput::update()
	{
		
	}
}
