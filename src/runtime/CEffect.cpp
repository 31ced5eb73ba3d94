#include "CEffect.hpp"
#include "runtime/Logger.hpp"

namespace orb
{
	IOrbakEffect* IOrbakEffect::Create() { return new CEffect(); }

	CEffect::CEffect() = default;

	CEffect::~CEffect() { LOG_TRACE(U"CEffect::~CEffect()"); }

	void CEffect::init()
	{
		LOG_TRACE(U"CEffect::init()");
	}

	void CEffect::update()
	{
		
	}
}
