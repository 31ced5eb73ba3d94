#include "CAsset.hpp"
#include "runtime/Logger.hpp"

namespace orb
{
	IOrbakAsset* IOrbakAsset::Create() { return new CAsset(); }

	CAsset::CAsset() = default;

	CAsset::~CAsset() { LOG_TRACE(U"CAsset::~CAsset()"); }

	void CAsset::init()
	{
		LOG_TRACE(U"CAsset::init()");
	}

	void CAsset::update()
	{
		
	}
}
