#include "CNetwork.hpp"
#include "runtime/Logger.hpp"

namespace orb
{
	IOrbakNetwork* IOrbakNetwork::Create() { return new CNetwork(); }

	CNetwork::CNetwork() = default;

	CNetwork::~CNetwork() { LOG_TRACE(U"CNetwork::~CNetwork()"); }

	void CNetwork::init()
	{
		LOG_TRACE(U"CNetwork::init()");
	}
}
